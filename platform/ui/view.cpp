/*
 * Ties a window to a document and its frame. Creation attaches the view to the document from the
 * create context, and destruction detaches it again. Painting and printing both end in OnDraw,
 * while commands the window leaves unhandled go on to the document.
 */
#include "view.h"
#include "common_dialogs.h"
#include "doc_template.h"
#include "document.h"
#include "frame_wnd.h"
#include "paint_dc.h"

KV_IMPLEMENT_DYNAMIC(View, Window)

KV_BEGIN_MESSAGE_MAP(View, Window)
    MapWm<WM_CREATE>(&View::OnCreate),
    MapWm<WM_DESTROY>(&View::OnDestroy),
    MapWm<WM_PAINT>(&View::OnPaint),
    MapWm<WM_MOUSEACTIVATE>(&View::OnMouseActivate),
    MapMessage(WM_INITIALUPDATE, &View::OnInitialUpdateMessage),
KV_END_MESSAGE_MAP()

View::View() = default;

View::~View()
{
    if (document) {
        Document *owner = document;
        // Cleared first, so that code run by RemoveView finds the view already detached.
        document = nullptr;
        owner->RemoveView(this); // the last view may close the document
    }
}

BOOL View::PreCreateWindow(CREATESTRUCT &cs)
{
    cs.style |= WS_CLIPSIBLINGS;
    return TRUE;
}

void View::PostNcDestroy()
{
    // The object ends with its window, so it has to come from new and must not be touched after
    // this call.
    delete this;
}

int View::OnCreate(CREATESTRUCT *cs)
{
    // The cast is unchecked: whoever creates the window must pass a CreateContext or null.
    auto *context = cs ? static_cast<CreateContext *>(cs->lpCreateParams) : nullptr;
    if (context && context->currentDoc) {
        document = context->currentDoc;
        document->AddView(this);
    }
    return 0;
}

void View::OnDestroy()
{
    // Otherwise the frame would keep pointing to a view whose window is gone.
    if (FrameWnd *frame = GetParentFrame(); frame && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr, FALSE);
    Default();
}

void View::OnPaint()
{
    PaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

int View::OnMouseActivate(Window *, UINT, UINT)
{
    // The default answer comes first, because a refusal to activate must leave the frame's active
    // view as it is.
    const LRESULT result = Default();
    if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT)
        return static_cast<int>(result);
    if (FrameWnd *frame = GetParentFrame(); frame && frame->GetActiveView() != this)
        frame->SetActiveView(this);
    return static_cast<int>(result);
}

LRESULT View::OnInitialUpdateMessage(WPARAM, LPARAM)
{
    OnInitialUpdate();
    return 0;
}

void View::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void View::OnUpdate(View *, LPARAM, CmdTarget *)
{
    Invalidate(TRUE);
}

void View::OnActivateView(BOOL activate, View *activateView, View *)
{
    if (activate && activateView == this)
        SetFocus();
}

void View::OnActivateFrame(UINT, FrameWnd *) {}

// With the maximum at 0xFFFF, page 1 sets continuePrinting to true and page 2 to false; otherwise
// the flag is left alone.
void View::OnPrepareDC(DeviceContext *, PrintInfo *info)
{
    // A document of unknown length prints one page.
    if (info && info->GetMaxPage() == 0xFFFF)
        info->continuePrinting = info->curPage == 1;
}

BOOL View::IsSelected(const CmdTarget *) const
{
    return FALSE;
}

BOOL View::OnPreparePrinting(PrintInfo *info)
{
    return DoPreparePrinting(info);
}

void View::OnBeginPrinting(DeviceContext *, PrintInfo *) {}

void View::OnPrint(DeviceContext *dc, PrintInfo *)
{
    OnDraw(dc);
}

void View::OnEndPrinting(DeviceContext *, PrintInfo *) {}

BOOL View::OnCmdMsg(UINT id, int code, void *extra, CmdHandlerInfo *info)
{
    // The window's own handlers take precedence over the document's.
    if (Window::OnCmdMsg(id, code, extra, info))
        return TRUE;
    return document && document->OnCmdMsg(id, code, extra, info);
}
