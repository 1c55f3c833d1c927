// The document's undo history: snapshots appended to the undo file and read
// back, steps of item records, and undo files that were damaged.
#include "common/outline_text.h"
#include "common/test_util.h"
#include "document/document_file.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/connection_line.h"
#include "model/deploy_fixture.h"
#include "model/diagram_title.h"
#include "model/free_object.h"
#include "model/glue_link.h"
#include "model/outline_item.h"
#include "model/path_list.h"
#include "platform/archive.h"
#include "platform/folders.h"
#include "platform/mem_file.h"
#include "platform/ui/framework_ids.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace {

constexpr int SLOTS = 14;

class UndoFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        doc.undoFilePath = folder.File("undo1.und");
        kvtest::WriteBytes(doc.undoFilePath, {});
        SetMessageBoxScript([this](const MessageBoxRequest &request) {
            messages.push_back(request.text);
            return IDOK;
        });
    }
    void TearDown() override { SetMessageBoxScript({}); }

public:

    // The outline as indented text, two blanks a level, the first line the
    // title; each line committed as typed, then the diagram laid out.
    void Build(const std::string &text)
    {
        kvtest::FillOutline(doc.model.outline, text);
        Rebuild();
    }

    void Rebuild()
    {
        doc.model.outline.SyncGotoLines();
        doc.model.outline.BuildBoxArray();
        doc.model.outline.BuildTree();
        doc.model.Rebuild(0);
    }

    // The whole diagram as the document file stores it.
    std::vector<uint8_t> Bytes()
    {
        MemFile file;
        Archive ar(file, Archive::store);
        WriteDocumentFile(ar, doc.model);
        ar.Close();
        return file.Detach();
    }

    std::string Outline()
    {
        std::string out;
        for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(doc.model.outline))
            out += std::string(size_t(line->level) * 2, ' ') + line->GetText() + "\n";
        return out;
    }

    // The boxes with their places and the flow lines between them.
    std::string Diagram()
    {
        std::string out;
        for (BOX *box : doc.model.Boxes())
            out += std::string(box->GetText()) + "@" + std::to_string(box->x) + "," + std::to_string(box->y) + " ";
        std::vector<std::string> lines;
        for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(doc.model.flowConnections))
            lines.push_back(std::string(line->GetFromBox()->GetText()) + ">" + line->GetToBox()->GetText());
        std::sort(lines.begin(), lines.end());
        for (const std::string &line : lines)
            out += line + " ";
        return out;
    }

    OUTLINE_ITEM *Line(int position)
    {
        return static_cast<OUTLINE_ITEM *>(doc.model.outline.GoTo(position));
    }

    // The 14 block positions of the snapshot at the position.
    std::vector<int32_t> Slots(int32_t position)
    {
        const std::vector<uint8_t> bytes = kvtest::ReadBytes(doc.undoFilePath);
        std::vector<int32_t> slots;
        for (int i = 0; i < SLOTS; ++i) {
            const size_t at = size_t(position) + 4 * size_t(i);
            slots.push_back(int32_t(uint32_t(bytes.at(at)) | uint32_t(bytes.at(at + 1)) << 8 |
                                    uint32_t(bytes.at(at + 2)) << 16 | uint32_t(bytes.at(at + 3)) << 24));
        }
        return slots;
    }

    UNDO_STEP *LastStep() { return static_cast<UNDO_STEP *>(doc.undoSteps.GetTail()); }

protected:

    kvtest::TempFolder folder;
    VANTO_DOC doc;
    std::vector<std::string> messages;
};

const char *const PLAN = R"(Plan
  Check order?
    (Yes) Ship it
    (No) Reject!
  Close)";

struct EditCase {
    const char *name;
    int code; // the step recorded before the edit
    bool rebuild; // the edit is followed by a rebuild
    std::function<void(UndoFileTest &, VANTO_DOC &)> edit;
};

// Each edit is taken back to the same outline, boxes and lines, byte for byte.
TEST_F(UndoFileTest, UndoRestoresTheDiagramBeforeEachEdit)
{
    const EditCase cases[] = {
        {"a text edit with its text records", UNDO_TEXT_CHANGED, true,
         [](UndoFileTest &t, VANTO_DOC &) { t.Line(4)->SetTextFromEdit("Close it!"); }},
        {"a text edit that turns a box into a goto line", UNDO_FULL, true,
         [](UndoFileTest &t, VANTO_DOC &) { t.Line(2)->SetTextFromEdit(">L0000"); }},
        {"an inserted line with its box", UNDO_FULL, true,
         [](UndoFileTest &t, VANTO_DOC &d) {
             d.model.outline.Seek(t.Line(1));
             d.model.outline.NewLineAtCursor(false)->SetTextFromEdit("Pack");
         }},
        {"a deleted head with its branches", UNDO_FULL, true,
         [](UndoFileTest &t, VANTO_DOC &d) {
             for (int i = 0; i < 3; ++i)
                 d.model.outline.DeleteLine(t.Line(1));
         }},
        {"levels shifted", UNDO_OUTLINE_EDIT, true,
         [](UndoFileTest &t, VANTO_DOC &) {
             t.Line(4)->level = 2;
             t.Line(3)->level = 3;
         }},
        {"boxes moved on the canvas", 15, false,
         [](UndoFileTest &, VANTO_DOC &d) {
             for (BOX *box : d.model.Boxes())
                 box->x += 40;
             d.model.flowConnections.SetEndsFromBoxesAll();
         }},
    };
    Build(PLAN);
    for (const EditCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> before = Bytes();
        const std::string outline = Outline();
        const std::string diagram = Diagram();
        if (c.code == UNDO_FULL)
            doc.SaveUndoFull();
        else if (c.code == 15)
            doc.SaveUndoCanvas();
        else
            doc.RecordUndoStep(&doc.model.outline, c.code);
        ASSERT_EQ(doc.undoSteps.GetCount(), 1);
        c.edit(*this, doc);
        if (c.rebuild)
            Rebuild();
        ASSERT_NE(Bytes(), before);
        doc.OnEditUndo();
        if (doc.model.outline.needsRebuild)
            Rebuild();
        EXPECT_EQ(Outline(), outline);
        EXPECT_EQ(Diagram(), diagram);
        // A snapshot gives back the very bytes; item records give back the
        // items, and the rebuild may list the lines in another order.
        if (c.code == UNDO_FULL || c.code == 15) {
            EXPECT_EQ(Bytes(), before);
        }
        EXPECT_TRUE(doc.undoSteps.IsEmpty());
        // Doing the edit again after the undo gives the same diagram again.
        const std::vector<uint8_t> restored = Bytes();
        doc.SaveUndoFull();
        c.edit(*this, doc);
        Rebuild();
        doc.OnEditUndo();
        EXPECT_EQ(Bytes(), restored);
    }
    EXPECT_TRUE(messages.empty());
}

// The settings come back from a snapshot as they were, unchecked: also the
// values that a file's settings may not hold, such as a first level that a
// tall title put below 500.
TEST_F(UndoFileTest, UndoGivesTheSettingsBackAsTheyWere)
{
    auto bytes = [](const DIAGRAM_SETTINGS &settings) {
        MemFile file;
        Archive ar(file, Archive::store);
        WriteDiagramSettings(ar, settings);
        ar.Close();
        return file.Detach();
    };
    Build(PLAN);
    for (int code : {int(UNDO_FULL), 15}) {
        SCOPED_TRACE(code);
        DIAGRAM_SETTINGS &settings = doc.model.settings;
        settings.firstLevelTop = 620;
        settings.zoom = 5;
        settings.lineDistanceX = 20;
        settings.spareDistance = 7;
        settings.ifCount = 200;
        const std::vector<uint8_t> before = bytes(settings);
        if (code == UNDO_FULL)
            doc.SaveUndoFull();
        else
            doc.SaveUndoCanvas();
        settings = DIAGRAM_SETTINGS{};
        doc.OnEditUndo();
        EXPECT_EQ(bytes(doc.model.settings), before);
    }
}

TEST_F(UndoFileTest, FullSnapshotsComeBackInReverseOrder)
{
    Build(PLAN);
    const std::vector<uint8_t> first = Bytes();
    doc.SaveUndoFull();
    Line(1)->SetTextFromEdit("Check stock?");
    Rebuild();
    const std::vector<uint8_t> second = Bytes();
    doc.SaveUndoFull();
    doc.model.outline.DeleteLine(Line(4));
    Rebuild();
    doc.OnEditUndo();
    EXPECT_EQ(Bytes(), second);
    // The Undo command reaches the document by its id.
    EXPECT_TRUE(doc.OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(Bytes(), first);
    // With no step left nothing happens.
    doc.OnEditUndo();
    EXPECT_EQ(Bytes(), first);
}

TEST_F(UndoFileTest, SnapshotBlocksFollowTheKindAndTheDiagram)
{
    Build("Plan");
    doc.SaveUndoFull();
    // An empty diagram: the tree (ended by -332), the outline of the title
    // line (23 bytes) and the settings only.
    std::vector<int32_t> slots = Slots(LastStep()->undoFilePosition);
    EXPECT_EQ(LastStep()->undoFilePosition, 0);
    for (int i = 0; i < SLOTS; ++i)
        EXPECT_EQ(slots[size_t(i)] >= 0, i == 3 || i == 4 || i == 5) << "slot " << i;
    const std::vector<uint8_t> bytes = kvtest::ReadBytes(doc.undoFilePath);
    EXPECT_EQ(slots[3], SLOTS * 4);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + slots[3], bytes.begin() + slots[3] + 4),
              (std::vector<uint8_t>{0xB4, 0xFE, 0xFF, 0xFF}));
    EXPECT_EQ(slots[5], slots[3] + 4);
    EXPECT_EQ(slots[4], slots[5] + 23);
    EXPECT_EQ(bytes.size(), size_t(slots[4]) + 128);

    doc.undoSteps.DeleteAll();
    doc.model.outline.DeleteAll();
    Build("Plan\n  A\n  B");
    doc.SaveUndoFull();
    slots = Slots(LastStep()->undoFilePosition);
    EXPECT_EQ(LastStep()->undoFilePosition, int32_t(bytes.size()));
    for (int i : {0, 1, 3, 4, 5})
        EXPECT_GE(slots[size_t(i)], 0) << "slot " << i;
    for (int i : {2, 6, 7, 8, 9, 10, 11, 12, 13})
        EXPECT_EQ(slots[size_t(i)], -1) << "slot " << i;

    doc.SaveUndoCanvas();
    slots = Slots(LastStep()->undoFilePosition);
    EXPECT_EQ(LastStep()->action, 15);
    for (int i = 0; i < SLOTS; ++i)
        EXPECT_EQ(slots[size_t(i)] >= 0, i == 0 || i == 1 || i == 4) << "slot " << i;

    // No deployment table, no deployment snapshot.
    const int steps = doc.undoSteps.GetCount();
    doc.SaveUndoDeployment();
    EXPECT_EQ(doc.undoSteps.GetCount(), steps);
}

TEST_F(UndoFileTest, WithoutAnUndoFileNothingIsRecorded)
{
    Build(PLAN);
    std::filesystem::remove(doc.undoFilePath);
    doc.SaveUndoFull();
    EXPECT_TRUE(doc.undoSteps.IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(doc.undoFilePath));
}

// Snapshots and undo use the undo file alone: no other file appears in its
// folder or in the temporary folder.
TEST_F(UndoFileTest, SnapshotsLeaveNoOtherFile)
{
    const auto count = [](const std::string &path) {
        return std::distance(std::filesystem::directory_iterator(path), {});
    };
    const std::string temp = GetTempFolder();
    const auto tempFiles = temp.empty() ? 0 : count(temp);
    Build(PLAN);
    doc.SaveUndoFull();
    doc.SaveUndoCanvas();
    doc.OnEditUndo();
    doc.OnEditUndo();
    EXPECT_EQ(count(folder.Path()), 1);
    if (!temp.empty()) {
        EXPECT_EQ(count(temp), tempFiles);
    }
    doc.ResetUndoHistory();
    EXPECT_TRUE(doc.undoSteps.IsEmpty());
    EXPECT_EQ(kvtest::ReadBytes(doc.undoFilePath).size(), 0u);
}

// FNV-1a, 64 bits, of the bytes, as 16 hex digits and the byte count.
std::string Digest(const std::vector<uint8_t> &bytes)
{
    uint64_t hash = 14695981039346656037ull;
    for (uint8_t byte : bytes)
        hash = (hash ^ byte) * 1099511628211ull;
    char hex[40];
    std::snprintf(hex, sizeof hex, "%016llx/%zu", static_cast<unsigned long long>(hash), bytes.size());
    return hex;
}

// A diagram with something in every block a snapshot writes, put together
// without a layout: boxes at places of their own, a flow line and the goto
// line of the outline, a title, a deployment table with members, a glue
// link, a saved path and a workbook block.
void BuildPinnedDiagram(VANTO_DOC &doc)
{
    DIAGRAM_MODEL &model = doc.model;
    kvtest::FillOutline(model.outline, R"(Plan
Start
  Check?
    (Yes) Ship
    (No) Hold
  Close
  >L0000
  Pack
  -L0000
  Done)");
    model.outline.SyncGotoLines();
    model.outline.BuildBoxArray();
    model.outline.BuildTree();
    int i = 0;
    for (BOX *box : model.Boxes()) {
        box->x = 100 + 37 * i;
        box->y = 200 + 53 * i;
        box->attributes.flagWord |= 0x0002; // visible
        ++i;
    }
    BOX *start = model.Boxes()[0], *check = model.Boxes()[1];
    check->ownOffset = {5, 7};
    check->branchOffset = {3, 4};
    CONNECTION_LINE *flow = model.flowConnections.AddLine(start, check);
    flow->points = {{10, 20}, {10, 60}, {30, 60}};
    flow->SetText("go");
    auto *title = new DIAGRAM_TITLE("Plan");
    model.titles.AddTail(title);
    model.outline.FirstLine()->Link(title);
    kvtest::AddTable(model, {0, 400, 300, 700})->headingBox = start;
    auto *picture = new FREE_OBJECT(POINT{300, 40}, SIZE{100, 50});
    model.freeObjects.AddTail(picture);
    auto *glue = new GLUE_LINK;
    glue->SetBox(check);
    glue->SetObject(picture);
    glue->UpdateOffset();
    model.glueLinks.AddTail(glue);
    // One saved path of two boxes: count, next id, id, box count, four
    // values, two values, one value, the box numbers, no second list.
    std::vector<uint8_t> pathBytes;
    for (int32_t value : {1, 2, 1, 2, 11, 12, 13, 14, 1, 99, 0, 0, 1, 0})
        for (int b = 0; b < 4; ++b)
            pathBytes.push_back(uint8_t(uint32_t(value) >> (8 * b)));
    MemFile pathFile(pathBytes);
    Archive pathArchive(pathFile, Archive::load);
    ReadPathList(pathArchive, model.paths);
    model.workbookBlock = {8, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    model.settings.zoom = 80;
    doc.UpdateExtent(); // as a full restore leaves it
}

// The undo file holds snapshots as the section writers lay them out: the
// bytes of a full, a canvas and a deployment snapshot appended after other
// bytes are pinned here, so that any change to how they are written shows.
// Each is then read back into the very diagram it was taken of.
TEST_F(UndoFileTest, SnapshotBytesStayAsLaidOut)
{
    BuildPinnedDiagram(doc);
    ASSERT_GT(doc.model.gotoConnections.GetCount(), 0);
    kvtest::WriteBytes(doc.undoFilePath, {1, 2, 3, 4, 5, 6, 7});
    doc.SaveUndoFull();
    doc.SaveUndoCanvas();
    doc.SaveUndoDeployment();
    ASSERT_EQ(doc.undoSteps.GetCount(), 3);
    const std::vector<uint8_t> file = kvtest::ReadBytes(doc.undoFilePath);
    std::vector<int32_t> positions;
    for (UNDO_STEP *step : Elements<UNDO_STEP>(doc.undoSteps))
        positions.push_back(step->undoFilePosition);
    EXPECT_EQ(positions[0], 7);
    for (int32_t position : positions) {
        const std::vector<int32_t> slots = Slots(position);
        EXPECT_TRUE(std::none_of(slots.begin(), slots.end(), [&](int32_t s) { return s != -1 && s < position; }));
    }
    EXPECT_GE(Slots(positions[0])[10], 0); // the saved path
    EXPECT_GE(Slots(positions[0])[6], 0);  // the workbook
    EXPECT_GE(Slots(positions[2])[9], 0);  // the member boxes
    EXPECT_EQ(Digest(file), "7d911175f67d4f75/9258");

    const std::vector<uint8_t> before = Bytes();
    for (int step = 0; step < 3; ++step) {
        doc.OnEditUndo();
        EXPECT_EQ(Bytes(), before) << step;
    }
    EXPECT_TRUE(messages.empty());
}

struct DamageCase {
    const char *name;
    std::function<void(std::vector<uint8_t> &, int32_t position)> damage;
};

void PutInt(std::vector<uint8_t> &bytes, size_t at, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(at + size_t(i)) = uint8_t(uint32_t(value) >> (8 * i));
}

// A damaged undo file leaves the diagram as it was, turns undo off and says
// so; later edits record nothing.
TEST_F(UndoFileTest, ADamagedUndoFileTurnsUndoOff)
{
    const DamageCase cases[] = {
        {"cut inside the boxes", [](std::vector<uint8_t> &b, int32_t) { b.resize(b.size() - 200); }},
        {"cut inside the table", [](std::vector<uint8_t> &b, int32_t p) { b.resize(size_t(p) + 20); }},
        {"a block past the end", [](std::vector<uint8_t> &b, int32_t p) { PutInt(b, size_t(p) + 4 * 5, 1 << 30); }},
        {"a block inside the table", [](std::vector<uint8_t> &b, int32_t p) { PutInt(b, size_t(p), p + 8); }},
        {"a huge box count",
         [](std::vector<uint8_t> &b, int32_t p) {
             const int32_t boxes = int32_t(b[size_t(p)] | b[size_t(p) + 1] << 8 | b[size_t(p) + 2] << 16 |
                                           b[size_t(p) + 3] << 24);
             PutInt(b, size_t(boxes), 0x7FFFFFF0);
         }},
        {"garbage over the outline",
         [](std::vector<uint8_t> &b, int32_t p) {
             const size_t outline = size_t(b[size_t(p) + 20] | b[size_t(p) + 21] << 8 | b[size_t(p) + 22] << 16 |
                                           b[size_t(p) + 23] << 24);
             for (size_t i = outline; i < outline + 24 && i < b.size(); ++i)
                 b[i] = 0xEE;
         }},
    };
    for (const DamageCase &c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::WriteBytes(doc.undoFilePath, {});
        messages.clear();
        doc.model.outline.DeleteAll();
        doc.model.Empty();
        doc.undoSteps.DeleteAll();
        doc.undoDisabled = false;
        Build(PLAN);
        doc.SaveUndoFull();
        const int32_t position = LastStep()->undoFilePosition;
        doc.model.outline.DeleteLine(Line(4));
        Rebuild();
        const std::vector<uint8_t> edited = Bytes();
        const std::string outline = Outline();
        std::vector<uint8_t> file = kvtest::ReadBytes(doc.undoFilePath);
        c.damage(file, position);
        kvtest::WriteBytes(doc.undoFilePath, file);

        doc.OnEditUndo();
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_TRUE(doc.undoDisabled);
        EXPECT_TRUE(doc.undoSteps.IsEmpty());
        EXPECT_EQ(Outline(), outline);
        EXPECT_EQ(Bytes(), edited);
        doc.SaveUndoFull();
        doc.RecordUndoStep(&doc.model.outline, UNDO_TEXT_CHANGED);
        EXPECT_TRUE(doc.undoSteps.IsEmpty());
    }
}

} // namespace
