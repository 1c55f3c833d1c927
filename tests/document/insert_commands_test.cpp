// The insert commands build their items from the shipped macro file's
// templates and put them into the outline.
#include "common/outline_text.h"
#include "common/test_util.h"
#include "document/macro_library.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/box_node.h"
#include "model/outline_item.h"
#include "platform/folders.h"
#include "platform/ui/message_box.h"
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

class InsertCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(VANTO_DOC::MacroLibrary().LoadFile(JoinPath(std::getenv("KV_PROGRAM_DIR"), "macro001.tml")), 0);
        doc.undoFilePath = folder.File("undo1.und");
        kvtest::WriteBytes(doc.undoFilePath, {});
        kvtest::FillOutline(doc.model.outline, "Plan\n  Take the order\n  Close\n");
        doc.model.outline.SyncGotoLines();
        doc.model.outline.BuildBoxArray();
        doc.model.outline.BuildTree();
        doc.model.Rebuild(0);
    }

    OUTLINE_ITEM *Line(const std::string &text)
    {
        for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(doc.model.outline))
            if (text == line->GetText())
                return line;
        return nullptr;
    }

    void MakeCurrent(const char *text) { doc.currentObject.Set(0, Line(text)->GetBox()); }

    // The lines below the line, as "level:construct type" of their boxes.
    std::string Below(const char *text)
    {
        std::string out;
        OUTLINE_ITEM *head = Line(text);
        for (OUTLINE_ITEM *line = head->NextLine(); line && line->level > head->level; line = line->NextLine())
            out += std::to_string(line->level) + ":" +
                   (line->GetBox() ? std::to_string(line->GetBox()->attributes.constructType) : "-") + " ";
        return out;
    }

    kvtest::TempFolder folder;
    VANTO_DOC doc;
};

// Each macro marks the head's text and puts its template's items below it;
// undo takes them back.
TEST_F(InsertCommandsTest, MacrosInsertTheirTemplatesBelowTheCurrentLine)
{
    const struct {
        UINT command;
        const char *marker;
        int headType;
    } cases[] = {
        {32773, "\\", BOX_TREE},
        {32774, "?", BOX_IF},
        {32775, ":", BOX_CASE},
        {32776, ";", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        const int boxes = doc.model.GetCount();
        MakeCurrent("Take the order");
        doc.OnInsertCommand(c.command);
        OUTLINE_ITEM *head = Line(std::string("Take the order") + c.marker);
        ASSERT_NE(head, nullptr);
        EXPECT_GT(doc.model.GetCount(), boxes);
        EXPECT_NE(Below(head->GetText()), "");
        if (c.headType >= 0) {
            EXPECT_EQ(head->GetBox()->attributes.constructType, c.headType);
        }
        doc.OnEditUndo();
        EXPECT_EQ(doc.model.GetCount(), boxes);
        ASSERT_NE(Line("Take the order"), nullptr);
    }
}

TEST_F(InsertCommandsTest, NewItemAndNewStartsGoAfterTheLineAndAtTheEnd)
{
    MakeCurrent("Take the order");
    doc.OnInsertCommand(32770);
    EXPECT_EQ(doc.model.GetCount(), 3);
    OUTLINE_ITEM *added = Line("Take the order")->NextLine();
    EXPECT_EQ(added->level, 1);
    EXPECT_NE(added, Line("Close"));
    EXPECT_EQ(doc.currentObject.Get(), added->GetBox());

    doc.OnInsertCommand(32771);
    OUTLINE_ITEM *last = doc.model.outline.LastLine();
    EXPECT_STREQ(last->GetText(), "New start.");
    EXPECT_EQ(doc.model.GetCount(), 4);
}

// The line editor's request after a typed If head.
TEST_F(InsertCommandsTest, MacroAfterATypedHeadInsertsItsTemplate)
{
    OUTLINE_ITEM *line = Line("Take the order");
    EXPECT_EQ(doc.InsertItemFromOutline(line, BOX_IF), 1);
    EXPECT_NE(Below("Take the order"), "");
    EXPECT_EQ(doc.InsertItemFromOutline(nullptr, BOX_IF), 0);
    EXPECT_EQ(doc.InsertItemFromOutline(line, 5), 0);
}

} // namespace
