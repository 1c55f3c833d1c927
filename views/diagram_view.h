// The canvas: the left pane of every document window, on which the diagram
// is painted over its page background in eleven layers, zoomed and
// scrolled. Screen paints go through the canvas's picture (canvas_picture.h):
// only the parts the diagram changed are drawn again, and those only with
// the items that reach them; boxes of at most two pixels across are filled
// rectangles there. Printing and metafiles draw everything, as ever. It answers the private messages other windows send a canvas
// (view kind, rebuild, resize, hit test, drop acceptance) and goes to a page
// of the page grid.
// It scrolls the box of the outline's current line into view when asked.
// FIXME: goto lines to the current box and the context menus come with the
// current-object tracker; palette drops, printing, the text editors and
// embedded objects with theirs.
#pragma once
#include "diagram_base_view.h"

class BOX;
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
    // The command flag of in-place text editing.
    void SetTextEditActive(int active);

protected:
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(Window *old);
    LRESULT OnUpdateAllViews(WPARAM, LPARAM);
    LRESULT OnGetViewKind(WPARAM, LPARAM lParam);
    LRESULT OnDiagramResized(WPARAM, LPARAM);
    LRESULT OnOutlineChanged(WPARAM, LPARAM);
    LRESULT OnAcceptsDrop(WPARAM, LPARAM);
    LRESULT OnHitTest(WPARAM, LPARAM lParam);
    LRESULT OnShowCurrentItem(WPARAM, LPARAM);
    void OnDestroy();
    KV_DECLARE_MESSAGE_MAP()

private:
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
};
