// The private messages the main frame answers. All answer 1 unless said.
#include "decorated_frame.h"
#ifndef KV_VIEWER
#include "diagram_app.h"
#endif
#include "dialogs/tool_window_list.h"
#include "document/wmu_messages.h"
#include "document/vanto_doc.h"
#include "platform/ui/app.h"
#include "platform/ui/mdi_child.h"

LRESULT DECORATED_FRAME::OnRecalcLayoutMessage(WPARAM, LPARAM)
{
    RecalcLayout(TRUE);
    return 1;
}

// The open tool windows show the new selection; the focus goes back where
// it was.
LRESULT DECORATED_FRAME::OnSelectionChanged(WPARAM wParam, LPARAM)
{
    Window *focus = Window::GetFocus();
    const HWND focusHandle = focus ? focus->GetSafeHwnd() : nullptr;
    if (const TOOL_WINDOW_LIST *tools = TOOL_WINDOW_LIST::Current()) {
        VANTO_DOC *document = nullptr;
        OnGetActiveDocument(0, reinterpret_cast<LPARAM>(&document));
        const LPARAM current = document ? reinterpret_cast<LPARAM>(document->currentObject.Get()) : 0;
        tools->Broadcast(WMU_REFRESH_FROM_SELECTION, wParam, current);
    }
    if (focusHandle && IsWindow(focusHandle))
        ::SetFocus(focusHandle);
    return 1;
}

// lParam points to a VANTO_DOC pointer that receives the active document.
LRESULT DECORATED_FRAME::OnGetActiveDocument(WPARAM, LPARAM lParam)
{
    if (!lParam)
        return 1;
    MdiChild *child = MDIGetActive();
    *reinterpret_cast<VANTO_DOC **>(lParam) = child ? dynamic_cast<VANTO_DOC *>(child->GetActiveDocument()) : nullptr;
    return 1;
}

LRESULT DECORATED_FRAME::OnPreferencesChanged(WPARAM wParam, LPARAM lParam)
{
    if (const TOOL_WINDOW_LIST *tools = TOOL_WINDOW_LIST::Current())
        tools->Broadcast(WMU_PREFERENCES_CHANGED, wParam, lParam);
    return 1;
}

// wParam: a percentage, or 1 for fit in window, for the active document.
LRESULT DECORATED_FRAME::OnSetZoom(WPARAM wParam, LPARAM)
{
    VANTO_DOC *document = nullptr;
    OnGetActiveDocument(0, reinterpret_cast<LPARAM>(&document));
    if (document)
        document->SetZoom(int(wParam));
    return 1;
}

LRESULT DECORATED_FRAME::OnShowZoom(WPARAM wParam, LPARAM)
{
    mainToolbar.SendMessage(WMU_SHOW_ZOOM, wParam);
    return 1;
}

LRESULT DECORATED_FRAME::OnHelpContext(WPARAM wParam, LPARAM)
{
    if (App *app = GetApp())
        app->WinHelp(wParam, HELP_CONTEXT);
    return 1;
}

LRESULT DECORATED_FRAME::OnNothing(WPARAM, LPARAM)
{
    return 1;
}

// One document of an HTML run is exported: the run goes on with the next
// attached diagram or ends. The viewer exports nothing.
LRESULT DECORATED_FRAME::OnExportNextLinked(WPARAM, LPARAM)
{
#ifndef KV_VIEWER
    if (auto *app = dynamic_cast<DIAGRAM_APP *>(GetApp()); app && app->htmlOutput)
        app->htmlOutput->NextDocument();
#endif
    return 1;
}

// lParam: 1 analysis mode, 0 diagram mode.
LRESULT DECORATED_FRAME::OnAnalysisMode(WPARAM, LPARAM lParam)
{
    const int32_t analysis = lParam == 1 ? 1 : 0;
    // A group is hidden (and its bars' visibility remembered) only when it
    // is shown, so that a repeated mode keeps what was remembered.
    if (analysis != analysisShown) {
        ShowGroup(diagramGroup, !analysis);
        ShowGroup(analysisGroup, analysis);
        analysisShown = analysis;
    }
    for (auto *group : {&diagramGroup, &analysisGroup})
        for (CUSTOM_TOOLBAR *bar : *group)
            if (FrameWnd *frame = bar->GetDockingFrame())
                frame->RecalcLayout();
    mainToolbar.SwapModeButton(analysis);
    OnUpdateFrameMenu(nullptr);
    PostMessage(WMU_SELECTION_CHANGED, 0);
    PostMessage(WMU_RECALC_LAYOUT);
    return 1;
}

// wParam: the bar's id; lParam points to a bar pointer that receives it, or null.
LRESULT DECORATED_FRAME::OnGetControlBar(WPARAM wParam, LPARAM lParam)
{
    if (lParam)
        *reinterpret_cast<ControlBar **>(lParam) = GetControlBar(static_cast<UINT>(wParam));
    return 1;
}
