// The spell check's dialog over a document, with the system's en_US
// dictionary: it stops at a misspelling with suggestions, Change mends the
// box text, and the end of the walk closes it with its message.
#include "dialog_fixture.h"
#include "common/outline_text.h"
#include "dialogs/spell_check_dlg.h"
#include "document/find_options.h"
#include "model/box.h"
#include "model/diagram_title.h"
#include "platform/ui/controls.h"

namespace {

// Builds a small diagram from an outline and starts the spell check on it through the frame's
// document. Start() returns the open dialog when there is a word to correct, and null when a
// dialog is already open or the walk ends without a stop. The tests follow the walk through the
// dialog's fields, the box text, the collected messages and the shared find options.
class SpellDialogTest : public DialogTest {
protected:
    void Type(const char *outline)
    {
        DIAGRAM_MODEL &model = document.model;
        model.titles.AddTail(new DIAGRAM_TITLE("Orders"));
        kvtest::FillOutline(model.outline, outline);
        // The tree is built from the filled outline before Rebuild, which leaves the model with
        // the boxes that the tests read.
        model.outline.BuildTree();
        model.Rebuild(0);
        frame.document = &document;
    }
    void TearDown() override
    {
        DialogTest::TearDown();
        frame.document = nullptr;
    }

    VANTO_DOC document;
};

TEST_F(SpellDialogTest, ChangeMendsTheWordAndTheEndClosesTheDialog)
{
    Type("Orders\n  Check teh stock\n");
    SPELL_CHECK_DLG *dialog = SPELL_CHECK_DLG::Start();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(GetFindOptions().spellDialogOpen);
    EXPECT_EQ(SPELL_CHECK_DLG::Start(), nullptr); // one dialog at a time
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_EQ(TextOf(dialog->GetDlgItem(SPELL_CHECK_DLG::IDC_NOT_IN_DICTIONARY)), "teh");
    auto *suggestions = static_cast<ListBox *>(dialog->GetDlgItem(SPELL_CHECK_DLG::IDC_SUGGESTIONS));
    ASSERT_GT(suggestions->GetCount(), 0);
    std::string first;
    suggestions->GetText(0, first);
    EXPECT_EQ(TextOf(dialog->GetDlgItem(SPELL_CHECK_DLG::IDC_CHANGE_TO)), first);

    // The word is typed over the first suggestion, so the test does not depend on the order of the
    // dictionary's suggestions.
    dialog->SetDlgItemText(SPELL_CHECK_DLG::IDC_CHANGE_TO, "the");
    // Cleared here so that the flag checked below can come only from the change.
    document.SetModifiedFlag(FALSE);
    // This was the only misspelling, so the same click also ends the walk and closes the dialog;
    // its pointer is not used after this.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(SPELL_CHECK_DLG::IDC_CHANGE, BN_CLICKED), 0);
    EXPECT_EQ(std::string(document.model.Boxes()[0]->GetText()), "Check the stock");
    EXPECT_TRUE(document.IsModified());
    EXPECT_FALSE(document.undoSteps.IsEmpty());
    EXPECT_EQ(boxes, std::vector<std::string>{"Spell checking completed."});
    EXPECT_FALSE(GetFindOptions().spellDialogOpen);
    EXPECT_TRUE(IsSavedRect(GetFindOptions().spellDialogRect));
}

TEST_F(SpellDialogTest, ACleanDiagramIsCompletedAtOnce)
{
    Type("Orders\n  Check the stock\n");
    EXPECT_EQ(SPELL_CHECK_DLG::Start(), nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"Spell checking completed."});
    EXPECT_FALSE(GetFindOptions().spellDialogOpen);
}

} // namespace
