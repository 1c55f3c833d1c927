/*
 * Turns the text of a bookmark listing into a tree of folders and links. Read loads the file and
 * hands it to Parse, which converts UTF-8 text, cuts it into lines and files each recognised line
 * under the innermost open folder. Names and addresses are cut out between fixed markers and then
 * have their character references resolved. The lines are views into the text, so that text has to
 * stay alive until Parse is done.
 */
#include "bookmark_file.h"
#include "platform/text_codec.h"
#include <QString>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace {

// The file's lines, each cut to the longest line the reader takes.
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The rest of an overlong line is dropped, not carried into the next one: of 5000
        // characters the first 4096 are kept.
        if (line.size() > BOOKMARK_FILE::MAX_LINE)
            line = line.substr(0, BOOKMARK_FILE::MAX_LINE);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string Between(std::string_view line, std::string_view start, char stop)
{
    const size_t at = line.find(start);
    if (at == std::string_view::npos)
        return {};
    line.remove_prefix(at + start.size());
    // A missing stop character gives npos, and substr then takes everything to the end of the
    // line.
    return std::string(line.substr(0, line.find(stop)));
}

// Browsers write names and addresses with HTML's character references
// ("&amp;" for '&'); they are read back as the characters they stand for.
// Numbered references above 255 have no place in the stored text and stay.
std::string Unescaped(std::string_view text)
{
    static constexpr struct {
        std::string_view name;
        char c;
    } NAMED[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    out.reserve(text.size());
    // Each pass removes at least one character from the front, so the loop ends. Output is not
    // scanned again: "&amp;lt;" becomes "&lt;", not "<".
    while (!text.empty()) {
        if (text.front() != '&') {
            out += text.front();
            text.remove_prefix(1);
            continue;
        }
        bool replaced = false;
        for (const auto &entity : NAMED) {
            if (text.starts_with(entity.name)) {
                out += entity.c;
                text.remove_prefix(entity.name.size());
                replaced = true;
                break;
            }
        }
        if (!replaced && text.starts_with("&#")) {
            const size_t end = text.find(';');
            // For "&#233;" the ';' is at 5, so 3 digits are taken from position 2. Without a ';'
            // the digits are empty and the '&' is copied as it stands.
            const std::string_view digits = text.substr(2, end == std::string_view::npos ? 0 : end - 2);
            int value = 0;
            bool ok = !digits.empty() && digits.size() <= 3;
            // The running value is tested after each digit: "300" fails when it reaches 300, and
            // the reference stays as text.
            for (char d : digits)
                ok = ok && d >= '0' && d <= '9' && (value = value * 10 + (d - '0')) < 256;
            if (ok && value > 0) {
                out += static_cast<char>(value);
                text.remove_prefix(end + 1);
                replaced = true;
            }
        }
        if (!replaced) {
            out += '&';
            text.remove_prefix(1);
        }
    }
    return out;
}

// A "charset=UTF-8" in the head of the file (before its first folder or link).
bool DeclaresUtf8(std::string_view text)
{
    // With no "<DT>" find gives npos, and min makes the whole text the head.
    std::string head(text.substr(0, std::min(text.find("<DT>"), text.size())));
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return head.find("charset=utf-8") != std::string::npos;
}

} // namespace

BOOKMARK_NODE::~BOOKMARK_NODE()
{
    // The children are moved out before any node dies. Each node taken from the list hands its own
    // children over too, so its destructor, run at the end of the pass, finds nothing below it and
    // does not recurse.
    std::vector<std::unique_ptr<BOOKMARK_NODE>> pending = std::move(children);
    while (!pending.empty()) {
        std::unique_ptr<BOOKMARK_NODE> node = std::move(pending.back());
        pending.pop_back();
        for (auto &child : node->children)
            pending.push_back(std::move(child));
        node->children.clear();
    }
}

std::string BOOKMARK_FILE::NameOf(std::string_view line)
{
    return Unescaped(Between(line, "\">", '<'));
}

std::string BOOKMARK_FILE::AddressOf(std::string_view line)
{
    return Unescaped(Between(line, "HREF=\"", '"'));
}

bool BOOKMARK_FILE::Read(const std::string &path)
{
    // Cleared before the file is opened, so a failed read does not leave an earlier listing
    // behind.
    root = BOOKMARK_NODE{};
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream text;
    text << file.rdbuf();
    Parse(text.str());
    return true;
}

// Folders nest through a stack of open folders, not through recursion, so
// a deeply nested file cannot exhaust the stack.
void BOOKMARK_FILE::Parse(std::string_view text)
{
    root = BOOKMARK_NODE{};
    // Browsers export in UTF-8 and say so; the program's texts are Windows-1252.
    std::string converted;
    if (DeclaresUtf8(text)) {
        converted = QStringToAnsi(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        // text now points into converted, which is why that string is declared outside this block.
        text = converted;
    }
    const std::vector<std::string_view> lines = Lines(text);
    size_t first = 0;
    root.text = NO_TITLE;
    // Lines up to and including the title are skipped below; without a title, reading starts at
    // the first line.
    for (size_t k = 0; k < lines.size(); ++k) {
        if (lines[k].find("<TITLE>") != std::string_view::npos) {
            root.text = Between(lines[k], "<TITLE>", '<');
            first = k + 1;
            break;
        }
    }
    // The raw pointers stay valid while children grow, because the vectors hold unique_ptr and the
    // nodes themselves do not move.
    std::vector<BOOKMARK_NODE *> open{&root};
    for (size_t k = first; k < lines.size(); ++k) {
        const std::string_view line = lines[k];
        if (line.find("</DL>") != std::string_view::npos) {
            if (open.size() > 1)
                open.pop_back();
            else
                break; // the root's own list ends: nothing after it belongs to it
            continue;
        }
        if (line.find("<DT>") == std::string_view::npos)
            continue;
        if (line.find("<DT><H3") != std::string_view::npos) {
            auto folder = std::make_unique<BOOKMARK_NODE>();
            folder->text = NameOf(line);
            BOOKMARK_NODE *added = folder.get();
            open.back()->children.push_back(std::move(folder));
            // The "<H3" line itself opens the folder, and the next unmatched "</DL>" closes it.
            // Links in between go to open.back().
            open.push_back(added);
        } else if (line.find("<DT><A ") != std::string_view::npos) {
            auto link = std::make_unique<BOOKMARK_NODE>();
            link->folder = false;
            link->text = NameOf(line);
            link->address = AddressOf(line);
            open.back()->children.push_back(std::move(link));
        }
    }
}
