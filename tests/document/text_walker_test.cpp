// The document's text walker: the numbering of every text of a diagram by
// scope, replacements with their undo steps, and Replace All as one step.
#include "document/sample_diagram.h"
#include "document/text_search.h"
#include "document/find_options.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/connection_line.h"
#include "model/diagram_title.h"
#include "model/free_object.h"
#include "platform/ui/app.h"
#include "platform/ui/window.h"
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

// Fills a document with text of each kind and checks how its find context numbers, searches and
// replaces those texts. A text is addressed by scope and index, and the same text has another
// index under the scope that joins them all. Replacements go through the context, which records
// undo steps unless a batch is on. TEXT_SEARCH works on that same context, and the search position
// is kept there, so a test sets the position before each search.
class TextWalkerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame.Create(nullptr, "Frame", 0, RECT{0, 0, 200, 100}, nullptr, 0));
        app.mainWindow = &frame;
        DIAGRAM_MODEL &model = document.model;
        model.titles.AddTail(new DIAGRAM_TITLE("Orders"));
        TypeDiagram(document);
        // Needs the boxes, so it comes after TypeDiagram; box 1 is the only one with notes.
        model.Boxes()[1]->SetNotes("check the stock");
        model.freeObjects.AddTail(new FREE_OBJECT("first note"));
        model.freeObjects.AddTail(new FREE_OBJECT("second note"));
        for (const char *text : {"tool one", "tool two", "tool three"}) {
            auto *tool = new CONNECTION_LINE;
            // The kind marks the line as one drawn with the tool; the flow lines of the diagram
            // are in a list of their own.
            tool->kind = ITEM_TOOL_LINE;
            tool->points = {{10, 300}, {60, 350}};
            tool->SetText(text);
            model.drawingLines.AddTail(tool);
        }
    }
    void TearDown() override
    {
        // The pointer is cleared before the window goes, because the app and the document live on
        // until the members are destroyed.
        app.mainWindow = nullptr;
        frame.DestroyWindow();
    }
    std::vector<std::string> Texts(int scope)
    {
        std::vector<std::string> texts;
        // Count and text are asked for anew on each call, so the list shows the document as it is
        // now, also after a replacement or an undo.
        for (int i = 0; i < Walker().GetObjectCount(scope); ++i)
            texts.push_back(Walker().GetObjectText(i, scope));
        return texts;
    }
    DOC_FIND_CONTEXT &Walker() { return document.GetFindContext(); }

    App app{"Walker"};
    Window frame;
    VANTO_DOC document;
};

TEST_F(TextWalkerTest, EveryTextIsNumberedByScope)
{
    using Texts_ = std::vector<std::string>;
    EXPECT_EQ(Texts(FIND_SCOPE_TITLE), Texts_{"Orders"});
    EXPECT_EQ(Texts(FIND_SCOPE_BOX_TEXT),
              (Texts_{"Take the order", "In stock?", "(Yes) Ship it", "(No) Reorder", "Send the invoice"}));
    // Boxes without notes still take a number, with an empty text, so an index in this scope is
    // the box's own index.
    EXPECT_EQ(Texts(FIND_SCOPE_NOTES), (Texts_{"", "check the stock", "", "", ""}));
    const Texts_ lines = Texts(FIND_SCOPE_LINE_TEXT);
    // The flow lines are counted rather than compared as a list, so the test does not depend on
    // their order.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Yes"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "No"), 1);
    // Free objects first, then the drawing-tool lines.
    EXPECT_EQ(Texts(FIND_SCOPE_DRAWING_OBJECTS),
              (Texts_{"first note", "second note", "tool one", "tool two", "tool three"}));

    // All joins the five in order; the first box text follows the title.
    Texts_ all;
    // Stepping through the scopes relies on their constants being consecutive, from the title to
    // the drawing objects.
    for (int scope = FIND_SCOPE_TITLE; scope <= FIND_SCOPE_DRAWING_OBJECTS; ++scope)
        for (const std::string &text : Texts(scope))
            all.push_back(text);
    EXPECT_EQ(Texts(FIND_SCOPE_ALL), all);
    EXPECT_EQ(Walker().GetObjectText(1, FIND_SCOPE_ALL), "Take the order");

    // Outside the numbering: nothing, and nothing is changed.
    EXPECT_EQ(Walker().GetObjectText(5, FIND_SCOPE_DRAWING_OBJECTS), "");
    EXPECT_EQ(Walker().GetObjectText(-1, FIND_SCOPE_ALL), "");
    EXPECT_EQ(Walker().SetObjectText(99, FIND_SCOPE_ALL, "x"), 0);
}

TEST_F(TextWalkerTest, EachReplacementIsOneUndoStep)
{
    struct Case {
        int scope, index;
        const char *text;
    };
    // Drawing object 4 is the third tool line: the two free objects take 0 and 1, so the tool
    // lines start at 2.
    const Case cases[] = {
        {FIND_SCOPE_TITLE, 0, "Orders of May"},
        {FIND_SCOPE_BOX_TEXT, 0, "Take the call"},
        {FIND_SCOPE_NOTES, 1, "ask the store"},
        {FIND_SCOPE_DRAWING_OBJECTS, 1, "other note"},
        {FIND_SCOPE_DRAWING_OBJECTS, 4, "last tool"},
    };
    for (const Case &c : cases) {
        const std::string before = Walker().GetObjectText(c.index, c.scope);
        const int steps = document.undoSteps.GetCount();
        ASSERT_EQ(Walker().SetObjectText(c.index, c.scope, c.text), 1) << c.text;
        EXPECT_EQ(Walker().GetObjectText(c.index, c.scope), c.text);
        EXPECT_EQ(document.undoSteps.GetCount(), steps + 1) << c.text;
        EXPECT_TRUE(document.IsModified());
        // Undoing within the loop checks the step and also gives the next case the original texts.
        document.OnEditUndo();
        EXPECT_EQ(Walker().GetObjectText(c.index, c.scope), before) << c.text;
    }

    // A branch's line text is also the head of its box's text.
    const std::vector<std::string> lines = Texts(FIND_SCOPE_LINE_TEXT);
    // The line's number is looked up instead of assumed; if no line read "Yes", this would be the
    // count, one past the last line.
    const int yes = int(std::find(lines.begin(), lines.end(), "Yes") - lines.begin());
    ASSERT_EQ(Walker().SetObjectText(yes, FIND_SCOPE_LINE_TEXT, "Sure"), 1);
    // The box text is put together with the branch's line text, so one replacement shows in two
    // scopes and one undo takes back both.
    EXPECT_EQ(Walker().GetObjectText(2, FIND_SCOPE_BOX_TEXT), "(Sure) Ship it");
    document.OnEditUndo();
    EXPECT_EQ(Walker().GetObjectText(2, FIND_SCOPE_BOX_TEXT), "(Yes) Ship it");
}

TEST_F(TextWalkerTest, FindNextSearchesOnlyItsScope)
{
    struct Case {
        int scope;
        const char *find;
        int index, position;
    };
    // Under all scopes "stock" is found at index 2, because the title takes 0 and "In stock?", box
    // 1, follows at 1 + 1. The last case looks for it in the title alone and must find nothing,
    // although a box and a note hold it.
    const Case cases[] = {
        {FIND_SCOPE_TITLE, "der", 0, 2},      {FIND_SCOPE_BOX_TEXT, "stock", 1, 3},
        {FIND_SCOPE_NOTES, "stock", 1, 10},   {FIND_SCOPE_DRAWING_OBJECTS, "two", 3, 5},
        {FIND_SCOPE_ALL, "stock", 2, 3},      {FIND_SCOPE_TITLE, "stock", -1, -1},
    };
    for (const Case &c : cases) {
        FIND_OPTIONS options;
        options.SetFindText(c.find);
        options.SetScope(c.scope);
        options.SetDirection(FIND_DIR_DOWN);
        // The context outlives each search, so without this the next case would start from the
        // last hit.
        Walker().SetSearchPosition(0, 0);
        TEXT_SEARCH search(Walker(), options, TEXT_SEARCH::STOP_AT_START);
        const int found = search.FindNext(true);
        EXPECT_EQ(found, c.index >= 0 ? 1 : 0) << c.scope << " " << c.find;
        int position = 0, index = 0;
        Walker().GetSearchPosition(position, index);
        if (found) {
            EXPECT_EQ(index, c.index) << c.scope << " " << c.find;
            EXPECT_EQ(position, c.position) << c.scope << " " << c.find;
        }
    }
    // A line text: the flow line that carries "Yes".
    const std::vector<std::string> lines = Texts(FIND_SCOPE_LINE_TEXT);
    FIND_OPTIONS options;
    // Capitals find "Yes" at position 1, since the case rule is left at its default here.
    options.SetFindText("ES");
    options.SetScope(FIND_SCOPE_LINE_TEXT);
    Walker().SetSearchPosition(0, 0);
    TEXT_SEARCH search(Walker(), options, TEXT_SEARCH::STOP_AT_START);
    ASSERT_EQ(search.FindNext(true), 1);
    int position = 0, index = 0;
    Walker().GetSearchPosition(position, index);
    EXPECT_EQ(lines[size_t(index)], "Yes");
    EXPECT_EQ(position, 1);
}

TEST_F(TextWalkerTest, ReplaceAllIsOneUndoStepOverEveryScope)
{
    FIND_OPTIONS options;
    options.SetFindText("the");
    options.SetReplaceText("THE");
    // With exact case a replaced "THE" no longer matches "the", and each hit differs from its
    // replacement.
    options.SetMatchCase(1);
    const std::vector<std::string> before = Texts(FIND_SCOPE_ALL);

    DOC_FIND_CONTEXT &walker = Walker();
    walker.SetSearchPosition(0, 0);
    TEXT_SEARCH search(walker, options, TEXT_SEARCH::STOP_AT_START);
    // Replace All starts from a current hit, so one has to be found first.
    ASSERT_EQ(search.FindNext(false), 1);
    const int steps = document.undoSteps.GetCount();
    // The one snapshot is taken before the batch begins. While the batch is on, the replacements
    // add no steps of their own, which is why the count rises by 1 for three changed texts.
    document.SaveUndoCanvas();
    walker.SetBatch(true);
    EXPECT_EQ(search.ReplaceAll(), 3); // two boxes and a note
    // Ends the batch, so that later replacements record their own steps again.
    walker.SetBatch(false);
    EXPECT_EQ(document.undoSteps.GetCount(), steps + 1);
    EXPECT_EQ(Walker().GetObjectText(0, FIND_SCOPE_BOX_TEXT), "Take THE order");
    EXPECT_EQ(Walker().GetObjectText(4, FIND_SCOPE_BOX_TEXT), "Send THE invoice");
    EXPECT_EQ(Walker().GetObjectText(1, FIND_SCOPE_NOTES), "check THE stock");

    document.OnEditUndo();
    // All texts are compared, not just the three changed ones, so a text that the single undo
    // missed or altered would show.
    EXPECT_EQ(Texts(FIND_SCOPE_ALL), before);
}

} // namespace
