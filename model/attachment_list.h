// A box's attachments text: entries each ended by ";", each entry four
// fields separated by "&&&": the target to open (a file, a program or a web
// address), the parameters it is opened with, the launch tag it is listed
// under in menus, and "#" for the box's default attachment, else nothing.
#pragma once
#include <string>
#include <string_view>
#include <vector>

struct ATTACHMENT_ENTRY {
    std::string target;
    std::string parameters;
    std::string launchTag;
    std::string defaultMark; // "#" for the default attachment

    // The text of its menu item: the launch tag trimmed, or the target when that is empty.
    std::string MenuText() const;
};

// Splits one entry (without its ";") into its fields: three times the text
// up to the next "&&&", then what remains is the last field.
ATTACHMENT_ENTRY SplitAttachment(std::string_view entry);
// Every complete entry of the text, in order; text after the last ";" is no entry.
std::vector<ATTACHMENT_ENTRY> ParseAttachments(std::string_view text);
// Whether an entry (its text up to the ";") marks the default: its last character is "#".
bool IsDefaultAttachment(std::string_view entry);
// The entry texts (without their ";"), in order.
std::vector<std::string> AttachmentEntries(std::string_view text);

// 1 when the text names a web or mail address rather than a file: it
// begins (after blanks, in any case) with a scheme and "://", with
// "mailto:", or with the host names "www.", "ftp." or "gopher.". Only the
// start counts: a local folder may be named "www.example".
int IsWebAddress(std::string_view text);
// The text's scheme in lower case ("http", "file", "mailto", ...) when it
// begins with one followed by "://" (or is a "mailto:" address), else "".
std::string AddressScheme(std::string_view text);
// The target of the list's first entry, which leaves the list; empty (and
// the list unchanged) when it holds no ";".
std::string TakeFirstAttachment(std::string &list);
