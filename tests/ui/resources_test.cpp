// The compiled sample resource set (sample/sample.rc) read back through the
// layer's lookups.
#include "platform/ui/accelerator.h"
#include "platform/ui/control_styles.h"
#include "platform/ui/cursors.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/menu.h"
#include "platform/ui/resource_images.h"
#include "platform/ui/resource_reader.h"
#include "platform/ui/resources.h"
#include "platform/ui/version_info.h"
#include "platform/ui/window_messages.h"
#include "platform/ui/framework_ids.h"
#include "sample_ids.h"
#include <QCursor>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The command ids of a menu, depth first, 0 for separators and -1 for popups.
void CollectIds(Menu *menu, std::vector<int> &ids)
{
    for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
        // A popup's id comes back as the unsigned form of -1, which the cast turns into -1. It is
        // stored before the popup's own items, which gives the depth-first order.
        ids.push_back(static_cast<int>(menu->GetMenuItemID(i)));
        if (Menu *popup = menu->GetSubMenu(i))
            CollectIds(popup, ids);
    }
}

} // namespace

TEST(ResourcesTest, StringsByNumberInWindows1252)
{
    EXPECT_EQ(LoadResourceString(IDS_GREETING), "Hello\nThere");
    EXPECT_EQ(LoadResourceString(IDS_QUOTED), "Say \"yes\" A");
    // The text stays in single Windows-1252 bytes: E9 is the accented e, 96 the en dash and 80 the
    // euro sign.
    EXPECT_EQ(LoadResourceString(IDS_HIGH), "Caf\xE9 \x96 50\x80");
    // The framework's strings are found after the program's.
    EXPECT_EQ(LoadResourceString(AFX_IDS_IDLEMESSAGE), "Ready");
    // Starts filled, so that the check below proves a failed lookup empties the string.
    std::string missing = "x";
    EXPECT_FALSE(LoadResourceString(4242, missing));
    EXPECT_TRUE(missing.empty());

    // Room for three characters and the terminator. The text is cut to fit, and the returned 3
    // does not count the terminator.
    char small[4];
    EXPECT_EQ(LoadString(GetResourceHandle(), IDS_GREETING, small, sizeof small), 3);
    EXPECT_STREQ(small, "Hel");
}

TEST(ResourcesTest, DocumentStringParts)
{
    // The parts are counted from 0. An empty part still succeeds, as part 0 shows, while asking
    // past the last one, part 6, fails.
    const std::string doc = LoadResourceString(IDR_SAMPLE);
    std::string part;
    ASSERT_TRUE(ExtractSubString(part, doc, 0));
    EXPECT_EQ(part, "");
    ASSERT_TRUE(ExtractSubString(part, doc, 3));
    EXPECT_EQ(part, "Sample Files (*.smp)");
    ASSERT_TRUE(ExtractSubString(part, doc, 6));
    EXPECT_EQ(part, "Sample Document");
    EXPECT_FALSE(ExtractSubString(part, doc, 7));
    // %3 has no argument and simply vanishes from the result.
    EXPECT_EQ(FormatText("%1 of %2%3", {"a", "b"}), "a of b");
}

TEST(ResourcesTest, MenuCommandsAndStates)
{
    Menu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_SAMPLE));
    std::vector<int> ids;
    CollectIds(&menu, ids);
    // Two top-level popups, the second with a popup nested after its first command. A popup's -1
    // stands directly before its contents.
    const std::vector<int> expected = {-1, ID_FILE_NEW, ID_FILE_OPEN, 0, ID_FILE_MRU_FILE1, 0, ID_APP_EXIT,
                                       -1, ID_SAMPLE_FIRST, -1, ID_SAMPLE_SECOND, ID_SAMPLE_NESTED};
    EXPECT_EQ(ids, expected);
    EXPECT_TRUE(menu.GetMenuState(ID_FILE_OPEN, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(menu.GetMenuState(ID_SAMPLE_FIRST, MF_BYCOMMAND) & MF_CHECKED);
    std::string text;
    menu.GetMenuString(ID_FILE_NEW, text, MF_BYCOMMAND);
    EXPECT_EQ(text, "&New\tCtrl+N");
    // A nested command is found by command from the top.
    EXPECT_EQ(menu.CheckMenuItem(ID_SAMPLE_NESTED, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    // Follows the same item by position, counted from 0: second popup, its second entry, then the
    // second command inside. The call above returned the state before the change, so the new check
    // mark has to be read here.
    EXPECT_EQ(menu.GetSubMenu(1)->GetSubMenu(1)->GetMenuState(1, MF_BYPOSITION) & MF_CHECKED, MF_CHECKED);
    EXPECT_FALSE(Menu().LoadMenu(4242));
}

TEST(ResourcesTest, AcceleratorsKeepKeysAndFlags)
{
    HACCEL table = LoadAccelerators(GetResourceHandle(), IDR_SAMPLE);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->entries.size(), 3u);
    EXPECT_EQ(table->entries[0].fVirt, FVIRTKEY | FCONTROL);
    EXPECT_EQ(table->entries[0].key, 'N');
    EXPECT_EQ(table->entries[1].key, VK_F7);
    // Without FVIRTKEY the key is a character code, not a virtual key: 'S' is 0x53, and less 0x40
    // that gives 0x13.
    EXPECT_EQ(table->entries[2].fVirt, 0);
    EXPECT_EQ(table->entries[2].key, 'S' - 0x40); // "^S": Ctrl+S as a character
    EXPECT_EQ(table->entries[2].cmd, ID_SAMPLE_SECOND);
}

TEST(ResourcesTest, DialogTemplateControls)
{
    DialogTemplate dialog;
    ASSERT_TRUE(LoadDialogTemplate(IDD_SAMPLE, dialog));
    EXPECT_EQ(dialog.caption, "Sample Dialog");
    EXPECT_EQ(dialog.face, "Arial");
    EXPECT_EQ(dialog.pointSize, 8);
    EXPECT_EQ(dialog.cx, 200);
    EXPECT_TRUE(dialog.style & WS_CAPTION);
    ASSERT_EQ(dialog.items.size(), 12u);

    const DialogItemTemplate &label = dialog.items[0];
    EXPECT_EQ(label.className, "Static");
    EXPECT_EQ(label.id, IDC_STATIC);
    EXPECT_EQ(label.text, "&Name:");
    // SS_LEFT is 0 and can't be tested as a flag, so the type bits are masked out and compared as
    // a whole, together with the flags of interest.
    EXPECT_EQ(label.style & (SS_TYPEMASK | WS_GROUP | WS_VISIBLE | WS_CHILD), SS_LEFT | WS_GROUP | WS_VISIBLE | WS_CHILD);

    const DialogItemTemplate &name = dialog.items[1];
    EXPECT_EQ(name.className, "Edit");
    EXPECT_EQ(name.id, static_cast<int>(IDC_NAME));
    // RECT only serves to compare four numbers at once; the last two are width and height, not
    // right and bottom.
    EXPECT_EQ((RECT{name.x, name.y, name.cx, name.cy}), (RECT{40, 7, 80, 14}));
    EXPECT_TRUE(name.style & ES_AUTOHSCROLL);
    EXPECT_TRUE(name.style & WS_TABSTOP); // the statement's default

    EXPECT_EQ(dialog.items[3].className, "msctls_updown32");
    EXPECT_EQ(dialog.items[4].className, "Button"); // CONTROL with "Button" in any case
    EXPECT_EQ(dialog.items[4].style & BS_TYPEMASK, BS_AUTOCHECKBOX);
    EXPECT_TRUE(dialog.items[5].style & WS_GROUP);

    const DialogItemTemplate &kind = dialog.items[8];
    EXPECT_EQ(kind.className, "ComboBox");
    // The combo box kind is a number in the low two bits, and CBS_DROPDOWNLIST is 3. A plain flag
    // test would also accept the kinds 1 and 2.
    EXPECT_EQ(kind.style & 3, CBS_DROPDOWNLIST);
    EXPECT_FALSE(kind.style & WS_TABSTOP); // NOT WS_TABSTOP takes the default away

    EXPECT_EQ(dialog.items[10].style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_FALSE(LoadDialogTemplate(4242, dialog));
}

TEST(ResourcesTest, ToolBarAndImages)
{
    const auto bytes = FindResourceData(RT_TOOLBAR, IDR_SAMPLE);
    ResourceReader in(bytes);
    // The reads have to follow the payload's order: version, button width and height, item count,
    // then an id for each item, with 0 for a separator.
    EXPECT_EQ(in.U16(), 1);
    EXPECT_EQ(in.U16(), 16);
    EXPECT_EQ(in.U16(), 15);
    ASSERT_EQ(in.U16(), 3);
    EXPECT_EQ(in.U16(), ID_FILE_NEW);
    EXPECT_EQ(in.U16(), 0);
    EXPECT_EQ(in.U16(), ID_SAMPLE_FIRST);
    EXPECT_TRUE(in.ok);

    const QImage strip = LoadResourceImage(RT_BITMAP, IDR_SAMPLE);
    // Two images of 16 pixels, as the separator has none. Column 20 below therefore lies in the
    // second button's image.
    ASSERT_EQ(strip.size(), QSize(32, 15));
    EXPECT_EQ(strip.pixelColor(20, 5), QColor(0, 0, 255));
    EXPECT_EQ(LoadResourceImage(RT_BITMAP, IDB_SPLASH).size(), QSize(40, 20)); // an SVG
}

TEST(ResourcesTest, VersionBlock)
{
    VersionInfo info;
    ASSERT_TRUE(LoadVersionInfo(info));
    EXPECT_EQ(info.fileVersion[1], 1);
    EXPECT_EQ(info.fileVersion[3], 7);
    EXPECT_EQ(info.type, VFT_APP);
    EXPECT_EQ(info.Value("ProductName"), "Sample"); // the trailing zero of the script is not part of it
    EXPECT_EQ(info.Value("FileVersion"), "5.1.0.7");
    // A pair of language and code page, held one after the other in a flat list.
    EXPECT_EQ(info.translations, (std::vector<WORD>{0x409, 1200}));
}

TEST(ResourcesTest, DamagedPayloadsFailCleanly)
{
    // A reader never reads past its bytes and says so.
    const uint8_t bytes[] = {3, 0, 'a'};
    ResourceReader in(bytes);
    EXPECT_EQ(in.Text(), "");
    EXPECT_FALSE(in.ok);
    // A failed read yields an empty or zero value, so a caller may do several reads in a row and
    // check ok once at the end.
    EXPECT_EQ(in.U32(), 0u);

    // A set whose directory points outside itself is not used at all.
    static const unsigned char damaged[] = {'K', 'V', 'R', 'S', 1, 0, 1, 0, 0, 0, 6, 0, 0x39, 0x30,
                                            0xFF, 0, 0, 0, 5, 0, 0, 0};
    static const ResourceBlob blob{"damaged", damaged, sizeof damaged};
    RegisterResourceModule(blob);
    std::string text;
    EXPECT_FALSE(LoadResourceString(0x3039, text));
    // The other sets still answer while the damaged one is registered.
    EXPECT_EQ(LoadResourceString(IDS_GREETING), "Hello\nThere");
    // Registration is global, so the set is taken out again before other tests look things up.
    UnregisterResourceModule(blob);
}

// The toolkit shape behind a cursor handle (layer internals).
const QCursor *CursorShape(HCURSOR cursor);

TEST(ResourcesTest, CursorsBySystemIdResourceAndFramework)
{
    EXPECT_EQ(CursorShape(LoadCursor(nullptr, IDC_SIZEWE))->shape(), Qt::SizeHorCursor);
    EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), LoadCursor(nullptr, IDC_ARROW)); // shared handles
    const HCURSOR pen = LoadCursor(GetResourceHandle(), IDC_PEN);
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(CursorShape(pen)->hotSpot(), QPoint(3, 4)); // from the image's "hotspot" text
    // The framework's cursors are found through the program's module too, as its strings are.
    EXPECT_EQ(CursorShape(LoadCursor(GetResourceHandle(), AFX_IDC_TRACKNWSE))->shape(), Qt::SizeFDiagCursor);
    EXPECT_EQ(LoadCursor(GetResourceHandle(), 4242), nullptr);
    EXPECT_EQ(LoadCursor(nullptr, IDC_PEN), nullptr); // program cursors need the program's module
}
