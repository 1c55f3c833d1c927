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
#include "model/connection_line.h"
#include "model/diagram_title.h"
#include "model/tree_fixture.h"
#include "platform/ui/message_box.h"
#include <filesystem>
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

// What the outline's text export writes comes back as the same outline:
// the title, the constructs, the levels and the gotos.
TEST_F(KvoImporterTest, ExportedOutlineTextOpensAsTheSameOutline)
{
    VANTO_DOC original;
    kvtest::FillOutline(original.model.outline, "Orders\n"
                                                "  -Again\n"
                                                "  Take the order\n"
                                                "  Check stock?\n"
                                                "    (Yes) Ship it\n"
                                                "    (No) Reorder\n"
                                                "  Payment:\n"
                                                "    (Card) Charge\n"
                                                "    (Cash) Count\n"
                                                "    (Bill) Invoice\n"
                                                "  Next item;\n"
                                                "    (Yes) Pack\n"
                                                "  Archive\n"
                                                "  >Again\n"
                                                "  Done!\n");
    original.model.outline.SyncGotoLines();
    original.model.outline.BuildBoxArray();
    original.model.outline.BuildTree();
    const std::string text = OutlineExportText(original.model.outline);
    WriteText("orders.txt", text);
    KVO_IMPORTER importer(source.File("orders.txt"), work.Path(), KV_BUILD_PROGRAM_DIR);
    ASSERT_TRUE(importer.Succeeded()) << importer.result;
    // A new document has an untitled title and its outline line.
    VANTO_DOC reopened;
    auto *title = new DIAGRAM_TITLE("");
    reopened.model.titles.AddTail(title);
    auto *titleLine = new OUTLINE_ITEM(title);
    titleLine->lineType = OUTLINE_TITLE;
    reopened.model.outline.AddTail(titleLine);
    KVO_READER reader(&reopened.model, source.File("orders.txt").c_str(), work.Path());
    reader.Read();
    ASSERT_EQ(reader.state, 0);
    const auto lines = [](VANTO_DOC &document) {
        std::string out;
        for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(document.model.outline)) {
            const BOX *box = line->GetBox();
            out += std::to_string(line->level) + " " + std::to_string(int(line->lineType)) + " " +
                   (box ? std::to_string(int(box->attributes.constructType)) : "-") + " " + line->GetText() + "\n";
        }
        return out;
    };
    EXPECT_EQ(lines(reopened), lines(original)) << text;
    EXPECT_EQ(kvtest::Shape(&reopened.model.treeRoot), kvtest::Shape(&original.model.treeRoot));
    EXPECT_EQ(OutlineExportText(reopened.model.outline), text);
    EXPECT_TRUE(messages.empty());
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
