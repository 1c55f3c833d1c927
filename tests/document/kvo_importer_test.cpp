// The conversion driver with the stand-in converter: its option texts, the
// version check, the log, and outlines converted end to end into diagrams.
#include "older_files.h"
#include "common/outline_text.h"
#include "common/test_util.h"
#include "document/outline_text_export.h"
#include "document/kvo_importer.h"
#include "document/kvo_reader.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/box_text_fitter.h"
#include "model/program_shapes.h"
#include "platform/gdi/device_context.h"
#include "model/connection_line.h"
#include "model/diagram_title.h"
#include "model/tree_fixture.h"
#include "platform/ui/message_box.h"
#include <filesystem>
#include <set>
#include <gtest/gtest.h>

namespace {

class KvoImporterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMessageBoxScript([this](const MessageBoxRequest &request) {
            messages.push_back(request.text);
            return IDOK;
        });
    }
    void TearDown() override { SetMessageBoxScript({}); }
    void WriteText(const std::string &name, const std::string &text)
    {
        kvtest::WriteBytes(source.File(name), std::vector<uint8_t>(text.begin(), text.end()));
    }

    kvtest::TempFolder source;
    kvtest::TempFolder work;
    std::vector<std::string> messages;
};

TEST_F(KvoImporterTest, TextOutlineConvertsAndOpensAsADiagram)
{
    WriteText("plan.txt", "Plan {draft}\n\tGather\n\t\tAsk\n\tDecide\n\n");
    KVO_IMPORTER importer(source.File("plan.txt"), work.Path(), KV_BUILD_PROGRAM_DIR);
    ASSERT_TRUE(importer.Succeeded()) << importer.result;
    EXPECT_EQ(importer.kind, 9);
    EXPECT_EQ(importer.boxCount, 4);
    VANTO_DOC document;
    KVO_READER reader(&document.model, source.File("plan.txt").c_str(), work.Path());
    reader.Read();
    ASSERT_EQ(reader.state, 0);
    std::vector<BOX *> boxes;
    for (BOX *box : Elements<BOX>(document.model))
        boxes.push_back(box);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_STREQ(boxes[0]->GetText(), "Plan");
    EXPECT_NE(document.model.flowConnections.Find(boxes[0], boxes[1]), nullptr);
    EXPECT_NE(document.model.flowConnections.Find(boxes[1], boxes[2]), nullptr);
    EXPECT_NE(document.model.flowConnections.FindFirstTo(boxes[3]), nullptr);
    EXPECT_TRUE(messages.empty());
}

// What the outline's text export writes, opened again through the
// converter and the reader, is the same diagram: the outline line by line
// (level, kind, text), each box's construct or Stop and branch mark, the
// box tree and the goto connections; exporting it again gives the same
// text. Each case's outline is typed as the line editor commits it; a
// fix-up then gives boxes what other ways of making them leave behind.
// Goto lines stand at the level of the box they leave, where the program
// puts them: the reader gives them that level.
struct RoundTripCase {
    const char *name;
    const char *outline;
    void (*fixUp)(DIAGRAM_MODEL &model);
};

BOX *BoxWithText(DIAGRAM_MODEL &model, const char *text)
{
    for (BOX *box : Elements<BOX>(model))
        if (std::string(box->GetText()) == text)
            return box;
    return nullptr;
}

const RoundTripCase ROUND_TRIPS[] = {
    {"order handling", "Orders\n"
                       "Receive order\n"
                       "  -L0000\n"
                       "  Check credit?\n"
                       "    (Yes) Check stock?\n"
                       "      (Yes) Pack\n"
                       "      (No) Reorder\n"
                       "    (No) Cancel order!\n"
                       "  Ship:\n"
                       "    (Post) Label\n"
                       "    (Courier) Book\n"
                       "    (Pickup) Hold\n"
                       "  More items;\n"
                       "    (Yes) Pick next\n"
                       "    >L0000\n"
                       "    (No) Seal parcels\n"
                       "  Invoice.\n"
                       "  Archive\n",
     [](DIAGRAM_MODEL &model) {
         // The Loop template's Stop box renamed: its type byte stays 5, but
         // the flow goes on.
         BoxWithText(model, "(No) Seal parcels")->attributes.constructType = BOX_STOP;
     }},
    {"flows, labels and gotos", "Plan\n"
                                "Start here\n"
                                "  Step one\n"
                                "  Decide?\n"
                                "  (Yes) >L0001\n"
                                "    (No) Go on\n"
                                "  (Late) !Give up\n"
                                "-L0001\n"
                                "Second flow\n"
                                "  -L0002\n"
                                "  -L0003\n"
                                "  Landing\n"
                                "  Again?\n"
                                "  (Yes) >L0002\n"
                                "    (No) Onward\n"
                                "    >L0003\n"
                                "  End.\n"
                                "Alone\n",
     nullptr},
    {"a Stop made by Automation", "Shop\n"
                                  "Browse\n"
                                  "  Cancel order!\n"
                                  "  Pay\n",
     [](DIAGRAM_MODEL &model) {
         // SetText on a new item: a step box whose Stop flag the text set.
         BoxWithText(model, "Cancel order!")->attributes.constructType = BOX_FLOW_STEP;
     }},
    {"a case with a decision in its last branch", "Route\n"
                                                  "Start\n"
                                                  "  Choose:\n"
                                                  "    (A) Pack\n"
                                                  "    (B) Book\n"
                                                  "    (C) Hold\n"
                                                  "    Present?\n"
                                                  "      (Yes) X\n"
                                                  "      (No) Y\n"
                                                  "  Send\n",
     nullptr},
    {"a first box at level 1, then a flow at level 0", "Notes\n"
                                                        "  First\n"
                                                        "  Second\n"
                                                        "Next flow\n"
                                                        "  Step\n",
     nullptr},
    {"a tree", "Org\n"
               "Staff\n"
               "  Head\\\n"
               "    Ann\n"
               "    Bob\n"
               "      Cy\n",
     nullptr},
};

std::string BoxKind(const BOX &box)
{
    switch (box.attributes.constructType) {
    case BOX_IF: return "if";
    case BOX_CASE: return "case";
    case BOX_TREE: return "tree";
    default: return box.attributes.IsStop() ? "stop" : "step";
    }
}

std::string Described(VANTO_DOC &document)
{
    std::string out;
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(document.model.outline)) {
        out += std::to_string(line->level) + " " + std::to_string(int(line->lineType)) + " ";
        if (const BOX *box = line->GetBox())
            out += BoxKind(*box) + (box->attributes.IsBranchChild() ? " branch " : " ");
        out += std::string(line->GetText()) + "\n";
    }
    out += kvtest::Shape(&document.model.treeRoot) + "\n";
    std::multiset<std::string> gotos;
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(document.model.gotoConnections))
        gotos.insert(std::string(line->GetFromBox()->GetText()) + " > " + line->GetToBox()->GetText() + " " +
                     (line->GetText() ? line->GetText() : ""));
    for (const std::string &line : gotos)
        out += line + "\n";
    return out;
}

TEST_F(KvoImporterTest, ExportedOutlineTextOpensAsTheSameDiagram)
{
    for (const RoundTripCase &c : ROUND_TRIPS) {
        SCOPED_TRACE(c.name);
        VANTO_DOC original;
        kvtest::FillOutline(original.model.outline, c.outline);
        if (c.fixUp)
            c.fixUp(original.model);
        original.model.outline.SyncGotoLines();
        original.model.outline.BuildBoxArray();
        original.model.outline.BuildTree();
        const std::string text = OutlineExportText(original.model.outline);
        WriteText("outline.txt", text);
        KVO_IMPORTER importer(source.File("outline.txt"), work.Path(), KV_BUILD_PROGRAM_DIR);
        ASSERT_TRUE(importer.Succeeded()) << importer.result;
        // A new document has an untitled title and its outline line.
        VANTO_DOC reopened;
        auto *title = new DIAGRAM_TITLE("");
        reopened.model.titles.AddTail(title);
        auto *titleLine = new OUTLINE_ITEM(title);
        titleLine->lineType = OUTLINE_TITLE;
        reopened.model.outline.AddTail(titleLine);
        KVO_READER reader(&reopened.model, source.File("outline.txt").c_str(), work.Path());
        reader.Read();
        ASSERT_EQ(reader.state, 0);
        EXPECT_EQ(Described(reopened), Described(original)) << text;
        EXPECT_EQ(OutlineExportText(reopened.model.outline), text);
    }
    EXPECT_TRUE(messages.empty());
}

// The marks the export writes for the faults a round trip showed: a step
// keeps its text (a "!" that no longer ends the flow, a period of its own),
// a Stop is written with one "!", and a flow's first box at level 0 is told
// from the steps after it by an empty line of its own.
TEST_F(KvoImporterTest, ExportedLinesCarryTheMarksTheReaderNeeds)
{
    VANTO_DOC document;
    kvtest::FillOutline(document.model.outline, ROUND_TRIPS[0].outline);
    ROUND_TRIPS[0].fixUp(document.model);
    BoxWithText(document.model, "(No) Cancel order!")->attributes.constructType = BOX_FLOW_STEP;
    const std::string text = OutlineExportText(document.model.outline);
    for (const char *line : {"Orders\r\n\r\n\r\nReceive order.\r\n-L0000\r\nCheck credit?\r\n", "\t(No) Cancel order!\r\n",
                             "\t(No) Seal parcels.\r\n", "\nInvoice..\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

// The boxes of a text outline show their whole texts, as typed boxes do.
TEST_F(KvoImporterTest, BoxesOfATextOutlineGrowToShowTheirTexts)
{
    LoadProgramShapes(std::string(KV_BUILD_PROGRAM_DIR) + "/shapes");
    WriteText("credit.txt", "Credit\n\nReceive the order from the customer\nIs the customer's credit OK?\n"
                            "\t(Yes) Ship\n\t(No) Cancel order!\n");
    KVO_IMPORTER importer(source.File("credit.txt"), work.Path(), KV_BUILD_PROGRAM_DIR);
    ASSERT_TRUE(importer.Succeeded()) << importer.result;
    VANTO_DOC document;
    KVO_READER reader(&document.model, source.File("credit.txt").c_str(), work.Path());
    reader.Read();
    ASSERT_EQ(reader.state, 0);
    for (BOX *box : Elements<BOX>(document.model)) {
        DeviceContext dc;
        dc.CreateCompatibleDC(nullptr);
        BOX_TEXT_FITTER(dc, *box).Fit();
        EXPECT_TRUE(box->attributes.TextFits()) << box->GetText();
    }
    FreeProgramShapes();
}

// inputs/outline.xls: "Plan" in A1, "Gather" in B2, "Ask" in C3, "Decide" in B4.
TEST_F(KvoImporterTest, WorkbookRowsBecomeBoxesAtTheirColumnsLevels)
{
    std::filesystem::copy_file(KV_DOCUMENT_INPUTS "/outline.xls", source.File("outline.xls"));
    KVO_IMPORTER importer(source.File("outline.xls"), work.Path(), KV_BUILD_PROGRAM_DIR);
    ASSERT_TRUE(importer.Succeeded()) << importer.result;
    EXPECT_EQ(importer.boxCount, 4);
    VANTO_DOC document;
    KVO_READER reader(&document.model, source.File("outline.xls").c_str(), work.Path());
    reader.Read();
    ASSERT_EQ(reader.state, 0);
    std::vector<BOX *> boxes;
    for (BOX *box : Elements<BOX>(document.model))
        boxes.push_back(box);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_STREQ(boxes[2]->GetText(), "Ask");
    EXPECT_NE(document.model.flowConnections.Find(boxes[1], boxes[2]), nullptr);
    EXPECT_EQ(boxes[2]->treeNode->parent, boxes[1]->treeNode);
}

TEST_F(KvoImporterTest, OptionTextsFollowTheStyleKindAndKeepLongPaths)
{
    kvtest::StyleFile style;
    style.Word(0, 2); // kind index 2, converter code 4, found beside a source without a dot
    kvtest::WriteBytes(source.File("old"), {});
    kvtest::WriteBytes(source.File("old.sty"), style.Bytes());
    const std::string longFolder = work.Path() + "/" + std::string(120, 'w');
    std::filesystem::create_directories(longFolder);
    KVO_IMPORTER importer(source.File("old"), longFolder, "");
    EXPECT_EQ(importer.result, KVO_IMPORTER::RESULT_NO_PROGRAM_FOLDER);
    const std::vector<std::string> texts = importer.ConverterArguments();
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[1], "-4");
    EXPECT_EQ(texts[2], "-*" + longFolder);
    EXPECT_EQ(texts[3], "-o" + longFolder + "/KVO.1");
    EXPECT_EQ(texts[4], "-x" + longFolder + "/KVO.2");
    EXPECT_EQ(texts[5], "-(3");
    EXPECT_EQ(texts[6], "-u" + source.File("old"));
    EXPECT_EQ(texts[7], "-q{}");
}

TEST_F(KvoImporterTest, UnreadSourcesFailWithTheConvertersLog)
{
    kvtest::WriteBytes(work.File("error.dat"), {'o', 'l', 'd', '\n'});
    WriteText("chart.kvo", "not read here");
    KVO_IMPORTER importer(source.File("chart.kvo"), work.Path(), KV_BUILD_PROGRAM_DIR);
    EXPECT_FALSE(importer.Succeeded());
    importer.ReadLog();
    EXPECT_NE(importer.log.find("chart.kvo"), std::string::npos);
    EXPECT_EQ(importer.log.find("old"), std::string::npos); // the earlier run's log is gone
    EXPECT_EQ(importer.log.substr(importer.log.size() - 2), "\r\n");
    // A log of one byte shows nothing, even for a failure code.
    kvtest::WriteBytes(work.File("error.dat"), {'x'});
    importer.ReadLog();
    EXPECT_TRUE(importer.log.empty());
}

TEST_F(KvoImporterTest, EmptyOutlineAndWrongVersionAreReported)
{
    WriteText("empty.txt", "\n\n");
    KVO_IMPORTER empty(source.File("empty.txt"), work.Path(), KV_BUILD_PROGRAM_DIR);
    EXPECT_EQ(empty.result, KVO_IMPORTER::RESULT_EMPTY);
    EXPECT_EQ(messages.size(), 1u);
    // The version check reads the first result file; a different version
    // leaves kind and box count as they were.
    messages.clear();
    kvtest::WriteBytes(work.File("KVO.1"), kvtest::BoxesFile({{1, 0, "A", 0}}, 1, "", "Version 4.0.2"));
    WriteText("one.txt", "One\n");
    KVO_IMPORTER importer(source.File("one.txt"), work.Path(), KV_BUILD_PROGRAM_DIR);
    EXPECT_TRUE(importer.Succeeded());
    EXPECT_EQ(importer.boxCount, 1); // the converter wrote this run's file
    EXPECT_TRUE(messages.empty());
}

} // namespace
