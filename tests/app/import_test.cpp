// Imports in the running program: a text outline becomes a new diagram, and
// a reading that fails closes the new window without asking to save it.
#include "canvas_fixture.h"
#include "document/kvo_reader.h"
#include "document/wmu_messages.h"
#include "model/box.h"

namespace {

class ImportTest : public CanvasTest {
protected:
    size_t DocumentCount() { return app->GetDocTemplates().front()->GetDocuments().size(); }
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

} // namespace
