/*
 * Fills a tree control with a root item and one child per palette, and turns selection changes,
 * label edits, menu commands and drops into calls on the document. The document takes palette
 * positions counted from 0 while the items hold numbers counted from 1, so number - 1 is passed to
 * it. Insert, paste, rename and delete change the document first and the tree item after it. A
 * selection change, by the user or by code, ends in ShowSelectedItem, which filters the thumbnails
 * and sets the frame title. A delete must also renumber the remaining items, or their data would
 * point at the wrong palettes.
 */
#include "tree_view.h"
#include "gorva_messages.h"
#include "vanto_doc.h"
#include "resources/gorva/resource_ids.h"
#include "platform/ui/app.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/control_styles.h"
#include "platform/ui/cursors.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/framework_ids.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/window_messages.h"

namespace {

// The control is created with this id and the message map names it too; the two must agree for the
// tree's notifications to reach this view.
constexpr UINT TREE_ID = 100;

} // namespace

KV_IMPLEMENT_DYNCREATE(TREE_VIEW, View)

KV_BEGIN_MESSAGE_MAP(TREE_VIEW, View)
    MapWm<WM_CREATE>(&TREE_VIEW::OnCreate),
    MapWm<WM_SIZE>(&TREE_VIEW::OnSize),
    MapWm<WM_SETFOCUS>(&TREE_VIEW::OnSetFocus),
    MapMessage(WMU_QUERY_PANE_KIND, &TREE_VIEW::OnQueryPaneKind),
    MapNotify(TVN_SELCHANGED, TREE_ID, &TREE_VIEW::OnSelChanged),
    MapNotify(TVN_ENDLABELEDIT, TREE_ID, &TREE_VIEW::OnEndLabelEdit),
    MapNotify(NM_RCLICK, TREE_ID, &TREE_VIEW::OnRightClick),
    MapCommand(ID_INSERT_PALETTE, &TREE_VIEW::OnInsertPalette),
    MapCommand(ID_RENAME_PALETTE, &TREE_VIEW::OnRenamePalette),
    MapCommand(ID_EDIT_COPY, &TREE_VIEW::OnEditCopy),
    MapCommand(ID_EDIT_CUT, &TREE_VIEW::OnEditCut),
    MapCommand(ID_EDIT_PASTE, &TREE_VIEW::OnEditPaste),
    MapCommand(ID_EDIT_DELETE, &TREE_VIEW::OnEditDelete),
    MapUpdate(ID_EDIT_CUT, &TREE_VIEW::OnUpdateNotRoot),
    MapUpdate(ID_EDIT_DELETE, &TREE_VIEW::OnUpdateNotRoot),
    MapUpdate(ID_RENAME_PALETTE, &TREE_VIEW::OnUpdateNotRoot),
    MapUpdate(ID_EDIT_COPY, &TREE_VIEW::OnUpdateAnySelected),
    MapUpdate(ID_INSERT_PALETTE, &TREE_VIEW::OnUpdateAnySelected),
    MapUpdate(ID_EDIT_PASTE, &TREE_VIEW::OnUpdatePaste),
KV_END_MESSAGE_MAP()

VANTO_DOC *TREE_VIEW::GetVantoDoc() const
{
    // Null when there is no document or it is of another type; the callers in this view test for
    // that.
    return dynamic_cast<VANTO_DOC *>(GetDocument());
}

int TREE_VIEW::OnCreate(CREATESTRUCT *cs)
{
    if (View::OnCreate(cs) == -1)
        return -1;
    // TVS_EDITLABELS is what lets EditLabel rename in place, and TVS_SHOWSELALWAYS keeps the
    // chosen palette marked while another pane has the focus.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                        TVS_EDITLABELS | TVS_SHOWSELALWAYS;
    // Returning -1 from WM_CREATE makes the creation of the view itself fail.
    return tree.Create(style, RECT{0, 0, cs->cx, cs->cy}, this, TREE_ID) ? 0 : -1;
}

void TREE_VIEW::OnSize(UINT, int cx, int cy)
{
    // A size message can come before the control exists, hence the test of its handle.
    if (tree.GetSafeHwnd())
        tree.MoveWindow(0, 0, cx, cy);
}

void TREE_VIEW::OnSetFocus(Window *)
{
    if (tree.GetSafeHwnd())
        tree.SetFocus();
}

LRESULT TREE_VIEW::OnQueryPaneKind(WPARAM, LPARAM lParam)
{
    // The sender passes the address of an int for the answer, as VANTO_DOC::FindPane does; a null
    // address is skipped.
    if (lParam)
        *reinterpret_cast<int *>(lParam) = PANE_KIND_TREE;
    return 1;
}

// Rebuilds the tree from nothing, so it may run again on the same view. Without a document only
// the root is shown.
void TREE_VIEW::OnInitialUpdate()
{
    VANTO_DOC *doc = GetVantoDoc();
    tree.DeleteAllItems();
    // The root's data is 0, a number no palette has; ShowSelectedItem and IsPaletteItem both
    // depend on it.
    root = tree.InsertItem(TVIF_TEXT | TVIF_PARAM, LoadResourceString(IDS_ALL_SHAPES).c_str(), 0, 0, 0, 0, 0,
                           TVI_ROOT, TVI_LAST);
    tree.SelectItem(root);
    if (doc)
        for (PALETTE *palette : Elements<PALETTE>(doc->library.palettes))
            tree.InsertItem(TVIF_TEXT | TVIF_PARAM, palette->name ? palette->name->c_str() : "", 0, 0, 0, 0,
                            palette->number, root, TVI_LAST);
    tree.Expand(root, TVE_EXPAND);
    tree.SelectItem(root);
    if (doc)
        doc->UpdateAllViews(nullptr);
}

void TREE_VIEW::OnUpdate(View *, LPARAM, CmdTarget *)
{
    // Takes away the drop highlight that a drag may have left on an item.
    tree.SelectDropTarget(nullptr);
    if (!tree.GetSelectedItem())
        tree.Select(nullptr, TVGN_CARET);
}

int TREE_VIEW::GetSelectedPaletteIndex() const
{
    HTREEITEM item = tree.GetSelectedItem();
    // Palette number 3 gives position 2; the root's 0 gives -1, the same answer as no selection.
    return item ? static_cast<int>(tree.GetItemData(item)) - 1 : -1;
}

bool TREE_VIEW::IsPaletteItem(HTREEITEM item) const
{
    return item && item != root && tree.GetItemData(item) != 0;
}

// Called while palettes are merged: the document already holds the palette, so only the item is
// made here and the document marked as changed.
void TREE_VIEW::AddPaletteItem(const char *name, int number)
{
    tree.InsertItem(TVIF_TEXT | TVIF_PARAM, name, 0, 0, 0, 0, number, root, TVI_LAST);
    if (VANTO_DOC *doc = GetVantoDoc()) {
        doc->SetModifiedFlag();
        doc->UpdateAllViews(nullptr);
    }
}

HTREEITEM TREE_VIEW::ItemAtScreen(POINT screen) const
{
    tree.ScreenToClient(&screen);
    UINT flags = 0;
    HTREEITEM item = tree.HitTest(screen, &flags);
    // HitTest can name an item for a point beside its label or icon; only a hit on the item itself
    // counts.
    return (flags & TVHT_ONITEM) ? item : nullptr;
}

void TREE_VIEW::DropThumbnails(HTREEITEM item)
{
    tree.SelectDropTarget(nullptr);
    VANTO_DOC *doc = GetVantoDoc();
    // A drop on the item already selected does nothing, since its shapes are the ones being shown.
    if (!doc || !item || item == tree.GetSelectedItem())
        return;
    // The selection moves even when the target is the root, but the root takes no shapes.
    tree.SelectItem(item);
    if (!IsPaletteItem(item))
        return;
    doc->AddSelectionToPalette(static_cast<int>(tree.GetItemData(item)) - 1);
    doc->UpdateAllViews(nullptr);
}

// The palette (the last of that number) or all shapes, in the palette view.
void TREE_VIEW::OnSelChanged(NMHDR *, LRESULT *result)
{
    *result = 0;
    ShowSelectedItem();
}

void TREE_VIEW::ShowSelectedItem()
{
    VANTO_DOC *doc = GetVantoDoc();
    HTREEITEM item = tree.GetSelectedItem();
    if (!doc || !item)
        return;
    const int number = static_cast<int>(tree.GetItemData(item));
    // Number 0 asks for all shapes as -1. The number is looked up rather than reduced by one, so
    // the position comes from the list itself.
    doc->ShowPalette(number ? doc->library.palettes.FindByNumber(number) : -1);
    SetFrameTitle(tree.GetItemText(item));
    doc->UpdateAllViews(this);
}

void TREE_VIEW::SetFrameTitle(const std::string &text)
{
    if (FrameWnd *frame = GetParentFrame())
        frame->SetWindowText(text.c_str());
}

void TREE_VIEW::OnEndLabelEdit(NMHDR *header, LRESULT *result)
{
    *result = FALSE;
    const auto *info = reinterpret_cast<NMTVDISPINFO *>(header);
    HTREEITEM item = tree.GetSelectedItem();
    VANTO_DOC *doc = GetVantoDoc();
    // The text is null when the user cancels the edit. An empty name and a rename of the root are
    // refused as well, and the result stays FALSE so the control keeps the old label.
    if (!doc || !IsPaletteItem(item) || !info->item.pszText || !*info->item.pszText)
        return;
    // The label changes only after the document has accepted the name, so the two cannot differ.
    if (!doc->RenamePalette(static_cast<int>(tree.GetItemData(item)) - 1, info->item.pszText))
        return;
    tree.SetItemText(item, info->item.pszText);
    SetFrameTitle(info->item.pszText);
    *result = TRUE;
}

// The tree's menu at the mouse, its commands routed to this view.
void TREE_VIEW::OnRightClick(NMHDR *, LRESULT *result)
{
    *result = 1;
    FrameWnd *frame = GetParentFrame();
    // The menu sends its commands to the main window, so this frame and view are made active
    // first; otherwise the commands could go to another pane. They act on the selected item, as
    // this handler does not move the selection to the item under the mouse.
    if (frame) {
        frame->ActivateFrame();
        frame->SetActiveView(this);
    }
    Menu menu;
    if (!menu.LoadMenu(IDR_TREE_POPUP))
        return;
    POINT at{};
    GetCursorPos(&at);
    if (Menu *popup = menu.GetSubMenu(0))
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, GetMainWnd());
}

HTREEITEM TREE_VIEW::InsertAfterSelection(const char *name, int number)
{
    HTREEITEM selected = tree.GetSelectedItem();
    // Palettes are children of the root and never of each other: with the root or nothing selected
    // the new item comes first, otherwise right after the selected one.
    HTREEITEM after = (!selected || selected == root) ? TVI_FIRST : selected;
    return tree.InsertItem(TVIF_TEXT | TVIF_PARAM, name, 0, 0, 0, 0, number, root, after);
}

void TREE_VIEW::OnInsertPalette()
{
    VANTO_DOC *doc = GetVantoDoc();
    if (!doc || !tree.GetSelectedItem())
        return;
    PALETTE *palette = doc->InsertPalette();
    HTREEITEM item = InsertAfterSelection(palette->name->c_str(), palette->number);
    // Selecting the new item also shows its palette, through the selection notification.
    tree.SelectItem(item);
    doc->UpdateAllViews(nullptr);
}

void TREE_VIEW::OnRenamePalette()
{
    HTREEITEM item = tree.GetSelectedItem();
    if (IsPaletteItem(item)) {
        // The control needs the focus before it can open the label for editing.
        tree.SetFocus();
        tree.EditLabel(item);
    }
}

void TREE_VIEW::OnEditCopy()
{
    HTREEITEM item = tree.GetSelectedItem();
    VANTO_DOC *doc = GetVantoDoc();
    if (!doc || !item)
        return;
    // Copy is enabled for the root too, so the root gets here and is answered with a beep.
    if (!IsPaletteItem(item)) {
        MessageBeep(0);
        return;
    }
    doc->CopyPalette(static_cast<int>(tree.GetItemData(item)) - 1);
}

void TREE_VIEW::OnEditCut()
{
    HTREEITEM item = tree.GetSelectedItem();
    // The question comes before the copy, so answering No leaves the palette clipboard as it was.
    // The delete step is then told not to ask a second time.
    if (!IsPaletteItem(item) || !ConfirmDelete(item))
        return;
    OnEditCopy();
    DeleteSelectedPalette(false);
}

void TREE_VIEW::OnEditPaste()
{
    VANTO_DOC *doc = GetVantoDoc();
    if (!doc || !tree.GetSelectedItem())
        return;
    // Null means there was nothing to paste, and the tree stays unchanged.
    PALETTE *palette = doc->PastePalette();
    if (!palette)
        return;
    HTREEITEM item = InsertAfterSelection(palette->name ? palette->name->c_str() : "", palette->number);
    tree.SelectItem(item);
    doc->UpdateAllViews(nullptr);
}

void TREE_VIEW::OnEditDelete()
{
    DeleteSelectedPalette(true);
}

bool TREE_VIEW::ConfirmDelete(HTREEITEM item)
{
    std::string text = LoadResourceString(IDS_DELETE_PALETTE);
    // The name is put in by replacing the first %s rather than by formatting, so percent signs in
    // a palette name do no harm.
    if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, tree.GetItemText(item));
    const std::string caption = LoadResourceString(IDS_WARNING);
    return MessageBox(text.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The palette goes, the numbers above it close up in the palettes and in
// the items' data.
void TREE_VIEW::DeleteSelectedPalette(bool ask)
{
    HTREEITEM item = tree.GetSelectedItem();
    VANTO_DOC *doc = GetVantoDoc();
    if (!doc || !IsPaletteItem(item) || (ask && !ConfirmDelete(item)))
        return;
    // The number is read before the item goes, because the loop below compares against it.
    const int number = static_cast<int>(tree.GetItemData(item));
    if (!doc->DeletePalette(number - 1))
        return;
    tree.DeleteItem(item);
    // With palettes 1, 2, 3 and 4, deleting 2 turns the data 3 into 2 and 4 into 3, while 1 stays.
    // Items need not stand in number order, so all children are visited.
    for (HTREEITEM child = tree.GetChildItem(root); child; child = tree.GetNextSiblingItem(child)) {
        const int data = static_cast<int>(tree.GetItemData(child));
        if (data > number)
            tree.SetItemData(child, static_cast<DWORD_PTR>(data - 1));
    }
    // Deleting the selected item makes the control choose another, and that notification comes
    // while the data still holds old numbers. Showing the selection again after the renumbering
    // puts the right palette in view.
    ShowSelectedItem();
    doc->UpdateAllViews(nullptr);
}

void TREE_VIEW::OnUpdateNotRoot(CmdUI *cmdUI)
{
    cmdUI->Enable(IsPaletteItem(tree.GetSelectedItem()));
}

void TREE_VIEW::OnUpdateAnySelected(CmdUI *cmdUI)
{
    cmdUI->Enable(tree.GetSelectedItem() != nullptr);
}

void TREE_VIEW::OnUpdatePaste(CmdUI *cmdUI)
{
    const VANTO_DOC *doc = GetVantoDoc();
    // A selected item is required because the pasted palette is placed relative to it; the root
    // will do.
    cmdUI->Enable(doc && doc->paletteClipboard && tree.GetSelectedItem());
}
