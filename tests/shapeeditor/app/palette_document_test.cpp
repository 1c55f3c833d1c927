// The palette document: opening, saving and merging palette files, the
// thumbnail grid, and the save questions of its shape editors.
#include "palette_fixture.h"
#include "gorva_window_stub.h"
#include "platform/ui/window_messages.h"
#include "common/test_util.h"
#include <filesystem>
#include <cstring>

namespace {

const std::string SHIPPED = std::string(KV_PALETTE_DIR) + "/shape001.shp";

int32_t ReadInt(const std::vector<uint8_t> &bytes, size_t at)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

void WriteInt(std::vector<uint8_t> &bytes, size_t at, int32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

POINT CentreOf(VANTO_DOC &doc, int position)
{
    THUMBNAIL *item = doc.thumbnails.GetAt(position);
    return item ? POINT{item->x, item->y} : POINT{-1, -1};
}

} // namespace

class PaletteDocumentTest : public PaletteTest {
protected:
    kvtest::TempFolder folder;
};

// The delivered palette opens with one thumbnail per shape and saves back
// byte for byte; what Gorva writes reads back whole.
TEST_F(PaletteDocumentTest, ShippedPaletteSavesByteIdentical)
{
    VANTO_DOC doc;
    ASSERT_TRUE(doc.OnOpenDocument(SHIPPED.c_str()));
    const int shapes = doc.ShapeCount();
    ASSERT_GT(shapes, 4);
    ASSERT_EQ(doc.thumbnails.GetCount(), shapes);
    for (int i : {0, 1, shapes - 1})
        EXPECT_EQ(doc.thumbnails.GetAt(i)->shapeNumber, i);

    const std::string copy = folder.File("copy.shp");
    ASSERT_TRUE(doc.OnSaveDocument(copy.c_str()));
    EXPECT_EQ(kvtest::ReadBytes(copy), kvtest::ReadBytes(SHIPPED));
    EXPECT_FALSE(doc.IsModified());

    VANTO_DOC again;
    ASSERT_TRUE(again.OnOpenDocument(copy.c_str()));
    EXPECT_EQ(again.ShapeCount(), shapes);
    EXPECT_EQ(again.PaletteCount(), doc.PaletteCount());
    EXPECT_TRUE(boxes.empty());
}

// An edited palette (a palette renamed, shapes deleted, a palette added)
// saves and reads back as it was left.
TEST_F(PaletteDocumentTest, EditedPaletteRoundTrips)
{
    VANTO_DOC::authoring = true;
    auto doc = MakeDocument(6, {{"Basic", {1, 2, 5}}, {"More", {0, 4}}});
    ASSERT_TRUE(doc->RenamePalette(1, "Others"));
    Pick(*doc, {2});
    ASSERT_TRUE(doc->DeleteSelection(-1));
    doc->InsertPalette();
    const std::string path = folder.File("edited.shp");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));

    VANTO_DOC read;
    ASSERT_TRUE(read.OnOpenDocument(path.c_str()));
    EXPECT_EQ(ShapeIds(read), (std::vector<int>{1, 2, 4, 5, 6}));
    EXPECT_EQ(PaletteIndexes(read, 0), (std::vector<int32_t>{1, 4}));
    EXPECT_EQ(*read.GetPalette(1)->name, "Others");
    EXPECT_EQ(*read.GetPalette(2)->name, "New Palette");
    const std::string again = folder.File("again.shp");
    ASSERT_TRUE(read.OnSaveDocument(again.c_str()));
    EXPECT_EQ(kvtest::ReadBytes(again), kvtest::ReadBytes(path));
}

// A damaged file is refused with a message, and the palette open in the
// document stays as it was, for an open and for a merge alike.
TEST_F(PaletteDocumentTest, DamagedFileLeavesThePaletteUntouched)
{
    const std::vector<uint8_t> good = kvtest::ReadBytes(SHIPPED);
    ASSERT_GT(good.size(), 1024u);
    const size_t shapesAt = static_cast<size_t>(ReadInt(good, 8));
    struct Damage {
        const char *what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Damage> damages{{"cut short", {good.begin(), good.begin() + static_cast<long>(good.size() / 2)}},
                                {"shape section past the end", good},
                                {"huge shape count", good},
                                {"header only", {good.begin(), good.begin() + 100}}};
    WriteInt(damages[1].bytes, 8, static_cast<int32_t>(good.size() + 40));
    WriteInt(damages[2].bytes, shapesAt, 0x7FFFFFF0);

    for (const Damage &damage : damages) {
        SCOPED_TRACE(damage.what);
        const std::string path = folder.File("damaged.shp");
        kvtest::WriteBytes(path, damage.bytes);
        auto doc = MakeDocument(3, {{"Basic", {0, 2}}});
        boxes.clear();
        EXPECT_FALSE(doc->OnOpenDocument(path.c_str()));
        EXPECT_FALSE(doc->MergePaletteFile(path.c_str()));
        EXPECT_EQ(boxes.size(), 2u);
        EXPECT_EQ(ShapeIds(*doc), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(doc->thumbnails.GetCount(), 3);
        EXPECT_EQ(PaletteIndexes(*doc, 0), (std::vector<int32_t>{0, 2}));
        EXPECT_EQ(doc->PaletteCount(), 1);
        EXPECT_FALSE(doc->IsModified());
    }
}

// A file replaced keeps its permissions (the drawing programs read the
// palette too). A file that cannot be written: the message, the document
// stays modified, and what is there stays.
TEST_F(PaletteDocumentTest, SavingReplacesTheFileWhole)
{
    namespace fs = std::filesystem;
    auto doc = MakeDocument(2);
    const std::string shared = folder.File("shared.shp");
    kvtest::WriteBytes(shared, {1, 2, 3});
    fs::permissions(shared, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
    ASSERT_TRUE(doc->OnSaveDocument(shared.c_str()));
    EXPECT_EQ(fs::status(shared).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    EXPECT_GT(fs::file_size(shared), 512u);

    doc->SetModifiedFlag();
    const std::string missing = folder.File("no/such/folder/x.shp");
    EXPECT_FALSE(doc->OnSaveDocument(missing.c_str()));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Failed to save document.");
    EXPECT_TRUE(doc->IsModified());

    // A folder in the file's place: the save fails and the folder stays.
    const std::string taken = folder.File("taken.shp");
    std::filesystem::create_directory(taken);
    EXPECT_FALSE(doc->OnSaveDocument(taken.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(taken));
}

TEST_F(PaletteDocumentTest, ThumbnailGridAndScrollSize)
{
    auto doc = MakeDocument(9);
    const POINT expected[] = {{96, 48}, {240, 48}, {384, 48}, {528, 48}, {96, 120}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(CentreOf(*doc, i).x, expected[i].x) << i;
        EXPECT_EQ(CentreOf(*doc, i).y, expected[i].y) << i;
    }
    EXPECT_EQ(doc->ScrollSize().cx, 624);
    EXPECT_EQ(doc->ScrollSize().cy, 240);
    EXPECT_EQ(MakeDocument(0)->ScrollSize().cy, 0);

    auto many = MakeDocument(10);
    many->LayoutThumbnailSubset({7, 2});
    EXPECT_EQ(CentreOf(*many, 7).x, 96);
    EXPECT_EQ(CentreOf(*many, 2).x, 240);
    EXPECT_EQ(CentreOf(*many, 2).y, 48);
    EXPECT_EQ(CentreOf(*many, 3).x, 528); // untouched
    EXPECT_EQ(CentreOf(*many, 3).y, 48);
}

// Merged shapes come after the document's; palettes join by exact name or
// come as new ones; every merge adds the file's shapes once more; indexes
// that name no shape of the merged file are left out.
TEST_F(PaletteDocumentTest, MergeAppendsShapesAndPalettes)
{
    auto source = MakeDocument(3, {{"Basic", {0, 2}}, {"basic", {1}}, {"Stray", {1, 7, -1}}});
    const std::string path = folder.File("merge.shp");
    ASSERT_TRUE(source->OnSaveDocument(path.c_str()));

    auto doc = MakeDocument(10, {{"Basic", {4}}});
    ASSERT_TRUE(doc->MergePaletteFile(path.c_str()));
    EXPECT_EQ(doc->ShapeCount(), 13);
    EXPECT_EQ(doc->thumbnails.GetCount(), 13);
    EXPECT_EQ(doc->thumbnails.GetAt(12)->shapeNumber, 12);
    EXPECT_EQ(ShapeId(*doc, 10), 1);
    EXPECT_EQ(ShapeId(*doc, 12), 3);
    EXPECT_EQ(PaletteIndexes(*doc, 0), (std::vector<int32_t>{4, 10, 12}));
    ASSERT_EQ(doc->PaletteCount(), 3);
    EXPECT_EQ(*doc->GetPalette(1)->name, "basic");
    EXPECT_EQ(doc->GetPalette(1)->number, 2);
    EXPECT_EQ(PaletteIndexes(*doc, 2), (std::vector<int32_t>{11}));
    EXPECT_TRUE(doc->IsModified());

    ASSERT_TRUE(doc->MergePaletteFile(path.c_str()));
    EXPECT_EQ(doc->ShapeCount(), 16);
    EXPECT_EQ(PaletteIndexes(*doc, 0), (std::vector<int32_t>{4, 10, 12, 13, 15}));
    EXPECT_EQ(doc->PaletteCount(), 3);
    EXPECT_EQ(CentreOf(*doc, 15).y, 48 + 72 * 3);

    EXPECT_FALSE(doc->MergePaletteFile(folder.File("absent.shp").c_str()));
    EXPECT_EQ(doc->ShapeCount(), 16);
}

// Before the palette closes, every open shape editor is asked in turn; a
// Cancel ends the close there, and nothing closes.
TEST_F(PaletteDocumentTest, EditorCancelStopsTheClose)
{
    auto doc = MakeDocument(4);
    EDITOR_STUB first(IDCANCEL), second(IDYES);
    doc->AddEditor(&first, 1);
    doc->AddEditor(&second, 2);
    EXPECT_FALSE(doc->SaveModified());
    EXPECT_EQ(first.asked, 1);
    EXPECT_EQ(second.asked, 0);
    EXPECT_EQ(first.closed + second.closed, 0);
    EXPECT_TRUE(boxes.empty());

    first.answer = IDNO;
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_EQ(second.asked, 1);
    EXPECT_EQ(first.closed, 1);
    EXPECT_EQ(second.closed, 1);
}
