// Dorvin's compiled resources read back through the layer's lookups.
#include "resources/dorvin/resource_ids.h"
#include "outside/workbook/ui/book_control.h"
#include "platform/ui/control_styles.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/menu.h"
#include "platform/ui/resource_format.h"
#include "platform/ui/resource_images.h"
#include "platform/ui/resource_reader.h"
#include "platform/ui/resources.h"
#include <QImage>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Item identifiers in menu order, read by position so that separators keep their place in the list
// as 0. The expected lists below therefore check the order and the grouping as well as the
// commands.
std::vector<int> Ids(Menu *menu)
{
    std::vector<int> ids;
    for (int i = 0; i < menu->GetMenuItemCount(); ++i)
        ids.push_back(static_cast<int>(menu->GetMenuItemID(i)));
    return ids;
}

TEST(DorvinResourcesTest, StringsByNumber)
{
    // The numbers are written out so that the test notices when a resource moves, even if a
    // constant moves along with it. 57344 and IDR_MAINFRAME are separate strings: only the first
    // has the version.
    EXPECT_EQ(LoadResourceString(57344), "Kestrova 5.1");
    EXPECT_EQ(LoadResourceString(IDR_MAINFRAME), "Kestrova");
    EXPECT_EQ(LoadResourceString(1702), "HALVERN\\KESTROVA");
    EXPECT_EQ(LoadResourceString(281), "\\General\\Blank.Kvt");
    EXPECT_EQ(LoadResourceString(100),
              "OLE initialization failed.  Make sure that the OLE libraries are the correct version.");
    std::string part;
    // A document string packs several fields separated by line feeds, and ExtractSubString counts
    // them from 0: field 3 is the filter name, field 4 the extension.
    const std::string document = LoadResourceString(IDR_DIAGRAM);
    ASSERT_TRUE(ExtractSubString(part, document, 3));
    EXPECT_EQ(part, "Kestrova Files (*.kvm)");
    ASSERT_TRUE(ExtractSubString(part, document, 4));
    EXPECT_EQ(part, ".KVM");
    // A command's string has two parts: the status bar text before the line feed and the tooltip
    // after it.
    EXPECT_EQ(LoadResourceString(32856), "Create new diagram\nNew");
}

// The messages printing and preview show: a missing one opens an empty box.
TEST(DorvinResourcesTest, PrintingMessages)
{
    const std::pair<UINT, const char *> messages[] = {
        {274, "Some boxes are too small to fit text.\nProceed with file operation anyway?"},
        {287, "Scaling problem encountered.\nAutomatic paging may not work correctly."},
        {705, "Page %d of %d"},
        {61705, "Command failed."},
    };
    // The text is compared unformatted, so "Page %d of %d" must keep both placeholders for the
    // page numbers.
    for (const auto &[id, text] : messages)
        EXPECT_EQ(LoadResourceString(id), text) << id;
}

TEST(DorvinResourcesTest, MenuCommandIds)
{
    Menu frame;
    ASSERT_TRUE(frame.LoadMenu(IDR_MAINFRAME));
    ASSERT_EQ(frame.GetMenuItemCount(), 3);
    // Each 0 is a separator, so this menu has five commands in four groups.
    EXPECT_EQ(Ids(frame.GetSubMenu(0)), (std::vector<int>{32857, 57601, 0, 57606, 0, 57616, 0, 57665}));
    EXPECT_EQ(Ids(frame.GetSubMenu(1)->GetSubMenu(0)),
              (std::vector<int>{59392, 59396, 59399, 59398, 59397, 59401, 59403}));

    Menu diagram, analysis;
    ASSERT_TRUE(diagram.LoadMenu(IDR_DIAGRAM));
    ASSERT_TRUE(analysis.LoadMenu(IDR_ANALYSIS_MENU));
    EXPECT_EQ(diagram.GetMenuItemCount(), 8);
    EXPECT_EQ(analysis.GetMenuItemCount(), 8);
    // Tools of the diagram menu begins with Spelling and its separator.
    const std::vector<int> tools = Ids(diagram.GetSubMenu(5));
    // Stops the test before the indexing below could run past a shorter list.
    ASSERT_GE(tools.size(), 3u);
    EXPECT_EQ(tools[0], 32834);
    EXPECT_EQ(tools[1], 0);
    std::string text;
    // With MF_BYPOSITION the 0 means the first item, not a command number. The text comes back
    // raw, with the & of the mnemonic and the tab before the shortcut.
    diagram.GetSubMenu(5)->GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, "&Spelling...\tF7");
    EXPECT_EQ(Ids(analysis.GetSubMenu(6)), (std::vector<int>{57650, 57651, 57649, 0, 32991, 0, 33058, 0, 57653}));
}

TEST(DorvinResourcesTest, HiddenWorkbookDialogHoldsTheSpreadsheet)
{
    DialogTemplate dialog;
    ASSERT_TRUE(LoadDialogTemplate(IDD_HIDDEN_BOOK, dialog));
    // Must hold before items[0] is read.
    ASSERT_EQ(dialog.items.size(), 1u);
    EXPECT_EQ(dialog.items[0].id, static_cast<int>(IDC_SPREADSHEET));
    EXPECT_EQ(dialog.items[0].className, BOOK_CONTROL_CLASS);
    // The control is as large as the dialog's own area, both taken from the template in the same
    // units.
    EXPECT_EQ(dialog.items[0].cx, dialog.cx);
    EXPECT_EQ(dialog.items[0].cy, dialog.cy);
}

// The font controls' style buttons (bold, italic, underline, strikeout)
// show their pictures alone: a caption drawn beside the picture does not
// fit the button.
TEST(DorvinResourcesTest, FontStyleButtonsArePictures)
{
    // Counts the matching buttons, since a scan that matched none would otherwise pass without
    // checking anything.
    int found = 0;
    // Tries every nonzero 16-bit number, so a dialog added later is covered without being listed
    // here. Numbers without a dialog are skipped.
    for (UINT id = 1; id < 0x10000; ++id) {
        DialogTemplate dialog;
        if (!LoadDialogTemplate(id, dialog))
            continue;
        for (const DialogItemTemplate &item : dialog.items) {
            // Picks push-like buttons numbered 502 to 505 that carry a caption. One without a
            // caption has nothing to draw beside its picture and is passed over.
            if (item.id < 502 || item.id > 505 || item.className != "Button" || !(item.style & BS_PUSHLIKE) ||
                item.text.empty())
                continue;
            ++found;
            EXPECT_TRUE(item.style & BS_BITMAP) << "dialog " << id << ", control " << item.id;
        }
    }
    EXPECT_GT(found, 0);
}

// Every toolbar has one image of 16 x 15 per button, in its own bitmap.
TEST(DorvinResourcesTest, ToolbarsHaveAnImagePerButton)
{
    for (UINT id : {IDR_MAINFRAME, IDR_INPLACE_STANDARD, IDR_CONNECT_BAR, IDR_DRAWING_BAR, IDR_SMART_TOOLS_BAR,
                    IDR_OUTLINE_BAR, IDR_FORMATTING_BAR, IDR_BOX_BAR, IDR_ALIGN_SUB_BAR, IDR_ANALYSIS_BAR,
                    IDR_DATA_BAR, IDR_DEPLOYMENT_BAR}) {
        // The toolbar data is a row of 16-bit words: version, button width, button height, item
        // count, then one command number per item. Each U16() moves on by one word, so the reads
        // must stay in this order.
        ResourceReader in(FindResourceData(RT_TOOLBAR, id));
        in.U16();
        EXPECT_EQ(in.U16(), 16) << id;
        EXPECT_EQ(in.U16(), 15) << id;
        const int count = in.U16();
        int buttons = 0;
        // A 0 is a separator and has no picture. Five items with one separator make 4 buttons, so
        // the strip must be 64 pixels wide.
        for (int i = 0; i < count; ++i)
            buttons += in.U16() != 0;
        // Looked at after the last read, so it covers the whole loop before the count of buttons
        // is used.
        ASSERT_TRUE(in.ok) << id;
        const QImage strip = LoadResourceImage(RT_BITMAP, id);
        EXPECT_EQ(strip.width(), 16 * buttons) << id;
        EXPECT_EQ(strip.height(), 15) << id;
    }
    EXPECT_FALSE(LoadResourceImage(RT_BITMAP, IDB_SPLASH).isNull());
}

} // namespace
