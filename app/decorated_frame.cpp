// The main frame's creation with its bars and menus, closing with the bars'
// state saved, and the popup fix-ups. Its private messages are in
// decorated_frame_messages.cpp.
#include "decorated_frame.h"
#include "platform/ui/system_metrics.h"
#include "doc_window.h"
#include "views/main_ss_view.h"
#include "document/wmu_messages.h"
#include "resources/dorvin/resource_ids.h"
#include "settings/app_settings.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/resources.h"

namespace {

// Creates the main window's bars and menus, arranges the bars, and saves their state on closing.
// OnCreate makes every bar first; ArrangeBars then records buttons, applies saved layouts, docks,
// and loads the docking state, each stage relying on the one before. The lists diagramGroup and
// analysisGroup drive the mode switch: ShowGroup notes in each bar whether it was visible before
// hiding it, and OnClose uses that note to save the hidden group as visible. Popup menus are
// adjusted each time they open, and Customize is passed on to the toolbar last pointed at.
constexpr UINT MESSAGE_2114 = 2114; // answered with nothing
constexpr UINT ID_SPELLING = 32834;
constexpr UINT ID_ZOOM_BOX = 32908;
constexpr UINT ID_CUSTOMIZE = 33035;
constexpr UINT ID_ARTIST = 32983;
constexpr UINT ID_ALIGN_LEFT = 32871;
// Without WS_VISIBLE: a bar starts hidden unless its row in CreateBars adds it.
constexpr DWORD BAR_STYLE = WS_CHILD | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD TIP_STYLE = CBRS_TOOLTIPS | CBRS_FLYBY;
// CCS_ADJUSTABLE lets the user customise the control, which then sends the adjust and query
// notifications CUSTOM_TOOLBAR handles.
constexpr DWORD CUSTOM_STYLE = TBSTYLE_FLAT | CCS_ADJUSTABLE;
constexpr UINT INDICATORS[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

} // namespace

// The range 59396 to 59406 spans the bar ids from CONNECT_BAR to DATA_BAR, each doubling as the
// command that shows or hides its bar. A bar with an id outside it needs its own entries.
KV_BEGIN_MESSAGE_MAP(DECORATED_FRAME, MdiFrame)
#ifdef KV_VIEWER
    MapWm<WM_CREATE>(&DECORATED_FRAME::OnCreateViewer),
    MapWm<WM_CLOSE>(&DECORATED_FRAME::OnCloseViewer),
    MapWm<WM_INITMENUPOPUP>(&DECORATED_FRAME::OnInitMenuPopupViewer),
#else
    MapWm<WM_CREATE>(&DECORATED_FRAME::OnCreate),
    MapWm<WM_CLOSE>(&DECORATED_FRAME::OnClose),
    MapWm<WM_INITMENUPOPUP>(&DECORATED_FRAME::OnInitMenuPopup),
#endif
    MapMessage(WMU_RECALC_LAYOUT, &DECORATED_FRAME::OnRecalcLayoutMessage),
    MapMessage(WMU_SELECTION_CHANGED, &DECORATED_FRAME::OnSelectionChanged),
    MapMessage(WMU_GET_ACTIVE_DOCUMENT, &DECORATED_FRAME::OnGetActiveDocument),
    MapMessage(WMU_PREFERENCES_CHANGED, &DECORATED_FRAME::OnPreferencesChanged),
    MapMessage(WMU_SET_ZOOM, &DECORATED_FRAME::OnSetZoom),
    MapMessage(WMU_SHOW_ZOOM, &DECORATED_FRAME::OnShowZoom),
    MapMessage(WMU_HELP_CONTEXT, &DECORATED_FRAME::OnHelpContext),
    MapMessage(MESSAGE_2114, &DECORATED_FRAME::OnNothing),
    MapMessage(WMU_EXPORT_NEXT_LINKED, &DECORATED_FRAME::OnExportNextLinked),
    MapMessage(WMU_ANALYSIS_MODE, &DECORATED_FRAME::OnAnalysisMode),
    MapMessage(WMU_GET_CONTROL_BAR, &DECORATED_FRAME::OnGetControlBar),
    MapCommandRangeEx(59396, 59406, &FrameWnd::OnBarCheck),
    MapUpdateRange(59396, 59406, &FrameWnd::OnUpdateControlBarMenu),
    MapUpdate(ID_ZOOM_BOX, &DECORATED_FRAME::OnUpdateZoomBox),
#ifndef KV_VIEWER
    MapCommand(ID_CUSTOMIZE, &DECORATED_FRAME::OnCustomize),
    MapUpdate(ID_CUSTOMIZE, &DECORATED_FRAME::OnUpdateCustomize),
#endif
KV_END_MESSAGE_MAP()

int DECORATED_FRAME::OnCreate(CREATESTRUCT *cs)
{
    // The base class goes first because the bars become children of this window. ArrangeBars
    // checks no window itself, so it may run only after every bar was created; -1 makes the
    // creation of the frame fail.
    if (MdiFrame::OnCreate(cs) == -1 || !CreateBars())
        return -1;
    ArrangeBars();
    if (!diagramMenu.LoadMenu(IDR_DIAGRAM) || !analysisMenu.LoadMenu(IDR_ANALYSIS_MENU))
        return -1;
    return 0;
}

// The bars in the order of creation, then the status bar.
BOOL DECORATED_FRAME::CreateBars()
{
    if (!mainToolbar.Create(this, IDR_MAINFRAME))
        return FALSE;
    // controlStyle is for the toolbar control, style for the bar's window. The in-place bar is not
    // adjustable and has no tooltips.
    struct {
        CUSTOM_TOOLBAR *bar;
        UINT id;
        UINT resource;
        DWORD controlStyle;
        DWORD style;
    } const bars[] = {
        {&inPlaceBar, IN_PLACE_BAR, IDR_INPLACE_STANDARD, TBSTYLE_FLAT, BAR_STYLE},
        {&outlineBar, OUTLINE_BAR, IDR_OUTLINE_BAR, CUSTOM_STYLE, BAR_STYLE | TIP_STYLE | WS_VISIBLE},
        {&connectBar, CONNECT_BAR, IDR_CONNECT_BAR, CUSTOM_STYLE, BAR_STYLE | TIP_STYLE | WS_VISIBLE},
        {&smartToolsBar, SMART_TOOLS_BAR, IDR_SMART_TOOLS_BAR, CUSTOM_STYLE, BAR_STYLE | TIP_STYLE | WS_VISIBLE},
        {&formattingBar, FORMATTING_BAR, IDR_FORMATTING_BAR, CUSTOM_STYLE, BAR_STYLE | TIP_STYLE},
        {&drawingBar, DRAWING_BAR, IDR_DRAWING_BAR, CUSTOM_STYLE, BAR_STYLE | TIP_STYLE | WS_VISIBLE},
        {&boxBar, BOX_BAR, IDR_BOX_BAR, CUSTOM_STYLE, BAR_STYLE | TIP_STYLE | WS_VISIBLE},
        {&deploymentBar, DEPLOYMENT_BAR, IDR_DEPLOYMENT_BAR, CUSTOM_STYLE, BAR_STYLE | TIP_STYLE | WS_VISIBLE},
        // Made visible so that their group, hidden at once, shows them in
        // analysis mode when no saved state says otherwise.
        {&analysisBar, ANALYSIS_BAR, IDR_ANALYSIS_BAR, CUSTOM_STYLE, BAR_STYLE | TIP_STYLE | WS_VISIBLE},
        {&dataBar, DATA_BAR, IDR_DATA_BAR, CUSTOM_STYLE, BAR_STYLE | TIP_STYLE | WS_VISIBLE},
        {&alignBar, ALIGN_SUB_BAR, IDR_ALIGN_SUB_BAR, CUSTOM_STYLE | TBSTYLE_WRAPABLE,
         BAR_STYLE | TIP_STYLE | CBRS_SIZE_FIXED},
    };
    for (const auto &entry : bars)
        if (!entry.bar->CreateEx(this, entry.controlStyle, entry.style, RECT{}, entry.id) ||
            !entry.bar->LoadToolBar(entry.resource))
            return FALSE;
    return statusBar.Create(this) && statusBar.SetIndicators(INDICATORS, static_cast<int>(std::size(INDICATORS)));
}

// Groups, button lists, saved layouts, captions, docking and the saved
// docking state, in the order the frame has always done it.
void DECORATED_FRAME::ArrangeBars()
{
    // The order here is also the order of docking below. The in-place and formatting bars belong
    // to no group, so neither the mode switch nor the layout save in OnClose touches them.
    diagramGroup = {&drawingBar, &outlineBar, &connectBar, &smartToolsBar, &boxBar, &deploymentBar};
    analysisGroup = {&analysisBar, &dataBar};
    mainToolbar.SetBarStyle(mainToolbar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    // Counted while the controls hold just their resource's buttons; InitButtons later removes
    // whatever lies past this count.
    for (auto *group : {&diagramGroup, &analysisGroup})
        for (CUSTOM_TOOLBAR *bar : *group)
            bar->GetButtonCount();

    alignBar.GetButtonCount();
    // Fills alignBar.fullButtons, which AppendButtons reads below; before this call the list has
    // nothing to pass on.
    alignBar.InitButtons();
    alignBar.SetHostBar(SMART_TOOLS_BAR);
    smartToolsBar.SetExtendedStyle(smartToolsBar.GetExtendedStyle() | TBSTYLE_EX_DRAWDDARROWS);
    smartToolsBar.SetDropDown(ID_ARTIST);
    smartToolsBar.SetDropDown(ID_ALIGN_LEFT);
    // OnDropDown reads this data as a bar id, so the button's arrow opens bar 59405.
    smartToolsBar.SetButtonData(ID_ALIGN_LEFT, ALIGN_SUB_BAR);
    smartToolsBar.AppendButtons(alignBar.fullButtons);
    // The appended buttons' image numbers expect these pictures directly behind the bar's own;
    // another bitmap added in between would shift them.
    smartToolsBar.AddBitmap(0, IDR_ALIGN_SUB_BAR);

    mainToolbar.GetButtonCount();
    mainToolbar.InitButtons();
    mainToolbar.EnableDocking(CBRS_ALIGN_ANY);
    for (auto *group : {&diagramGroup, &analysisGroup})
        for (CUSTOM_TOOLBAR *bar : *group) {
            // InitButtons comes first because a saved layout holds only commands, which need the
            // full list to become buttons again. For the smart tools bar it also has to follow
            // AppendButtons, so that the sub-bar's buttons are recorded and then taken off the
            // bar.
            bar->InitButtons();
            bar->ApplySavedLayout();
            bar->EnableDocking(CBRS_ALIGN_ANY);
        }
    // No side is allowed, so the sub-bar can only float.
    alignBar.EnableDocking(0);
    EnableDocking(CBRS_ALIGN_ANY);

    const std::pair<CUSTOM_TOOLBAR *, UINT> captions[] = {
        {&mainToolbar, 208}, {&outlineBar, 211}, {&connectBar, 210}, {&smartToolsBar, 214}, {&formattingBar, 212},
        {&drawingBar, 209},  {&boxBar, 215},     {&deploymentBar, 234}, {&analysisBar, 340}, {&dataBar, 351}};
    for (const auto &[bar, caption] : captions)
        bar->SetWindowText(LoadResourceString(caption).c_str());

    // Either branch docks the Standard bar and both groups before LoadBarState runs, which then
    // moves them to their saved places.
    if (HasSavedBarState("")) {
        DockControlBar(&mainToolbar);
        for (auto *group : {&diagramGroup, &analysisGroup})
            for (CUSTOM_TOOLBAR *bar : *group)
                DockControlBar(bar);
    } else {
        // The first start: the bars side by side in as few rows as the
        // screen's width takes; the analysis bars, shown in place of the
        // diagram bars, in rows of their own.
        std::vector<ControlBar *> shown{&mainToolbar};
        shown.insert(shown.end(), diagramGroup.begin(), diagramGroup.end());
        const int width = GetSystemMetrics(SM_CXFULLSCREEN);
        DockControlBarsInRows(shown, width);
        DockControlBarsInRows(std::vector<ControlBar *>(analysisGroup.begin(), analysisGroup.end()), width);
    }
    // The position is provisional: ShowDropDownBar floats the bar under its button each time it
    // opens.
    FloatControlBar(&alignBar, POINT{0, 0}, CBRS_ALIGN_TOP);
    LoadBarState("");

    for (CUSTOM_TOOLBAR *bar : diagramGroup)
        bar->Invalidate();
    // Hidden after LoadBarState, since a saved state could have made the bar visible.
    ShowControlBar(&formattingBar, FALSE, FALSE);
    alignBar.SetRows(3);
    ShowControlBar(&alignBar, FALSE, FALSE);
    // Must follow LoadBarState: it remembers the visibility just loaded and then hides the group,
    // matching analysisShown, which starts at 0.
    ShowGroup(analysisGroup, false);
}

// A bar the user had closed stays closed when its group returns, because only remembered bars are
// shown. Hiding a group twice would remember its bars as invisible, so callers must hide only a
// group that is shown. Layout is delayed here; OnAnalysisMode recalculates it afterwards.
void DECORATED_FRAME::ShowGroup(const std::vector<CUSTOM_TOOLBAR *> &group, bool show)
{
    for (CUSTOM_TOOLBAR *bar : group) {
        if (show) {
            if (bar->rememberedVisible)
                ShowControlBar(bar, TRUE, TRUE);
        } else {
            bar->RememberVisibility();
            ShowControlBar(bar, FALSE, TRUE);
        }
    }
}

void DECORATED_FRAME::OnClose()
{
    // The bars that only the current mode hides are saved as visible. They
    // are visible just for the save and hidden again before anything paints:
    // the save prompt that follows, or a cancelled close, must not show them.
    const auto &hidden = analysisShown ? diagramGroup : analysisGroup;
    std::vector<CUSTOM_TOOLBAR *> shownForSave;
    for (CUSTOM_TOOLBAR *bar : hidden)
        if (bar->rememberedVisible && !bar->IsVisible()) {
            // Changes only the style bit, without showing the window as ShowControlBar would.
            bar->ModifyStyle(0, WS_VISIBLE);
            shownForSave.push_back(bar);
        }
    for (auto *group : {&diagramGroup, &analysisGroup})
        for (CUSTOM_TOOLBAR *bar : *group)
            bar->SaveRestoreState(TRUE);
    SaveBarState("");
    // Only the bars listed above lose the bit, so those visible before the save stay visible.
    for (CUSTOM_TOOLBAR *bar : shownForSave)
        bar->ModifyStyle(WS_VISIBLE, 0);
    // Read before the base class handles the close, while the window surely still exists. A
    // minimized frame is stored as 0, like a normal one.
    if (APP_SETTINGS *settings = APP_SETTINGS::Current())
        settings->frameState = IsZoomed() ? 1 : 0;
    MdiFrame::OnClose();
}

void DECORATED_FRAME::OnInitMenuPopup(Menu *popup, UINT index, BOOL systemMenu)
{
    MdiFrame::OnInitMenuPopup(popup, index, systemMenu);
    if (systemMenu || !popup)
        return;
    ShowFreezePanesState(*popup);
    const APP_SETTINGS *settings = APP_SETTINGS::Current();
    // Only a spell checker known to be absent removes the item; without settings the menu stays
    // whole.
    if (!settings || settings->spellCheckerPresent != 0)
        return;
    for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
        if (popup->GetMenuItemID(i) != ID_SPELLING)
            continue;
        // The following items move up by one: with Spelling at 4, the separator from 5 is now at
        // 4, so the same index is tested next.
        popup->DeleteMenu(static_cast<UINT>(i), MF_BYPOSITION);
        // Only the separator that followed it goes too, never a command.
        if (i < popup->GetMenuItemCount() && (popup->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR))
            popup->DeleteMenu(static_cast<UINT>(i), MF_BYPOSITION);
        // The deletion lasts, so the next opening of this menu finds no such item and changes
        // nothing.
        break;
    }
}

// The Window menu's Freeze Panes item reads what it will do to the active
// document's worksheet.
void DECORATED_FRAME::ShowFreezePanesState(Menu &popup)
{
    constexpr UINT ID_FREEZE_PANES = 33058, STRING_FREEZE = 353, STRING_UNFREEZE = 354;
    auto *window = dynamic_cast<DOC_WINDOW *>(MDIGetActive());
    // No active window, one of another class, or one without a worksheet pane all end as null, and
    // the item keeps its text.
    auto *sheet = window ? dynamic_cast<MAIN_SS_VIEW *>(window->GetSheetPane()) : nullptr;
    if (!sheet)
        return;
    for (int i = 0; i < popup.GetMenuItemCount(); ++i) {
        if (popup.GetMenuItemID(i) != ID_FREEZE_PANES)
            continue;
        const std::string text = LoadResourceString(sheet->PanesFrozen() ? STRING_UNFREEZE : STRING_FREEZE);
        // The same id is passed again, because ModifyMenu replaces the whole item and the command
        // must keep working.
        popup.ModifyMenu(UINT(i), MF_BYPOSITION | MF_STRING, ID_FREEZE_PANES, text.c_str());
        return;
    }
}

void DECORATED_FRAME::OnUpdateZoomBox(CmdUI *cmdUI)
{
    cmdUI->Enable(MDIGetActive() != nullptr);
}

void DECORATED_FRAME::OnCustomize()
{
    // Null until a toolbar has been hovered over or right-clicked; the command then does nothing.
    // Otherwise the bar's own message map receives it and runs CUSTOM_TOOLBAR::OnCustomize.
    if (CUSTOM_TOOLBAR *bar = CUSTOM_TOOLBAR::lastToolbar)
        bar->SendMessage(WM_COMMAND, ID_CUSTOMIZE);
}

void DECORATED_FRAME::OnUpdateCustomize(CmdUI *cmdUI)
{
    CUSTOM_TOOLBAR *bar = CUSTOM_TOOLBAR::lastToolbar;
    // CanCustomize is virtual, so the last bar's own class decides.
    cmdUI->Enable(!bar || bar->CanCustomize());
}
