/*
 * Builds the desktop entry, the MIME package and the icons as text, and writes or removes them
 * under a data folder. DesktopFiles is the one list of paths and contents, and both
 * RegisterDesktopFiles and UnregisterDesktopFiles walk it, so they agree on the names. Either one
 * runs the database tools only after a file really changed. No state is kept between calls: what
 * is registered is found by comparing with the files on disk.
 */
#include "desktop_registration.h"
#include "../config_files.h"
#include "resources.h"
#include <climits>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// The limit, 1 MiB, given when an existing file is read back for comparison.
constexpr size_t MAX_OWN_FILE = 1 << 20;

// A MIME type's icon name: its slash becomes a dash, as icon themes name them.
std::string IconNameOf(const std::string &mimeType)
{
    // "application/x-demo" becomes "application-x-demo". The package's icon element and the icon's
    // file name both come from here and must stay equal for the icon to be found.
    std::string name = mimeType;
    for (char &c : name)
        if (c == '/')
            c = '-';
    return name;
}

// Text for XML and desktop entries alike: nothing in ours needs more.
std::string Escaped(const std::string &text)
{
    std::string out;
    // Line breaks become spaces because a desktop entry holds one key per line. Quotes stay as
    // they are, so use this for element text and not for attribute values.
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '\n' || c == '\r')
            out += ' ';
        else
            out += c;
    }
    return out;
}

// The Exec key quotes an argument holding characters it reserves.
std::string ExecArgument(const std::string &path)
{
    if (path.find_first_of(" \t\"'\\><~|&;$*?#()`%") == std::string::npos)
        return path;
    std::string out = "\"";
    for (char c : path) {
        // Inside the quotes these four still need a backslash, and a percent sign is doubled
        // because it starts a field code: /opt/My $App becomes "/opt/My \$App", and /opt/50%
        // becomes "/opt/50%%".
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        if (c == '%')
            out += '%';
        out += c;
    }
    return out + "\"";
}

std::string DesktopEntry(const DESKTOP_PROGRAM &program)
{
    std::string types;
    // The list ends with a semicolon after its last type as well.
    for (const DESKTOP_FILE_TYPE &type : program.types)
        types += type.mimeType + ";";
    // The %f is added after the path is quoted, so it remains a field code that the desktop
    // replaces with one file.
    return "[Desktop Entry]\nType=Application\nVersion=1.0\nName=" + Escaped(program.name) +
           "\nComment=" + Escaped(program.comment) + "\nExec=" + ExecArgument(program.exec) +
           " %f\nIcon=" + program.id + "\nTerminal=false\nCategories=Office;Graphics;\nMimeType=" + types + "\n";
}

std::string MimePackage(const DESKTOP_PROGRAM &program)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const DESKTOP_FILE_TYPE &type : program.types) {
        xml += "  <mime-type type=\"" + type.mimeType + "\">\n    <comment>" + Escaped(type.comment) +
               "</comment>\n    <icon name=\"" + IconNameOf(type.mimeType) + "\"/>\n";
        for (const std::string &glob : type.globs)
            xml += "    <glob pattern=\"" + glob + "\"/>\n";
        xml += "  </mime-type>\n";
    }
    return xml + "</mime-info>\n";
}

// Runs a database tool on a folder when it is installed; its output is not ours to show.
void RunTool(const char *tool, const std::string &folder)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output and standard error of the child both go to the null device.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char *const argv[] = {const_cast<char *>(tool), const_cast<char *>(folder.c_str()), nullptr};
    pid_t child = 0;
    // The tool is searched for on PATH, and one that cannot be started is passed over. A started
    // child is waited for, so that it leaves no zombie; a wait broken by a signal is taken up
    // again.
    if (posix_spawnp(&child, tool, &actions, nullptr, argv, environ) == 0) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

void UpdateDatabases(const std::string &dataHome)
{
    if (::access((dataHome + "/applications").c_str(), F_OK) == 0)
        RunTool("update-desktop-database", dataHome + "/applications");
    // The folder tested is packages, but the tool is given its parent, where it puts the database
    // it builds.
    if (::access((dataHome + "/mime/packages").c_str(), F_OK) == 0)
        RunTool("update-mime-database", dataHome + "/mime");
}

} // namespace

std::vector<std::pair<std::string, std::string>> DesktopFiles(const DESKTOP_PROGRAM &program)
{
    std::vector<std::pair<std::string, std::string>> files;
    files.emplace_back("applications/" + program.id + ".desktop", DesktopEntry(program));
    // A program without file types gets no package.
    if (!program.types.empty())
        files.emplace_back("mime/packages/" + program.id + ".xml", MimePackage(program));
    if (!program.iconSvg.empty())
        files.emplace_back("icons/hicolor/scalable/apps/" + program.id + ".svg", program.iconSvg);
    // A type without an icon of its own gets a copy of the program's under the type's name.
    for (const DESKTOP_FILE_TYPE &type : program.types)
        files.emplace_back("icons/hicolor/scalable/mimetypes/" + IconNameOf(type.mimeType) + ".svg",
                           type.iconSvg.empty() ? program.iconSvg : type.iconSvg);
    return files;
}

bool RegisterDesktopFiles(const DESKTOP_PROGRAM &program, const std::string &dataHome)
{
    // An empty folder name would turn the paths into ones at the root of the file system.
    if (dataHome.empty())
        return false;
    bool changed = false;
    for (const auto &[path, contents] : DesktopFiles(program)) {
        const std::string full = dataHome + "/" + path;
        std::string old;
        // Skipping equal files makes a repeated call cheap and spares the database tools a run.
        if (ReadWholeFile(full, MAX_OWN_FILE, old) == ReadFileResult::read && old == contents)
            continue;
        const size_t slash = full.rfind('/');
        // The folders must exist before the file can be written. A failure ends the call and
        // leaves the files written so far in place.
        if (!CreateFolders(full.substr(0, slash)) || !WriteFileAtomically(full, contents))
            return false;
        ::chmod(full.c_str(), 0644); // others' desktop tools read them
        changed = true;
    }
    if (changed)
        UpdateDatabases(dataHome);
    return true;
}

void UnregisterDesktopFiles(const DESKTOP_PROGRAM &program, const std::string &dataHome)
{
    if (dataHome.empty())
        return;
    bool changed = false;
    // With |= every unlink runs; a short-circuit || would stop after the first file removed. The
    // program must describe the same id and types as when it was registered, since the paths are
    // made from them.
    for (const auto &file : DesktopFiles(program))
        changed |= ::unlink((dataHome + "/" + file.first).c_str()) == 0;
    if (changed)
        UpdateDatabases(dataHome);
}

bool IsRunningProgram(const std::string &path)
{
    char running[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the length. The result is an
    // absolute path, so a relative path does not compare equal.
    const ssize_t length = ::readlink("/proc/self/exe", running, sizeof running - 1);
    return length > 0 && path == std::string(running, static_cast<size_t>(length));
}

std::string IconResourceText(unsigned id)
{
    const auto bytes = FindResourceData(RT_ICON, id);
    return std::string(bytes.begin(), bytes.end());
}
