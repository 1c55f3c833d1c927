// Imports in the running program: a text outline becomes a new diagram, and
// a reading that fails closes the new window without asking to save it. The
// file types the desktop hands Dorvin open from the command line: a
// template as a new diagram made from it, a process file imported.
#include "canvas_fixture.h"
#include "common/process_file_builder.h"
#include "document/kvo_reader.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include "model/box_node.h"
#include "model/outline_item.h"

namespace {

class ImportTest : public CanvasTest {
protected:
    size_t DocumentCount() { return app->GetDocTemplates().front()->GetDocuments().size(); }
    // The program started on the file; its one document, new and untitled.
    VANTO_DOC *StartOn(const std::string &path)
    {
        StartLarge({path});
        const auto &documents = app->GetDocTemplates().front()->GetDocuments();
        EXPECT_EQ(documents.size(), 1u);
        auto *made = documents.size() == 1 ? dynamic_cast<VANTO_DOC *>(documents.front()) : nullptr;
        EXPECT_TRUE(made && made->GetPathName().empty());
        return made;
    }
};

TEST_F(ImportTest, TextOutlineOpensAsANewDiagram)
{
    StartLarge();
    PumpWaitingMessages();
    PumpWaitingMessages();
    app->programFolder = KV_BUILD_PROGRAM_DIR;
    const size_t before = DocumentCount();
    const std::string outline = "Plan\n\tGather\n\tDecide\n";
    kvtest::WriteBytes(config.File("plan.txt"), std::vector<uint8_t>(outline.begin(), outline.end()));
    auto *imported = dynamic_cast<VANTO_DOC *>(app->OpenDocumentFile(config.File("plan.txt").c_str()));
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(DocumentCount(), before + 1);
    EXPECT_EQ(imported->model.GetCount(), 3);
    EXPECT_TRUE(imported->GetPathName().empty()); // nothing is saved over the source
    EXPECT_TRUE(boxes.empty());
}

// The sample flowchart saved under a .txt name and opened again: the same
// outline lines at the same levels, each box with its construct and its
// layout, its branch flag and the shape of its role.
TEST_F(ImportTest, OutlineSavedAsTextOpensAsTheSameDiagram)
{
    StartLarge();
    PumpWaitingMessages();
    PumpWaitingMessages();
    app->programFolder = KV_BUILD_PROGRAM_DIR;
    auto *original = dynamic_cast<VANTO_DOC *>(app->OpenDocumentFile(samplePath.c_str()));
    ASSERT_NE(original, nullptr);
    const std::string path = config.File("orders.txt");
    ASSERT_TRUE(original->SaveByExtension(path.c_str(), 0));
    PumpWaitingMessages();
    auto *reopened = dynamic_cast<VANTO_DOC *>(app->OpenDocumentFile(path.c_str()));
    ASSERT_NE(reopened, nullptr);
    PumpWaitingMessages();
    const auto lines = [](VANTO_DOC &document) {
        std::string out;
        for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(document.model.outline)) {
            out += std::to_string(line->level) + " " + std::to_string(int(line->lineType)) + " " + line->GetText();
            if (const BOX *box = line->GetBox())
                out += " type " + std::to_string(int(box->attributes.constructType)) + " cluster " +
                       std::to_string(box->attributes.GetClusterKind()) + " branch " +
                       std::to_string(box->attributes.IsBranchChild()) + " shape " +
                       std::to_string(line == document.model.outline.FirstLine()->NextLine()
                                          ? -1 // a flow's first box takes the start style
                                          : int(box->attributes.shape));
            out += "\n";
        }
        return out;
    };
    EXPECT_EQ(lines(*reopened), lines(*original));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ImportTest, FailedReadingClosesTheNewWindowWithoutAQuestion)
{
    StartLarge();
    PumpWaitingMessages();
    PumpWaitingMessages();
    const size_t before = DocumentCount();
    ASSERT_GE(before, 1u);
    auto *target = dynamic_cast<VANTO_DOC *>(app->GetDocTemplates().front()->GetDocuments().back());
    ASSERT_NE(target, nullptr);
    // A first result file cut short in the work folder.
    const std::string work = KVO_READER::DefaultWorkFolder();
    kvtest::WriteBytes(work + "/KVO.1", {13, 0, 0, 0, 'V', 'e', 'r'});
    kvtest::WriteBytes(work + "/KVO.2", {0, 0, 0, 0});
    const std::string source = config.File("old.kvo");
    EXPECT_EQ(target->docWindow->SendMessage(WMU_IMPORT_FILE, 0, reinterpret_cast<LPARAM>(source.c_str())), 0);
    PumpWaitingMessages();
    EXPECT_EQ(DocumentCount(), before - 1);
    EXPECT_TRUE(boxes.empty());
    // A document holding the user's changes is not dropped without the question.
    auto *changed = dynamic_cast<VANTO_DOC *>(app->OpenDocumentFile(samplePath.c_str()));
    ASSERT_NE(changed, nullptr);
    changed->SetModifiedFlag(TRUE);
    kvtest::WriteBytes(work + "/KVO.1", {13, 0, 0, 0, 'V', 'e', 'r'});
    kvtest::WriteBytes(work + "/KVO.2", {0, 0, 0, 0});
    answer = IDCANCEL;
    changed->docWindow->SendMessage(WMU_IMPORT_FILE, 0, reinterpret_cast<LPARAM>(source.c_str()));
    PumpWaitingMessages();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(changed->IsModified());
}

// "dorvin plan.kvt", as the file manager runs it for a template: a new,
// untitled diagram made from the template, which stays as it was.
TEST_F(ImportTest, ATemplateOnTheCommandLineOpensAsANewDiagramMadeFromIt)
{
    const std::string plan = config.File("plan.kvt");
    {
        VANTO_DOC sample;
        ASSERT_TRUE(sample.OnNewDocument());
        kvtest::TypeDiagram(sample);
        sample.WriteTemplateFile(plan);
    }
    const std::vector<uint8_t> written = kvtest::ReadBytes(plan);
    VANTO_DOC *made = StartOn(plan);
    ASSERT_NE(made, nullptr);
    EXPECT_GT(made->model.GetCount(), 3);
    EXPECT_EQ(kvtest::ReadBytes(plan), written);
    EXPECT_TRUE(boxes.empty());
}

// "dorvin flow.kvp": the process file is imported into a new diagram, as
// File Open imports it (two boxes and the line between them here).
TEST_F(ImportTest, AProcessFileOnTheCommandLineIsImported)
{
    ByteWriter boxSection, lineSection;
    boxSection.I16(2);
    for (int box = 0; box < 2; ++box) {
        boxSection.I32(0), boxSection.I16(60), boxSection.I16(30), boxSection.U16(0);
        kvtest::Look(boxSection, 7, 2);
    }
    lineSection.I16(1);
    lineSection.U16(0), lineSection.U16(1), lineSection.Zeros(2), lineSection.U8(3), lineSection.U8(0);
    lineSection.U8(0x30), lineSection.Zeros(3), lineSection.U16(2), lineSection.Zeros(8);
    const std::string flow = config.File("flow.kvp");
    kvtest::WriteBytes(flow, kvtest::ProcessFile(std::vector<std::pair<int, std::vector<uint8_t>>>{
                                 {5, boxSection.Bytes()}, {6, lineSection.Bytes()}}));
    VANTO_DOC *imported = StartOn(flow);
    ASSERT_NE(imported, nullptr);
    int boxCount = 0;
    for (BOX *box : Elements<BOX>(imported->model))
        boxCount += box != nullptr;
    EXPECT_EQ(boxCount, 2);
    EXPECT_EQ(imported->model.flowConnections.GetCount(), 1);
}

} // namespace
