// Saving and restoring where a frame's control bars are: for each bar its
// id, visibility, side or floating position, under the program's profile.
#include "app.h"
#include "control_bar.h"
#include "control_styles.h"
#include "frame_wnd.h"
#include "framework_ids.h"
#include "window_state.h"
#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string Section(const char *profileName, const char *suffix)
{
    return std::string(profileName ? profileName : "") + suffix;
}

} // namespace

void FrameWnd::SaveBarState(const char *profileName) const
{
    App *app = GetApp();
    if (!app)
        return;
    const auto all = GetControlBars();
    const std::string summary = Section(profileName, "-Summary");
    app->WriteProfileInt(summary.c_str(), "Bars", static_cast<int>(all.size()));
    for (size_t i = 0; i < all.size(); ++i) {
        ControlBar *bar = all[i];
        const std::string section = Section(profileName, ("-Bar" + std::to_string(i)).c_str());
        app->WriteProfileInt(section.c_str(), "BarID", bar->GetDlgCtrlID());
        app->WriteProfileInt(section.c_str(), "Visible", bar->IsVisible() ? 1 : 0);
        app->WriteProfileInt(section.c_str(), "Floating", bar->IsFloating() ? 1 : 0);
        app->WriteProfileInt(section.c_str(), "Docking", static_cast<int>(bar->GetDockedSide()));
        RECT rect;
        bar->GetWindowRect(&rect);
        app->WriteProfileInt(section.c_str(), "XPos", rect.left);
        app->WriteProfileInt(section.c_str(), "YPos", rect.top);
    }
}

bool FrameWnd::HasSavedBarState(const char *profileName) const
{
    App *app = GetApp();
    return app && app->GetProfileInt(Section(profileName, "-Summary").c_str(), "Bars", 0) > 0;
}

void FrameWnd::DockControlBarsInRows(const std::vector<ControlBar *> &bars, int width)
{
    constexpr int HANDLE = 12; // the grip and the gap beside a docked bar
    int used = 0;
    for (ControlBar *bar : bars) {
        const int w = bar->CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK).cx + HANDLE;
        if (used > 0 && used + w <= width) {
            const RECT place{used, 0, used + w, 0}; // joins the row
            DockControlBar(bar, AFX_IDW_DOCKBAR_TOP, &place);
            used += w;
        } else {
            DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
            used = w;
        }
    }
    RecalcLayout();
}

void FrameWnd::LoadBarState(const char *profileName)
{
    App *app = GetApp();
    if (!app)
        return;
    struct Saved {
        ControlBar *bar;
        bool visible, floating;
        UINT side;
        POINT at;
    };
    const std::string summary = Section(profileName, "-Summary");
    const int count = static_cast<int>(app->GetProfileInt(summary.c_str(), "Bars", 0));
    std::vector<Saved> saved;
    for (int i = 0; i < count && i < 256; ++i) {
        const std::string section = Section(profileName, ("-Bar" + std::to_string(i)).c_str());
        const UINT id = app->GetProfileInt(section.c_str(), "BarID", 0);
        if (ControlBar *bar = id ? GetControlBar(id) : nullptr)
            saved.push_back({bar, app->GetProfileInt(section.c_str(), "Visible", 1) != 0,
                             app->GetProfileInt(section.c_str(), "Floating", 0) != 0,
                             app->GetProfileInt(section.c_str(), "Docking", 0),
                             POINT{static_cast<LONG>(app->GetProfileInt(section.c_str(), "XPos", 0)),
                                   static_cast<LONG>(app->GetProfileInt(section.c_str(), "YPos", 0))}});
    }
    // Each docked bar takes a new row of its side, so they dock in the order
    // of their saved places (hidden ones, whose places are stale, last): the
    // rows come back as they were, whatever order the bars were made in.
    std::stable_sort(saved.begin(), saved.end(), [](const Saved &a, const Saved &b) {
        if (a.visible != b.visible)
            return a.visible;
        if (a.side != b.side)
            return a.side < b.side;
        // Rows of the top and bottom go down the frame, those of the sides across.
        const bool across = a.side == CBRS_ALIGN_LEFT || a.side == CBRS_ALIGN_RIGHT;
        const LONG aFirst = across ? a.at.x : a.at.y, bFirst = across ? b.at.x : b.at.y;
        const LONG aNext = across ? a.at.y : a.at.x, bNext = across ? b.at.y : b.at.x;
        return aFirst != bFirst ? aFirst < bFirst : aNext < bNext;
    });
    // A visible bar saved in the row of the one before it (the same side and
    // the same distance from it) joins that row again.
    const Saved *previous = nullptr;
    for (const Saved &entry : saved) {
        if (entry.floating) {
            entry.bar->Float(this, entry.at);
        } else if (entry.side) {
            const bool across = entry.side == CBRS_ALIGN_LEFT || entry.side == CBRS_ALIGN_RIGHT;
            const bool sameRow = previous && entry.visible && previous->visible && !previous->floating &&
                                 previous->side == entry.side &&
                                 (across ? previous->at.x == entry.at.x : previous->at.y == entry.at.y);
            const RECT place{entry.at.x, entry.at.y, entry.at.x, entry.at.y};
            entry.bar->Dock(this, DockBarOfSide(entry.side), sameRow ? &place : nullptr);
        }
        entry.bar->ShowWindow(entry.visible ? SW_SHOWNA : SW_HIDE);
        previous = &entry;
    }
    RecalcLayout();
}
