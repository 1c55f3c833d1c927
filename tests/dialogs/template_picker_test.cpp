// The template picker: the folder tree it builds and the picture each
// template carries, read with every offset and count checked.
#include "dialog_fixture.h"
#include "common/test_util.h"
#include "dialogs/template_picker_dlg.h"
#include "document/sample_diagram.h"
#include "document/vanto_doc.h"
#include "platform/metafile/enh_metafile.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Drives the template picker on folders built for each test and checks the tree labels, the chosen
// path and which of the preview or message windows is shown. The fixture writes small files into
// its own temporary folder, and the dialog is then created on that folder, so files must be in
// place before Create. Selecting a tree item is what updates the chosen path and the preview.
// Other tests call the preview reader directly, with files whose section table is built byte by
// byte, or with templates from the program's own folder.
class TemplatePickerTest : public DialogTest {
protected:
    // Replaces a file that already exists, so one name can be reused for several contents. The
    // stream is a temporary that closes at the end of its statement, so the bytes are on disk when
    // Touch returns.
    void Touch(const std::string &name, const std::string &bytes = "x")
    {
        const std::filesystem::path path = folder.File(name);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The labels below an item, each with its state: "+" expanded, "-" not.
    std::vector<std::string> Children(TEMPLATE_PICKER_DLG &dialog, HTREEITEM item)
    {
        std::vector<std::string> labels;
        for (HTREEITEM child = dialog.tree.GetChildItem(item); child; child = dialog.tree.GetNextSiblingItem(child)) {
            const bool open = dialog.tree.GetItemState(child, TVIS_EXPANDED) & TVIS_EXPANDED;
            // Only an item with children gets a mark, so a template reads "Zeta" while a closed
            // folder reads "Data-".
            labels.push_back(dialog.tree.GetItemText(child) + (dialog.tree.ItemHasChildren(child) ? (open ? "+" : "-") : ""));
        }
        return labels;
    }
    // Reads the window's own style bit, not whether its parents are visible; a null window counts
    // as not shown.
    static bool Shown(Window *window) { return window && (window->GetStyle() & WS_VISIBLE); }
    static std::string ShippedTemplate(const char *name)
    {
        // KV_PROGRAM_DIR must be set, because a std::string cannot be built from a null pointer.
        return std::string(std::getenv("KV_PROGRAM_DIR")) + "/shapes/General/" + name;
    }
    // A file of the 512-byte section table with slot 17 set, then the bytes.
    static std::string WithPreviewSlot(int32_t offset, const std::string &after)
    {
        // Filling with 0xFF makes each other slot read as -1.
        std::string bytes(512, '\xFF');
        // Slot 17 starts at byte 17 * 4 = 68 and is stored low byte first: an offset of 512
        // becomes 00 02 00 00. The bytes in "after" begin at exactly that offset.
        for (int k = 0; k < 4; ++k)
            bytes[68 + k] = static_cast<char>(offset >> (8 * k));
        return bytes + after;
    }

    kvtest::TempFolder folder;
};

} // namespace

// The extension matches in either case and need not end the name: "Old.KVT.bak" is listed as
// "Old", while readme.txt is left out.
TEST_F(TemplatePickerTest, TreeListsTemplatesByNameAndLeavesDataClosed)
{
    Touch("General/Plan.kvt");
    Touch("General/Old.KVT.bak");
    Touch("General/readme.txt");
    Touch("Data/Fields.kvt");
    Touch("Data/Sub/Deep.kvt");
    Touch("Zeta.Kvt");
    TEMPLATE_PICKER_DLG dialog(folder.Path(), &frame);
    ASSERT_TRUE(dialog.Create(TEMPLATE_PICKER_DLG::IDD, &frame));
    const HTREEITEM root = dialog.tree.GetRootItem();
    EXPECT_EQ(dialog.tree.GetItemText(root), "Templates");
    EXPECT_EQ(Children(dialog, root), (std::vector<std::string>{"Data-", "General+", "Zeta"}));
    // General is the second child because Data sorts before it.
    const HTREEITEM general = dialog.tree.GetNextSiblingItem(dialog.tree.GetChildItem(root));
    EXPECT_EQ(Children(dialog, general), (std::vector<std::string>{"Old", "Plan"}));
    // The label is shortened but the path keeps the full file name; a folder has an empty path.
    EXPECT_EQ(dialog.templates.PathOf(dialog.tree.GetChildItem(general)), folder.File("General/Old.KVT.bak"));
    EXPECT_EQ(dialog.templates.PathOf(general), "");
}

TEST_F(TemplatePickerTest, SelectingATemplateShowsItsPictureAndAFolderChoosesNothing)
{
    // copy_file does not create missing folders, so this comes first.
    std::filesystem::create_directories(folder.File("General"));
    std::filesystem::copy_file(ShippedTemplate("Blank Flow Chart.KVT"), folder.File("General/Flow.kvt"));
    std::filesystem::copy_file(ShippedTemplate("Blank.Kvt"), folder.File("General/Plain.kvt"));
    TEMPLATE_PICKER_DLG dialog(folder.Path(), &frame);
    ASSERT_TRUE(dialog.Create(TEMPLATE_PICKER_DLG::IDD, &frame));
    Pump(); // the preview window is made after the first showing
    ASSERT_TRUE(dialog.preview.GetSafeHwnd());
    const HTREEITEM general = dialog.tree.GetChildItem(dialog.tree.GetRootItem());
    const HTREEITEM flow = dialog.tree.GetChildItem(general);
    dialog.tree.SelectItem(flow);
    EXPECT_EQ(dialog.chosenPath, folder.File("General/Flow.kvt"));
    EXPECT_TRUE(dialog.preview.HasPicture());
    EXPECT_TRUE(Shown(&dialog.preview));
    dialog.tree.SelectItem(dialog.tree.GetNextSiblingItem(flow)); // a template without a picture
    EXPECT_FALSE(dialog.preview.HasPicture());
    EXPECT_TRUE(Shown(dialog.GetDlgItem(TEMPLATE_PICKER_DLG::IDC_NO_PREVIEW)));
    EXPECT_FALSE(Shown(&dialog.preview));
    // Moving from a template to a folder must clear the earlier path, or OK could take a template
    // no longer selected.
    dialog.tree.SelectItem(general);
    EXPECT_EQ(dialog.chosenPath, "");
    EXPECT_TRUE(Shown(dialog.GetDlgItem(TEMPLATE_PICKER_DLG::IDC_SELECT_TEXT)));

    // OK on a folder takes its first template, also from the folder above it.
    for (HTREEITEM item : {general, dialog.tree.GetRootItem()}) {
        // From the root the search has to go down through General to reach Flow, which sorts
        // before Plain.
        dialog.tree.SelectItem(item);
        dialog.SendMessage(WM_COMMAND, IDOK);
        EXPECT_EQ(dialog.chosenPath, folder.File("General/Flow.kvt"));
    }
}

// A template saved from a diagram carries the whole diagram's picture,
// whatever the last export rendered, and the picker shows it.
TEST_F(TemplatePickerTest, SavedTemplateShowsTheDiagram)
{
    VANTO_DOC document;
    ASSERT_TRUE(document.OnNewDocument());
    kvtest::TypeDiagram(document);
    document.metafileExporter.renderMode = METAFILE_EXPORTER::RENDER_PAGE;
    // Together with the page mode, this would give an empty picture if the template were written
    // with the exporter's current settings.
    document.metafileExporter.origin = {50000, 50000}; // a page with nothing on it
    std::filesystem::create_directories(folder.File("General"));
    document.WriteTemplateFile(folder.File("General/Orders.kvt"));
    const std::vector<uint8_t> bits = TEMPLATE_PREVIEW::ReadPreviewBits(folder.File("General/Orders.kvt"));
    HENHMETAFILE picture = SetEnhMetaFileBits(UINT(bits.size()), bits.data());
    // Stops the test here on a null handle, since the next line reads the header through it.
    ASSERT_NE(picture, nullptr);
    const RECT bounds = picture->Header().rclBounds;
    const RECT area = document.metafileExporter.DiagramArea();
    // The diagram's area in pixels, less the pen's pixel at each far edge.
    EXPECT_NEAR(bounds.right - bounds.left, area.right - area.left, 2);
    EXPECT_NEAR(bounds.bottom - bounds.top, area.bottom - area.top, 2);
    // SetEnhMetaFileBits made this handle from a copy of the bits, so the test has to delete it.
    DeleteEnhMetaFile(picture);

    TEMPLATE_PICKER_DLG dialog(folder.Path(), &frame);
    ASSERT_TRUE(dialog.Create(TEMPLATE_PICKER_DLG::IDD, &frame));
    Pump();
    dialog.tree.SelectItem(dialog.tree.GetChildItem(dialog.tree.GetChildItem(dialog.tree.GetRootItem())));
    EXPECT_EQ(dialog.chosenPath, folder.File("General/Orders.kvt"));
    EXPECT_TRUE(dialog.preview.HasPicture());
}

// Each case breaks one step of the read: the table itself, the slot's offset, or the count stored
// at that offset. All must give an empty result.
TEST_F(TemplatePickerTest, DamagedPreviewSectionsGiveNoPicture)
{
    // The explicit length 4 keeps the zero bytes; without it the string would end after \x08. The
    // result is a count of 8 followed by eight bytes.
    const std::string count8 = std::string("\x08\x00\x00\x00", 4) + "12345678";
    const struct {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"short file", "abc"},
        {"slot -1", WithPreviewSlot(-1, count8)},
        {"offset inside the table", WithPreviewSlot(100, count8)},
        {"offset past the end", WithPreviewSlot(4096, count8)},
        {"count past the end", WithPreviewSlot(512, std::string("\xFF\xFF\x00\x00", 4) + "1234")},
        {"negative count", WithPreviewSlot(512, std::string("\x00\x00\x00\x80", 4))},
    };
    // One file is rewritten for each case, and the case's label is printed if it fails.
    for (const auto &c : cases) {
        Touch("t.kvt", c.bytes);
        EXPECT_TRUE(TEMPLATE_PREVIEW::ReadPreviewBits(folder.File("t.kvt")).empty()) << c.what;
    }
    // The same helper with a valid offset and count does yield bytes, which shows that the empty
    // results above come from the damage and not from how the files are built.
    Touch("t.kvt", WithPreviewSlot(512, count8));
    EXPECT_EQ(TEMPLATE_PREVIEW::ReadPreviewBits(folder.File("t.kvt")).size(), 8u);
    TEMPLATE_PREVIEW preview;
    EXPECT_FALSE(preview.Load(folder.File("t.kvt"))); // eight bytes are no metafile
}

// With a height of 996 and the top at 2, the picture ends at 998, leaving two pixels above and
// below in a window of 1000.
TEST_F(TemplatePickerTest, PictureIsScaledIntoTheMiddleOfTheWindow)
{
    TEMPLATE_PREVIEW preview;
    ASSERT_TRUE(preview.Load(ShippedTemplate("Blank Org Chart.KVT")));
    const RECT bounds = preview.PictureRect(1000, 1000);
    const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    EXPECT_LT(width, height); // a portrait page keeps its shape, inside the window
    EXPECT_EQ(bounds.top, 2);
    // Equal side margins mean left equals 1000 - right; an odd width leaves them one apart, as
    // with 149 and 850.
    EXPECT_NEAR(bounds.left, 1000 - bounds.right, 1); // centred across
    EXPECT_EQ(height, 996);
}
