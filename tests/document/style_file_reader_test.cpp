// Style files applied to diagrams read from the intermediate files, and
// damaged style files contributing nothing beyond the damage.
#include "older_files.h"
#include "common/test_util.h"
#include "document/kvo_reader.h"
#include "document/style_file_reader.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/free_object.h"
#include "platform/ui/message_box.h"
#include <gtest/gtest.h>

using kvtest::OlderBox;
using kvtest::StyleBoxRecord;
using kvtest::StyleFile;

namespace {

// Builds a small imported diagram with a style file beside it and checks what the style does to
// the boxes, drawing objects and page. Import writes the two intermediate files and flow.sty into
// one temporary folder, runs the reader into a document and hands back the boxes in model order.
// The tests compose the style file from numbered words and blocks, then compare the result with
// the expected clamped, converted or default values. Style damage must not make the diagram read
// itself fail.
class StyleFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMessageBoxScript([](const MessageBoxRequest &) { return IDOK; });
    }
    // The script is set through a free function, so it would outlast this fixture; an empty one
    // keeps the OK answer from reaching later tests.
    void TearDown() override { SetMessageBoxScript({}); }

    // Reads three flow steps (element code 7, shape 35) with the style file.
    std::vector<BOX *> Import(const StyleFile &style, int32_t kindCode = 9) { return Import(document, style, kindCode); }
    // The returned pointers belong to the target's model, so they are good only while that
    // document lives and keeps its boxes.
    std::vector<BOX *> Import(VANTO_DOC &target, const StyleFile &style, int32_t kindCode = 9)
    {
        kvtest::WriteBytes(folder.File("KVO.1"), kvtest::BoxesFile({{1, 7, "A", 0}, {1, 7, "B", 0}, {1, 7, "C", 0}}, kindCode));
        kvtest::WriteBytes(folder.File("KVO.2"), kvtest::LinksFile({}));
        kvtest::WriteBytes(folder.File("flow.sty"), style.Bytes());
        KVO_READER reader(&target.model, folder.File("flow.kvo").c_str(), folder.Path());
        reader.Read();
        // This holds for each imported style, also for one with rejected records: the diagram
        // still counts as read.
        EXPECT_EQ(reader.state, 0);
        std::vector<BOX *> boxes;
        for (BOX *box : Elements<BOX>(target.model))
            boxes.push_back(box);
        return boxes;
    }
    std::vector<FREE_OBJECT *> FreeObjects()
    {
        std::vector<FREE_OBJECT *> objects;
        for (FREE_OBJECT *object : Elements<FREE_OBJECT>(document.model.freeObjects))
            objects.push_back(object);
        return objects;
    }

    // Declared before the document, so the document is destroyed first and the folder after it.
    kvtest::TempFolder folder;
    VANTO_DOC document;
};

TEST_F(StyleFileTest, BoxRecordsInBothLayouts)
{
    for (const bool shortLayout : {false, true}) {
        SCOPED_TRACE(shortLayout ? "short" : "long");
        // A document for each pass, so that the short layout's results cannot be left over from
        // the long one.
        VANTO_DOC fresh;
        StyleFile style;
        style.layoutSlot = shortLayout ? -1 : 0;
        // The last value packs colours: 0x0010 has to give line colour 45 and 0x0006 fill colour
        // 28. Two records are given for three boxes, and without the check word used in the next
        // test that is accepted.
        const std::vector<StyleBoxRecord> records = {
            // Wide; 999 (long layout only) keeps shape 35; frame colour 1.
            {shortLayout ? 200 : 400, 30, shortLayout ? 7 : 999, 0x0010},
            {60, 25, 7, 0x0006},
        };
        style.blocks.push_back({3, kvtest::StyleBoxBlock(records, shortLayout)});
        const std::vector<BOX *> boxes = Import(fresh, style);
        ASSERT_EQ(boxes.size(), 3u);
        // The long record asks for 400 and the box ends at 300; the short record's 200 comes
        // through unchanged.
        EXPECT_EQ(boxes[0]->width, shortLayout ? 200 : 300);
        EXPECT_EQ(boxes[0]->height, 30);
        EXPECT_EQ(boxes[0]->attributes.shape, 35);
        EXPECT_EQ(boxes[0]->attributes.lineColor, 45);
        EXPECT_EQ(boxes[1]->attributes.shape, 35);
        EXPECT_EQ(boxes[1]->attributes.fillColor, 28);
        EXPECT_EQ(boxes[1]->width, 60);
        // The third box has no record: it takes the record defaults.
        EXPECT_EQ(boxes[2]->attributes.shape, 0);
        // Shape 0 and height 24 show that a missing record replaces even the imported shape 35
        // rather than leaving it alone.
        EXPECT_EQ(boxes[2]->height, 24);
    }
}

TEST_F(StyleFileTest, FailedRecordCheckGivesBoxesTheDefaultsButStillReadsDrawingObjects)
{
    StyleFile style;
    style.Word(6, 3); // the record count must equal the boxes
    // Two records against the three boxes that Import writes: the check fails, and the width of
    // 100 must not reach a box, not even the first two.
    style.blocks.push_back({3, kvtest::StyleBoxBlock({{100, 50, 0, 0}, {100, 50, 0, 0}})});
    ByteWriter texts;
    texts.U16(1);
    texts.Zeros(3 + 50);
    texts.U8(3);
    texts.I16(10);
    texts.I16(20);
    texts.I16(80);
    texts.I16(40);
    const std::string text = "one|two|three";
    // The length goes before the characters, 13 here, and no terminating zero is written.
    texts.U16(uint16_t(text.size()));
    texts.Append(text.data(), text.size());
    style.blocks.push_back({7, texts.Bytes()});
    const std::vector<BOX *> boxes = Import(style);
    for (BOX *box : boxes) {
        EXPECT_NE(box->width, 100);
        EXPECT_EQ(box->attributes.shape, 0);
    }
    const std::vector<FREE_OBJECT *> objects = FreeObjects();
    ASSERT_EQ(objects.size(), 1u);
    // Each bar in the stored text becomes a CR LF line break.
    EXPECT_STREQ(objects[0]->GetText(), "one\r\ntwo\r\nthree");
    EXPECT_EQ(objects[0]->attributes.textColor, 40);
}

TEST_F(StyleFileTest, ShapeObjectsLieOnTheirPage)
{
    // The page grid is set before the import because the page number is resolved against the
    // number of pages across.
    document.model.pageBreaks.pagesAcross = 3;
    document.model.pageBreaks.pagesDown = 2;
    StyleFile style;
    ByteWriter shapes;
    shapes.U16(1);
    shapes.U16(4); // page 4 of 3 across: second row, second column
    shapes.Zeros(1 + 50);
    shapes.I16(10);
    shapes.I16(20);
    StyleBoxRecord{60, 30, 0, 0}.Write(shapes, false);
    shapes.U16(0);
    style.blocks.push_back({6, shapes.Bytes()});
    Import(style);
    const PAGE_BREAKS &pages = document.model.pageBreaks;
    const std::vector<FREE_OBJECT *> objects = FreeObjects();
    ASSERT_EQ(objects.size(), 1u);
    const RECT rect = objects[0]->GetRect();
    // Pages count from 0 along the rows: 4 % 3 = 1 page to the right and 4 / 3 = 1 page down, each
    // added to the object's own 10 and 20.
    EXPECT_EQ(rect.left, 10 + pages.pageWidth);
    EXPECT_EQ(rect.top, 20 + pages.pageHeight);
}

TEST_F(StyleFileTest, PageOrientationTwoChangesNothing)
{
    const SIZE before = document.model.pageLayout.GetPageSize();
    const int16_t orientation = document.model.pageLayout.GetOrientation();
    StyleFile style;
    style.Word(42, 2);
    Import(style);
    EXPECT_EQ(document.model.pageLayout.GetOrientation(), orientation);
    // Both sides are compared, since a turned page would swap width and height.
    EXPECT_EQ(document.model.pageLayout.GetPageSize().cx, before.cx);
    EXPECT_EQ(document.model.pageLayout.GetPageSize().cy, before.cy);
}

TEST(StyleFileKind, KindIndexOfTheStyleBlock)
{
    kvtest::TempFolder folder;
    // Each call overwrites the same d.sty, so a result depends on the bytes just passed and not on
    // the call before.
    const auto kindOf = [&](const std::vector<uint8_t> &bytes) {
        kvtest::WriteBytes(folder.File("d.sty"), bytes);
        return STYLE_FILE_READER::ReadKindIndex(folder.File("d.sty"));
    };
    StyleFile style;
    style.Word(0, 2);
    EXPECT_EQ(kindOf(style.Bytes()), 2);
    style.Word(0, 7);
    // Index 2 is handed back as it is, while 7 falls back to 4, the same answer that a damaged or
    // missing file gets below.
    EXPECT_EQ(kindOf(style.Bytes()), 4);
    std::vector<uint8_t> shortFile = style.Bytes();
    shortFile.resize(128 + 10);
    EXPECT_EQ(kindOf(shortFile), 4);
    std::vector<uint8_t> badOffset = style.Bytes();
    // Slots of four bytes put slot 1 at bytes 4 to 7, so 0x7F in byte 5 adds 0x7F00, or 32512, to
    // its offset.
    badOffset[5] = 0x7F; // slot 1 far beyond the end
    EXPECT_EQ(kindOf(badOffset), 4);
    EXPECT_EQ(STYLE_FILE_READER::ReadKindIndex(folder.File("missing.sty")), 4);
}

TEST_F(StyleFileTest, DamagedStyleFilesContributeNothingBeyondTheDamage)
{
    StyleFile style;
    style.Word(2, 1);
    std::vector<uint8_t> cut = style.Bytes();
    cut.resize(128 + 500); // the style block is short
    kvtest::WriteBytes(folder.File("cut.sty"), cut);
    // The reader is given the name of the .kvo file, which is not written here; only the style
    // file with the same base name exists.
    STYLE_FILE_READER reader(folder.File("cut.kvo"), 4, &document.model);
    const uint16_t ifLayout = document.model.settings.ifLayout;
    reader.ReadAndApply();
    EXPECT_EQ(reader.state, -1);
    // In a whole block the same word sets the layout to 16, as the second half shows, so an
    // unchanged value means that nothing of the short block was applied.
    EXPECT_EQ(document.model.settings.ifLayout, ifLayout);
    // Records announced beyond the file: the block still applies, and the
    // boxes take the record defaults.
    StyleFile lying;
    lying.Word(2, 1);
    ByteWriter records;
    // The count promises 500 records and the block ends right after it, so reading has to stop at
    // the data and not trust the count.
    records.U16(500);
    lying.blocks.push_back({3, records.Bytes()});
    lying.blocks.push_back({4, records.Bytes()});
    const std::vector<BOX *> boxes = Import(lying);
    EXPECT_EQ(document.model.settings.ifLayout, 16);
    for (BOX *box : boxes)
        EXPECT_EQ(box->attributes.shape, 0);
}

} // namespace
