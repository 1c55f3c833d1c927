#include "attachment_launcher.h"
#include "model/attachment_list.h"
#include "platform/ui/message_box.h"
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char *DESKTOP_OPENER = "xdg-open";

bool SpawnDetached(const std::vector<std::string> &arguments)
{
    if (arguments.empty())
        return false;
    QStringList rest;
    for (size_t k = 1; k < arguments.size(); ++k)
        rest << QString::fromStdString(arguments[k]);
    return QProcess::startDetached(QString::fromStdString(arguments[0]), rest);
}

bool AskToRun(const std::string &question)
{
    return AppMessageBox(question.c_str(), MB_YESNO | MB_ICONWARNING) == IDYES;
}

// An argument as a person reads it in a command line: quoted when it holds
// a blank, a quote or nothing.
std::string Shown(const std::string &argument)
{
    if (!argument.empty() && argument.find_first_of(" \t\"'") == std::string::npos)
        return argument;
    std::string shown = "\"";
    for (char c : argument)
        shown += c == '"' ? std::string("\\\"") : std::string(1, c);
    return shown + "\"";
}

std::string CommandQuestion(const std::vector<std::string> &arguments)
{
    std::string command;
    for (const std::string &argument : arguments)
        command += (command.empty() ? "" : " ") + Shown(argument);
    return "The attachment runs this command:\n\n" + command + "\n\nDo you want to run it?";
}

std::string FileQuestion(const std::string &path)
{
    return "The attachment opens \"" + path +
           "\", which is not a document: the program that opens it may run it.\n\nDo you want to open it?";
}

std::string AddressQuestion(const std::string &address)
{
    return "The attachment opens the address \"" + address + "\".\n\nDo you want to open it?";
}

ATTACHMENT_LAUNCHER::Spawn &CurrentSpawn()
{
    static ATTACHMENT_LAUNCHER::Spawn spawn = SpawnDetached;
    return spawn;
}

ATTACHMENT_LAUNCHER::Confirm &CurrentConfirm()
{
    static ATTACHMENT_LAUNCHER::Confirm confirm = AskToRun;
    return confirm;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A web address as the desktop opener takes it: one without a scheme gets one.
std::string WithScheme(const std::string &address)
{
    if (!AddressScheme(address).empty())
        return address;
    return (Lower(address).rfind("ftp.", 0) == 0 ? "ftp://" : "http://") + address;
}

// The schemes the desktop opener hands to a browser or a mail program. A
// file address may name a program or a desktop entry, so it is asked about
// as a local program is.
bool IsPlainAddressScheme(const std::string &scheme)
{
    return scheme == "http" || scheme == "https" || scheme == "ftp" || scheme == "mailto";
}

std::string Trimmed(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The local path a file address names ("file:///a%20b" is "/a b"); empty
// when it names another host or is not a plain path.
std::string FileAddressPath(const std::string &address)
{
    std::string rest = address.substr(address.find(':') + 1);
    if (rest.rfind("//", 0) != 0)
        return {};
    rest = rest.substr(2);
    if (Lower(rest).rfind("localhost/", 0) == 0)
        rest = rest.substr(9);
    if (rest.empty() || rest[0] != '/')
        return {};
    const QByteArray decoded = QByteArray::fromPercentEncoding(QByteArray::fromStdString(rest));
    if (decoded.contains('\0') || decoded.contains('?') || decoded.contains('#'))
        return {};
    return decoded.toStdString();
}

int Run(const std::vector<std::string> &arguments)
{
    return CurrentSpawn()(arguments) ? ATTACHMENT_LAUNCHER::DONE : ATTACHMENT_LAUNCHER::NO_ASSOCIATION;
}

// The scheme of an address ("https" of "https://x"), lower-cased; empty for
// a path, a drive letter ("c:\\x") or a host with its port ("www.x.org:80").
std::string SchemeOf(const std::string &target)
{
    const size_t colon = target.find(':');
    if (colon == std::string::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(target[0])))
        return {};
    for (size_t i = 1; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(target[i]);
        if (!std::isalnum(c) && c != '+' && c != '-')
            return {};
    }
    return Lower(target.substr(0, colon));
}

} // namespace

void ATTACHMENT_LAUNCHER::SetSpawn(Spawn spawn)
{
    CurrentSpawn() = spawn ? std::move(spawn) : Spawn(SpawnDetached);
}

void ATTACHMENT_LAUNCHER::SetConfirm(Confirm confirm)
{
    CurrentConfirm() = confirm ? std::move(confirm) : Confirm(AskToRun);
}

std::vector<std::string> ATTACHMENT_LAUNCHER::SplitParameters(const std::string &parameters)
{
    std::vector<std::string> arguments;
    std::string current;
    bool quoted = false, any = false;
    for (char c : parameters) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (any)
                arguments.push_back(current);
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any)
        arguments.push_back(current);
    return arguments;
}

bool ATTACHMENT_LAUNCHER::CanOpen(const std::string &givenTarget)
{
    const std::string target = Trimmed(givenTarget);
    if (target.empty())
        return false;
    const std::string scheme = SchemeOf(target);
    if (scheme.empty())
        return true;
    for (const char *known : {"http", "https", "ftp", "mailto", "file"})
        if (scheme == known)
            return true;
    return false;
}

bool ATTACHMENT_LAUNCHER::IsDocumentName(const std::string &path)
{
    static const char *const DOCUMENTS[] = {
        "kvm", "kvt", "txt", "text", "csv", "rtf", "pdf", "doc", "docx", "xls", "xlsx", "ppt", "pptx", "odt",
        "ods", "odp", "odg", "htm", "html", "png", "jpg", "jpeg", "gif", "bmp", "tif", "tiff", "svg", "wmf",
        "emf", "mp3", "wav", "ogg", "mp4", "avi", "mpg", "mpeg", "wk1", "dbf"};
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    const std::string extension = Lower(path.substr(dot + 1));
    return std::any_of(std::begin(DOCUMENTS), std::end(DOCUMENTS),
                       [&](const char *known) { return extension == known; });
}

namespace {

// A local target: a folder or a document opens in the desktop's program for
// it; a program runs with its parameters, and anything else opens, once the
// user has seen what will happen and said yes.
int OpenLocal(const std::string &path, const std::string &parameters)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return ATTACHMENT_LAUNCHER::FILE_NOT_FOUND;
    const bool program = S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0;
    if (program) {
        std::vector<std::string> arguments{path};
        for (std::string &argument : ATTACHMENT_LAUNCHER::SplitParameters(parameters))
            arguments.push_back(std::move(argument));
        return CurrentConfirm()(CommandQuestion(arguments)) ? Run(arguments) : ATTACHMENT_LAUNCHER::DONE;
    }
    if (S_ISREG(status.st_mode) && !ATTACHMENT_LAUNCHER::IsDocumentName(path) && !CurrentConfirm()(FileQuestion(path)))
        return ATTACHMENT_LAUNCHER::DONE;
    return Run({DESKTOP_OPENER, path});
}

} // namespace

int ATTACHMENT_LAUNCHER::Open(const std::string &givenTarget, const std::string &parameters,
                              const std::string &folder)
{
    const std::string target = Trimmed(givenTarget);
    if (target.empty())
        return FILE_NOT_FOUND;
    if (!CanOpen(target))
        return NO_ASSOCIATION;
    if (IsWebAddress(target)) {
        // It begins with its scheme's letters, so the opener never reads it as an option.
        const std::string address = WithScheme(target);
        const std::string scheme = AddressScheme(address);
        if (scheme == "file") {
            const std::string path = FileAddressPath(address);
            if (!path.empty())
                return OpenLocal(path, parameters);
        }
        if (!IsPlainAddressScheme(scheme) && !CurrentConfirm()(AddressQuestion(address)))
            return DONE;
        return Run({DESKTOP_OPENER, address});
    }
    // A relative name is found in the diagram's folder, never on the search
    // path, and never taken for an option.
    if (target[0] != '/' && folder.empty())
        return FILE_NOT_FOUND;
    return OpenLocal(target[0] == '/' ? target : folder + "/" + target, parameters);
}
