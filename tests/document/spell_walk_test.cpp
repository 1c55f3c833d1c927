// The spell check's walk over a document with the system's en_US
// dictionary: stops at the misspellings of every text, Change written back
// with undo, Change All and Ignore All for the rest of the run, a clean
// diagram, and a word added to the user's word list that later runs accept.
#include "document/sample_diagram.h"
#include "document/spell_engine.h"
#include "document/spell_text_source.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/diagram_title.h"
#include "outside/spelling/ssce.h"
#include "platform/registry.h"
#include "platform/ui/app.h"
#include "platform/ui/window.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>

using namespace kvtest;

namespace {

class SpellWalkTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settingsDir.isValid());
        savedConfig = std::getenv("KV_CONFIG_DIR") ? std::getenv("KV_CONFIG_DIR") : "";
        setenv("KV_CONFIG_DIR", settingsDir.path().toLocal8Bit().constData(), 1);
        ResetRegistryState();
        SSCE_SetRegTreeName("Software\\HALVERN\\KESTROVA\\Kestrova 5.1\\SpellCheck");
        ASSERT_TRUE(frame.Create(nullptr, "Frame", 0, RECT{0, 0, 200, 100}, nullptr, 0));
        app.mainWindow = &frame;
    }
    void TearDown() override
    {
        app.mainWindow = nullptr;
        frame.DestroyWindow();
        ResetRegistryState();
        setenv("KV_CONFIG_DIR", savedConfig.c_str(), 1);
    }
    void Type(VANTO_DOC &document, const char *outline)
    {
        document.model.titles.AddTail(new DIAGRAM_TITLE("Orders"));
        TypeDiagram(document, outline);
    }
    static std::string BoxText(VANTO_DOC &document, int i)
    {
        const char *text = document.model.Boxes()[size_t(i)]->GetText();
        return text ? text : "";
    }

    QTemporaryDir settingsDir;
    std::string savedConfig;
    App app{"Spelling"};
    Window frame;
};

TEST_F(SpellWalkTest, ChangesReachTheTextsAndListsLastForTheRun)
{
    VANTO_DOC document;
    Type(document, "Orders\n  recieve the order\n  Check teh stock\n  Send teh slip\n  Recieve it\n");
    SPELL_ENGINE engine;
    engine.Open();
    ASSERT_TRUE(engine.IsOpen());
    SPELL_TEXT_SOURCE walk(engine, [&] { return &document; });

    ASSERT_EQ(walk.HasMoreWords(), 1);
    EXPECT_STREQ(walk.Word(), "recieve");
    char words[4096];
    S16 scores[4096];
    ASSERT_GT(SSCE_Suggest(S16(engine.engineId), walk.Word(), 20, words, sizeof words, scores, 4096), 0);
    EXPECT_STREQ(words, "receive");

    // Change All: this word now, the same word later without a stop.
    walk.AddWord(engine.temporaryLex, SSCE_AUTO_CHANGE_ACTION, "receive");
    const int steps = document.undoSteps.GetCount();
    EXPECT_EQ(walk.ReplaceWord("receive"), 1);
    EXPECT_TRUE(document.IsModified());

    ASSERT_EQ(walk.HasMoreWords(), 1);
    EXPECT_STREQ(walk.Word(), "teh");
    EXPECT_EQ(BoxText(document, 0), "receive the order"); // written back on leaving the box
    EXPECT_EQ(document.undoSteps.GetCount(), steps + 1);

    // Ignore All passes the later "teh"; the change list mends "Recieve" in
    // its own case.
    walk.AddWord(engine.temporaryLex, SSCE_IGNORE_ACTION, "");
    walk.SkipWord();
    EXPECT_EQ(walk.HasMoreWords(), 0);
    EXPECT_FALSE(walk.Failed());
    EXPECT_EQ(BoxText(document, 1), "Check teh stock");
    EXPECT_EQ(BoxText(document, 2), "Send teh slip");
    EXPECT_EQ(BoxText(document, 3), "Receive it");

    document.OnEditUndo();
    EXPECT_EQ(BoxText(document, 3), "Recieve it");

    // A new run has a new engine: the run's lists are gone.
    SPELL_ENGINE later;
    later.Open();
    SPELL_TEXT_SOURCE again(later, [&] { return &document; });
    ASSERT_EQ(again.HasMoreWords(), 1);
    EXPECT_STREQ(again.Word(), "teh");
}

TEST_F(SpellWalkTest, ACleanDiagramEndsAtOnce)
{
    VANTO_DOC document;
    Type(document, "Orders\n  Take the order\n  Send the invoice\n");
    SPELL_ENGINE engine;
    engine.Open();
    document.SetModifiedFlag(FALSE);
    SPELL_TEXT_SOURCE walk(engine, [&] { return &document; });
    EXPECT_EQ(walk.HasMoreWords(), 0);
    EXPECT_FALSE(walk.Failed());
    EXPECT_FALSE(document.IsModified());
    EXPECT_TRUE(document.undoSteps.IsEmpty());

    // Without an active document there is nothing to walk.
    SPELL_TEXT_SOURCE none(engine, [] { return static_cast<VANTO_DOC *>(nullptr); });
    EXPECT_EQ(none.HasMoreWords(), 0);
}

// An engine that fails ends the walk as failed, not as complete.
TEST_F(SpellWalkTest, AFailingEngineIsNoCompletedCheck)
{
    VANTO_DOC document;
    Type(document, "Orders\n  Check teh stock\n");
    SPELL_ENGINE engine;
    engine.engineId = 32000; // no such session
    SPELL_TEXT_SOURCE walk(engine, [&] { return &document; });
    EXPECT_EQ(walk.HasMoreWords(), 0);
    EXPECT_TRUE(walk.Failed());
}

// A text edited while the walk stood at one of its words is checked again
// as it now is; the walk's old copy never overwrites it.
TEST_F(SpellWalkTest, AnEditDuringTheWalkIsKept)
{
    VANTO_DOC document;
    Type(document, "Orders\n  Check teh stock\n");
    SPELL_ENGINE engine;
    engine.Open();
    SPELL_TEXT_SOURCE walk(engine, [&] { return &document; });
    ASSERT_EQ(walk.HasMoreWords(), 1);
    document.model.Boxes()[0]->SetText("Check all teh stok");
    walk.ReplaceWord("the");
    ASSERT_EQ(walk.HasMoreWords(), 1);
    EXPECT_STREQ(walk.Word(), "teh");
    EXPECT_EQ(BoxText(document, 0), "Check all teh stok");
}

TEST_F(SpellWalkTest, AWordAddedToTheUserListLastsBeyondTheRun)
{
    VANTO_DOC document;
    Type(document, "Orders\n  Ask Dorvinel\n");
    {
        SPELL_ENGINE engine;
        engine.Open();
        ASSERT_FALSE(engine.userLexIds.empty());
        SPELL_TEXT_SOURCE walk(engine, [&] { return &document; });
        ASSERT_EQ(walk.HasMoreWords(), 1);
        EXPECT_STREQ(walk.Word(), "Dorvinel");
        walk.AddWord(engine.userLexIds[0], SSCE_IGNORE_ACTION, "");
    }
    SPELL_ENGINE next;
    next.Open();
    SPELL_TEXT_SOURCE walk(next, [&] { return &document; });
    EXPECT_EQ(walk.HasMoreWords(), 0);
}

} // namespace
