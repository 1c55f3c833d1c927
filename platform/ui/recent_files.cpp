#include "recent_files.h"
#include "app.h"
#include "cmd_ui.h"
#include "menu.h"
#include <algorithm>
#include <cstdio>

namespace {

std::string EntryName(const std::string &format, int number)
{
    char name[64];
    std::snprintf(name, sizeof name, format.c_str(), number);
    return name;
}

std::string EscapeAmpersands(const std::string &text)
{
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += '&';
        out += c;
    }
    return out;
}

// The last n parts of a path ("orders/fulfilment.kvm" for n = 2), or the
// whole path when it has no more parts.
std::string PathTail(const std::string &path, int parts)
{
    size_t start = path.size();
    while (parts-- > 0) {
        if (start == 0)
            return path;
        const size_t slash = path.find_last_of("/\\", start - 1);
        if (slash == std::string::npos)
            return path;
        start = slash;
    }
    return path.substr(start + 1);
}

} // namespace

RecentFileList::RecentFileList(UINT firstId, const char *section, const char *entryFormat, int size,
                               int maxDisplayLength)
    : firstId(firstId), section(section), entryFormat(entryFormat), size(std::clamp(size, 1, 16)),
      maxDisplayLength(maxDisplayLength)
{
}

void RecentFileList::Add(const char *path)
{
    if (!path || !*path)
        return;
    const std::string name = path;
    files.erase(std::remove(files.begin(), files.end(), name), files.end());
    files.insert(files.begin(), name);
    if (files.size() > static_cast<size_t>(size))
        files.resize(static_cast<size_t>(size));
}

void RecentFileList::Remove(int index)
{
    if (index >= 0 && index < GetCount())
        files.erase(files.begin() + index);
}

void RecentFileList::ReadList()
{
    App *app = GetApp();
    if (!app)
        return;
    files.clear();
    for (int i = 1; i <= size; ++i) {
        const std::string value = app->GetProfileString(section.c_str(), EntryName(entryFormat, i).c_str(), "");
        if (!value.empty())
            files.push_back(value);
    }
}

void RecentFileList::WriteList()
{
    App *app = GetApp();
    if (!app)
        return;
    for (int i = 1; i <= size; ++i) {
        const std::string entry = EntryName(entryFormat, i);
        if (i <= GetCount())
            app->WriteProfileString(section.c_str(), entry.c_str(), files[static_cast<size_t>(i - 1)].c_str());
        else
            app->WriteProfileString(section.c_str(), entry.c_str(), nullptr);
    }
}

// The file's name, with as many of its folders as tell it apart from the
// other entries of the same name. A full path cut to fit would lose the
// part that tells files apart; the menu item's tip shows the whole path.
std::string RecentFileList::GetDisplayName(int index) const
{
    if (index < 0 || index >= GetCount())
        return {};
    const std::string &path = files[static_cast<size_t>(index)];
    for (int parts = 1;; ++parts) {
        const std::string tail = PathTail(path, parts);
        if (tail.empty() || tail == path)
            return path;
        const bool shared = std::any_of(files.begin(), files.end(), [&](const std::string &other) {
            return &other != &path && PathTail(other, parts) == tail;
        });
        if (!shared)
            return tail;
    }
}

void RecentFileList::UpdateMenu(CmdUI *cmdUI)
{
    Menu *menu = cmdUI->menu;
    if (!menu)
        return;
    if (originalText.empty())
        menu->GetMenuString(cmdUI->index, originalText, MF_BYPOSITION);
    // Take out the items of the previous update.
    for (int i = 0; i < size; ++i)
        menu->DeleteMenu(firstId + static_cast<UINT>(i), MF_BYCOMMAND);
    if (files.empty()) {
        menu->InsertMenu(cmdUI->index, MF_BYPOSITION | MF_STRING | MF_GRAYED, firstId, originalText.c_str());
        cmdUI->enableChanged = TRUE;
        return;
    }
    for (int i = 0; i < GetCount(); ++i) {
        std::string text(1, '&');
        text.append(std::to_string(i + 1)).append(1, ' ').append(EscapeAmpersands(GetDisplayName(i)));
        menu->InsertMenu(cmdUI->index + static_cast<UINT>(i), MF_BYPOSITION | MF_STRING, firstId + static_cast<UINT>(i),
                         text.c_str());
        menu->SetMenuItemTip(firstId + static_cast<UINT>(i), MF_BYCOMMAND, files[static_cast<size_t>(i)].c_str());
    }
    // The caller's walk over the menu goes on after the inserted items.
    cmdUI->index += static_cast<UINT>(GetCount() - 1);
    cmdUI->indexMax = static_cast<UINT>(menu->GetMenuItemCount());
    cmdUI->enableChanged = TRUE;
}
