// Cut, Copy and Paste of diagram pieces: round trips within a document and
// between two, cut and undo, and packed pieces that are refused.
#include "common/outline_text.h"
#include "common/test_util.h"
#include "document/diagram_clipboard.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/deploy_fixture.h"
#include "model/lane_label.h"
#include "model/line_fixture.h"
#include "platform/metafile/enh_metafile.h"
#include "platform/folders.h"
#include "model/connection_line.h"
#include "model/free_object.h"
#include "model/outline_item.h"
#include "platform/metafile/metafile_records.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/message_box.h"
#include <QClipboard>
#include <QImage>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace {

const char *const PLAN = R"(Plan
  Check order?
    (Yes) Ship it
    (No) Reject!
  Close)";

const char *const OTHER = R"(Other
  Start here
  End here)";

class DiagramClipboardTest : public testing::Test {
protected:
    void SetUp() override
    {
        Prepare(doc, "undo1.und", PLAN);
        Prepare(other, "undo2.und", OTHER);
        SetMessageBoxScript([this](const MessageBoxRequest &request) {
            messages.push_back(request.text);
            return IDOK;
        });
    }
    void TearDown() override { SetMessageBoxScript({}); }

    void Prepare(VANTO_DOC &document, const char *undoName, const char *text)
    {
        document.undoFilePath = folder.File(undoName);
        kvtest::WriteBytes(document.undoFilePath, {});
        kvtest::FillOutline(document.model.outline, text);
        Rebuild(document);
    }

    static void Rebuild(VANTO_DOC &document)
    {
        document.model.outline.SyncGotoLines();
        document.model.outline.BuildBoxArray();
        document.model.outline.BuildTree();
        document.model.Rebuild(0);
    }

    static std::string Outline(VANTO_DOC &document)
    {
        std::string out;
        for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(document.model.outline))
            out += std::string(size_t(line->level) * 2, ' ') + line->GetText() + "\n";
        return out;
    }

    static std::string FlowLines(VANTO_DOC &document)
    {
        std::vector<std::string> lines;
        for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(document.model.flowConnections))
            lines.push_back(std::string(line->GetFromBox()->GetText()) + ">" + line->GetToBox()->GetText());
        std::sort(lines.begin(), lines.end());
        std::string out;
        for (const std::string &line : lines)
            out += line + " ";
        return out;
    }

    static OUTLINE_ITEM *Line(VANTO_DOC &document, const std::string &text)
    {
        for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(document.model.outline))
            if (text == line->GetText())
                return line;
        return nullptr;
    }

    // Selects the lines and makes the first one's box current.
    static void SelectLines(VANTO_DOC &document, std::initializer_list<const char *> texts)
    {
        document.model.outline.DeselectAll();
        document.model.DeselectAll();
        for (const char *text : texts)
            Line(document, text)->Select(1);
        document.currentObject.Set(0, Line(document, *texts.begin())->GetBox());
    }

    static void MakeCurrent(VANTO_DOC &document, const char *text)
    {
        document.model.outline.DeselectAll();
        document.model.DeselectAll();
        document.currentObject.Set(0, Line(document, text)->GetBox());
    }

    // The private format's bytes, changed, as the only data on the clipboard.
    static void ReplacePiece(const std::function<void(std::vector<uint8_t> &)> &change)
    {
        std::vector<uint8_t> bytes = GetClipboardBytes(VANTO_DOC::ClipboardFormat());
        ASSERT_FALSE(bytes.empty());
        change(bytes);
        ASSERT_TRUE(OpenClipboard());
        EmptyClipboard();
        SetClipboardData(VANTO_DOC::ClipboardFormat(), bytes.data(), bytes.size());
        CloseClipboard();
    }

    // Whether the enhanced metafile's records draw any text.
    static bool DrawsText(const std::vector<uint8_t> &bits)
    {
        for (size_t at = 0; at + 8 <= bits.size();) {
            const uint32_t type = GetU32(&bits[at]), size = GetU32(&bits[at + 4]);
            if (type == EMR_EXTTEXTOUTA || type == EMR_EXTTEXTOUTW)
                return true;
            if (size < 8)
                return false;
            at += size;
        }
        return false;
    }
    static uint32_t GetU32(const uint8_t *p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

    kvtest::TempFolder folder;
    VANTO_DOC doc;
    VANTO_DOC other;
    std::vector<std::string> messages;
};

// The If head with its branch: the lines, boxes and the flow lines between
// them arrive in the other document; other programs get the text and a PNG.
TEST_F(DiagramClipboardTest, CopiedBranchPastesIntoAnotherDocument)
{
    SHAPE_LIBRARY shapes;
    shapes.LoadShapes(JoinPath(std::getenv("KV_PROGRAM_DIR"), "shapes/shape001.shp"));
    kvtest::LibraryScope scope(&shapes);
    SelectLines(doc, {"Check order?", "(Yes) Ship it", "(No) Reject!"});
    doc.OnEditCopy();
    // Other programs get the levels below the piece's top line.
    EXPECT_EQ(GetClipboardText(), "Check order?\r\n\t(Yes) Ship it\r\n\t(No) Reject!\r\n");
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat("image/png"));
    EXPECT_TRUE(data->hasFormat("image/x-emf"));
    EXPECT_TRUE(DrawsText(VANTO_DOC::ClipboardHolder().picture)) << "the picture shows the boxes' text";

    MakeCurrent(other, "Start here");
    other.OnEditPaste();
    EXPECT_EQ(Outline(other), "Other\n  Start here\n  Check order?\n    (Yes) Ship it\n    (No) Reject!\n  End here\n");
    EXPECT_EQ(other.model.GetCount(), 5);
    const std::string flow = FlowLines(other);
    EXPECT_NE(flow.find("Check order?>(Yes) Ship it"), std::string::npos) << flow;
    EXPECT_NE(flow.find("Check order?>(No) Reject!"), std::string::npos) << flow;
    // The pasted lines are the selection.
    EXPECT_TRUE(Line(other, "(No) Reject!")->selected);
    EXPECT_FALSE(Line(other, "End here")->selected);
}

// A line pasted after a line of a lower level keeps its own level (it
// becomes a child); pasted twice it arrives twice. Pasted after a deeper
// line it takes that line's level. A box copied from a branch keeps its
// branch text only where it lands in a branch; other programs get its text
// without it.
TEST_F(DiagramClipboardTest, PasteInSameDocumentTakesTheCurrentLevel)
{
    SelectLines(doc, {"(Yes) Ship it"});
    doc.OnEditCopy();
    EXPECT_EQ(GetClipboardText(), "Ship it\r\n");
    MakeCurrent(doc, "Close");
    doc.OnEditPaste();
    MakeCurrent(doc, "Close");
    doc.OnEditPaste();
    EXPECT_EQ(Outline(doc), "Plan\n  Check order?\n    (Yes) Ship it\n    (No) Reject!\n  Close\n"
                            "    Ship it\n    Ship it\n");
    EXPECT_EQ(doc.model.GetCount(), 6);
    for (BOX *box : doc.model.Boxes()) {
        if (std::string(box->GetText()) == "Ship it") {
            EXPECT_FALSE(box->attributes.IsBranchChild());
        }
    }
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(doc.model.flowConnections)) {
        if (std::string(line->GetToBox()->GetText()) == "Ship it") {
            EXPECT_TRUE(!line->GetText() || !*line->GetText()) << "no branch text on the line into it";
        }
    }
    MakeCurrent(doc, "Check order?");
    doc.OnEditPaste();
    EXPECT_EQ(Line(doc, "Check order?")->NextLine()->GetText(), std::string("(Yes) Ship it"));
    EXPECT_EQ(doc.model.GetCount(), 7);

    SelectLines(doc, {"Close"});
    doc.OnEditCopy();
    MakeCurrent(doc, "(No) Reject!");
    doc.OnEditPaste();
    EXPECT_EQ(Line(doc, "(No) Reject!")->NextLine()->level, 2);
}

TEST_F(DiagramClipboardTest, CutRemovesTheLinesAndUndoBringsThemBack)
{
    const std::string before = Outline(doc);
    SelectLines(doc, {"Close"});
    doc.OnEditCut();
    EXPECT_EQ(Outline(doc), "Plan\n  Check order?\n    (Yes) Ship it\n    (No) Reject!\n");
    EXPECT_EQ(GetClipboardText(), "Close\r\n");
    doc.OnEditUndo();
    EXPECT_EQ(Outline(doc), before);
    EXPECT_EQ(doc.model.GetCount(), 4);
}

TEST_F(DiagramClipboardTest, DamagedPieceIsRefusedAndPastesNothing)
{
    const struct {
        const char *name;
        std::function<void(std::vector<uint8_t> &)> change;
    } cases[] = {
        {"truncated", [](std::vector<uint8_t> &b) { b.resize(b.size() - 9); }},
        {"header only", [](std::vector<uint8_t> &b) { b.resize(10); }},
        {"flipped byte", [](std::vector<uint8_t> &b) { b[b.size() / 2] ^= 0x5A; }},
        {"newer version", [](std::vector<uint8_t> &b) { b[8] = 2; }},
        {"length too large", [](std::vector<uint8_t> &b) { b[15] = 0x7F; }},
    };
    SelectLines(doc, {"Close"});
    doc.OnEditCopy();
    const std::vector<uint8_t> good = GetClipboardBytes(VANTO_DOC::ClipboardFormat());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ReplacePiece([&](std::vector<uint8_t> &bytes) {
            bytes = good;
            c.change(bytes);
        });
        messages.clear();
        const std::string before = Outline(other);
        MakeCurrent(other, "Start here");
        other.OnEditPaste();
        EXPECT_EQ(Outline(other), before);
        EXPECT_EQ(other.model.GetCount(), 2);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("damaged"), std::string::npos);
    }
}

// A piece packed by another process of ours is read from the clipboard,
// not from this process's holder.
TEST_F(DiagramClipboardTest, PackedPieceFromClipboardReplacesTheHolder)
{
    SelectLines(doc, {"Close"});
    doc.OnEditCopy();
    const std::vector<uint8_t> packed = GetClipboardBytes(VANTO_DOC::ClipboardFormat());
    SelectLines(doc, {"Check order?"});
    doc.OnEditCopy();
    ReplacePiece([&](std::vector<uint8_t> &bytes) { bytes = packed; });
    MakeCurrent(other, "End here");
    other.OnEditPaste();
    EXPECT_EQ(Outline(other), "Other\n  Start here\n  End here\n  Close\n");
}

TEST_F(DiagramClipboardTest, FreeObjectCopiesAndPastesAsANewObject)
{
    auto *object = new FREE_OBJECT(POINT{40, 50}, SIZE{120, 60});
    doc.model.freeObjects.AddTail(object);
    doc.model.DeselectAll();
    object->Select(1);
    doc.currentObject.Set(0, object);
    doc.OnEditCopy();
    other.currentObject.Set(0, nullptr);
    other.OnEditPaste();
    ASSERT_EQ(other.model.freeObjects.GetCount(), 1);
    auto *pasted = static_cast<FREE_OBJECT *>(other.model.freeObjects.GetHead());
    const RECT rect = pasted->GetRect();
    EXPECT_EQ(rect.right - rect.left, 120);
    EXPECT_EQ(rect.bottom - rect.top, 60);
    EXPECT_EQ(other.currentObject.Get(), pasted);
    other.OnEditUndo();
    EXPECT_EQ(other.model.freeObjects.GetCount(), 0);
}

// A table goes to another diagram with its lanes and label texts; other
// programs get the label texts, top, left, bottom, then right. A diagram
// that has a table already takes no second one; Cut removes the table and
// undo brings it back.
TEST_F(DiagramClipboardTest, DeploymentTableRoundTrip)
{
    DEPLOY_TABLE *table = kvtest::AddTable(doc.model, RECT{0, 0, 400, 300}, 2, 3);
    table->leftLabels.At(0)->SetText("Sales");
    table->leftLabels.At(1)->SetText("Stock");
    doc.model.DeselectAll();
    table->Select(1);
    doc.currentObject.Set(0, table);
    doc.OnEditCopy();
    std::string expected;
    for (LANE_LABEL_LIST *labels : {&table->topLabels, &table->leftLabels, &table->bottomLabels, &table->rightLabels})
        for (const std::string &text : kvtest::Texts(*labels))
            expected += text + "\r\n";
    EXPECT_EQ(GetClipboardText(), expected);
    EXPECT_NE(expected.find("Sales\r\nStock\r\n"), std::string::npos);

    other.currentObject.Set(0, nullptr);
    other.OnEditPaste();
    ASSERT_EQ(other.model.deployTables.GetCount(), 1);
    DEPLOY_TABLE *pasted = other.model.deployTables.First();
    EXPECT_EQ(pasted->RowCount(), 2);
    EXPECT_EQ(pasted->ColumnCount(), 3);
    EXPECT_EQ(kvtest::Texts(pasted->leftLabels), kvtest::Texts(table->leftLabels));
    EXPECT_EQ(other.currentObject.Get(), pasted);

    other.OnEditPaste();
    EXPECT_EQ(other.model.deployTables.GetCount(), 1);
    EXPECT_EQ(messages.size(), 1u);

    doc.currentObject.Set(0, table);
    doc.OnEditCut();
    EXPECT_EQ(doc.model.deployTables.GetCount(), 0);
    doc.OnEditUndo();
    ASSERT_EQ(doc.model.deployTables.GetCount(), 1);
    EXPECT_EQ(kvtest::Texts(doc.model.deployTables.First()->leftLabels), kvtest::Texts(pasted->leftLabels));
}

// A box in a font the other diagram lacks brings the font along; its
// number names the same font there.
TEST_F(DiagramClipboardTest, PastedBoxesKeepTheirFontsInAnotherDiagram)
{
    LOGFONT courier{};
    courier.lfHeight = -16;
    std::strcpy(courier.lfFaceName, "Courier New");
    if (doc.model.fonts.GetCount() == 0)
        doc.model.fonts.AddDefaultFonts();
    if (other.model.fonts.GetCount() == 0)
        other.model.fonts.AddDefaultFonts();
    BOX *box = Line(doc, "Close")->GetBox();
    box->attributes.fontIndex = uint8_t(doc.model.fonts.AddFont(&courier));
    SelectLines(doc, {"Close"});
    doc.OnEditCopy();
    LOGFONT large = doc.model.fonts.GetArray()[1]->GetLogFont();
    large.lfHeight -= 4;
    ASSERT_EQ(other.model.fonts.AddFont(&large), box->attributes.fontIndex); // another font there
    MakeCurrent(other, "End here");
    other.OnEditPaste();
    const BOX *pasted = Line(other, "Close")->GetBox();
    const LOGFONT got = other.model.fonts.GetArray()[pasted->attributes.fontIndex]->GetLogFont();
    EXPECT_STREQ(got.lfFaceName, "Courier New");
    EXPECT_EQ(got.lfHeight, -16);
}

// Another program's text pasted on the canvas: its lines go after the
// current line at its level plus their tabs, with boxes.
TEST_F(DiagramClipboardTest, AnotherProgramsTextBecomesOutlineLines)
{
    QGuiApplication::clipboard()->setText("Check stock?\n\tReorder");
    MakeCurrent(doc, "(Yes) Ship it");
    doc.OnEditPaste();
    EXPECT_EQ(Outline(doc), "Plan\n  Check order?\n    (Yes) Ship it\n    Check stock?\n      Reorder\n"
                            "    (No) Reject!\n  Close\n");
    EXPECT_EQ(Line(doc, "Check stock?")->GetBox()->attributes.constructType, BOX_IF);
    EXPECT_EQ(doc.currentObject.Get(), Line(doc, "Check stock?")->GetBox());
    doc.OnEditUndo();
    EXPECT_EQ(doc.model.GetCount(), 4);
    QGuiApplication::clipboard()->clear();
}

// Another program's image becomes a free object at (300, 300), 100 by 100,
// whose picture draws it.
TEST_F(DiagramClipboardTest, AnotherProgramsPictureBecomesAFreeObject)
{
    QImage image(24, 12, QImage::Format_RGB32);
    image.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(image);
    doc.currentObject.Set(0, nullptr);
    doc.OnEditPaste();
    ASSERT_EQ(doc.model.freeObjects.GetCount(), 1);
    auto *object = static_cast<FREE_OBJECT *>(doc.model.freeObjects.GetHead());
    const RECT rect = object->GetRect();
    EXPECT_EQ(rect.left, 300);
    EXPECT_EQ(rect.top, 300);
    EXPECT_EQ(rect.right - rect.left, 100);
    EXPECT_EQ(rect.bottom - rect.top, 100);
    ASSERT_NE(object->GetPicture(), nullptr);
    EXPECT_GT(object->GetPicture()->Header().nRecords, 2u);
    QGuiApplication::clipboard()->clear();
}

} // namespace
