/*
 * Lays out a one-row splitter with the tree in the left pane and a diagram view in the right one,
 * and answers the window's sizing, closing and split commands. OnCreate posts a maximise command
 * to the window itself, and OnSysCommand turns it into FillClientArea, so start-up and a later
 * maximise take the same path. The pane getters ask the splitter each time, so no view pointers
 * are kept here.
 */
#include "doc_window.h"
#include "diagram_view.h"
#include "tree_view.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/mdi_frame.h"
#include "platform/ui/window_messages.h"

namespace {

constexpr UINT PANE_ID_FIRST = 59648;

} // namespace

KV_IMPLEMENT_DYNCREATE(DOC_WINDOW, MdiChild)

KV_BEGIN_MESSAGE_MAP(DOC_WINDOW, MdiChild)
    MapWm<WM_CREATE>(&DOC_WINDOW::OnCreate),
    MapWm<WM_SYSCOMMAND>(&DOC_WINDOW::OnSysCommand),
    MapWm<WM_CLOSE>(&DOC_WINDOW::OnClose),
    MapCommand(ID_WINDOW_SPLIT, &DOC_WINDOW::OnWindowSplit),
    MapUpdate(ID_WINDOW_SPLIT, &DOC_WINDOW::OnUpdateWindowSplit),
KV_END_MESSAGE_MAP()

int DOC_WINDOW::OnCreate(CREATESTRUCT *cs)
{
    if (MdiChild::OnCreate(cs) == -1)
        return -1;
    // Posted, not sent, so it is handled from the message loop after creation has returned.
    PostMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    return 0;
}

BOOL DOC_WINDOW::OnCreateClient(CREATESTRUCT *, CreateContext *context)
{
    RECT client{};
    GetClientRect(&client);
    const int w = client.right - client.left, h = client.bottom - client.top;
    if (!splitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, PANE_ID_FIRST))
        return FALSE;
    // The document template's view class wins; DIAGRAM_VIEW serves when the context names none.
    const RuntimeClass *paletteViewClass = context && context->newViewClass ? context->newViewClass
                                                                            : KV_RUNTIME_CLASS(DIAGRAM_VIEW);
    // The second width is the remainder, so rounding loses nothing: 1000 gives 333 and 667.
    if (!splitter.CreateView(0, 0, KV_RUNTIME_CLASS(TREE_VIEW), SIZE{w / 3, h}, context) ||
        !splitter.CreateView(0, 1, paletteViewClass, SIZE{w - w / 3, h}, context))
        return FALSE;
    SetActiveView(static_cast<View *>(splitter.GetPane(0, 0)));
    return TRUE;
}

TREE_VIEW *DOC_WINDOW::GetTree() const
{
    // Null when the pane holds a view of another class, so callers must check.
    return dynamic_cast<TREE_VIEW *>(splitter.GetPane(0, 0));
}

DIAGRAM_VIEW *DOC_WINDOW::GetPaletteView() const
{
    return dynamic_cast<DIAGRAM_VIEW *>(splitter.GetPane(0, 1));
}

void DOC_WINDOW::OnSysCommand(UINT command, LPARAM)
{
    // The system uses the low four bits of the command itself, so they are masked off before
    // comparing.
    switch (command & 0xFFF0) {
    case SC_MAXIMIZE: FillClientArea(); break;
    case SC_CLOSE: break; // the palette window stays until the program ends
    default: Default(); break;
    }
}

void DOC_WINDOW::FillClientArea()
{
    ShowWindow(SW_SHOWNORMAL);
    RECT area{};
    if (MdiFrame *frame = GetMDIFrame())
        frame->GetMdiClientRect(&area);
    // The rectangle stays zero when there is no MDI frame; returning here keeps the window from
    // being moved to an empty size.
    if (area.right <= 0 || area.bottom <= 0)
        return;
    MoveWindow(0, 0, area.right, area.bottom);
    splitter.SetColumnInfo(0, area.right / 3, 0);
    splitter.RecalcLayout();
}

void DOC_WINDOW::OnWindowSplit()
{
    if (Splitter *split = Splitter::KeyboardSplitterOf(GetActiveView()))
        split->DoKeyboardSplit();
}

void DOC_WINDOW::OnUpdateWindowSplit(CmdUI *cmdUI)
{
    // The same lookup as in OnWindowSplit, so the command is enabled exactly when it would act.
    cmdUI->Enable(Splitter::KeyboardSplitterOf(GetActiveView()) != nullptr);
}
