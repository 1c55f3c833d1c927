// Saving and restoring where a frame's control bars are: for each bar its
// id, visibility, side or floating position, under the program's profile.
#include "app.h"
#include "control_bar.h"
#include "frame_wnd.h"
#include "window_state.h"
#include <string>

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

void FrameWnd::LoadBarState(const char *profileName)
{
    App *app = GetApp();
    if (!app)
        return;
    const std::string summary = Section(profileName, "-Summary");
    const int count = static_cast<int>(app->GetProfileInt(summary.c_str(), "Bars", 0));
    for (int i = 0; i < count && i < 256; ++i) {
        const std::string section = Section(profileName, ("-Bar" + std::to_string(i)).c_str());
        const UINT id = app->GetProfileInt(section.c_str(), "BarID", 0);
        ControlBar *bar = id ? GetControlBar(id) : nullptr;
        if (!bar)
            continue;
        if (app->GetProfileInt(section.c_str(), "Floating", 0)) {
            const POINT point{static_cast<LONG>(app->GetProfileInt(section.c_str(), "XPos", 0)),
                              static_cast<LONG>(app->GetProfileInt(section.c_str(), "YPos", 0))};
            bar->Float(this, point);
        } else if (const UINT side = app->GetProfileInt(section.c_str(), "Docking", 0)) {
            bar->Dock(this, DockBarOfSide(side));
        }
        bar->ShowWindow(app->GetProfileInt(section.c_str(), "Visible", 1) ? SW_SHOWNA : SW_HIDE);
    }
    RecalcLayout();
}
