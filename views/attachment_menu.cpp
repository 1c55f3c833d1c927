/*
 * Puts a box's attachment entries into a context submenu and turns the chosen command back into an
 * entry to open. Filling the menu and carrying out a command each split the box's attachment text
 * anew, so an entry's position in that text is the only link between the two. Opening goes through
 * ATTACHMENT_LAUNCHER, and its failure codes end in one error display, which the application can
 * replace.
 */
#include "attachment_menu.h"
#include "attachment_launcher.h"
#include "model/attachment_list.h"
#include "model/box.h"
#include "model/item_kind.h"
#include "model/outline_item.h"
#include "platform/ui/app.h"
#include "platform/ui/document.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "platform/ui/window.h"
#include <filesystem>

namespace {

constexpr UINT IDS_MORE = 1360;
constexpr UINT IDS_FILE_NOT_FOUND = 306, IDS_UNKNOWN_ERROR = 315;

// Being a function-local static, the display exists from its first use, whichever caller comes
// first; it stays empty until one is installed.
std::function<void(int, const char *)> &ErrorDisplay()
{
    static std::function<void(int, const char *)> display;
    return display;
}

} // namespace

void ShowAttachmentOpenError(int code, const char *caption)
{
    if (ErrorDisplay()) {
        ErrorDisplay()(code, caption);
        return;
    }
    // Every code but FILE_NOT_FOUND gets the general message, NO_ASSOCIATION (31) included.
    const UINT id = code == ATTACHMENT_LAUNCHER::FILE_NOT_FOUND ? IDS_FILE_NOT_FOUND : IDS_UNKNOWN_ERROR;
    ShowMessageBox(nullptr, LoadResourceString(id), caption, MB_OK | MB_ICONERROR);
}

namespace {

// The box the item stands for: itself, or the box of an outline line.
const BOX *BoxOf(const DIAGRAM_ITEM *item)
{
    if (!item)
        return nullptr;
    if (item->kind == ITEM_BOX)
        return static_cast<const BOX *>(item);
    if (item->kind == ITEM_OUTLINE_LINE)
        return static_cast<const OUTLINE_ITEM *>(item)->GetBox();
    return nullptr;
}

// A menu shows "&" as the mark of the next letter: an address's own "&"
// is doubled so that it shows.
std::string MenuItemText(const std::string &text)
{
    std::string shown;
    for (char c : text) {
        shown += c;
        if (c == '&')
            shown += '&';
    }
    return shown;
}

void OpenEntry(const std::string &entry, const Document *document)
{
    const ATTACHMENT_ENTRY fields = SplitAttachment(entry);
    OpenAttachment(fields.target, fields.parameters, document);
}

} // namespace

void OpenAttachment(const std::string &target, const std::string &parameters, const Document *document)
{
    std::string folder;
    // Without a saved document the folder stays empty, and the launcher then answers
    // FILE_NOT_FOUND for a relative target.
    if (document && !document->GetPathName().empty())
        folder = std::filesystem::path(document->GetPathName()).parent_path().string();
    const int result = ATTACHMENT_LAUNCHER::Open(target, parameters, folder);
    // DONE is 33 and also stands for a question the user declined, so saying no shows no error.
    if (result <= 32)
        ShowAttachmentOpenError(result, target.c_str());
}

void SetAttachmentErrorDisplay(std::function<void(int, const char *)> display)
{
    ErrorDisplay() = std::move(display);
}

void ATTACHMENT_MENU(Menu *menu, const DIAGRAM_ITEM *item)
{
    const BOX *box = BoxOf(item);
    if (!menu || (item && !box))
        return;
    Menu *popup = menu->GetSubMenu(0);
    // The submenu is found by position alone: with 6 items in the popup it is item 5, so it must
    // stay last.
    const int count = popup ? popup->GetMenuItemCount() : 0;
    ATTACHMENT_SUBMENU(count > 0 ? popup->GetSubMenu(count - 1) : nullptr, item);
}

void ATTACHMENT_SUBMENU(Menu *submenu, const DIAGRAM_ITEM *item)
{
    const BOX *box = BoxOf(item);
    if (!submenu || !box || !box->GetAttachments())
        return;
    // An entry keeps the command of its place in the text; one that opens
    // nothing (a script address) is left out of the menu.
    const std::vector<std::string> entries = AttachmentEntries(box->GetAttachments());
    // Tells whether the placeholder still stands at position 0. Testing k == 0 would not do, as
    // entry 0 may be left out; if every entry is, the placeholder remains.
    bool first = true;
    for (size_t k = 0; k < entries.size(); ++k) {
        // Entries left out count towards the limit too, because k is the place in the text and the
        // command range covers only these places.
        if (k >= size_t(MAX_ATTACHMENT_ITEMS)) {
            submenu->AppendMenu(MF_STRING, ID_LAUNCH_MORE, LoadResourceString(IDS_MORE).c_str());
            break;
        }
        const ATTACHMENT_ENTRY fields = SplitAttachment(entries[k]);
        if (!ATTACHMENT_LAUNCHER::CanOpen(fields.target))
            continue;
        const UINT id = ID_LAUNCH_FIRST + static_cast<UINT>(k);
        const UINT flags = MF_STRING | (IsDefaultAttachment(entries[k]) ? MF_CHECKED : MF_UNCHECKED);
        const std::string text = MenuItemText(fields.MenuText());
        if (first)
            submenu->ModifyMenu(0, MF_BYPOSITION | flags, id, text.c_str());
        else
            submenu->AppendMenu(flags, id, text.c_str());
        first = false;
    }
}

void ATTACHMENT_COMMAND(UINT command, const DIAGRAM_ITEM *item, const Document *document)
{
    // Handled before the box is looked up, so it works without an item.
    if (command == ID_LAUNCH_MORE) {
        if (Window *main = GetMainWnd())
            main->SendMessage(WM_COMMAND, ID_BOX_INFORMATION_ATTACHMENTS);
        return;
    }
    const BOX *box = BoxOf(item);
    if (!box || !box->GetAttachments())
        return;
    const std::vector<std::string> entries = AttachmentEntries(box->GetAttachments());
    if (command == ID_LAUNCH_DEFAULT) {
        // The first entry marked as default wins; with none marked, nothing opens.
        for (const std::string &entry : entries)
            if (IsDefaultAttachment(entry)) {
                OpenEntry(entry, document);
                return;
            }
        return;
    }
    // Must precede the subtraction, which is unsigned and would wrap for a smaller command.
    if (command < ID_LAUNCH_FIRST || command > ID_LAUNCH_LAST)
        return;
    const size_t index = command - ID_LAUNCH_FIRST;
    // The text may hold fewer entries than the command asks for: index 2 needs at least three.
    if (index < entries.size())
        OpenEntry(entries[index], document);
}
