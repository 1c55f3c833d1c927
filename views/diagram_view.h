// The canvas: the left pane of every document window, on which the diagram
// is painted over its page background in eleven layers, zoomed and
// scrolled. Screen paints go through the canvas's picture (canvas_picture.h):
// only the parts the diagram changed are drawn again, and those only with
// the items that reach them; boxes of at most two pixels across are filled
// rectangles there. Printing and metafiles draw everything, as ever. It answers the private messages other windows send a canvas
// (view kind, rebuild, resize, hit test, drop acceptance) and goes to a page
// of the page grid.
// It scrolls the box of the outline's current line into view when asked,
// and adds a goto connection from the current box to a box when asked.
// The mouse and the keys edit the diagram through its tracker
// (canvas_tracker.h; the handlers are in diagram_view_mouse.cpp), and its
// two in-place editors edit the texts of its items (inplace_edit.h).
// Its context menu follows the current object (diagram_view_context_menu.cpp).
// It prints the diagram page by page (diagram_view_print.cpp).
// FIXME: embedded objects come with the OLE items.
#pragma once
#include "canvas_tracker.h"
#include "diagram_base_view.h"
#include "inplace_edit.h"
#include <array>
#include <vector>

class BOX;
class DIAGRAM_ITEM;
class LAYER_ITEMS;

class DIAGRAM_VIEW : public DIAGRAM_BASE_VIEW {
    KV_DECLARE_DYNCREATE(DIAGRAM_VIEW)
public:
    DIAGRAM_VIEW();
    ~DIAGRAM_VIEW() override;

    void OnDraw(DeviceContext *dc) override;
    void OnInitialUpdate() override;
    // Any hint: the scroll sizes and position follow the diagram.
    void OnUpdate(View *sender, LPARAM hint, CmdTarget *hintObject) override;

    // Paints the diagram on a context prepared by OnPrepareDC (screen,
    // printer or metafile by the draw target); nothing while drawing is
    // disabled.
    void DrawDiagram(DeviceContext &dc);
    // The next screen paint draws everything it shows afresh.
    void DiscardPicture() { picture.Discard(); }
    // Page n of the grid, numbered from 1 across, then down, to the window's
    // top-left corner; nothing when every page fits the window.
    void GoToPage(int n);
    // The command flag of in-place text editing; at the end the typing is
    // no change the undo steps do not know.
    void SetTextEditActive(int active);

    // --- Editing with the mouse and the keys (diagram_view_mouse.cpp)
    // Ends both in-place editors, storing a modified text.
    void EndTextEditing();
    // Opens the editor that suits the current object (commands 32898, 32899).
    void EditSelectionText();
    // Whether the item (which may be gone) is one of the diagram's now.
    bool HoldsItem(const DIAGRAM_ITEM *item) const;
    // Opens the line editor on a line label or free text.
    void OpenLineEditor(DIAGRAM_ITEM *item);
    // Starts capture and the feedback context of a drag; mode is the
    // branch mode (1 selected boxes only, 2 with their branches).
    void BeginFeedback(int mode);
    // Ends a drag: the feedback context goes, the capture is released.
    void EndMouseTracking();
    // The drag's offset from the last point for the hit code and axis lock.
    POINT DragDelta(POINT point) const;
    // The item a click at the canvas point selects; null for none.
    DIAGRAM_ITEM *HitTestForSelection(POINT canvasPoint);
    // Selects the boxes wholly inside the rectangle (scrolled device units).
    void SelectInRubberBand(RECT rect);
    // Invalidates the whole picture and paints it now.
    void RepaintAll();
    // The cursor of the canvas at a canvas point (diagram_view_cursor.cpp);
    // null to leave it to the default handling.
    HCURSOR CanvasCursor(POINT canvasPoint) const;

    CANVAS_TRACKER tracker{this};
    BOX_TEXT_EDIT boxEdit{this};
    LINE_TEXT_EDIT lineEdit{this};

    // The context menu for the current object (null for none); 0 when its
    // kind has none (diagram_view_context_menu.cpp).
    static UINT ContextMenuFor(const DIAGRAM_ITEM *current);

    // --- Printing (diagram_view_print.cpp): the job's pages are the cells
    // of the page grid that hold something, or all of them when empty
    // pages print; while the job runs the diagram is laid out on the
    // scaled page.
    BOOL OnPreparePrinting(PrintInfo *info) override;
    void OnBeginPrinting(DeviceContext *dc, PrintInfo *info) override;
    void OnPrint(DeviceContext *dc, PrintInfo *info) override;
    void OnEndPrinting(DeviceContext *dc, PrintInfo *info) override;
    // Command 57609: the preview in the frame; "Command failed." when it
    // cannot start.
    virtual void DoPrintPreview();
    // The print page number of each cell of the grid (across, then down),
    // -1 for a cell that does not print; only while a job runs.
    const std::vector<int> &GetPrintPageTable() const { return printPageTable; }

protected:
    void OnContextMenu(Window *window, POINT point);
    UINT ContextMenuAt(VANTO_DOC &document, POINT screen);
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(Window *old);
    LRESULT OnUpdateAllViews(WPARAM, LPARAM);
    LRESULT OnGetViewKind(WPARAM, LPARAM lParam);
    LRESULT OnDiagramResized(WPARAM, LPARAM);
    LRESULT OnOutlineChanged(WPARAM, LPARAM);
    // A save or the question to save takes the typing of an open editor,
    // which stays open.
    LRESULT OnCommitTyping(WPARAM, LPARAM);
    LRESULT OnAcceptsDrop(WPARAM, LPARAM);
    LRESULT OnHitTest(WPARAM, LPARAM lParam);
    // A palette drop: wParam the key flags, lParam the screen point.
    LRESULT OnDropItem(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowCurrentItem(WPARAM, LPARAM);
    LRESULT OnAddGotoLine(WPARAM, LPARAM lParam);
    void OnDestroy();
    void OnLButtonDown(UINT flags, POINT point);
    void OnMouseMove(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    void OnLButtonDblClk(UINT flags, POINT point);
    void OnRButtonDown(UINT flags, POINT point);
    // The viewer's forms (diagram_view_viewer.cpp): a press only makes the
    // item under it current, and the context menu is always the viewer's.
    void OnLButtonDownViewer(UINT flags, POINT point);
    void OnContextMenuViewer(Window *window, POINT point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    BOOL OnSetCursor(Window *window, UINT hitTest, UINT message);
    void OnToolCommand(UINT id);
    void OnUpdateToolCommand(CmdUI *cmdUI);
    void OnEditText(UINT id);
    void OnDelete(UINT id);
    void OnUpdateDelete(CmdUI *cmdUI);
    void OnLaunchAttachment(UINT id);
    void OnUpdateLaunchAttachment(CmdUI *cmdUI);
    void OnFilePrintCommand(); // 57607 with the print dialog, 57608 without
    KV_DECLARE_MESSAGE_MAP()

private:
    // The in-place editors open now; null in the place of a closed one.
    std::array<INPLACE_EDIT *, 2> OpenEditors();
    // Boxes without a text layout get one, measured on the context; the
    // command flags learn whether any text does not fit.
    void FitBoxTexts(DeviceContext &dc);
    // The page's border, fill and background, the eleven layers and the
    // page's decorations; with near, the boxes and connection lines of the
    // layers are those near the part a screen paint draws.
    void DrawPage(DeviceContext &dc, const LAYER_ITEMS *near);
    // A screen paint: copies from the picture what it holds and draws the
    // rest, which the picture then takes.
    void PaintFromPicture(DeviceContext &dc);
    CANVAS_PICTURE::STATE PictureState(const DeviceContext &dc) const;
    // The box of the outline's current line, or null.
    const BOX *CurrentBox() const;
    // The part of the diagram the window shows, in canvas units.
    RECT VisibleCanvasRect() const;
    // While a drag shows feedback: scrolls the window toward a point beyond
    // its client area, keeping the feedback whole.
    void AutoScroll(POINT clientPoint);
    // Moves the selection by a drag of the body by (dx, dy) device units.
    void NudgeSelection(int dx, int dy);
    // The mouse point in scrolled device units.
    POINT Scrolled(POINT client) const;
    // A connection or drawing-tool line.
    static bool IsLineItem(const DIAGRAM_ITEM *item);

    // --- Printing
    BOOL ConfirmUnfittedText();
    void SetJobPaper(PrintInfo &info) const;
    void NumberPrintPages();
    void FitPageToBands();
    void ScaleForPrinting(int across, int down, int &cells, SIZE &page);
    void RestoreLayoutPageSize();
    void UndoScaling();
    // The diagram back on its own page size, without crossings.
    void EndPrintLayout();

    std::vector<int> printPageTable;
    int printPages = 0;
    int32_t scalingUndone = 1;       // the job's scaling was taken back already
    const void *scalingStep = nullptr; // the job's own undo step
    BOOL wasModified = FALSE;        // printing changes nothing the user must save
    bool unfittedConfirmed = false;  // the preview's question answered for the print that follows it

};
