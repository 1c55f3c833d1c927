// The palette tree: the root "All Shapes" stands for the whole shape list,
// its children are the named palettes (each item's data is the palette's
// number). Choosing an item shows its shapes in the palette view; the tree
// adds, renames, copies, pastes and deletes palettes, and takes thumbnails
// dropped on a palette.
#pragma once
#include "platform/ui/tree_ctrl.h"
#include "platform/ui/view.h"
#include <string>

class VANTO_DOC;

class TREE_VIEW : public View {
    KV_DECLARE_DYNCREATE(TREE_VIEW)
public:
    VANTO_DOC *GetVantoDoc() const;
    TreeCtrl &GetTreeCtrl() { return tree; }

    void OnDraw(DeviceContext *) override {}
    void OnInitialUpdate() override; // fills the tree
    void OnUpdate(View *sender, LPARAM hint, CmdTarget *hintObject) override;

    // The selected palette's position in the palette list; -1 for the root or none.
    int GetSelectedPaletteIndex() const;
    // Appends an item under the root (a palette merged in).
    void AddPaletteItem(const char *name, int number);
    // The item under a point in screen coordinates, or null.
    HTREEITEM ItemAtScreen(POINT screen) const;
    bool IsPaletteItem(HTREEITEM item) const;
    // The selected thumbnails dropped on the item: it is selected, and a
    // palette takes the shapes it lacks.
    void DropThumbnails(HTREEITEM item);

    // Commands, also reached by the tree's context menu.
    void OnInsertPalette();
    void OnRenamePalette();
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnEditDelete();

protected:
    int OnCreate(CREATESTRUCT *cs);
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(Window *old);
    LRESULT OnQueryPaneKind(WPARAM, LPARAM lParam);
    void OnSelChanged(NMHDR *, LRESULT *result);
    void OnEndLabelEdit(NMHDR *header, LRESULT *result);
    void OnRightClick(NMHDR *, LRESULT *result);
    void OnUpdateNotRoot(CmdUI *cmdUI);
    void OnUpdateAnySelected(CmdUI *cmdUI);
    void OnUpdatePaste(CmdUI *cmdUI);
    KV_DECLARE_MESSAGE_MAP()

private:
    // A new item after the selected one (the first child under the root).
    HTREEITEM InsertAfterSelection(const char *name, int number);
    // Asks before a palette goes; false when the user says No.
    bool ConfirmDelete(HTREEITEM item);
    void DeleteSelectedPalette(bool ask);
    void SetFrameTitle(const std::string &text);
    // The selected item's palette (or all shapes) in the palette view.
    void ShowSelectedItem();

    TreeCtrl tree;
    HTREEITEM root = nullptr;
};
