// Tree views driven as their parents drive them: sorted and placed
// insertion, relations, expansion with children the parent adds on first
// opening, selection by program, mouse and keys, deletion, hit tests, drop
// highlight, label editing and dragging, with the notifications the parent
// gets.
#include "platform/gdi/bitmap.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tree_ctrl.h"
#include "platform/ui/window_state.h"
#include "sample_ids.h"
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

constexpr UINT IDC_TREE = 400;
constexpr LPARAM LAZY = 7; // the data of items whose children the parent adds on first opening

// One record per notification. The label text is copied into a std::string, because the pointer in
// the notification belongs to the sender and may not outlive the call.
struct Note {
    UINT code = 0;
    UINT action = 0;
    HTREEITEM oldItem = nullptr, newItem = nullptr;
    std::string text;
    bool noText = false;
};

// Stands in for the tree's owner: OnNotify answers each notification from the switches below and
// then records it, so a test sets a switch, drives the tree and reads the answers' effect together
// with the notes.
class TreeParent : public Window {
public:
    std::vector<Note> notes;
    // Must be set before an item marked LAZY opens, since OnNotify inserts the leaves through it
    // without a null check. SetUp sets it right after the tree is created.
    TreeCtrl *tree = nullptr;
    // Becomes the result of TVN_SELCHANGING, where a nonzero answer keeps the selection where it
    // is. refuseExpansion does the same for TVN_ITEMEXPANDING, for opening and closing alike.
    bool refuseSelection = false;
    bool refuseExpansion = false;
    // The result of TVN_ENDLABELEDIT: TRUE lets the tree take the new text, FALSE leaves the old
    // label.
    LRESULT endEditAnswer = TRUE;

    // Returns copies in order of arrival, so a result a test holds stays valid after
    // notes.clear(), and index 0 is the earliest note of that code.
    std::vector<Note> Of(UINT code) const
    {
        std::vector<Note> found;
        for (const Note &n : notes)
            if (n.code == code)
                found.push_back(n);
        return found;
    }
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT *result) override
    {
        // The three pointers are views of one address: each structure begins with an NMHDR, so the
        // code can be read first. Read view or display only in the cases whose code brings that
        // structure.
        auto *header = reinterpret_cast<NMHDR *>(lParam);
        auto *view = reinterpret_cast<NMTREEVIEW *>(lParam);
        auto *display = reinterpret_cast<NMTVDISPINFO *>(lParam);
        Note note;
        note.code = header->code;
        *result = 0;
        switch (header->code) {
        case TVN_SELCHANGING:
        case TVN_SELCHANGED:
        case TVN_ITEMEXPANDING:
        case TVN_ITEMEXPANDED:
        case TVN_BEGINDRAG:
        case TVN_DELETEITEM:
            // In Win32 a deletion names its item in itemOld and an expansion in itemNew, so both
            // are kept and a test reads the one that applies.
            note.action = view->action;
            note.oldItem = view->itemOld.hItem;
            note.newItem = view->itemNew.hItem;
            if (header->code == TVN_SELCHANGING)
                *result = refuseSelection;
            if (header->code == TVN_ITEMEXPANDING) {
                *result = refuseExpansion;
                // Leaves are added on opening, not on closing, and only while the item has no
                // child. Without the last test a second notified opening would add the three
                // again; after a collapse that resets, the item is empty and they are added anew.
                if (!refuseExpansion && view->action == TVE_EXPAND && view->itemNew.lParam == LAZY &&
                    !tree->GetChildItem(view->itemNew.hItem))
                    for (const char *text : {"z-leaf", "a-leaf", "m-leaf"})
                        tree->InsertItem(text, view->itemNew.hItem, TVI_SORT);
            }
            break;
        case TVN_GETDISPINFO:
            // The mask says which fields the tree wants; the others are left alone. An item with
            // LAZY as its data claims a child before it has one, which lets it be opened at all.
            if (display->item.mask & TVIF_CHILDREN)
                display->item.cChildren = display->item.lParam == LAZY ? 1 : 0;
            // The same image for every item that asks; HitTestsAndRectangles expects this 1 back.
            if (display->item.mask & TVIF_IMAGE)
                display->item.iImage = 1;
            break;
        case TVN_BEGINLABELEDIT:
        case TVN_ENDLABELEDIT:
            note.newItem = display->item.hItem;
            note.noText = !display->item.pszText;
            // pszText is null when there is no text to report, as when an edit is cancelled, and a
            // std::string must not be built from a null pointer.
            note.text = display->item.pszText ? display->item.pszText : "";
            *result = header->code == TVN_ENDLABELEDIT ? endEditAnswer : FALSE;
            break;
        default:
            break;
        }
        // Recorded after the switch, so a notification raised from within the InsertItem calls
        // above would stand before the one that caused it. Codes without a case are recorded too,
        // with a result of 0.
        notes.push_back(note);
        return TRUE;
    }
};

// Sends a press and its release straight to the widget. sendEvent returns after the handlers have
// run, so a test can check at once, and the events may live on the stack. Pass text for keys that
// type a character; arrows and function keys go without.
void Key(QWidget *target, int key, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// The position is in the target's own coordinates. button is the one that changed and buttons
// those held after the event: a press passes left and left, a move none and left, a release left
// and none.
void Mouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Integer division drops the half: {10, 20, 41, 36} gives (25, 28).
QPoint Centre(const RECT &r)
{
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The tree: "Fruit" (with "apple", "pear"), "Lazy" (children on first
// opening), "Vegetables" (with "leek"), inserted in another order and sorted.
class TreeCtrlTest : public testing::Test {
protected:
    // The parent window comes first because the tree is created as its child, and parent.tree is
    // set before any item exists. An ASSERT that fails here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 300}, nullptr, 0));
        ASSERT_TRUE(tree.Create(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS |
                                    WS_VISIBLE | WS_TABSTOP,
                                RECT{10, 10, 260, 260}, &parent, IDC_TREE));
        parent.tree = &tree;
        vegetables = tree.InsertItem("Vegetables", TVI_ROOT, TVI_SORT);
        fruit = tree.InsertItem("Fruit", TVI_ROOT, TVI_SORT);
        lazy = tree.InsertItem(TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN, "Lazy", 0, 0, 0, 0, LAZY, TVI_ROOT, TVI_SORT);
        // The InsertItem call above has no argument for the child count, so a second call sets it
        // to I_CHILDRENCALLBACK. From then on the tree asks the parent through TVN_GETDISPINFO,
        // which answers 1 for this item.
        TVITEM children;
        children.mask = TVIF_CHILDREN;
        children.hItem = lazy;
        children.cChildren = I_CHILDRENCALLBACK;
        tree.SetItem(&children);
        // "pear" goes in first and "apple" second, yet "apple" must come out in front, so the
        // order shows that TVI_FIRST and TVI_LAST are obeyed.
        pear = tree.InsertItem("pear", fruit, TVI_LAST);
        apple = tree.InsertItem("apple", fruit, TVI_FIRST);
        leek = tree.InsertItem("leek", vegetables);
        tree.SetItemData(pear, 42);
        QApplication::processEvents();
        // Drops what building the tree raised, so the counts in the tests start from zero.
        parent.notes.clear();
    }
    void TearDown() override
    {
        // The child goes before its parent, so the parent is still there for whatever the tree
        // reports while it is destroyed.
        tree.DestroyWindow();
        parent.DestroyWindow();
    }
    QWidget *Client() { return tree.ClientWidget(); }
    RECT Label(HTREEITEM item)
    {
        // TRUE asks for the text's rectangle alone. A hidden item has none: the check then fails
        // and the test goes on, since ASSERT cannot be used in a function that returns a value.
        RECT r{};
        EXPECT_TRUE(tree.GetItemRect(item, &r, TRUE));
        return r;
    }

    // Declared before the tree, and therefore destructed after it.
    TreeParent parent;
    TreeCtrl tree;
    HTREEITEM fruit = nullptr, lazy = nullptr, vegetables = nullptr, apple = nullptr, pear = nullptr, leek = nullptr;
};

TEST_F(TreeCtrlTest, ItemsGoWhereTheyAreInsertedAndKnowTheirRelations)
{
    // Three at the root, two under "Fruit" and one under "Vegetables".
    EXPECT_EQ(tree.GetCount(), 6u);
    EXPECT_EQ(tree.GetRootItem(), fruit);
    EXPECT_EQ(tree.GetNextSiblingItem(fruit), lazy);
    EXPECT_EQ(tree.GetNextSiblingItem(lazy), vegetables);
    EXPECT_EQ(tree.GetNextSiblingItem(vegetables), nullptr);
    EXPECT_EQ(tree.GetPrevSiblingItem(lazy), fruit);
    EXPECT_EQ(tree.GetChildItem(fruit), apple);
    EXPECT_EQ(tree.GetNextSiblingItem(apple), pear);
    EXPECT_EQ(tree.GetParentItem(pear), fruit);
    EXPECT_EQ(tree.GetParentItem(fruit), nullptr);
    const HTREEITEM fig = tree.InsertItem("fig", fruit, apple); // after "apple"
    EXPECT_EQ(tree.GetNextSiblingItem(apple), fig);
    EXPECT_EQ(tree.GetItemText(pear), "pear");
    EXPECT_EQ(tree.GetItemData(pear), 42u);
    EXPECT_TRUE(tree.ItemHasChildren(fruit));
    EXPECT_FALSE(tree.ItemHasChildren(leek));
    // A handle of a deleted item answers nothing.
    ASSERT_TRUE(tree.DeleteItem(fig));
    EXPECT_EQ(tree.GetItemText(fig), "");
    EXPECT_FALSE(tree.SetItemText(fig, "gone"));
    EXPECT_EQ(parent.Of(TVN_DELETEITEM).size(), 1u);
    // Sorting the children by the parent's comparison of their data.
    tree.SetItemData(apple, 2);
    tree.SetItemData(pear, 1);
    TVSORTCB sort;
    sort.hParent = fruit;
    sort.lpfnCompare = [](LPARAM a, LPARAM b, LPARAM) { return static_cast<int>(a - b); };
    ASSERT_TRUE(tree.SortChildrenCB(&sort));
    EXPECT_EQ(tree.GetChildItem(fruit), pear);
}

TEST_F(TreeCtrlTest, ChildrenAreAddedWhenAnItemFirstOpens)
{
    // Nothing lies under "Lazy" yet; its claim to have children rests on the parent's answer
    // alone.
    EXPECT_EQ(tree.GetChildItem(lazy), nullptr);
    EXPECT_TRUE(tree.Expand(lazy, TVE_EXPAND));
    auto expanding = parent.Of(TVN_ITEMEXPANDING);
    ASSERT_EQ(expanding.size(), 1u);
    EXPECT_EQ(expanding[0].action, TVE_EXPAND);
    EXPECT_EQ(expanding[0].newItem, lazy);
    ASSERT_EQ(parent.Of(TVN_ITEMEXPANDED).size(), 1u);
    const HTREEITEM first = tree.GetChildItem(lazy);
    EXPECT_EQ(tree.GetItemText(first), "a-leaf"); // inserted sorted
    EXPECT_EQ(tree.GetItemText(tree.GetNextSiblingItem(first)), "m-leaf");
    EXPECT_EQ(tree.GetItemState(lazy, TVIS_EXPANDED | TVIS_EXPANDEDONCE), TVIS_EXPANDED | TVIS_EXPANDEDONCE);

    // Once opened, the program's expansions tell nobody.
    parent.notes.clear();
    EXPECT_TRUE(tree.Expand(lazy, TVE_COLLAPSE));
    EXPECT_TRUE(tree.Expand(lazy, TVE_EXPAND));
    EXPECT_TRUE(parent.Of(TVN_ITEMEXPANDING).empty());
    // A collapse that resets drops the children, and the next opening asks again.
    EXPECT_TRUE(tree.Expand(lazy, TVE_COLLAPSE | TVE_COLLAPSERESET));
    EXPECT_EQ(tree.GetChildItem(lazy), nullptr);
    EXPECT_EQ(parent.Of(TVN_DELETEITEM).size(), 3u);
    // With this bit cleared the item counts as never opened, which is why the next Expand notifies
    // the parent again.
    EXPECT_EQ(tree.GetItemState(lazy, TVIS_EXPANDEDONCE), 0u);
    parent.notes.clear();
    EXPECT_TRUE(tree.Expand(lazy, TVE_EXPAND));
    EXPECT_EQ(parent.Of(TVN_ITEMEXPANDING).size(), 1u);
    EXPECT_NE(tree.GetChildItem(lazy), nullptr);

    // The user's expansions always tell, and the parent may refuse them.
    tree.SelectItem(fruit);
    parent.notes.clear();
    Key(tree.Widget(), Qt::Key_Plus, QStringLiteral("+"));
    EXPECT_EQ(tree.GetItemState(fruit, TVIS_EXPANDED), TVIS_EXPANDED);
    Key(tree.Widget(), Qt::Key_Minus, QStringLiteral("-"));
    EXPECT_EQ(tree.GetItemState(fruit, TVIS_EXPANDED), 0u);
    // One for plus and one for minus; the notes keep their order, so index 1 is the collapse.
    EXPECT_EQ(parent.Of(TVN_ITEMEXPANDED).size(), 2u);
    EXPECT_EQ(parent.Of(TVN_ITEMEXPANDED)[1].action, TVE_COLLAPSE);
    parent.refuseExpansion = true;
    Key(tree.Widget(), Qt::Key_Right);
    EXPECT_EQ(tree.GetItemState(fruit, TVIS_EXPANDED), 0u);
    parent.refuseExpansion = false;
    // A click on the button toggles.
    const RECT label = Label(fruit);
    // The button lies left of the label by half an indent and a few pixels: with the label at 35
    // and an indent of 19 the point is 35 - 9 - 8 = 18. The hit test below confirms the spot, so a
    // changed layout fails there and not at the click.
    const QPoint button(label.left - tree.GetIndent() / 2 - 8, Centre(label).y());
    UINT flags = 0;
    EXPECT_EQ(tree.HitTest(POINT{button.x(), button.y()}, &flags), fruit);
    EXPECT_EQ(flags, TVHT_ONITEMBUTTON);
    Mouse(Client(), QEvent::MouseButtonPress, button, Qt::LeftButton, Qt::LeftButton);
    Mouse(Client(), QEvent::MouseButtonRelease, button, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(tree.GetItemState(fruit, TVIS_EXPANDED), TVIS_EXPANDED);
}

TEST_F(TreeCtrlTest, SelectionIsAskedForAndTold)
{
    // Selecting a hidden item opens its parent first.
    ASSERT_TRUE(tree.SelectItem(pear));
    EXPECT_EQ(tree.GetSelectedItem(), pear);
    EXPECT_EQ(tree.GetItemState(fruit, TVIS_EXPANDED), TVIS_EXPANDED);
    auto changed = parent.Of(TVN_SELCHANGED);
    ASSERT_EQ(changed.size(), 1u);
    // SetUp selects nothing, so there is no old item to name.
    EXPECT_EQ(changed[0].oldItem, nullptr);
    EXPECT_EQ(changed[0].newItem, pear);
    EXPECT_EQ(changed[0].action, TVC_UNKNOWN);
    EXPECT_EQ(tree.GetItemState(pear, TVIS_SELECTED), TVIS_SELECTED);

    // The parent may keep the selection where it is.
    parent.refuseSelection = true;
    EXPECT_FALSE(tree.SelectItem(leek));
    EXPECT_EQ(tree.GetSelectedItem(), pear);
    // The refusal holds for the user's keys as it does for the program's call.
    Key(tree.Widget(), Qt::Key_Up);
    EXPECT_EQ(tree.GetSelectedItem(), pear);
    parent.refuseSelection = false;

    // Keys move it, and say so.
    parent.notes.clear();
    Key(tree.Widget(), Qt::Key_Up);
    EXPECT_EQ(tree.GetSelectedItem(), apple);
    // Stops the test before [0] is read from an empty list.
    ASSERT_FALSE(parent.Of(TVN_SELCHANGED).empty());
    EXPECT_EQ(parent.Of(TVN_SELCHANGED)[0].action, TVC_BYKEYBOARD);
    EXPECT_EQ(parent.Of(TVN_SELCHANGED)[0].oldItem, pear);
    ASSERT_FALSE(parent.Of(TVN_KEYDOWN).empty());
    Key(tree.Widget(), Qt::Key_Left); // to the parent
    EXPECT_EQ(tree.GetSelectedItem(), fruit);
    Key(tree.Widget(), Qt::Key_Right); // already open: to its first child
    EXPECT_EQ(tree.GetSelectedItem(), apple);
    // The letter matches "Vegetables" whatever its case. It is the only item in sight with that
    // initial, so the result does not depend on where the search starts.
    Key(tree.Widget(), Qt::Key_V, QStringLiteral("v")); // type-ahead
    EXPECT_EQ(tree.GetSelectedItem(), vegetables);

    // A click selects, by mouse.
    parent.notes.clear();
    const QPoint onLazy = Centre(Label(lazy));
    Mouse(Client(), QEvent::MouseButtonPress, onLazy, Qt::LeftButton, Qt::LeftButton);
    Mouse(Client(), QEvent::MouseButtonRelease, onLazy, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(tree.GetSelectedItem(), lazy);
    EXPECT_EQ(parent.Of(TVN_SELCHANGED)[0].action, TVC_BYMOUSE);
    EXPECT_EQ(parent.Of(NM_CLICK).size(), 1u);

    // Collapsing the selected item's parent moves the selection up; deleting it moves it on.
    tree.SelectItem(apple);
    tree.Expand(fruit, TVE_COLLAPSE);
    EXPECT_EQ(tree.GetSelectedItem(), fruit);
    tree.SelectItem(lazy);
    ASSERT_TRUE(tree.DeleteItem(lazy));
    EXPECT_EQ(tree.GetSelectedItem(), vegetables);
}

TEST_F(TreeCtrlTest, HitTestsAndRectangles)
{
    ImageList images;
    ASSERT_TRUE(images.Create(IDB_STRIP, 4, 1, RGB(192, 192, 192)));
    tree.SetImageList(&images, TVSIL_NORMAL);
    // The image is fetched the way the child count is: I_IMAGECALLBACK makes the tree ask the
    // parent when GetItemImage needs it.
    TVITEM callback;
    callback.mask = TVIF_IMAGE;
    callback.hItem = lazy;
    callback.iImage = I_IMAGECALLBACK;
    tree.SetItem(&callback);
    int image = 0, selected = 0;
    ASSERT_TRUE(tree.GetItemImage(lazy, image, selected));
    EXPECT_EQ(image, 1); // the parent's answer

    const RECT label = Label(vegetables);
    RECT line{};
    // FALSE asks for the whole line, which starts at the client's left edge and runs on past the
    // text.
    ASSERT_TRUE(tree.GetItemRect(vegetables, &line, FALSE));
    EXPECT_EQ(line.left, 0);
    EXPECT_GT(line.right, label.right);
    EXPECT_EQ(line.top, label.top);
    RECT hidden{};
    EXPECT_FALSE(tree.GetItemRect(leek, &hidden, TRUE)); // its parent is closed

    struct Case {
        const char *name;
        POINT point;
        HTREEITEM item;
        UINT flags;
    };
    // The points are measured from the label, so they hold for other fonts. "Vegetables" is the
    // last line in sight while it is closed, so 40 pixels below it there is nothing; the icon
    // point relies on the narrow image sitting right beside the text.
    const Case cases[] = {
        {"label", {Centre(label).x(), Centre(label).y()}, vegetables, TVHT_ONITEMLABEL},
        {"icon", {label.left - 5, Centre(label).y()}, vegetables, TVHT_ONITEMICON},
        {"right of the label", {label.right + 10, Centre(label).y()}, vegetables, TVHT_ONITEMRIGHT},
        {"below the items", {20, label.bottom + 40}, nullptr, TVHT_NOWHERE},
        {"above the client", {20, -3}, nullptr, TVHT_ABOVE},
    };
    for (const Case &c : cases) {
        UINT flags = 0;
        EXPECT_EQ(tree.HitTest(c.point, &flags), c.item) << c.name;
        EXPECT_EQ(flags, c.flags) << c.name;
    }
    // The image list is local to this test, while the tree lives until TearDown, so it is taken
    // off the tree before it is destroyed.
    tree.SetImageList(static_cast<HIMAGELIST>(nullptr), TVSIL_NORMAL);
}

TEST_F(TreeCtrlTest, DropTargetLabelsAndDragging)
{
    ASSERT_TRUE(tree.SelectDropTarget(vegetables));
    EXPECT_EQ(tree.GetDropHilightItem(), vegetables);
    EXPECT_EQ(tree.GetItemState(vegetables, TVIS_DROPHILITED), TVIS_DROPHILITED);
    // Moving the highlight takes it off the item that had it; null takes it off altogether.
    tree.SelectDropTarget(fruit);
    EXPECT_EQ(tree.GetItemState(vegetables, TVIS_DROPHILITED), 0u);
    tree.SelectDropTarget(nullptr);
    EXPECT_EQ(tree.GetDropHilightItem(), nullptr);
    EXPECT_EQ(tree.GetSelectedItem(), nullptr); // the drop target is no selection

    // The parent answers TVN_BEGINLABELEDIT with FALSE, which lets the edit open. Return then
    // commits it, and endEditAnswer, still TRUE, lets the text in.
    Edit *edit = tree.EditLabel(lazy);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(parent.Of(TVN_BEGINLABELEDIT)[0].text, "Lazy");
    edit->SetWindowText("Idle");
    Key(edit->Widget(), Qt::Key_Return);
    ASSERT_EQ(parent.Of(TVN_ENDLABELEDIT).size(), 1u);
    EXPECT_EQ(parent.Of(TVN_ENDLABELEDIT)[0].text, "Idle");
    EXPECT_EQ(tree.GetItemText(lazy), "Idle");
    parent.endEditAnswer = FALSE;
    // F2 edits the selected item, so one must be selected first.
    tree.SelectItem(fruit);
    Key(tree.Widget(), Qt::Key_F2);
    ASSERT_NE(tree.GetEditControl(), nullptr);
    tree.GetEditControl()->SetWindowText("Berries");
    // FALSE means the edit is not cancelled: the text is offered to the parent, and it is the
    // parent's answer that keeps "Fruit".
    EXPECT_TRUE(tree.EndEditLabelNow(FALSE));
    EXPECT_EQ(tree.GetItemText(fruit), "Fruit"); // the parent said no

    const QPoint from = Centre(Label(vegetables));
    Mouse(Client(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // The left button stays held and the 30 pixels are meant to exceed the distance at which a
    // press becomes a drag. The whole gesture must raise a single TVN_BEGINDRAG.
    Mouse(Client(), QEvent::MouseMove, from + QPoint(0, 30), Qt::NoButton, Qt::LeftButton);
    Mouse(Client(), QEvent::MouseButtonRelease, from + QPoint(0, 30), Qt::LeftButton, Qt::NoButton);
    const auto drags = parent.Of(TVN_BEGINDRAG);
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].newItem, vegetables);
    // The caller owns the list that comes back, hence the unique_ptr.
    std::unique_ptr<ImageList> picture(tree.CreateDragImage(vegetables));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetImageCount(), 1);
}

// The casts check two things at once: a missing control and a control of another class both give
// null.
TEST(ControlTemplateTest, DialogTemplatesPlaceTheControlsByClassName)
{
    Dialog dialog(IDD_LISTS);
    ASSERT_TRUE(dialog.Create(IDD_LISTS));
    EXPECT_NE(dynamic_cast<TreeCtrl *>(dialog.GetDlgItem(IDC_TREEVIEW_T)), nullptr);
    auto *combo = dynamic_cast<ComboBox *>(dialog.GetDlgItem(IDC_ODCOMBO_T));
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->OwnerDrawn());
    EXPECT_EQ(combo->AddString("held"), 0);
    std::string text;
    combo->GetLBText(0, text);
    EXPECT_EQ(text, "held"); // CBS_HASSTRINGS keeps the text
    // Destroys the window while the Dialog object on the stack still exists.
    dialog.DestroyWindow();
}

} // namespace
