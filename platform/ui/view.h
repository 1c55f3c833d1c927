// A view: a window that shows a document in a frame. It paints through
// OnDraw (after OnPrepareDC) on the screen and on the printer, is told of
// document changes (OnUpdate) and activation, and passes the commands it
// does not handle to its document.
#pragma once
#include "print_info.h"
#include "window.h"

class Document;
class FrameWnd;
class View;

// One print job of the view's pages on a printer context: OnBeginPrinting,
// StartDoc, then per page OnPrepareDC, StartPage, OnPrint and EndPage, then
// EndDoc and OnEndPrinting. FALSE when the job failed or was aborted.
BOOL RunPrintJob(View *view, DeviceContext &dc, PrintInfo &info);

class View : public Window {
    KV_DECLARE_DYNAMIC(View)
public:
    View();
    ~View() override;

    Document *GetDocument() const { return document; }
    virtual void OnDraw(DeviceContext *dc) = 0;
    virtual void OnInitialUpdate(); // OnUpdate(null, 0, null)
    virtual void OnUpdate(View *sender, LPARAM hint, CmdTarget *hintObject); // invalidates
    virtual void OnActivateView(BOOL activate, View *activateView, View *deactivateView);
    virtual void OnActivateFrame(UINT state, FrameWnd *frame);
    virtual void OnPrepareDC(DeviceContext *dc, PrintInfo *info = nullptr);
    virtual BOOL IsSelected(const CmdTarget *object) const;

    // --- Printing: the print and preview commands call these in turn.
    virtual BOOL OnPreparePrinting(PrintInfo *info); // base: DoPreparePrinting
    virtual void OnBeginPrinting(DeviceContext *dc, PrintInfo *info);
    virtual void OnPrint(DeviceContext *dc, PrintInfo *info); // base: OnDraw
    virtual void OnEndPrinting(DeviceContext *dc, PrintInfo *info);
    // The print dialog (unless printing directly on an installed printer or
    // into a file); FALSE when it was cancelled.
    BOOL DoPreparePrinting(PrintInfo *info);
    void OnFilePrint();
    // The preview job, shown in the frame's preview mode; "Command failed."
    // when it cannot start.
    void OnFilePrintPreview();
    // FALSE when the preview could not start (a declined preparation is no
    // failure).
    BOOL DoPrintPreviewJob();
    // The window the preview's Print sends ID_FILE_PRINT to: the view.
    virtual Window *PreviewPrintTarget() { return this; }

    // The view, then its document (and the document's template).
    BOOL OnCmdMsg(UINT id, int code, void *extra, CmdHandlerInfo *info) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCT &cs) override;
    void PostNcDestroy() override; // views delete themselves

    int OnCreate(CREATESTRUCT *cs);
    void OnDestroy();
    void OnPaint();
    int OnMouseActivate(Window *topLevel, UINT hitTest, UINT message);
    LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);

    KV_DECLARE_MESSAGE_MAP()

    Document *document = nullptr;
};
