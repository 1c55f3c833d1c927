// List views driven as their parents drive them: columns, items and
// subitems, sorted insertion, searching, selection by program, mouse and
// keyboard with the notifications the parent gets, text callbacks, label
// editing, dragging and owner-drawn rows.
#include "platform/gdi/device_context.h"
#include "platform/ui/dialog.h"
#include "platform/ui/header_ctrl.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/window_state.h"
#include "sample_ids.h"
#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Each test builds a list view under a recording parent, drives it by calls or by synthetic Qt
// events, then checks both the list's state and the notes the parent took. ListParent turns each
// notification into a Note and also gives the answers that steer the list: callback texts, edit
// permissions, row height and row drawing. The fixture owns parent and list; Fill makes the
// standard three rows and clears the notes, so that a test sees just what it causes itself. The
// label test in a dialog uses the dialog's own list instead.
constexpr UINT IDC_LISTVIEW = 300;

// One notification reduced to plain values, so it can be read after the structure behind it is
// gone. Which fields count depends on the code; for LVN_KEYDOWN, item holds the virtual-key code.
struct Note {
    UINT code = 0;
    int item = -1;
    int subItem = 0;
    UINT oldState = 0, newState = 0;
    std::string text;
    // Tells a null text from an empty one, which the string alone cannot do.
    bool noText = false;
};

// Records what the list tells it; answers callbacks with "cell r,s" and
// label edits as told.
class ListParent : public Window {
public:
    std::vector<Note> notes;
    LRESULT beginEditAnswer = FALSE; // TRUE refuses editing
    LRESULT endEditAnswer = TRUE; // TRUE keeps the new label
    // Copies taken while drawing; the tests read their numbers and rectangles later, not the
    // device context.
    std::vector<DRAWITEMSTRUCT> drawn;

    // Gives copies in order of arrival. They survive clearing the notes, but do not grow with
    // later ones, so a test must ask again after each new step.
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
        // Notification structures begin with an NMHDR, so the code can be read first and then
        // decides which larger structure lParam points to.
        auto *header = reinterpret_cast<NMHDR *>(lParam);
        Note note;
        note.code = header->code;
        *result = 0;
        switch (header->code) {
        case LVN_GETDISPINFO: {
            auto *info = reinterpret_cast<NMLVDISPINFO *>(lParam);
            note.item = info->item.iItem;
            note.subItem = info->item.iSubItem;
            // The text is written into the list's own buffer, cut to its size, and just when the
            // mask asks for it.
            if (info->item.mask & LVIF_TEXT)
                std::snprintf(info->item.pszText, static_cast<size_t>(info->item.cchTextMax), "cell %d,%d",
                              info->item.iItem, info->item.iSubItem);
            break;
        }
        case LVN_BEGINLABELEDIT:
        case LVN_ENDLABELEDIT: {
            auto *info = reinterpret_cast<NMLVDISPINFO *>(lParam);
            note.item = info->item.iItem;
            // A null text at the end of an edit means that it was cancelled.
            note.noText = !info->item.pszText;
            note.text = info->item.pszText ? info->item.pszText : "";
            *result = header->code == LVN_BEGINLABELEDIT ? beginEditAnswer : endEditAnswer;
            break;
        }
        case NM_CLICK:
        case NM_DBLCLK:
        case NM_RCLICK: {
            auto *info = reinterpret_cast<NMITEMACTIVATE *>(lParam);
            note.item = info->iItem;
            note.subItem = info->iSubItem;
            break;
        }
        case LVN_KEYDOWN:
            note.item = reinterpret_cast<NMLVKEYDOWN *>(lParam)->wVKey;
            break;
        // The other codes looked at in these tests, such as item changes, insertions, deletions,
        // column clicks and drags, share this structure.
        default: {
            auto *info = reinterpret_cast<NMLISTVIEW *>(lParam);
            note.item = info->iItem;
            note.subItem = info->iSubItem;
            note.oldState = info->uOldState;
            note.newState = info->uNewState;
            break;
        }
        }
        notes.push_back(note);
        // TRUE says that the notification was handled and that the answer stands in result.
        return TRUE;
    }
    // Sets the row height that the owner-drawn test later finds in each rectangle.
    LRESULT OnMeasureItem(WPARAM, LPARAM lParam)
    {
        reinterpret_cast<MEASUREITEMSTRUCT *>(lParam)->itemHeight = 20;
        return TRUE;
    }
    LRESULT OnDrawItem(WPARAM, LPARAM lParam)
    {
        auto *item = reinterpret_cast<DRAWITEMSTRUCT *>(lParam);
        drawn.push_back(*item);
        // Selected rows turn blue and the others green, so that a pixel of the grabbed image tells
        // the state a row was drawn with.
        item->hDC->FillSolidRect(&item->rcItem, (item->itemState & ODS_SELECTED) ? RGB(0, 0, 200) : RGB(0, 200, 0));
        return TRUE;
    }

protected:
    KV_DECLARE_MESSAGE_MAP()
};

KV_BEGIN_MESSAGE_MAP(ListParent, Window)
    MapMessage(WM_MEASUREITEM, &ListParent::OnMeasureItem),
    MapMessage(WM_DRAWITEM, &ListParent::OnDrawItem),
KV_END_MESSAGE_MAP()

void Key(QWidget *target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

void Mouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The widget gets its local point along with the matching screen point; buttons is the state
    // after the event.
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons, modifiers);
    QApplication::sendEvent(target, &event);
}

// Press and release at one point with the same modifiers; the release passes NoButton because no
// button is held any more.
void Click(QWidget *target, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    Mouse(target, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
    Mouse(target, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
}

// Right and bottom lie just outside a RECT, so the rounded-down middle is still inside any
// rectangle that is not empty: 80 to 140 gives 110.
QPoint Centre(const RECT &r)
{
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The parent exists before each test, while the list is left to the test, which picks its style.
// TearDown destroys the child before its parent; a test may have destroyed the list already or not
// created it at all.
class ListCtrlTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 0));
    }
    void TearDown() override
    {
        list.DestroyWindow();
        parent.DestroyWindow();
    }
    // A report list with columns "Name" (80), "Kind" (60), "Size" (50) and
    // the rows alpha/one/1, beta/two/2, gamma/three/3 with data 10, 20, 30.
    void Fill(DWORD style = 0)
    {
        // LVS_EDITLABELS is needed for the label tests. At 300 wide the list leaves room beside
        // its 190 of columns.
        ASSERT_TRUE(list.Create(LVS_REPORT | LVS_EDITLABELS | WS_VISIBLE | WS_TABSTOP | style, RECT{10, 10, 310, 210},
                                &parent, IDC_LISTVIEW));
        EXPECT_EQ(list.InsertColumn(0, "Name", LVCFMT_LEFT, 80), 0);
        EXPECT_EQ(list.InsertColumn(1, "Kind", LVCFMT_LEFT, 60), 1);
        EXPECT_EQ(list.InsertColumn(2, "Size", LVCFMT_RIGHT, 50), 2);
        const char *rows[][3] = {{"alpha", "one", "1"}, {"beta", "two", "2"}, {"gamma", "three", "3"}};
        for (int i = 0; i < 3; ++i) {
            // The subitems and data are set through the index that the insertion returns, not
            // through the one asked for.
            const int item = list.InsertItem(i, rows[i][0]);
            list.SetItemText(item, 1, rows[i][1]);
            list.SetItemText(item, 2, rows[i][2]);
            list.SetItemData(item, static_cast<DWORD_PTR>(10 * (i + 1)));
        }
        // Events still queued from creation run now, so the notes they may cause are cleared with
        // those of the insertions.
        QApplication::processEvents();
        parent.notes.clear();
    }
    QWidget *Client() { return list.ClientWidget(); }
    // EXPECT is used because ASSERT needs a function returning void; on failure the caller gets an
    // empty rectangle and the test goes on.
    RECT Rect(int item, UINT code)
    {
        RECT r{};
        EXPECT_TRUE(list.GetItemRect(item, &r, code));
        return r;
    }

    // Declared before the list, so it is destructed after it.
    ListParent parent;
    ListCtrl list;
};

TEST_F(ListCtrlTest, ColumnsItemsAndSubitems)
{
    Fill();
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(1, 0), "beta");
    EXPECT_EQ(list.GetItemText(2, 1), "three");
    EXPECT_EQ(list.GetItemText(0, 5), ""); // a subitem never set
    EXPECT_EQ(list.GetItemData(2), 30u);
    char buffer[4];
    // Four bytes hold three characters and the terminator; the result counts the characters alone,
    // so "gamma" gives 3.
    EXPECT_EQ(list.GetItemText(2, 0, buffer, sizeof buffer), 3); // cut to the buffer
    EXPECT_STREQ(buffer, "gam");

    LVCOLUMN column;
    char heading[16];
    // With LVCF_TEXT the heading is copied into the caller's buffer, so pointer and size must be
    // set before the call.
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    column.pszText = heading;
    column.cchTextMax = sizeof heading;
    ASSERT_TRUE(list.GetColumn(2, &column));
    EXPECT_STREQ(heading, "Size");
    EXPECT_EQ(column.cx, 50);
    EXPECT_EQ(column.fmt, LVCFMT_RIGHT);
    EXPECT_EQ(column.iSubItem, 2);
    // The header control reports the columns.
    HeaderCtrl *header = list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetItemCount(), 3);
    // Asking again must give the same object, as the pointer is used further down after columns
    // change.
    EXPECT_EQ(list.GetHeaderCtrl(), header);
    RECT section{};
    ASSERT_TRUE(header->GetItemRect(1, &section));
    // Section 1 starts where the 80 of column 0 end.
    EXPECT_EQ(section.left, 80);
    auto *headerView = static_cast<QAbstractScrollArea *>(header->Widget());
    // A Qt scroll area takes its mouse events on the viewport, so the click goes there and not to
    // the header widget itself.
    Click(headerView->viewport(), Centre(section));
    ASSERT_EQ(parent.Of(LVN_COLUMNCLICK).size(), 1u);
    EXPECT_EQ(parent.Of(LVN_COLUMNCLICK)[0].subItem, 1);

    // Rows are stacked, as wide as the columns together; subitems sit in their columns.
    const RECT first = Rect(0, LVIR_BOUNDS), second = Rect(1, LVIR_BOUNDS);
    // The three columns add up to 80 + 60 + 50 = 190.
    EXPECT_EQ(first.right - first.left, 190);
    EXPECT_EQ(second.top, first.bottom);
    RECT kind{};
    ASSERT_TRUE(list.GetSubItemRect(1, 1, LVIR_BOUNDS, &kind));
    EXPECT_EQ(kind.left, first.left + 80);
    EXPECT_EQ(kind.right - kind.left, 60);
    RECT none{};
    // Three rows have the indices 0 to 2, so 3 is the first one out of range.
    EXPECT_FALSE(list.GetItemRect(3, &none, LVIR_BOUNDS));

    // Hit tests: a label, a subitem (an item only with full-row selection), nothing.
    UINT flags = 0;
    EXPECT_EQ(list.HitTest(POINT{Centre(Rect(1, LVIR_LABEL)).x(), Centre(second).y()}, &flags), 1);
    EXPECT_EQ(flags, LVHT_ONITEMLABEL);
    const POINT onKind{Centre(kind).x(), Centre(kind).y()};
    // The same point is tried twice: it misses until full-row selection makes the whole row count
    // as the item.
    EXPECT_EQ(list.HitTest(onKind, &flags), -1);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    EXPECT_EQ(list.HitTest(onKind, &flags), 1);
    EXPECT_EQ(list.HitTest(POINT{20, Rect(2, LVIR_BOUNDS).bottom + 10}, &flags), -1);
    EXPECT_EQ(flags, LVHT_NOWHERE);
    EXPECT_EQ(list.HitTest(POINT{20, -5}, &flags), -1);
    // Tested as a bit and not for equality, since directions outside the client area may be
    // combined.
    EXPECT_TRUE(flags & LVHT_ABOVE);

    // Deleting: the parent hears of each item; all at once, of all of them.
    EXPECT_TRUE(list.DeleteItem(0));
    // The rows below a deleted one move up, so "beta" now has index 0.
    EXPECT_EQ(list.GetItemText(0, 0), "beta");
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
    // One comes from the single deletion and two from DeleteAllItems, which adds one
    // LVN_DELETEALLITEMS of its own.
    ASSERT_EQ(parent.Of(LVN_DELETEITEM).size(), 3u);
    EXPECT_EQ(parent.Of(LVN_DELETEALLITEMS).size(), 1u);
    EXPECT_TRUE(list.DeleteColumn(1));
    // The header object fetched earlier follows the deletion of a column.
    EXPECT_EQ(header->GetItemCount(), 2);
}

TEST_F(ListCtrlTest, SortedInsertionSearchAndSorting)
{
    ASSERT_TRUE(list.Create(LVS_REPORT | LVS_SORTASCENDING | WS_VISIBLE, RECT{0, 0, 200, 100}, &parent, IDC_LISTVIEW));
    list.InsertColumn(0, "", LVCFMT_LEFT, 100);
    int data = 0;
    for (const char *text : {"pear", "Apple", "fig", "peach"}) {
        // In a sorted list the index 99 has no say: "pear" goes to 0, "Apple" to 0, "fig" to 1 and
        // "peach" to 2. The data must therefore go to the returned index, giving pear 1, Apple 2,
        // fig 3 and peach 4.
        const int item = list.InsertItem(99, text);
        list.SetItemData(item, static_cast<DWORD_PTR>(++data));
    }
    const std::vector<std::string> expected = {"Apple", "fig", "peach", "pear"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.GetItemText(i, 0), expected[static_cast<size_t>(i)]);
    ASSERT_EQ(parent.Of(LVN_INSERTITEM).size(), 4u);
    EXPECT_EQ(parent.Of(LVN_INSERTITEM)[1].item, 0); // "Apple" went first

    // A start of -1 searches from the first item, and a found of -1 means no match.
    struct Case {
        UINT flags;
        const char *text;
        LPARAM data;
        int start;
        int found;
    };
    // "fig" is at index 1, so a search starting from 1 passes over it and finds it again just when
    // it may wrap around.
    const Case cases[] = {
        {LVFI_STRING, "FIG", 0, -1, 1},
        {LVFI_STRING, "pea", 0, -1, -1}, // the whole text must match
        {LVFI_STRING | LVFI_PARTIAL, "pea", 0, -1, 2},
        {LVFI_STRING | LVFI_PARTIAL, "pea", 0, 2, 3}, // the start item itself is left out
        {LVFI_STRING, "fig", 0, 1, -1},
        {LVFI_STRING | LVFI_WRAP, "fig", 0, 1, 1},
        {LVFI_PARAM, nullptr, 2, -1, 0}, // "Apple" has data 2
    };
    for (const Case &c : cases) {
        LVFINDINFO info;
        info.flags = c.flags;
        info.psz = c.text;
        info.lParam = c.data;
        EXPECT_EQ(list.FindItem(&info, c.start), c.found) << (c.text ? c.text : "data") << " from " << c.start;
    }

    // Sorting by the parent's comparison of the item data, selection following its item.
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED); // "Apple", data 2
    // A negative result puts a first, so b - a sorts the data downwards to 4, 3, 2, 1. "Apple"
    // with data 2 thereby moves from index 0 to 2, and its selection has to go with it.
    ASSERT_TRUE(list.SortItems([](LPARAM a, LPARAM b, LPARAM) { return static_cast<int>(b - a); }, 0));
    std::vector<DWORD_PTR> order;
    for (int i = 0; i < 4; ++i)
        order.push_back(list.GetItemData(i));
    EXPECT_EQ(order, (std::vector<DWORD_PTR>{4, 3, 2, 1}));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
    EXPECT_EQ(list.GetItemState(2, LVIS_SELECTED), LVIS_SELECTED);
    list.DestroyWindow();
}

TEST_F(ListCtrlTest, SelectionByProgramMouseAndKeysIsNotified)
{
    Fill();
    // By the program.
    ASSERT_TRUE(list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
    auto changed = parent.Of(LVN_ITEMCHANGED);
    // Both state bits change in one call and are reported in one notification.
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].item, 1);
    EXPECT_EQ(changed[0].oldState, 0u);
    EXPECT_EQ(changed[0].newState, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    // The search begins after the given item, so the selected item 1 does not find itself.
    EXPECT_EQ(list.GetNextItem(1, LVNI_SELECTED), -1);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 1);
    EXPECT_EQ(list.GetSelectedCount(), 1u);

    // A click moves selection and focus: the old item loses both, the new one gains them.
    parent.notes.clear();
    Click(Client(), Centre(Rect(2, LVIR_LABEL)));
    changed = parent.Of(LVN_ITEMCHANGED);
    // The order matters here: the item that loses its state is reported before the one that gains
    // it.
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0].item, 1);
    EXPECT_EQ(changed[0].newState & (LVIS_SELECTED | LVIS_FOCUSED), 0u);
    EXPECT_EQ(changed[1].item, 2);
    EXPECT_EQ(changed[1].newState, LVIS_SELECTED | LVIS_FOCUSED);
    ASSERT_EQ(parent.Of(NM_CLICK).size(), 1u);
    EXPECT_EQ(parent.Of(NM_CLICK)[0].item, 2);

    // Ctrl adds to the selection; a click beside the items clears it.
    Click(Client(), Centre(Rect(0, LVIR_LABEL)), Qt::ControlModifier);
    // Row 2 from the plain click and row 0 from this one.
    EXPECT_EQ(list.GetSelectedCount(), 2u);
    Click(Client(), QPoint(20, Rect(2, LVIR_BOUNDS).bottom + 20));
    EXPECT_EQ(list.GetSelectedCount(), 0u);

    // Keys: the parent hears of each key; the arrows move the selection.
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Drops the notes of the state set just above, so that the first key note is the one for the
    // Down key.
    parent.notes.clear();
    Key(list.Widget(), Qt::Key_Down);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    ASSERT_FALSE(parent.Of(LVN_KEYDOWN).empty());
    EXPECT_EQ(parent.Of(LVN_KEYDOWN)[0].item, static_cast<int>(VK_DOWN));
    Key(list.Widget(), Qt::Key_End);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 2);
    // The focus is on "gamma", the last row, so the search for "b" has to come round to "beta".
    Key(list.Widget(), Qt::Key_B, Qt::NoModifier, QStringLiteral("b")); // type-ahead on the labels
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);

    // Double click.
    parent.notes.clear();
    const QPoint onGamma = Centre(Rect(2, LVIR_LABEL));
    // Qt delivers a double click as press, release, double click, release; the second press is
    // replaced by the double-click event.
    Mouse(Client(), QEvent::MouseButtonPress, onGamma, Qt::LeftButton, Qt::LeftButton);
    Mouse(Client(), QEvent::MouseButtonRelease, onGamma, Qt::LeftButton, Qt::NoButton);
    Mouse(Client(), QEvent::MouseButtonDblClick, onGamma, Qt::LeftButton, Qt::LeftButton);
    Mouse(Client(), QEvent::MouseButtonRelease, onGamma, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(parent.Of(NM_DBLCLK).size(), 1u);
    EXPECT_EQ(parent.Of(NM_DBLCLK)[0].item, 2);

    // One selection at a time with LVS_SINGLESEL, also by the program.
    list.DestroyWindow();
    // The same list object gets a new window, and Fill adds the style to its usual ones.
    Fill(LVS_SINGLESEL);
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    // Selecting item 2 has taken the selection away from item 0.
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
}

TEST_F(ListCtrlTest, CallbackTextsComeFromTheParent)
{
    Fill();
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_PARAM;
    // One past the last of the three rows, so the item is appended.
    item.iItem = 3;
    item.pszText = LPSTR_TEXTCALLBACK;
    item.lParam = 40;
    ASSERT_EQ(list.InsertItem(&item), 3);
    // A subitem can have a callback text too; subitem 1 is left unset.
    list.SetItemText(3, 2, LPSTR_TEXTCALLBACK);
    EXPECT_EQ(list.GetItemText(3, 0), "cell 3,0");
    EXPECT_EQ(list.GetItemText(3, 2), "cell 3,2");
    const auto asked = parent.Of(LVN_GETDISPINFO);
    // A lower bound, because the list may also ask at other times, for instance to paint. The last
    // question is still that of the GetItemText call just before.
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked.back().item, 3);
    EXPECT_EQ(asked.back().subItem, 2);
    // Searching reads callback labels too.
    LVFINDINFO find;
    find.flags = LVFI_STRING;
    // The capitals differ from the parent's "cell 3,0", so this also checks that case is ignored.
    find.psz = "CELL 3,0";
    EXPECT_EQ(list.FindItem(&find), 3);
}

TEST_F(ListCtrlTest, LabelsAreEditedInPlace)
{
    Fill();
    Edit *edit = list.EditLabel(1);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(list.GetEditControl(), edit);
    ASSERT_EQ(parent.Of(LVN_BEGINLABELEDIT).size(), 1u);
    // The parent is told the current label before the editor is handed back.
    EXPECT_EQ(parent.Of(LVN_BEGINLABELEDIT)[0].text, "beta");
    std::string text;
    edit->GetWindowText(text);
    EXPECT_EQ(text, "beta");
    edit->SetWindowText("bravo");
    Key(edit->Widget(), Qt::Key_Return);
    auto ended = parent.Of(LVN_ENDLABELEDIT);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].item, 1);
    EXPECT_EQ(ended[0].text, "bravo");
    EXPECT_EQ(list.GetItemText(1, 0), "bravo");
    EXPECT_EQ(list.GetEditControl(), nullptr);

    // Escape cancels: the parent gets no text and the label stays.
    edit = list.EditLabel(1);
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText("charlie");
    Key(edit->Widget(), Qt::Key_Escape);
    ended = parent.Of(LVN_ENDLABELEDIT);
    // The notes were not cleared, so the count includes the first edit and the cancelled one is at
    // index 1.
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_TRUE(ended[1].noText);
    EXPECT_EQ(list.GetItemText(1, 0), "bravo");

    // A parent that answers FALSE keeps the old label; one that refuses to begin gets no editor.
    parent.endEditAnswer = FALSE;
    edit = list.EditLabel(0);
    edit->SetWindowText("zulu");
    Key(edit->Widget(), Qt::Key_Return);
    EXPECT_EQ(list.GetItemText(0, 0), "alpha");
    // The two answers have opposite senses: TRUE refuses to begin an edit, but accepts its result
    // at the end.
    parent.beginEditAnswer = TRUE;
    EXPECT_EQ(list.EditLabel(0), nullptr);

    // F2 edits the focused item.
    parent.beginEditAnswer = FALSE;
    // F2 goes by the focus, so the item must have it before the key is sent.
    list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    Key(list.Widget(), Qt::Key_F2);
    ASSERT_NE(list.GetEditControl(), nullptr);
    EXPECT_EQ(parent.Of(LVN_BEGINLABELEDIT).back().item, 2);
    list.EditLabel(-1); // cancels
    EXPECT_EQ(list.GetEditControl(), nullptr);
}

// A dialog that keeps the labels its list's user types.
class ListsDialog : public Dialog {
public:
    ListsDialog() : Dialog(IDD_LISTS) {}
    // Accepts a finished edit and answers FALSE for a cancelled one, whose text is null.
    void OnEndLabelEdit(NMHDR *header, LRESULT *result)
    {
        *result = reinterpret_cast<NMLVDISPINFO *>(header)->item.pszText != nullptr;
    }

protected:
    KV_DECLARE_MESSAGE_MAP()
};

// The entry is bound to both the code and the control's id, so label edits of another control
// would not arrive here.
KV_BEGIN_MESSAGE_MAP(ListsDialog, Dialog)
    MapNotify(LVN_ENDLABELEDIT, IDC_LISTVIEW_T, &ListsDialog::OnEndLabelEdit),
KV_END_MESSAGE_MAP()

TEST_F(ListCtrlTest, EnterInALabelEditorDoesNotEndItsDialog)
{
    ListsDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_LISTS));
    // The cast checks that the dialog's template made a real ListCtrl for this id.
    auto *inDialog = dynamic_cast<ListCtrl *>(dialog.GetDlgItem(IDC_LISTVIEW_T));
    ASSERT_NE(inDialog, nullptr);
    EXPECT_NE(dynamic_cast<HeaderCtrl *>(dialog.GetDlgItem(IDC_HEADER_T)), nullptr);
    inDialog->InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    inDialog->InsertItem(0, "first");
    Edit *edit = inDialog->EditLabel(0);
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText("renamed");
    // Taken before the key is sent, so that the window can be asked for by handle whatever Enter
    // does to the dialog.
    const HWND handle = dialog.GetSafeHwnd();
    Key(edit->Widget(), Qt::Key_Return);
    EXPECT_TRUE(IsWindow(handle)); // the dialog is still there
    EXPECT_EQ(inDialog->GetItemText(0, 0), "renamed");
    dialog.DestroyWindow();
}

TEST_F(ListCtrlTest, DraggingAnItemIsTheParentsToRun)
{
    Fill();
    const QPoint from = Centre(Rect(1, LVIR_LABEL));
    Mouse(Client(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // A move of two pixels across and one down stays below the drag distance; the one of 30
    // further on exceeds it.
    Mouse(Client(), QEvent::MouseMove, from + QPoint(2, 1), Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(parent.Of(LVN_BEGINDRAG).empty()); // not far enough yet
    Mouse(Client(), QEvent::MouseMove, from + QPoint(0, 30), Qt::NoButton, Qt::LeftButton);
    Mouse(Client(), QEvent::MouseMove, from + QPoint(0, 40), Qt::NoButton, Qt::LeftButton);
    const auto drags = parent.Of(LVN_BEGINDRAG);
    ASSERT_EQ(drags.size(), 1u); // once per press
    EXPECT_EQ(drags[0].item, 1);
    // Dragging over other items selects nothing else, and a drag is no click.
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    Mouse(Client(), QEvent::MouseButtonRelease, from + QPoint(0, 40), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(parent.Of(NM_CLICK).empty());

    POINT corner{};
    // The caller owns the returned image list, so a unique_ptr takes it.
    std::unique_ptr<ImageList> image(list.CreateDragImage(1, &corner));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetImageCount(), 1);
    const RECT label = Rect(1, LVIR_LABEL);
    // The corner returned with the image is where the label starts, so a parent can place the
    // image over it.
    EXPECT_EQ(corner.y, label.top);
}

TEST_F(ListCtrlTest, OwnerDrawnRowsAreTheOwnersDrawing)
{
    Fill(LVS_OWNERDRAWFIXED);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    // Earlier paints may have recorded rows already; the count of three must come from the grab
    // alone.
    parent.drawn.clear();
    // Grabbing renders the widget at once, so the parent has drawn its rows by the time the call
    // returns.
    const QImage image = Client()->grab().toImage();
    ASSERT_EQ(parent.drawn.size(), 3u);
    for (UINT i = 0; i < 3; ++i) {
        const DRAWITEMSTRUCT &item = parent.drawn[i];
        EXPECT_EQ(item.CtlType, ODT_LISTVIEW);
        EXPECT_EQ(item.CtlID, IDC_LISTVIEW);
        EXPECT_EQ(item.itemID, i);
        // The data Fill gave the rows: 10, 20 and 30.
        EXPECT_EQ(item.itemData, 10 * (i + 1));
        EXPECT_EQ(item.rcItem.bottom - item.rcItem.top, 20); // the owner's measure
        EXPECT_EQ(item.rcItem.right - item.rcItem.left, 190);
        EXPECT_EQ(static_cast<bool>(item.itemState & ODS_SELECTED), i == 1);
    }
    EXPECT_EQ(parent.drawn[1].rcItem.top, parent.drawn[0].rcItem.bottom);
    const RECT second = parent.drawn[1].rcItem;
    // Ten pixels down is the middle of the selected row of height 20; ten pixels up from its top
    // is the middle of row 0, which is not selected.
    EXPECT_EQ(image.pixel(second.left + 100, second.top + 10), qRgb(0, 0, 200));
    EXPECT_EQ(image.pixel(second.left + 100, second.top - 10), qRgb(0, 200, 0));
}

} // namespace
