// The palette view: the document's thumbnails on a scrolling grid (only the
// shown palette's while the tree filters them). The user picks thumbnails
// (Shift adds and removes), copies, cuts, pastes and deletes shapes, makes
// new shapes, opens shapes in shape editors, drags the selected shapes onto
// a palette of the tree, and in authoring mode moves a shape by dragging it
// onto another, marks shapes editable and merges palette files.
#pragma once
#include "platform/ui/scroll_view.h"

class TREE_VIEW;
class VANTO_DOC;

class DIAGRAM_VIEW : public ScrollView {
    KV_DECLARE_DYNCREATE(DIAGRAM_VIEW)
public:
    static constexpr DWORD DRAG_DELAY_MS = 100;

    VANTO_DOC *GetVantoDoc() const;
    void OnDraw(DeviceContext *dc) override;
    void OnUpdate(View *sender, LPARAM hint, CmdTarget *hintObject) override;
    BOOL OnPreparePrinting(PrintInfo *info) override;
    // The shown thumbnails fitted into the page inside one-inch margins,
    // proportions kept, centred across the page.
    void OnPrint(DeviceContext *dc, PrintInfo *info) override;

    // Opens a shape editor on shape `index`, or on the pending new shape;
    // an editor already open on it comes to the front.
    void OpenShapeEditor(int index, bool isNew);

    bool IsArmed() const { return armed; }
    bool IsDragging() const { return dragging; }

    // Commands
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnEditDelete();
    void OnEditSelectAll();
    void OnInsertShape(UINT id);
    void OnEditShape();

protected:
    LRESULT OnQueryPaneKind(WPARAM, LPARAM lParam);
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, POINT point);
    void OnLButtonDblClk(UINT flags, POINT point);
    void OnMouseMove(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    void OnContextMenu(Window *window, POINT screen);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnUpdateHasCurrent(CmdUI *cmdUI);
    void OnUpdatePaste(CmdUI *cmdUI);
    void OnUpdateSelectAll(CmdUI *cmdUI);
    KV_DECLARE_MESSAGE_MAP()

private:
    POINT ViewPoint(POINT client) const; // plus the scroll position
    void UpdateScrollSizes();
    // The pane kind of the window under a screen point (3 for a window
    // that is no pane), and that pane.
    int PaneKindAt(POINT screen, Window **pane) const;
    void ShowDragCursor(POINT screen);
    void Drop(POINT client);
    TREE_VIEW *GetTree() const;
    int ShownPalette() const;
    void MergeFile();

    int drawing = 1;
    POINT pressPoint{0, 0};
    DWORD pressTime = 0;
    bool armed = false;
    bool dragging = false;
};
