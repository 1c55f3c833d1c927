// The main document file: a whole diagram saved as a compound file and
// opened again, the section table, the fix-ups of older versions, refused
// and damaged files, plain and empty files, and the sections carried as
// bytes.
#include "doc_file_fixture.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/color_palette.h"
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

OWNED_PICTURE EllipsePicture()
{
    EnhMetaFileDC recorder;
    recorder.Ellipse(0, 0, 100, 50);
    return OWNED_PICTURE(recorder.Close());
}

Bytes BitsOf(HENHMETAFILE picture)
{
    Bytes bits(GetEnhMetaFileBits(picture, 0, nullptr));
    GetEnhMetaFileBits(picture, UINT(bits.size()), bits.data());
    return bits;
}

std::vector<std::string> OutlineTexts(DIAGRAM_MODEL &model)
{
    std::vector<std::string> texts;
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(model.outline))
        texts.push_back(std::to_string(line->lineType) + " " + std::to_string(line->level) + " " + line->GetText());
    return texts;
}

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
    std::istringstream in(text);
    std::string raw;
    for (bool first = true; std::getline(in, raw); first = false) {
        auto *line = new OUTLINE_ITEM;
        model.outline.AddTail(line);
        if (first) {
            line->lineType = OUTLINE_TITLE;
            line->SetText(raw.c_str());
            continue;
        }
        const size_t start = raw.find_first_not_of(' ');
        line->level = int32_t(start / 2);
        line->SetTextFromEdit(raw.substr(start).c_str());
    }
    model.outline.SyncGotoLines();
    model.outline.BuildTree();
}

void AddObjects(DIAGRAM_MODEL &model)
{
    auto *picture = new FREE_OBJECT(POINT{300, 40}, SIZE{100, 50});
    picture->SetPicture(EllipsePicture());
    model.freeObjects.AddTail(picture);
    auto *glue = new GLUE_LINK;
    glue->SetBox(BoxOf(model, "(Yes) Ship"));
    glue->SetObject(picture);
    glue->UpdateOffset();
    model.glueLinks.AddTail(glue);
    auto *tool = new CONNECTION_LINE;
    tool->kind = ITEM_TOOL_LINE;
    tool->points = {{0, 0}, {50, 50}, {90, 10}};
    model.drawingLines.AddTail(tool);
    AddTable(model, {0, 400, 300, 700});
    auto item = std::make_unique<VT_OLECLT_ITEM>();
    item->storedData = {1, 2, 3};
    item->SetPicture(EllipsePicture());
    item->storage.SetStream("\1Ole", {9, 8, 7});
    item->storage.CreateStorage("Inner").SetStream("Data", {6, 5});
    auto *embedded = new FREE_OBJECT(std::move(item));
    embedded->SetRect({20, 30, 120, 90});
    model.freeObjects2.AddTail(embedded);
}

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
    model.workbookBlock = Int32s({8, 11, 22});
    COLOR_PALETTE[FIRST_CUSTOM_COLOR + 2] = 0x00123456;
}

// A diagram with something in every section the program writes, and an
// embedded item.
void BuildRichDiagram(DIAGRAM_MODEL &model)
{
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
    BoxOf(model, "(Yes) Ship")->ownOffset = {5, 7};
    BoxOf(model, "Check?")->branchOffset = {3, 4};
    BoxOf(model, "Check?")->treeNode->SetExpandState(0);
    CONNECTION_LINE *flow = model.flowConnections.AddLine(BoxOf(model, "Start"), BoxOf(model, "Check?"));
    flow->points = {{10, 20}, {10, 60}};
    flow->SetText("go");
    flow->branchPercent = 70;
    AddObjects(model);
    AddRecords(model);
}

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
        SetMessageBoxScript({});
        for (int i = 0; i < 16; ++i)
            COLOR_PALETTE[FIRST_CUSTOM_COLOR + i] = 0x00FFFFFF;
    }
    static Bytes Contents(const std::string &path)
    {
        return CompoundFile::Open(path).Root().GetStream("Contents");
    }

    TempFolder folder;
    std::vector<std::string> messages;
};

TEST_F(DocumentFileTest, ADiagramSavedAndOpenedIsTheSameAndSavesTheSameBytes)
{
    const std::string first = folder.File("rich.kvm"), second = folder.File("again.kvm");
    VANTO_DOC saved, opened;
    BuildRichDiagram(saved.model);
    ASSERT_TRUE(saved.OnSaveDocument(first.c_str()));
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
    EXPECT_EQ(b.nextBoxId, a.nextBoxId);
    EXPECT_EQ(BoxOf(b, "(Yes) Ship")->ownOffset, (SIZE{5, 7}));
    EXPECT_EQ(BoxOf(b, "Check?")->branchOffset, (SIZE{3, 4}));
    EXPECT_EQ(BoxOf(b, "Check?")->treeNode->GetExpandState(), 0);
    EXPECT_EQ(BoxOf(b, "Start")->treeNode->GetExpandState(), 1);
    EXPECT_EQ(OutlineTexts(b), OutlineTexts(a));

    CONNECTION_LINE *flow = b.flowConnections.GoTo(0);
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->GetFromBox(), BoxOf(b, "Start"));
    EXPECT_STREQ(flow->GetText(), "go");
    EXPECT_EQ(flow->branchPercent, 70);
    ASSERT_EQ(b.gotoConnections.GetCount(), 1);
    EXPECT_EQ(b.gotoConnections.GoTo(0)->GetToBox(), BoxOf(b, "Done"));
    EXPECT_EQ(b.outline.FindGotoLine(b.gotoConnections.GoTo(0)) != nullptr, true);

    const GLUE_LINK *glue = static_cast<GLUE_LINK *>(b.glueLinks.GetHead());
    ASSERT_NE(glue, nullptr);
    EXPECT_EQ(glue->GetBox(), BoxOf(b, "(Yes) Ship"));
    ASSERT_EQ(glue->GetObject(), b.freeObjects.Head());
    EXPECT_EQ(BitsOf(static_cast<FREE_OBJECT *>(b.freeObjects.Head())->GetPicture()),
              BitsOf(static_cast<FREE_OBJECT *>(a.freeObjects.Head())->GetPicture()));
    EXPECT_EQ(b.drawingLines.GoTo(0)->kind, ITEM_TOOL_LINE);
    ASSERT_EQ(b.deployTables.GetCount(), 1);
    EXPECT_EQ(b.deployTables.First()->RowCount(), 3);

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
    EXPECT_EQ(embedded->GetOleItem()->GetLinkedObject(), embedded);
    EXPECT_EQ(embedded->GetRect(), (RECT{20, 30, 120, 90}));
    EXPECT_EQ(embedded->GetOleItem()->storedData, (Bytes{1, 2, 3}));
    EXPECT_FALSE(BitsOf(embedded->GetOleItem()->GetPicture()).empty());

    ASSERT_TRUE(opened.OnSaveDocument(second.c_str()));
    EXPECT_EQ(Contents(second), Contents(first));
    const CompoundFile again = CompoundFile::Open(second);
    const CompoundStorage &storage = again.Root().GetStorage("Embedding 1");
    EXPECT_EQ(storage.GetStream("\1Ole"), (Bytes{9, 8, 7}));
    EXPECT_EQ(storage.GetStorage("Inner").GetStream("Data"), (Bytes{6, 5}));
}

} // namespace
