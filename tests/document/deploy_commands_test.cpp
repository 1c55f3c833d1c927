// The deployment table commands the document carries out: lanes inserted
// and deleted, the association with a hierarchy toggled and saved, Adjust
// to Diagram, Select Table and deleting the table. Each change is one undo
// step and marks the document modified.
#include "doc_file_fixture.h"
#include "document/diagram_command_ids.h"
#include "document/sample_diagram.h"
#include "document/vanto_doc.h"
#include "document/warning_once.h"
#include "model/box.h"
#include "model/box_node.h"
#include "model/connection_line.h"
#include "model/deploy_fixture.h"
#include "model/line_label.h"
#include "platform/ui/cmd_ui.h"
#include "platform/win_math.h"
#include "platform/ui/framework_ids.h"
#include "settings/preferences.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace kvtest;

namespace {

class DeployCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        GetProgramPreferences().warnings = WARNING_FLAGS();
        SetWarningPrompt([this](const std::string &text, int32_t &) {
            warnings.push_back(text);
            return warningAnswer;
        });
    }
    void TearDown() override { SetWarningPrompt(nullptr); }

    void Command(UINT id) { document.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    StateCmdUI Update(UINT id)
    {
        StateCmdUI state;
        state.id = id;
        state.DoUpdate(&document, TRUE);
        return state;
    }
    // The label becomes current with its lane selected, as a click makes it.
    void Pick(LANE_LABEL *label)
    {
        document.currentObject.Set(0, label);
        document.model.deployTables.UpdateLaneSelection(label);
    }
    // A table over the whole typed diagram, its lanes wide enough for it.
    DEPLOY_TABLE *TableAroundDiagram(int rows = 2, int columns = 2)
    {
        const RECT s = document.model.treeRoot.firstChild->GetSubtreeRect();
        return AddTable(document.model, RECT{s.left - 60, s.top - 60, s.right + 60, s.bottom + 60}, rows, columns);
    }

    VANTO_DOC document;
    std::vector<std::string> warnings;
    int warningAnswer = IDOK;
};

// Each lane command on the lanes of the current label: one undo step that
// Undo takes back; a command for the other kind of lane, or deleting the
// last lane, changes nothing and records nothing.
TEST_F(DeployCommandsTest, LanesAreInsertedAndDeletedAsOneUndoStep)
{
    struct Case {
        UINT id;
        bool onRow;       // the current label is a row label, else a column one
        bool alsoOther;   // a label of the other kind is selected too
        int rows, columns; // of a 3 by 3 table afterwards
    };
    const Case cases[] = {
        {ID_DEPLOY_INSERT_ROW, true, false, 4, 3},     {ID_DEPLOY_INSERT_COLUMN, false, false, 3, 4},
        {ID_DEPLOY_INSERT_LANE, true, false, 4, 3},    {ID_DEPLOY_INSERT_LANE, false, false, 3, 4},
        {ID_DEPLOY_DELETE_ROW, true, false, 2, 3},     {ID_DEPLOY_DELETE_COLUMN, false, false, 3, 2},
        {ID_DEPLOY_DELETE_LANES, true, true, 2, 2},    {ID_DEPLOY_INSERT_ROW, false, false, 3, 3},
        {ID_DEPLOY_DELETE_COLUMN, true, false, 3, 3},
    };
    for (const Case &c : cases) {
        VANTO_DOC fresh;
        DEPLOY_TABLE *table = AddTable(fresh.model, RECT{0, 0, 400, 400});
        LANE_LABEL *row = table->leftLabels.At(1), *column = table->topLabels.At(1);
        fresh.currentObject.Set(0, c.onRow ? row : column);
        fresh.model.deployTables.UpdateLaneSelection(c.onRow ? row : column);
        if (c.alsoOther)
            (c.onRow ? column : row)->Select(1);
        fresh.OnCmdMsg(c.id, CN_COMMAND, nullptr, nullptr);
        const bool changed = c.rows != 3 || c.columns != 3;
        EXPECT_EQ(table->RowCount(), c.rows) << c.id;
        EXPECT_EQ(table->ColumnCount(), c.columns) << c.id;
        EXPECT_EQ(fresh.undoSteps.GetCount(), changed ? 1 : 0) << c.id;
        EXPECT_EQ(bool(fresh.IsModified()), changed) << c.id;
        EXPECT_EQ(int(table->rightLabels.GetCount()), c.rows) << "both sides keep one label a lane";
        EXPECT_EQ(table->rowLines.GetCount(), c.rows + 1) << c.id;
        if (!changed)
            continue;
        fresh.OnEditUndo();
        DEPLOY_TABLE *back = fresh.model.deployTables.First();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->RowCount(), 3) << c.id;
        EXPECT_EQ(back->ColumnCount(), 3) << c.id;
    }

    // The only row of a table is never deleted.
    VANTO_DOC single;
    DEPLOY_TABLE *one = AddTable(single.model, RECT{0, 0, 400, 400}, 1, 2);
    single.currentObject.Set(0, one->leftLabels.First());
    single.OnCmdMsg(ID_DEPLOY_DELETE_ROW, CN_COMMAND, nullptr, nullptr);
    single.OnCmdMsg(ID_DEPLOY_DELETE_LANES, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(one->RowCount(), 1);
    EXPECT_EQ(single.undoSteps.GetCount(), 0);
}

// Associating takes the hierarchy inside the table into its lanes; the
// association is saved with the document; letting go leaves every box
// where it stands and in no lane. Without a hierarchy inside, the command
// is off and does nothing.
TEST_F(DeployCommandsTest, AssociationIsToggledAndSaved)
{
    TypeDiagram(document);
    document.ResetUndoHistory();
    DEPLOY_TABLE *table = TableAroundDiagram();
    document.currentObject.Set(0, table);
    StateCmdUI state = Update(ID_DEPLOY_ASSOCIATE);
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ(state.checked, 0);
    EXPECT_FALSE(Update(ID_DEPLOY_ADJUST).enabled) << "only an associated table is adjusted";

    Command(ID_DEPLOY_ASSOCIATE);
    BOX_NODE *top = document.model.treeRoot.firstChild;
    ASSERT_EQ(table->headingBox, top->box);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(document.undoSteps.GetCount(), 1);
    EXPECT_TRUE(document.IsModified());
    for (BOX *box : document.model.Boxes())
        EXPECT_GE(box->laneRow, 0) << box->GetText();
    state = Update(ID_DEPLOY_ASSOCIATE);
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ(state.checked, 1);

    DIAGRAM_MODEL reread;
    Load(Save(document.model), reread);
    ASSERT_EQ(reread.deployTables.GetCount(), 1);
    ASSERT_NE(reread.deployTables.First()->headingBox, nullptr);
    EXPECT_EQ(reread.deployTables.First()->headingBox->treeNode, reread.treeRoot.firstChild);

    std::vector<RECT> placed;
    for (BOX *box : document.model.Boxes())
        placed.push_back(box->GetRect());
    Command(ID_DEPLOY_ASSOCIATE);
    EXPECT_EQ(table->headingBox, nullptr);
    EXPECT_EQ(document.undoSteps.GetCount(), 2);
    size_t i = 0;
    for (BOX *box : document.model.Boxes()) {
        EXPECT_EQ(box->laneRow, -1);
        EXPECT_EQ(box->laneColumn, -1);
        EXPECT_EQ(placed[i++], box->GetRect()) << box->GetText();
    }
    document.model.Rebuild(0);
    i = 0;
    for (BOX *box : document.model.Boxes())
        EXPECT_EQ(placed[i++], box->GetRect()) << "kept by a rebuild too: " << box->GetText();

    document.OnEditUndo();
    ASSERT_NE(document.model.deployTables.First(), nullptr);
    EXPECT_NE(document.model.deployTables.First()->headingBox, nullptr);

    VANTO_DOC apart;
    TypeDiagram(apart);
    const RECT s = apart.model.treeRoot.firstChild->GetSubtreeRect();
    DEPLOY_TABLE *away = AddTable(apart.model, RECT{s.right + 200, 0, s.right + 600, 400});
    apart.currentObject.Set(0, away);
    StateCmdUI off;
    off.id = ID_DEPLOY_ASSOCIATE;
    off.DoUpdate(&apart, TRUE);
    EXPECT_FALSE(off.enabled);
    EXPECT_EQ(apart.ToggleDeployAssociation(true), 0);
    EXPECT_EQ(away->headingBox, nullptr);
    EXPECT_EQ(apart.undoSteps.GetCount(), 0);
}

// With two hierarchies the user is warned once; Cancel leaves the table
// alone, OK associates the first hierarchy that lies inside the table.
TEST_F(DeployCommandsTest, SeveralHierarchiesAreWarnedAbout)
{
    TypeDiagram(document, "Two\nPlan\n  Draft\nReview\n  Check\n");
    ASSERT_GT(document.model.treeRoot.GetChildCount(), 1);
    const RECT s = document.model.treeRoot.firstChild->nextSibling->GetSubtreeRect();
    DEPLOY_TABLE *table = AddTable(document.model, RECT{s.left - 60, s.top - 60, s.right + 60, s.bottom + 60});
    document.ResetUndoHistory();

    warningAnswer = IDCANCEL;
    EXPECT_EQ(document.ToggleDeployAssociation(true), 0);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(table->headingBox, nullptr);
    EXPECT_EQ(document.undoSteps.GetCount(), 0);

    warningAnswer = IDOK;
    EXPECT_EQ(document.ToggleDeployAssociation(true), 1);
    EXPECT_EQ(table->headingBox, table->FindTopNodeInside()->box);
    EXPECT_EQ(warnings.size(), 2u);
}

// Adjust to Diagram shrinks the lanes to the padding and grows them around
// their members again: a lane stretched by hand comes back, as one undo step.
TEST_F(DeployCommandsTest, AdjustToDiagramFitsTheLanesToTheirMembers)
{
    TypeDiagram(document);
    DEPLOY_TABLE *table = TableAroundDiagram(1, 1);
    document.currentObject.Set(0, table);
    Command(ID_DEPLOY_ASSOCIATE);
    ASSERT_NE(table->headingBox, nullptr);
    document.currentObject.Set(0, table);
    ASSERT_TRUE(Update(ID_DEPLOY_ADJUST).enabled);
    const int fitted = table->OuterRect().right - table->OuterRect().left;
    RECT wide = table->OuterRect();
    wide.right += 500;
    table->ResizeTo(wide);
    ASSERT_GT(table->OuterRect().right - table->OuterRect().left, fitted + 400);
    const int steps = document.undoSteps.GetCount();

    Command(ID_DEPLOY_ADJUST);
    EXPECT_LT(table->OuterRect().right - table->OuterRect().left, fitted + 400);
    EXPECT_EQ(table->forceAlignment, 0);
    EXPECT_EQ(document.undoSteps.GetCount(), steps + 1);
    const RECT lanes = table->GetLaneArea(), held = document.model.treeRoot.firstChild->GetSubtreeRect();
    RECT both{};
    UnionRect(&both, &lanes, &held);
    EXPECT_TRUE(EqualRect(&both, &lanes)) << "the hierarchy stays in the lanes";
}

// Select Table makes the current label's table current and selected; the
// table then goes with Delete, every box leaving its lane, and Insert Table
// is offered again; Undo brings the table back.
TEST_F(DeployCommandsTest, SelectAndDeleteTheTable)
{
    TypeDiagram(document);
    DEPLOY_TABLE *table = TableAroundDiagram();
    document.currentObject.Set(0, table);
    Command(ID_DEPLOY_ASSOCIATE);
    Pick(table->topLabels.First());
    EXPECT_TRUE(Update(ID_DEPLOY_SELECT_TABLE).enabled);
    EXPECT_FALSE(Update(ID_DEPLOY_DELETE_TABLE).enabled);
    Command(ID_DEPLOY_SELECT_TABLE);
    EXPECT_EQ(document.currentObject.Get(), table);
    EXPECT_TRUE(table->selected);
    EXPECT_TRUE(Update(ID_DEPLOY_DELETE_TABLE).enabled);
    EXPECT_FALSE(Update(ID_DEPLOY_SELECT_TABLE).enabled);

    const int steps = document.undoSteps.GetCount();
    EXPECT_EQ(document.DeleteDeployTables(), 1);
    EXPECT_TRUE(document.model.deployTables.IsEmpty());
    EXPECT_EQ(document.currentObject.Get(), nullptr);
    EXPECT_EQ(document.undoSteps.GetCount(), steps + 1);
    for (BOX *box : document.model.Boxes())
        EXPECT_EQ(box->laneRow, -1);
    EXPECT_TRUE(document.model.deployTables.IsCommandEnabled(32969, nullptr));

    document.OnEditUndo();
    EXPECT_EQ(document.model.deployTables.GetCount(), 1);
}

// Insert > Deployment > Table (3 by 3) on charts top to bottom and left to
// right, some with boxes sized by the user: the lanes grow around the boxes
// they take, so no two boxes overlap and every box stands in its cell; no
// branch text is left under a box, where the box would hide it.
TEST_F(DeployCommandsTest, AThreeByThreeTableKeepsBoxesApartAndTextsInSight)
{
    struct SIZED {
        const char *box;
        int halfWidth, halfHeight;
    };
    struct Case {
        const char *outline;
        int orientation;
        std::vector<SIZED> sized;
    };
    const char *const decision = "T\n  Check 0?\n    (No) Do 1\n  End\n";
    const char *const choice =
        "T\n  Pick 0:\n    (Out 0) Do 1\n    (In stock 1) Do 2\n    (Out 2) Do 3\n    (In stock 3) Do 4\n  End\n";
    const std::vector<SIZED> resized = {{"Check 0?", 58, 22}, {"Do 1", 56, 29}, {"End", 54, 21}};
    const Case cases[] = {
        {decision, 0, {}},    {decision, 3, {}}, {decision, 0, resized}, {decision, 3, resized},
        {choice, 0, {}},      {choice, 3, {}},   {SAMPLE_FLOWCHART, 0, {}}, {SAMPLE_FLOWCHART, 3, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.outline) + "orientation " + std::to_string(c.orientation) + ", sized " +
                     std::to_string(!c.sized.empty()));
        VANTO_DOC doc;
        doc.model.settings.orientation = c.orientation;
        TypeDiagram(doc, c.outline);
        // Sized as a drag of a box's grip sizes it.
        for (const SIZED &each : c.sized)
            for (BOX *box : doc.model.Boxes()) {
                box->selected = box->GetText() && std::string(box->GetText()).find(each.box) != std::string::npos;
                if (box->selected)
                    doc.model.SetSelectionSize(SIZE{each.halfWidth, each.halfHeight}, 1);
            }
        doc.model.Rebuild(0);
        DEPLOY_TABLE *table = doc.InsertDeployTable(DEPLOY_TABLE_SETTINGS{});
        ASSERT_NE(table, nullptr);
        ASSERT_NE(table->headingBox, nullptr);

        std::vector<BOX *> shown;
        for (BOX *box : doc.model.Boxes())
            if (box->attributes.IsVisible())
                shown.push_back(box);
        RECT common;
        for (size_t i = 0; i < shown.size(); ++i) {
            const RECT a = shown[i]->GetRect();
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const RECT b = shown[j]->GetRect();
                EXPECT_FALSE(IntersectRect(&common, &a, &b)) << shown[i]->GetText() << " over " << shown[j]->GetText();
            }
            const LANE_LABEL *row = table->leftLabels.At(shown[i]->laneRow);
            const LANE_LABEL *column = table->topLabels.At(shown[i]->laneColumn);
            ASSERT_TRUE(row && column) << shown[i]->GetText() << " in no cell";
            const RECT rows = row->GetRect(), columns = column->GetRect();
            EXPECT_TRUE(a.top >= rows.top && a.bottom <= rows.bottom && a.left >= columns.left &&
                        a.right <= columns.right)
                << shown[i]->GetText() << " outside its cell";
        }
        for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(doc.model.flowConnections)) {
            const LINE_LABEL *label = line->GetLabel();
            if (!label || !label->GetText() || !label->IsMeasured())
                continue;
            const RECT text = label->GetRect();
            for (const BOX *box : shown) {
                const RECT r = box->GetRect();
                EXPECT_FALSE(IntersectRect(&common, &text, &r)) << "\"" << label->GetText() << "\" under " << box->GetText();
            }
        }
    }
}

} // namespace
