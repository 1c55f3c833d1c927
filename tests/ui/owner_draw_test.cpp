// Owner drawing: owner-drawn combo boxes, list boxes and buttons ask their
// owner to measure and draw each item (with the item's id, state and
// rectangle) and show exactly what the owner drew; sorted lists without
// strings ask the owner for the order; a control subclassed by a program
// gets the requests its owner leaves to the default handling.
#include "platform/ui/controls.h"
#include "platform/gdi/device_context.h"
#include "platform/ui/owner_draw_item.h"
#include "platform/ui/window_state.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

constexpr UINT IDC_COMBO = 100, IDC_LIST = 101, IDC_BUTTON = 102;
// Fixed-height rows therefore start at multiples of 18: 0, 18, 36.
constexpr int ITEM_HEIGHT = 18;

// A copy of one draw request, kept because the structure behind lParam belongs to the sender. The
// id comes from wParam, not from the structure.
struct Drawn {
    UINT ctlType, id, itemID, state;
    RECT rect;
    DWORD_PTR data;
};

// The owner: measures every item ITEM_HEIGHT high (items of variable
// height: 10 + their data), fills each with the colour RGB(data, 0, 0), and
// sorts items without strings in descending order of their data.
class Owner : public Window {
public:
    std::vector<MEASUREITEMSTRUCT> measured;
    std::vector<Drawn> drawn;
    std::vector<COMPAREITEMSTRUCT> compared;
    std::vector<UINT> commands;
    // When false, OnDrawItem passes requests on without recording them, so they reach the
    // control's own DrawItem.
    bool drawsItems = true;

    // The answer is written back into the sender's structure. The copy is taken first, so the
    // recorded itemHeight is the value that came in, not the answer. A list box item with data 12
    // gets height 22; one with data 0 falls back to ITEM_HEIGHT.
    LRESULT OnMeasureItem(WPARAM, LPARAM lParam)
    {
        auto *item = reinterpret_cast<MEASUREITEMSTRUCT *>(lParam);
        measured.push_back(*item);
        item->itemHeight = item->CtlType == ODT_LISTBOX && item->itemData ? 10 + static_cast<UINT>(item->itemData)
                                                                          : ITEM_HEIGHT;
        return TRUE;
    }
    // The low byte of the item's data becomes the red channel, so a pixel tells which item was
    // painted there: data 20 gives RGB(20, 0, 0).
    LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam)
    {
        if (!drawsItems)
            return Default();
        auto *item = reinterpret_cast<DRAWITEMSTRUCT *>(lParam);
        drawn.push_back({item->CtlType, static_cast<UINT>(wParam), item->itemID, item->itemState, item->rcItem,
                         item->itemData});
        item->hDC->FillSolidRect(&item->rcItem, RGB(static_cast<int>(item->itemData & 0xFF), 0, 0));
        return TRUE;
    }
    // A result of -1 puts item 1 first. Data 9 against 5 gives -1, so larger data comes earlier.
    LRESULT OnCompareItem(WPARAM, LPARAM lParam)
    {
        auto *item = reinterpret_cast<COMPAREITEMSTRUCT *>(lParam);
        compared.push_back(*item);
        return item->itemData1 > item->itemData2 ? -1 : item->itemData1 < item->itemData2 ? 1 : 0;
    }
    // Records only the notification code from the high word, then lets the base class go on with
    // its usual routing.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back(HIWORD(wParam));
        return Window::OnCommand(wParam, lParam);
    }

protected:
    KV_DECLARE_MESSAGE_MAP()
};

KV_BEGIN_MESSAGE_MAP(Owner, Window)
    MapMessage(WM_MEASUREITEM, &Owner::OnMeasureItem),
    MapMessage(WM_DRAWITEM, &Owner::OnDrawItem),
    MapMessage(WM_COMPAREITEM, &Owner::OnCompareItem),
KV_END_MESSAGE_MAP()

// A combo box that draws its own items when the owner leaves them to it.
class SelfDrawnCombo : public ComboBox {
public:
    std::vector<UINT> drawnIds;
    // Blue is a colour that Owner never fills with, since its green and blue channels are always
    // 0. A blue pixel therefore proves that this method drew it.
    void DrawItem(DRAWITEMSTRUCT *item) override
    {
        drawnIds.push_back(item->itemID);
        item->hDC->FillSolidRect(&item->rcItem, RGB(0, 0, 255));
    }
};

// QRgb and COLORREF store red and blue in opposite places, so the channels are taken out and put
// together again instead of comparing raw values.
COLORREF PixelOf(const QImage &image, int x, int y)
{
    const QRgb rgb = image.pixel(x, y);
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

// sendEvent delivers before it returns, so a test can check the selection straight after, and the
// events can live on the stack.
void Key(QWidget *target, int key, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

class OwnerDrawTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The owner must exist before any control is created, because each control is given it as
        // its parent.
        ASSERT_TRUE(owner.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0));
    }
    void TearDown() override { owner.DestroyWindow(); }

    // Pass items only with a style that lacks CBS_HASSTRINGS. They are plain numbers cast to a
    // pointer, so a combo box that keeps strings would try to read text at address 10 or 20.
    ComboBox *MakeCombo(DWORD style, std::initializer_list<DWORD_PTR> items)
    {
        auto *combo = new ComboBox;
        // Set because the tests never delete the combo box they get back.
        combo->State().autoDelete = true;
        EXPECT_TRUE(combo->Create(style | WS_VISIBLE | WS_TABSTOP, RECT{10, 10, 160, 34}, &owner, IDC_COMBO));
        for (DWORD_PTR data : items)
            combo->AddString(reinterpret_cast<const char *>(data));
        return combo;
    }
    // Returns copies in drawing order, so the result stays usable after owner.drawn is cleared.
    std::vector<Drawn> DrawnBy(UINT id) const
    {
        std::vector<Drawn> found;
        for (const Drawn &d : owner.drawn)
            if (d.id == id)
                found.push_back(d);
        return found;
    }

    // Each test gets a new fixture object, so the owner's records start out empty.
    Owner owner;
};

TEST_F(OwnerDrawTest, ComboAsksItsOwnerToMeasureAndDrawEachItem)
{
    ComboBox *combo = MakeCombo(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, {10, 20, 30});
    // Fixed heights: one measure for the selection field (-1), one for the items (0).
    ASSERT_EQ(owner.measured.size(), 2u);
    EXPECT_EQ(owner.measured[0].itemID, static_cast<UINT>(-1));
    EXPECT_EQ(owner.measured[1].itemID, 0u);
    EXPECT_EQ(owner.measured[1].CtlType, ODT_COMBOBOX);
    EXPECT_EQ(owner.measured[1].CtlID, IDC_COMBO);
    EXPECT_EQ(combo->GetItemHeight(0), ITEM_HEIGHT);
    // Without CBS_HASSTRINGS an item is its data.
    EXPECT_EQ(combo->GetItemData(1), 20u);
    // The search value is also a number in a pointer's place: it is matched against the data, and
    // 30 is the third item.
    EXPECT_EQ(combo->FindStringExact(-1, reinterpret_cast<const char *>(DWORD_PTR{30})), 2);

    // The closed combo box: the owner draws the selected item in the field.
    combo->SetCurSel(1);
    // grab() paints the widget at once, which is what triggers the draw request checked below.
    const QImage field = combo->Widget()->grab().toImage();
    auto drawn = DrawnBy(IDC_COMBO);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].itemID, 1u);
    EXPECT_EQ(drawn[0].data, 20u);
    EXPECT_TRUE(drawn[0].state & ODS_COMBOBOXEDIT);
    // The owner's rectangle is in the widget's coordinates, so its centre can be looked up
    // directly in the grabbed image.
    const RECT r = drawn[0].rect;
    EXPECT_GT(r.right - r.left, 50);
    EXPECT_EQ(PixelOf(field, (r.left + r.right) / 2, (r.top + r.bottom) / 2), RGB(20, 0, 0));

    // The dropped list: each item in its own rectangle, the selected one so marked.
    combo->ShowDropDown(TRUE);
    QApplication::processEvents(); // the list lays its items out
    // Forgets the requests for the selection field and for any painting while the list opened, so
    // that exactly three remain.
    owner.drawn.clear();
    auto *box = static_cast<QComboBox *>(combo->Widget());
    // Grabbing the viewport rather than the whole view makes the first row start at 0.
    const QImage list = box->view()->viewport()->grab().toImage();
    combo->ShowDropDown(FALSE);
    drawn = DrawnBy(IDC_COMBO);
    ASSERT_EQ(drawn.size(), 3u);
    for (UINT i = 0; i < 3; ++i) {
        EXPECT_EQ(drawn[i].itemID, i);
        EXPECT_EQ(drawn[i].rect.top, static_cast<LONG>(i) * ITEM_HEIGHT);
        EXPECT_EQ(drawn[i].rect.bottom - drawn[i].rect.top, ITEM_HEIGHT);
        EXPECT_EQ(static_cast<bool>(drawn[i].state & ODS_SELECTED), i == 1) << i;
        EXPECT_FALSE(drawn[i].state & ODS_COMBOBOXEDIT);
        // Samples the middle of each row: for item 1 that is y = 18 + 9 = 27, where the red is 20.
        EXPECT_EQ(PixelOf(list, 5, static_cast<int>(i) * ITEM_HEIGHT + ITEM_HEIGHT / 2), RGB(10 * (i + 1), 0, 0));
    }
}

TEST_F(OwnerDrawTest, ComboSelectionFollowsTheKeyboard)
{
    // No items are passed here, because MakeCombo adds numbers and this style needs real texts.
    ComboBox *combo = MakeCombo(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, {});
    for (const char *text : {"alpha", "beta", "gamma", "delta"})
        combo->AddString(text);
    QWidget *box = combo->Widget();
    combo->SetCurSel(0);
    owner.commands.clear();
    Key(box, Qt::Key_Down);
    EXPECT_EQ(combo->GetCurSel(), 1);
    // Only the first notification is checked, so others may follow it.
    EXPECT_EQ(owner.commands.front(), CBN_SELCHANGE);
    Key(box, Qt::Key_End);
    EXPECT_EQ(combo->GetCurSel(), 3);
    Key(box, Qt::Key_Home);
    EXPECT_EQ(combo->GetCurSel(), 0);
    Key(box, Qt::Key_G, QStringLiteral("g")); // type-ahead on the texts
    EXPECT_EQ(combo->GetCurSel(), 2);
    Key(box, Qt::Key_Up);
    EXPECT_EQ(combo->GetCurSel(), 1);
}

TEST_F(OwnerDrawTest, SortedComboWithoutStringsAsksTheOwnerForTheOrder)
{
    // The data arrives unsorted, so each AddString has to find its place. A binary search over 0,
    // 1, 2, 3 and 4 items already present needs at most 0 + 1 + 2 + 2 + 3 = 8 questions, while
    // five items form 10 pairs.
    ComboBox *combo = MakeCombo(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT, {5, 1, 9, 3, 7});
    std::vector<DWORD_PTR> order;
    for (int i = 0; i < combo->GetCount(); ++i)
        order.push_back(combo->GetItemData(i));
    EXPECT_EQ(order, (std::vector<DWORD_PTR>{9, 7, 5, 3, 1}));
    ASSERT_FALSE(owner.compared.empty());
    for (const COMPAREITEMSTRUCT &c : owner.compared) {
        EXPECT_EQ(c.CtlType, ODT_COMBOBOX);
        EXPECT_EQ(c.hwndItem, combo->GetSafeHwnd());
        EXPECT_EQ(c.itemID2, static_cast<UINT>(-1)); // item 2 is the one being added
    }
    // A binary search: far fewer questions than pairs.
    EXPECT_LE(owner.compared.size(), 8u);
    // With strings the texts decide and the owner is not asked.
    owner.compared.clear();
    auto *texts = new ComboBox;
    texts->State().autoDelete = true;
    ASSERT_TRUE(texts->Create(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT | CBS_HASSTRINGS, RECT{0, 40, 100, 60},
                              &owner, IDC_COMBO + 1));
    // "Apple" is added second and sorts first whether or not case matters.
    for (const char *text : {"pear", "Apple", "fig"})
        texts->AddString(text);
    std::string first;
    texts->GetLBText(0, first);
    EXPECT_EQ(first, "Apple");
    EXPECT_TRUE(owner.compared.empty());
}

TEST_F(OwnerDrawTest, RequestsTheOwnerLeavesGoToTheSubclassedControl)
{
    owner.drawsItems = false;
    ComboBox *plain = MakeCombo(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, {40, 50});
    SelfDrawnCombo combo;
    // The handle made by MakeCombo now belongs to this object, whose DrawItem gets the requests
    // that the owner passes to the default handling.
    ASSERT_TRUE(combo.SubclassWindow(plain->GetSafeHwnd()));
    combo.SetCurSel(1);
    const QImage field = combo.Widget()->grab().toImage();
    ASSERT_EQ(combo.drawnIds, (std::vector<UINT>{1}));
    // This combo box does not record its rectangle, so the point is taken from the image size, a
    // third of the way across.
    EXPECT_EQ(PixelOf(field, field.width() / 3, field.height() / 2), RGB(0, 0, 255));
}

TEST_F(OwnerDrawTest, ListBoxOfVariableHeightsMeasuresEachItem)
{
    ListBox list;
    ASSERT_TRUE(list.Create(LBS_OWNERDRAWVARIABLE | WS_VISIBLE, RECT{10, 50, 150, 190}, &owner, IDC_LIST));
    // By the owner's rule of 10 plus the data, the heights become 14, 22 and 18.
    for (DWORD_PTR data : {4, 12, 8})
        list.AddString(reinterpret_cast<const char *>(data));
    std::vector<UINT> ids;
    for (const MEASUREITEMSTRUCT &m : owner.measured)
        if (m.CtlID == IDC_LIST)
            ids.push_back(m.itemID);
    // Each item is measured once, in the order added, and unlike the combo box there is no request
    // with id -1.
    EXPECT_EQ(ids, (std::vector<UINT>{0, 1, 2}));
    EXPECT_EQ(list.GetItemHeight(1), 22);
    list.SetCurSel(2);
    auto *widget = static_cast<QListWidget *>(list.Widget());
    // Lets the list lay out its items before the drawing is recorded; the records are cleared
    // afterwards.
    QApplication::processEvents();
    owner.drawn.clear();
    const QImage image = widget->viewport()->grab().toImage();
    const auto drawn = DrawnBy(IDC_LIST);
    ASSERT_EQ(drawn.size(), 3u);
    // Running sums of the heights: the second item starts at 14 and the third at 14 + 22 = 36.
    const LONG tops[] = {0, 14, 36};
    for (UINT i = 0; i < 3; ++i) {
        EXPECT_EQ(drawn[i].ctlType, ODT_LISTBOX);
        EXPECT_EQ(drawn[i].rect.top, tops[i]);
        EXPECT_EQ(static_cast<bool>(drawn[i].state & ODS_SELECTED), i == 2);
    }
    // y = 20 lies between 14 and 36, so it hits the second item, whose data is 12.
    EXPECT_EQ(PixelOf(image, 3, 20), RGB(12, 0, 0));
}

TEST_F(OwnerDrawTest, OwnerDrawnButtonShowsItsState)
{
    Button button;
    ASSERT_TRUE(button.Create("", BS_OWNERDRAW | WS_VISIBLE, RECT{10, 10, 60, 40}, &owner, IDC_BUTTON));
    const QImage face = button.Widget()->grab().toImage();
    auto drawn = DrawnBy(IDC_BUTTON);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].ctlType, ODT_BUTTON);
    // The rectangle is relative to the button itself: 60 - 10 = 50 wide and 40 - 10 = 30 high.
    EXPECT_EQ(drawn[0].rect, (RECT{0, 0, 50, 30}));
    EXPECT_EQ(drawn[0].state & (ODS_SELECTED | ODS_DISABLED), 0u);
    // A button has no item data, so the owner's fill comes out black.
    EXPECT_EQ(PixelOf(face, 25, 15), RGB(0, 0, 0));

    owner.drawn.clear();
    // Each grab paints one state: first pressed, then released and disabled. Without the first
    // grab the pressed state would be gone before anything was drawn.
    button.SetState(TRUE);
    button.Widget()->grab();
    button.SetState(FALSE);
    button.EnableWindow(FALSE);
    button.Widget()->grab();
    drawn = DrawnBy(IDC_BUTTON);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_TRUE(drawn[0].state & ODS_SELECTED);
    EXPECT_TRUE(drawn[1].state & ODS_DISABLED);
    // A click still reaches the owner as BN_CLICKED.
    button.EnableWindow(TRUE);
    // Cleared so that the comparison below proves that one click sends exactly one notification.
    owner.commands.clear();
    button.SendMessage(BM_CLICK);
    EXPECT_EQ(owner.commands, (std::vector<UINT>{BN_CLICKED}));
}

} // namespace
