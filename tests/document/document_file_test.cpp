// The main document file: a whole diagram saved as a compound file and
// opened again, the section table, the fix-ups of older versions, refused
// and damaged files, plain and empty files, and the section carried as
// bytes.
#include "common/outline_text.h"
#include "doc_file_fixture.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "platform/gdi/color_palette.h"
#include "model/connection_line.h"
#include "model/deploy_fixture.h"
#include "model/diagram_title.h"
#include "model/free_object.h"
#include "model/glue_link.h"
#include "model/tree_fixture.h"
#include "platform/compound_file.h"
#include "platform/metafile/enh_metafile_dc.h"
#include "platform/ui/message_box.h"
#include "common/test_util.h"
#include <gtest/gtest.h>
#include <sstream>

using namespace kvtest;

namespace {

// The recorder is closed before it goes out of scope, and the finished metafile handle passes
// straight into the returned OWNED_PICTURE, so a caller has nothing to release by hand.
OWNED_PICTURE EllipsePicture()
{
    EnhMetaFileDC recorder;
    recorder.Ellipse(0, 0, 100, 50);
    return OWNED_PICTURE(recorder.Close());
}

// GetEnhMetaFileBits is called twice: with no buffer it returns the size needed, and then it fills
// a buffer of that size. Two pictures with different handles can so be compared by their content.
Bytes BitsOf(HENHMETAFILE picture)
{
    Bytes bits(GetEnhMetaFileBits(picture, 0, nullptr));
    GetEnhMetaFileBits(picture, UINT(bits.size()), bits.data());
    return bits;
}

// Gives one string per line holding its type, level and text, so that comparing two lists also
// catches a line that kept its text but changed its type or level. A line of type 1 on level 2
// with the text Ship gives "1 2 Ship".
std::vector<std::string> OutlineTexts(DIAGRAM_MODEL &model)
{
    std::vector<std::string> texts;
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(model.outline))
        texts.push_back(std::to_string(line->lineType) + " " + std::to_string(line->level) + " " + line->GetText());
    return texts;
}

// Returns the first box in list order with exactly this text. Boxes without text are passed over,
// and the result is null if none matches. Most callers use the result unchecked, so the texts they
// pass must match the typed outline to the letter, brackets included.
BOX *BoxOf(DIAGRAM_MODEL &model, const std::string &text)
{
    for (BOX *box : model.Boxes())
        if (box->GetText() && text == box->GetText())
            return box;
    return nullptr;
}

// Types an outline into the model as the line editor commits it (the first
// line is the title) and builds the box tree.
void TypeOutline(DIAGRAM_MODEL &model, const std::string &text)
{
    kvtest::FillOutline(model.outline, text);
    model.outline.SyncGotoLines();
    model.outline.BuildTree();
}

// Needs a model that already has the box "(Yes) Ship", because the glue link is tied to it. The
// objects created here go into the model's lists and are not deleted here.
void AddObjects(DIAGRAM_MODEL &model)
{
    auto *picture = new FREE_OBJECT(POINT{300, 40}, SIZE{100, 50});
    picture->SetPicture(EllipsePicture());
    model.freeObjects.AddTail(picture);
    auto *glue = new GLUE_LINK;
    glue->SetBox(BoxOf(model, "(Yes) Ship"));
    glue->SetObject(picture);
    // Called only after both the box and the picture are set, as the link joins these two.
    glue->UpdateOffset();
    model.glueLinks.AddTail(glue);
    auto *tool = new CONNECTION_LINE;
    tool->kind = ITEM_TOOL_LINE;
    tool->points = {{0, 0}, {50, 50}, {90, 10}};
    model.drawingLines.AddTail(tool);
    AddTable(model, {0, 400, 300, 700});
    // The item gets its data, picture, stream and nested storage while this pointer still holds
    // it; the move into the free object below leaves the pointer null.
    auto item = std::make_unique<VT_OLECLT_ITEM>();
    item->storedData = {1, 2, 3};
    item->SetPicture(EllipsePicture());
    item->storage.SetStream("\1Ole", {9, 8, 7});
    item->storage.CreateStorage("Inner").SetStream("Data", {6, 5});
    auto *embedded = new FREE_OBJECT(std::move(item));
    embedded->SetRect({20, 30, 120, 90});
    model.freeObjects2.AddTail(embedded);
}

// Sets values that a reader which skipped a section would not produce by itself. Zoom, for
// example, is 80 here, while a model whose settings were not read has 50.
void AddRecords(DIAGRAM_MODEL &model)
{
    model.fonts.AddDefaultFonts();
    LOGFONT bold = model.fonts.GetArray()[0]->GetLogFont();
    bold.lfWeight = FW_BOLD;
    model.fonts.AddFont(&bold);
    model.pageBreaks.pageWidth = 700;
    model.pageBreaks.pagesAcross = 2;
    model.settings.zoom = 80;
    model.settings.orientation = 3;
    model.settings.lastOrientation = 3; // as the layout leaves it
    model.itemDefaults.boxLook.fillColor = 5;
    model.markerDisplay.hideColons = 1;
    // The block starts with the byte length of what follows it: two integers of 4 bytes make 8.
    model.workbookBlock = Int32s({8, 11, 22});
    // The custom colours live in a global palette and not in the model, so this changes the state
    // for the whole process until TearDown puts it back.
    COLOR_PALETTE[FIRST_CUSTOM_COLOR + 2] = 0x00123456;
}

// A diagram with something in every section the program writes, and an
// embedded item.
void BuildRichDiagram(DIAGRAM_MODEL &model)
{
    // The goto line "(again) >L0000" leads to the label line "-L0000", and the label stands for
    // the box after it. The goto connection therefore has to end at "Done", which the round trip
    // test checks.
    TypeOutline(model, R"(Plan
Start
  Check?
    (Yes) Ship
    (No) Hold
  Close
  (again) >L0000
  Pack
  -L0000
  Done)");
    auto *title = new DIAGRAM_TITLE("Plan");
    model.titles.AddTail(title);
    model.outline.FirstLine()->Link(title);
    // The two kinds of offset get different numbers on different boxes, so a reader that mixed
    // them up would be noticed.
    BoxOf(model, "(Yes) Ship")->ownOffset = {5, 7};
    BoxOf(model, "Check?")->branchOffset = {3, 4};
    // Collapses this one box; "Start" stays expanded with state 1, and the test looks at both
    // after reopening.
    BoxOf(model, "Check?")->treeNode->SetExpandState(0);
    CONNECTION_LINE *flow = model.flowConnections.AddLine(BoxOf(model, "Start"), BoxOf(model, "Check?"));
    flow->points = {{10, 20}, {10, 60}};
    flow->SetText("go");
    flow->branchPercent = 70;
    // Comes after the outline is typed, because the glue link looks up one of its boxes.
    AddObjects(model);
    AddRecords(model);
}

// Message boxes are answered with OK and their texts collected, so a refused file can be checked
// without a window. The fixture also puts back the two pieces of global state its tests touch, the
// message box script and the custom colours.
class DocumentFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMessageBoxScript([this](const MessageBoxRequest &request) {
            messages.push_back(request.text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        // The script holds a pointer to this fixture, so it must be gone before the fixture is
        // destroyed.
        SetMessageBoxScript({});
        // All 16 custom colours go back to white. Otherwise a colour set by one test would be
        // written into the files of the next, or survive there, since a stored white does not
        // replace the current colour.
        for (int i = 0; i < 16; ++i)
            COLOR_PALETTE[FIRST_CUSTOM_COLOR + i] = 0x00FFFFFF;
    }
    // Returns the stream with the section table and the sections. The storages of embedded items
    // lie beside it in the compound file and are not part of the result.
    static Bytes Contents(const std::string &path)
    {
        return CompoundFile::Open(path).Root().GetStream("Contents");
    }

    // Opened as a document, the file is refused with the one message and
    // leaves the document empty.
    void ExpectDocumentRefuses(const Bytes &file)
    {
        const std::string path = folder.File("refused.kvm");
        WriteBytes(path, file);
        // Cleared here because the tests call this in loops: the comparison below asks for exactly
        // one message, the one from this open.
        messages.clear();
        VANTO_DOC document;
        EXPECT_FALSE(document.OnOpenDocument(path.c_str()));
        EXPECT_EQ(messages,
                  std::vector<std::string>{"The document " + path + " could not be opened.\nUnexpected file format."});
        EXPECT_EQ(document.model.GetCount(), 0);
    }

    TempFolder folder;
    // The texts of the message boxes shown since the last clear, in order.
    std::vector<std::string> messages;
};

TEST_F(DocumentFileTest, ADiagramSavedAndOpenedIsTheSameAndSavesTheSameBytes)
{
    const std::string first = folder.File("rich.kvm"), second = folder.File("again.kvm");
    VANTO_DOC saved, opened;
    BuildRichDiagram(saved.model);
    ASSERT_TRUE(saved.OnSaveDocument(first.c_str()));
    // Saving and opening share one palette, so the colour is wiped in between. The check for
    // 0x00123456 further down can then pass only if the colour came from the file.
    COLOR_PALETTE[FIRST_CUSTOM_COLOR + 2] = 0x00FFFFFF;
    ASSERT_TRUE(opened.OnOpenDocument(first.c_str()));
    ASSERT_TRUE(messages.empty()) << messages[0];
    DIAGRAM_MODEL &a = saved.model, &b = opened.model;

    EXPECT_EQ(Shape(&b.treeRoot), Shape(&a.treeRoot));
    ASSERT_EQ(b.GetCount(), a.GetCount());
    for (int i = 0; i < a.GetCount(); ++i) {
        EXPECT_STREQ(b.Boxes()[size_t(i)]->GetText(), a.Boxes()[size_t(i)]->GetText());
        EXPECT_EQ(b.Boxes()[size_t(i)]->boxId, a.Boxes()[size_t(i)]->boxId);
    }
    // The next id has to come back along with the ids themselves, or a box added after reopening
    // could receive an id already in use.
    EXPECT_EQ(b.nextBoxId, a.nextBoxId);
    EXPECT_EQ(BoxOf(b, "(Yes) Ship")->ownOffset, (SIZE{5, 7}));
    EXPECT_EQ(BoxOf(b, "Check?")->branchOffset, (SIZE{3, 4}));
    EXPECT_EQ(BoxOf(b, "Check?")->treeNode->GetExpandState(), 0);
    EXPECT_EQ(BoxOf(b, "Start")->treeNode->GetExpandState(), 1);
    EXPECT_EQ(OutlineTexts(b), OutlineTexts(a));

    CONNECTION_LINE *flow = b.flowConnections.GoTo(0);
    ASSERT_NE(flow, nullptr);
    // Compared as pointers: the connection must lead to the box of the opened model, not merely to
    // one with the same text.
    EXPECT_EQ(flow->GetFromBox(), BoxOf(b, "Start"));
    EXPECT_STREQ(flow->GetText(), "go");
    EXPECT_EQ(flow->branchPercent, 70);
    ASSERT_EQ(b.gotoConnections.GetCount(), 1);
    EXPECT_EQ(b.gotoConnections.GoTo(0)->GetToBox(), BoxOf(b, "Done"));
    EXPECT_EQ(b.outline.FindGotoLine(b.gotoConnections.GoTo(0)) != nullptr, true);

    const GLUE_LINK *glue = static_cast<GLUE_LINK *>(b.glueLinks.GetHead());
    ASSERT_NE(glue, nullptr);
    EXPECT_EQ(glue->GetBox(), BoxOf(b, "(Yes) Ship"));
    // The link must find its way to the picture object newly created in the opened model.
    ASSERT_EQ(glue->GetObject(), b.freeObjects.Head());
    EXPECT_EQ(BitsOf(static_cast<FREE_OBJECT *>(b.freeObjects.Head())->GetPicture()),
              BitsOf(static_cast<FREE_OBJECT *>(a.freeObjects.Head())->GetPicture()));
    EXPECT_EQ(b.drawingLines.GoTo(0)->kind, ITEM_TOOL_LINE);
    ASSERT_EQ(b.deployTables.GetCount(), 1);
    EXPECT_EQ(b.deployTables.First()->RowCount(), 3);

    // The two default fonts and the bold one added to them.
    EXPECT_EQ(b.fonts.GetCount(), 3);
    EXPECT_STREQ(b.titles.First()->GetText(), "Plan");
    EXPECT_EQ(b.pageBreaks.pageWidth, 700);
    EXPECT_EQ(b.settings.zoom, 80);
    EXPECT_EQ(b.settings.lastOrientation, 3);
    EXPECT_EQ(b.itemDefaults.boxLook.fillColor, 5);
    EXPECT_EQ(b.markerDisplay.hideColons, 1);
    EXPECT_EQ(b.workbookBlock, a.workbookBlock);
    EXPECT_EQ(COLOR_PALETTE[FIRST_CUSTOM_COLOR + 2], 0x00123456u);

    ASSERT_EQ(b.freeObjects2.GetCount(), 1);
    auto *embedded = static_cast<FREE_OBJECT *>(b.freeObjects2.Head());
    ASSERT_NE(embedded->GetOleItem(), nullptr);
    // The item must point back to the free object that holds it, a link that has to be set up anew
    // on reading.
    EXPECT_EQ(embedded->GetOleItem()->GetLinkedObject(), embedded);
    EXPECT_EQ(embedded->GetRect(), (RECT{20, 30, 120, 90}));
    EXPECT_EQ(embedded->GetOleItem()->storedData, (Bytes{1, 2, 3}));
    EXPECT_FALSE(BitsOf(embedded->GetOleItem()->GetPicture()).empty());

    ASSERT_TRUE(opened.OnSaveDocument(second.c_str()));
    // Equal bytes also cover fields that have no check of their own above. The embedded storages
    // are outside this stream and are therefore checked separately below.
    EXPECT_EQ(Contents(second), Contents(first));
    const CompoundFile again = CompoundFile::Open(second);
    const CompoundStorage &storage = again.Root().GetStorage("Embedding 1");
    EXPECT_EQ(storage.GetStream("\1Ole"), (Bytes{9, 8, 7}));
    EXPECT_EQ(storage.GetStorage("Inner").GetStream("Data"), (Bytes{6, 5}));
}

} // namespace

namespace {

// The section of one box in the form of an older version: the list has a
// next id from 6270 on, the record its id from 6270 and its lane cells from
// 6274.
Bytes OldBoxSection(int32_t version, BOX &box)
{
    Bytes record = Stored([&](Archive &ar) { WriteBoxRecord(ar, box); });
    // The newest fields stand at the end of the record, so older forms result from cutting it: 8
    // bytes for version 6265 (lane cells and id), 4 bytes for 6270 (lane cells only) and none for
    // 6276.
    record.resize(record.size() - (version < 6274 ? 4 : 0) - (version < 6270 ? 4 : 0));
    // From 6270 on the list starts with the count 1 and the next id 2; before that with the count
    // alone.
    Bytes section = version >= 6270 ? Int32s({1, 2}) : Int32s({1});
    section.insert(section.end(), record.begin(), record.end());
    return section;
}

// The three values set here take 4, 4 and 2 bytes, and they are the ones that fall back to
// defaults when a version without bytes 108 to 117 is read. The other settings keep their
// defaults.
Bytes SettingsSection(int32_t spare, int32_t top, uint16_t zoom)
{
    DIAGRAM_SETTINGS settings;
    settings.spareDistance = spare;
    settings.firstLevelTop = top;
    settings.zoom = zoom;
    return Stored([&](Archive &ar) { WriteDiagramSettings(ar, settings); });
}

// Takes the first part by value, so the caller's bytes stay as they are.
Bytes Concat(Bytes first, const Bytes &second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Bytes MarkerSection(uint8_t semicolons)
{
    MARKER_DISPLAY display;
    display.hideSemicolons = semicolons;
    return Stored([&](Archive &ar) { WriteMarkerDisplay(ar, display); });
}

} // namespace

// Slots of sections that were not written hold -1. The written ones must follow each other without
// gaps, in an order that differs from their numbers.
TEST_F(DocumentFileTest, AnEmptyDiagramWritesItsSectionsBackToBackInWriteOrder)
{
    DIAGRAM_MODEL model;
    const Bytes file = Save(model);
    EXPECT_EQ(Slot(file, 0), 6276);
    for (int k : {2, 3, 5, 14, 17, 18, 19, 20, 21, 25, 27, 28, 12, 4, 7, 8, 9, 13, 22, 29, 127})
        EXPECT_EQ(Slot(file, k), -1) << k;
    // Runs along the file as the expected start of the next section: section 11 starts right after
    // the header and takes 128 bytes, so section 6 must start 128 bytes after it. At the end it
    // must equal the file size.
    size_t at = DOC_FILE_HEADER::SIZE;
    for (int k : {11, 6, 10, 1, 16, 23, 15, 24, 26}) {
        EXPECT_EQ(Slot(file, k), int32_t(at)) << k;
        at += SectionOf(file, k).size();
    }
    EXPECT_EQ(at, file.size());
    EXPECT_EQ(SectionOf(file, 10), Int32s({-332}));
    EXPECT_EQ(SectionOf(file, 11).size(), 128u);
    EXPECT_EQ(SectionOf(file, 16).size(), 52u);
    EXPECT_EQ(SectionOf(file, 23).size(), 28u);
    EXPECT_EQ(SectionOf(file, 24), Int32s({1252}));
    // Sixteen custom colours of 4 bytes each.
    EXPECT_EQ(SectionOf(file, 26).size(), 64u);
}

// Sections begin where the table says even past the archive's buffer.
TEST_F(DocumentFileTest, OffsetsHoldPastTheArchiveBuffer)
{
    DIAGRAM_MODEL model;
    for (int i = 0; i < 300; ++i)
        model.AddBox(new BOX(("box " + std::to_string(i)).c_str()));
    const Bytes file = Save(model);
    // Makes sure the file really is longer than three archive buffers. Without this the test could
    // pass even if offsets were counted only within the current buffer.
    ASSERT_GT(file.size(), 3 * Archive::DEFAULT_BUFFER_SIZE);
    DIAGRAM_MODEL read;
    Load(file, read);
    ASSERT_EQ(read.GetCount(), 300);
    EXPECT_STREQ(read.Boxes()[299]->GetText(), "box 299");
    EXPECT_EQ(read.treeRoot.GetChildCount(), 300);
}

TEST_F(DocumentFileTest, OlderVersionsGetTheirFixUps)
{
    // Every case stores the same settings, marker and workbook sections, so any difference in the
    // result comes from the version. For 6265 the stored settings 300, 400 and 80 become 11, 50
    // and 50, and the box position is kept; for 6267 the settings stand and no position is kept.
    const struct {
        int32_t version;
        bool withBox;
        bool settingsReset; // bytes 108 to 117 did not exist yet
        // Whether oldPositions holds the stored box position after reading. Load only reads and
        // does no layout, so the positions are still there to be seen.
        bool positionsKept;
        // The value expected after reading; the file stores 1 in every case, which 6265, 6267 and
        // -1 turn into 0.
        uint8_t semicolons;
        // Of the versions tried here, only 6270 loses its workbook section.
        bool workbookKept;
    } cases[] = {
        {6265, true, true, true, 0, true},   {6267, true, false, false, 0, true},
        {6270, true, false, false, 1, false}, {6276, true, false, false, 1, true},
        {-1, false, true, false, 0, true}, // older than all; no position table without boxes
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.version);
        BOX box("Step");
        box.x = 120;
        box.y = 75;
        std::vector<std::pair<int, Bytes>> sections = {
            {11, SettingsSection(300, 400, 80)}, {23, MarkerSection(1)}, {12, Int32s({4, 4, 99})}};
        if (c.withBox)
            sections.push_back({2, OldBoxSection(c.version, box)});
        DIAGRAM_MODEL model;
        Load(Crafted(c.version, sections), model);
        ASSERT_EQ(model.loadStatus, 0);
        // The version being read is held in a global, which must be back at the current version
        // after each load so that it does not affect what is read next.
        EXPECT_EQ(g_readingVersion, DOC_FILE_VERSION);
        EXPECT_EQ(model.settings.spareDistance, c.settingsReset ? 11 : 300);
        EXPECT_EQ(model.settings.firstLevelTop, c.settingsReset ? 50 : 400);
        EXPECT_EQ(model.settings.zoom, c.settingsReset ? 50 : 80);
        const std::vector<POINT> kept = c.positionsKept ? std::vector<POINT>{{120, 75}} : std::vector<POINT>();
        EXPECT_EQ(model.oldPositions, kept);
        EXPECT_EQ(model.markerDisplay.hideSemicolons, c.semicolons);
        EXPECT_EQ(model.workbookBlock.empty(), !c.workbookKept);
        if (c.withBox) {
            EXPECT_STREQ(model.Boxes()[0]->GetText(), "Step");
        }
        // A save writes the current version, whichever one the model was read from.
        EXPECT_EQ(Slot(Save(model), 0), 6276);
    }
}

// 6277 is one above the version written, and 6259 lies below the range that is read, although -1
// is accepted as older than all. These files end in loadStatus -1 without an exception, unlike
// files with damaged sections.
TEST_F(DocumentFileTest, VersionsOutsideTheReadRangeAndGarbageAreRefused)
{
    BOX box("Step");
    // A well-formed section in the current form, with count, next id and record, so that only the
    // version can be the reason for the refusal.
    const Bytes boxes = Stored([&](Archive &ar) {
        ar << int32_t(1) << int32_t(2);
        WriteBoxRecord(ar, box);
    });
    // Long enough to hold a section table, but its first four bytes give the version 0x41414141.
    Bytes garbage(700, 0x41);
    const struct {
        const char *name;
        Bytes file;
    } cases[] = {
        {"6277", Crafted(6277, {{2, boxes}})},
        {"6259", Crafted(6259, {{2, boxes}})},
        {"garbage", garbage},
        {"shorter than the table", Bytes(100, 0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DIAGRAM_MODEL model;
        Load(c.file, model);
        EXPECT_EQ(model.loadStatus, -1);
        EXPECT_EQ(model.GetCount(), 0);
        EXPECT_EQ(g_readingVersion, DOC_FILE_VERSION);
        ExpectDocumentRefuses(c.file);
    }
}

// The version is accepted here, and the damage shows only while sections are located or read. That
// throws an ArchiveException out of the reader, which opening as a document turns into the usual
// message.
TEST_F(DocumentFileTest, DamagedOffsetsAndSectionsAreRefused)
{
    const Bytes settings = SettingsSection(11, 50, 50);
    Bytes pastTheEnd = Crafted(6276, {{11, settings}});
    PutInt32(pastTheEnd, 4 * 6, int32_t(pastTheEnd.size() + 100));
    Bytes intoTheTable = Crafted(6276, {{11, settings}});
    // Slot 6 now points to byte 100, which is inside the table itself, where no section can begin.
    PutInt32(intoTheTable, 4 * 6, 100);
    VANTO_DOC rich;
    BuildRichDiagram(rich.model);
    Bytes cut = Save(rich.model);
    // Leaves 40 bytes of the box section, that is its two leading numbers and 32 bytes more, so
    // the data ends among the box records.
    cut.resize(size_t(Slot(cut, 2)) + 40);
    // In the query sections the numbers are the count, the running number and the length of the
    // first text. A length of 5000 has nothing behind it; a length of 2 is followed by "abc",
    // where the third byte would have to be zero.
    const struct {
        const char *name;
        Bytes file;
    } cases[] = {
        {"offset past the end", pastTheEnd},
        {"offset inside the table", intoTheTable},
        {"cut in the boxes", cut},
        {"paths beyond the data", Crafted(6276, {{27, Int32s({1000000, 1})}})},
        {"query text beyond the data", Crafted(6276, {{28, Int32s({1, 0, 5000})}})},
        {"query text without its ending zero", Crafted(6276, {{28, Concat(Int32s({1, 0, 2}), {'a', 'b', 'c'})}})},
        {"page layout header text beyond the data", Crafted(6276, {{15, Bytes(196 + 32, 0)}})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DIAGRAM_MODEL model;
        EXPECT_THROW(Load(c.file, model), ArchiveException);
        EXPECT_EQ(model.loadStatus, -1);
        // Must hold on the way out through an exception as well, not only after a normal end.
        EXPECT_EQ(g_readingVersion, DOC_FILE_VERSION);
        ExpectDocumentRefuses(c.file);
    }
}

// A worksheet block whose length is damaged at its start is left out: the
// diagram opens, and the worksheet view says the worksheets could not be read.
TEST_F(DocumentFileTest, ADamagedWorkbookLengthLeavesOnlyTheWorkbookOut)
{
    const Bytes settings = SettingsSection(11, 50, 50);
    // A sound section holds the length twice and then the data, as in 4, 4, 7. These blocks break
    // that with lengths of 8 and 9, with a negative length, and with 1000 bytes that the file does
    // not have.
    const struct {
        const char *name;
        Bytes block;
    } cases[] = {
        {"lengths disagree", Int32s({8, 9, 0, 0})},
        {"negative length", Int32s({-5})},
        {"length past the end", Int32s({1000, 1000})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File("sheets.kvm");
        WriteBytes(path, Crafted(6276, {{11, settings}, {12, c.block}}));
        messages.clear();
        VANTO_DOC document;
        ASSERT_TRUE(document.OnOpenDocument(path.c_str()));
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(document.model.settings.zoom, 50);
        EXPECT_TRUE(document.model.workbookBlock.empty());
        // An empty block alone would look the same as a file without worksheets; this flag tells
        // the two apart.
        EXPECT_TRUE(document.model.workbookDamaged);
    }
    VANTO_DOC sound;
    WriteBytes(folder.File("sound.kvm"), Crafted(6276, {{11, settings}, {12, Int32s({4, 4, 7})}}));
    ASSERT_TRUE(sound.OnOpenDocument(folder.File("sound.kvm").c_str()));
    EXPECT_FALSE(sound.model.workbookDamaged);
    // The first of the two lengths is dropped on reading: 4, 4, 7 in the file becomes 4, 7 in the
    // model.
    EXPECT_EQ(sound.model.workbookBlock, Int32s({4, 7}));
}

TEST_F(DocumentFileTest, PlainFilesOpen)
{
    DIAGRAM_MODEL model;
    TypeOutline(model, "Plan\nOnly");
    model.fonts.AddDefaultFonts();
    const Bytes plain = Save(model);
    const std::string path = folder.File("plain.kvm");
    WriteBytes(path, plain);
    VANTO_DOC document;
    ASSERT_TRUE(document.OnOpenDocument(path.c_str()));
    ASSERT_EQ(document.model.GetCount(), 1);
    EXPECT_STREQ(document.model.Boxes()[0]->GetText(), "Only");
    // Saved again it becomes a compound file with an empty item list.
    ASSERT_TRUE(document.OnSaveDocument(path.c_str()));
    EXPECT_FALSE(CompoundFile::Open(path).IsPlainFile());
    // The item count 0 is appended after the last section, so the offsets in the table stay valid
    // and the rest of the stream must match the plain file byte for byte.
    Bytes expected = plain;
    const Bytes noItems = Int32s({0});
    expected.insert(expected.end(), noItems.begin(), noItems.end());
    EXPECT_EQ(Contents(path), expected);

}

// A file of no bytes holds no diagram: it is refused as a damaged file is,
// naming the file.
TEST_F(DocumentFileTest, AnEmptyFileIsRefused)
{
    ExpectDocumentRefuses({});
}

// The directory entry of a storage in a compound file's bytes: 128 bytes on
// a 128-byte boundary that begin with its name in UTF-16 and hold its class
// id at byte 80.
size_t EntryOf(const Bytes &file, const std::string &name)
{
    Bytes key;
    for (char c : name)
        key.insert(key.end(), {uint8_t(c), 0});
    // The ending zero belongs to the key, so a longer name that merely begins with this one does
    // not match.
    key.insert(key.end(), {0, 0});
    // Starts behind the 512-byte header of the compound file. Directory entries are 128 bytes
    // long, so stepping by that size meets each of them at its beginning.
    for (size_t at = 512; at + 128 <= file.size(); at += 128)
        if (std::equal(key.begin(), key.end(), file.begin() + at))
            return at;
    // The failure is recorded but does not stop the test, which goes on with offset 0.
    ADD_FAILURE() << "no entry " << name;
    return 0;
}

Bytes ClassIdOf(const Bytes &file, const std::string &name)
{
    const size_t at = EntryOf(file, name) + 80;
    return Bytes(file.begin() + at, file.begin() + at + 16);
}

// An item's storage says which program the item belongs to by its class id;
// a save keeps it, and that of the storages inside it, with their streams.
TEST_F(DocumentFileTest, EmbeddedItemStoragesKeepTheirClassIds)
{
    const std::string first = folder.File("item.kvm"), second = folder.File("again.kvm");
    VANTO_DOC saved, opened;
    BuildRichDiagram(saved.model);
    ASSERT_TRUE(saved.OnSaveDocument(first.c_str()));
    // Two different ids, one for the item's storage and one for the storage inside it, so that an
    // id lost or put on the wrong level shows up.
    const std::pair<std::string, Bytes> ids[] = {
        {"Embedding 1", {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0, 0xFF}},
        {"Inner", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}}};
    Bytes file = ReadBytes(first);
    // The 16 bytes are overwritten in place inside the directory entries, so nothing else in the
    // file moves.
    for (const auto &[name, id] : ids)
        std::copy(id.begin(), id.end(), file.begin() + EntryOf(file, name) + 80);
    WriteBytes(first, file);
    ASSERT_TRUE(opened.OnOpenDocument(first.c_str()));
    ASSERT_TRUE(opened.OnSaveDocument(second.c_str()));
    const Bytes again = ReadBytes(second);
    for (const auto &[name, id] : ids)
        EXPECT_EQ(ClassIdOf(again, name), id) << name;
    const CompoundFile read = CompoundFile::Open(second);
    EXPECT_EQ(read.Root().GetStorage("Embedding 1").GetStream("\1Ole"), (Bytes{9, 8, 7}));
}

// Without a workbook or queries the item list follows section 26, which is
// read early; the reader still finds it.
TEST_F(DocumentFileTest, EmbeddedItemsFollowTheLastSectionWritten)
{
    const std::string path = folder.File("items.kvm");
    VANTO_DOC saved, opened;
    auto *embedded = new FREE_OBJECT(std::make_unique<VT_OLECLT_ITEM>());
    saved.model.freeObjects2.AddTail(embedded);
    ASSERT_TRUE(saved.OnSaveDocument(path.c_str()));
    const Bytes contents = Contents(path);
    EXPECT_EQ(Slot(contents, 12), -1);
    // Section 26 is 64 bytes long, and the item list begins directly behind it with its count.
    EXPECT_EQ(Int32At(contents, size_t(Slot(contents, 26)) + 64), 1); // the item count
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
    ASSERT_EQ(opened.model.freeObjects2.GetCount(), 1);
    EXPECT_EQ(static_cast<FREE_OBJECT *>(opened.model.freeObjects2.Head())->GetRect(), (RECT{10, 10, 200, 200}));
}

// The queries come back as stored, the running number raised once for
// each query read; a file without the section has none and writes none.
TEST_F(DocumentFileTest, TheQueriesSectionIsReadAndWrittenAgain)
{
    // One query, running number 3, and a text length of 2 that does not count the zero after "ab".
    Bytes queries = Int32s({1, 3, 2});
    const Bytes ab = {'a', 'b', 0};
    queries.insert(queries.end(), ab.begin(), ab.end());
    const Bytes rest = Int32s({0, 0, 0, 0, 0, 1});
    queries.insert(queries.end(), rest.begin(), rest.end());

    DIAGRAM_MODEL model;
    Load(Crafted(6262, {{28, queries}}), model);
    ASSERT_EQ(model.loadStatus, 0);
    ASSERT_EQ(model.queries.GetCount(), 1);
    EXPECT_EQ(model.queries.Get(0)->connectString, "ab");
    // The stored 3 is raised by one for the single query read.
    EXPECT_EQ(model.queries.RunningNumber(), 4);
    const Bytes saved = Save(model);
    Bytes expected = queries;
    // Byte 4 is the low byte of the second number, the running number, which is saved as 4 instead
    // of 3. Everything else must come out unchanged.
    expected[4] = 4;
    EXPECT_EQ(SectionOf(saved, 28), expected);

    DIAGRAM_MODEL empty, plain;
    Load(Save(empty), plain);
    EXPECT_TRUE(plain.queries.IsEmpty());
    EXPECT_EQ(Slot(Save(plain), 28), -1);
}

TEST_F(DocumentFileTest, StoredWhiteKeepsTheCurrentCustomColour)
{
    // Set before loading: white in the first stored entry must leave this colour alone, while the
    // second entry replaces what the palette had.
    COLOR_PALETTE[FIRST_CUSTOM_COLOR] = 0x00AABBCC;
    Bytes colors = Int32s({0x00FFFFFF, 0x00010203});
    // Fills the section up to its 64 bytes, room for 16 colours; only the first two entries are
    // checked.
    colors.resize(64, 0xFF);
    DIAGRAM_MODEL model;
    Load(Crafted(6276, {{26, colors}}), model);
    EXPECT_EQ(COLOR_PALETTE[FIRST_CUSTOM_COLOR], 0x00AABBCCu);
    EXPECT_EQ(COLOR_PALETTE[FIRST_CUSTOM_COLOR + 1], 0x00010203u);
}

TEST_F(DocumentFileTest, AFileWithoutOutlineGetsOneFromItsDiagram)
{
    DIAGRAM_MODEL model;
    TypeOutline(model, "Plan\nA\n  B\n  (back) >L0000\n-L0000\nC");
    model.titles.AddTail(new DIAGRAM_TITLE("Plan"));
    Bytes file = Save(model);
    // Only the table entry is removed. The outline's bytes are still in the file, but no slot
    // leads to them, so the reader has to build the lines from the title, the boxes and the goto
    // connection.
    PutInt32(file, 4 * 25, -1);
    DIAGRAM_MODEL read;
    Load(file, read);
    ASSERT_EQ(read.loadStatus, 0);
    std::vector<int> types;
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(read.outline))
        types.push_back(line->lineType);
    // The six typed lines in their old order. The label is back in front of C, the box the goto
    // leads to.
    EXPECT_EQ(types, (std::vector<int>{OUTLINE_TITLE, OUTLINE_BOX, OUTLINE_BOX, OUTLINE_GOTO, OUTLINE_LABEL, OUTLINE_BOX}));
    EXPECT_STREQ(read.outline.FirstLine()->GetText(), "Plan");
    // The rebuilt lines must be tied to their boxes and connections, not just carry the same text.
    EXPECT_EQ(read.outline.FirstLine()->NextLine()->GetBox(), BoxOf(read, "A"));
    EXPECT_NE(read.outline.FindGotoLine(read.gotoConnections.GoTo(0)), nullptr);
}

// This path does not apply the version range of a full load: 6277 is refused there but gives its
// workbook here. Version 6270 is left out, as it is in a full load.
TEST_F(DocumentFileTest, TheWorkbookAloneIsTakenFromAFileOfAnyVersionBut6270)
{
    const Bytes block = Int32s({4, 4, 77});
    const struct {
        int32_t version;
        bool taken;
    } cases[] = {{6276, true}, {6277, true}, {-7, true}, {6270, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.version);
        const std::string path = folder.File("book.kvt");
        // The file stores zoom 90, so the 50 expected below shows that its settings were passed
        // over.
        WriteBytes(path, Crafted(c.version, {{11, SettingsSection(11, 50, 90)}, {12, block}}));
        VANTO_DOC document;
        document.LoadWorkbookOnly(path);
        // Without its first 4 bytes, because the model keeps only one of the two lengths.
        EXPECT_EQ(document.model.workbookBlock, c.taken ? Bytes(block.begin() + 4, block.end()) : Bytes());
        EXPECT_EQ(document.model.settings.zoom, 50); // only the workbook is read
        EXPECT_EQ(g_readingVersion, DOC_FILE_VERSION);
    }
    // A file that cannot be found leaves the workbook already in the document untouched.
    VANTO_DOC document;
    document.model.workbookBlock = block;
    document.LoadWorkbookOnly(folder.File("missing.kvt"));
    EXPECT_EQ(document.model.workbookBlock, block);
}
