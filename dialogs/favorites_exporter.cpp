#include "favorites_exporter.h"
#include "platform/profile.h"
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

} // namespace

FAVORITES_EXPORTER::FAVORITES_EXPORTER(const std::string &outputPath) : output(outputPath, std::ios::binary | std::ios::trunc)
{
    error = output ? 0 : 1;
}

void FAVORITES_EXPORTER::Line(const std::string &text)
{
    output << std::string(static_cast<size_t>(depth), '\t') << text << "\n";
}

std::string FAVORITES_EXPORTER::ReadShortcut(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return "NONE";
    std::ostringstream text;
    text << file.rdbuf();
    IniFile shortcut;
    shortcut.Parse(text.str());
    const std::string *url = shortcut.Find("InternetShortcut", "URL");
    if (!url)
        return "NONE";
    return url->substr(0, MAX_ADDRESS);
}

void FAVORITES_EXPORTER::Write(const std::string &folder)
{
    if (error)
        return;
    for (const char *line : {"<!DOCTYPE MSIEFavorites-Outline-2>", "<!-- This is an automatically generated file.",
                             "It will be read and overwritten.", "Do Not Edit! -->", "",
                             "<TITLE>MSIEFavorites Links</TITLE>", ""})
        output << line << "\n";
    ListFolder(folder);
    output.close();
    if (!output)
        error = 1;
}

// Lists in name order; folders reached through links are not entered, so
// a link back up cannot make the listing endless.
void FAVORITES_EXPORTER::ListFolder(const std::string &path)
{
    if (firstFolder) {
        Line("<H1>" + path + "</H1>");
        firstFolder = 0;
    } else {
        Line("<DT><H3 \"Folder\">" + path + "</H3>");
    }
    Line("<DL><p>");
    ++depth;
    std::vector<fs::directory_entry> entries;
    std::error_code failure;
    for (fs::directory_iterator it(path, failure), end; !failure && it != end; it.increment(failure))
        entries.push_back(*it);
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry &a, const fs::directory_entry &b) { return a.path() < b.path(); });
    for (const fs::directory_entry &entry : entries) {
        const std::string name = entry.path().filename().string();
        std::error_code ignored;
        if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
            if (name.empty() || name[0] == '.')
                continue;
            ListFolder(path + "/" + name);
            if (error)
                break;
        } else if (Upper(name).find(".URL") != std::string::npos) {
            const std::string address = ReadShortcut(entry.path().string());
            if (Upper(address) == "NONE")
                continue;
            const size_t dot = name.rfind('.');
            Line("<DT><A HREF=\"" + address + "\">" + name.substr(0, dot) + "</A>");
        }
    }
    --depth;
    Line("</DL><p>");
}
