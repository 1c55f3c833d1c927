/*
 * Checks the table of rows and columns that frames a diagram's boxes: its stored form, its
 * geometry, its editing and its drawing. A rectangle is first turned into strip and lane sizes,
 * from which four strips of labels and two sets of grid lines are built; edits then start from a
 * selection, a mark, a tracked border or a style slot. The tests mostly compare rectangles, line
 * offsets, label texts or stored bytes after such a step, so many expected numbers follow from the
 * strip size of 48 and the table's rectangle. The font and drawing globals outlive a test, so
 * tests that depend on them set them first and put back what they changed for others.
 */
#include "archive_bytes.h"
#include "deploy_fixture.h"
#include "line_fixture.h"
#include "text_fit_fixture.h"
#include "tree_fixture.h"
#include "model/command_flags.h"
#include "shapes/draw_globals.h"
#include "platform/gdi/recording_dc.h"
#include "platform/win_math.h"
#include <gtest/gtest.h>
#include <stdexcept>

using namespace kvtest;

namespace {

// The parentheses of a call keep its commas together inside the gtest macros; a bare braced list
// would be split by the preprocessor into several macro arguments.
RECT R(int l, int t, int r, int b) { return {l, t, r, b}; }

// Gives the stored form of a table as one value, so that two tables can be compared whole. State
// that is not stored takes no part in such a comparison.
Bytes TableBytes(DEPLOY_TABLE &table)
{
    return Stored([&](Archive &ar) { WriteDeployTable(ar, table); });
}

} // namespace

TEST(DeploySettings, BlockLayoutAndChangeSets)
{
    // The expected row slot below includes the vertical-text bit, so the global is set before the
    // settings are constructed.
    g_disableVerticalFont = false;
    const DEPLOY_TABLE_SETTINGS settings;
    const Bytes bytes = Stored([&](Archive &ar) { WriteDeployTableSettings(ar, settings); });
    // The four-byte row and column counts come first, low byte first. Ten-byte slots start at 49
    // and 59, each six single bytes and a four-byte word, and the block ends with the four-byte
    // values at 89 and 93, which gives 97.
    ASSERT_EQ(bytes.size(), 97u);
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes[16], 48);
    EXPECT_EQ(bytes[48], 2);
    // The row slot: colours 47, 9, 40, 8, font 0, 43; the word with the
    // vertical-text bit, both sides shown, centred, grid style and weight 1.
    EXPECT_EQ(Bytes(bytes.begin() + 49, bytes.begin() + 59), (Bytes{47, 9, 40, 8, 0, 43, 0x40, 0x90, 0xE8, 0x00}));
    // Differs from the row slot in one bit only: 0xC8 against 0xE8 in the third byte of the word.
    EXPECT_EQ(Bytes(bytes.begin() + 59, bytes.begin() + 69), (Bytes{47, 9, 40, 8, 0, 43, 0x40, 0x90, 0xC8, 0x00}));
    EXPECT_EQ(bytes[89], 23);
    EXPECT_EQ(bytes[93], 23);

    // An edit changes only the differing values and marks their fields.
    LABEL_ATTRIBUTE_CHANGES slot, edited;
    slot.Unpack(settings.rowSlot);
    edited = slot;
    edited.values[LABEL_ATTRIBUTE_CHANGES::FILL_COLOR] = 5;
    edited.values[LABEL_ATTRIBUTE_CHANGES::GRID_WEIGHT] = 3;
    // Turns slot from the old values into a change set: where edited differs it takes the new
    // value, and equal values become unchanged, so the later ApplyTo leaves them alone.
    slot.KeepDifferences(edited);
    LABEL_ATTRIBUTES target = settings.rowSlot, mask;
    // Cleared by hand, so that what is set in these fields afterwards was put there by ApplyTo.
    mask.bits = 0;
    mask.fillColor = mask.borderColor = 0;
    slot.ApplyTo(target, &mask);
    EXPECT_EQ(target.fillColor, 5);
    EXPECT_EQ(target.Get(LABEL_ATTRIBUTES::GRID_WEIGHT), 3);
    EXPECT_EQ(mask.fillColor, 1);
    EXPECT_EQ(mask.borderColor, 0);
    // The mask covers the whole field, not just the bits that flipped: going from weight 1 to 3
    // changes one bit, yet all four bits from 15 to 18 are marked.
    EXPECT_EQ(mask.bits, 0xFu << 15);

    // The lane style packs only its first eleven values.
    LABEL_ATTRIBUTE_CHANGES all;
    all.Unpack(LABEL_ATTRIBUTES{});
    all.values[LABEL_ATTRIBUTE_CHANGES::SHOWN_AT_START] = 0;
    all.values[LABEL_ATTRIBUTE_CHANGES::FONT_INDEX] = 7;
    all.values[LABEL_ATTRIBUTE_CHANGES::ALIGNMENT] = 2;
    LABEL_ATTRIBUTES packed;
    PackLaneLabelStyle(all, packed);
    // Alignment is among the packed values and arrives as 2. The shown flag and the font index lie
    // beyond them, so packed keeps its own 1 and 0 instead of taking the 0 and 7 set above.
    EXPECT_EQ(packed.Get(LABEL_ATTRIBUTES::ALIGNMENT), 2);
    EXPECT_EQ(packed.Get(LABEL_ATTRIBUTES::SHOWN_AT_START), 1);
    EXPECT_EQ(packed.fontIndex, 0);
}

// Sizes by the formula: rows of (300 - 48 - 48) / 3, columns of
// (310 - 48 - 48) / 3 with the remainder's part on the right strip.
TEST(DeployTable, LabelsAndLinesFromTheRectangle)
{
    DIAGRAM_MODEL model;
    auto *table = new DEPLOY_TABLE({0, 0}, {310, 300}, DEPLOY_TABLE_SETTINGS{});
    table->Bind(&model);
    model.deployTables.AddTail(table);
    // Sizing has to come before building, since the labels and lines are placed from the sizes
    // worked out here.
    ASSERT_TRUE(table->FitSizesToRect(table->OuterRect()));
    table->BuildLabelsAndLines();

    EXPECT_EQ(Rects(table->leftLabels), (std::vector<RECT>{R(0, 48, 48, 116), R(0, 116, 48, 184), R(0, 184, 48, 252)}));
    EXPECT_EQ(Rects(table->rightLabels).back(), R(261, 184, 310, 252));
    EXPECT_EQ(Rects(table->topLabels), (std::vector<RECT>{R(48, 0, 119, 48), R(119, 0, 190, 48), R(190, 0, 261, 48)}));
    EXPECT_EQ(Rects(table->bottomLabels).front(), R(48, 252, 119, 300));
    EXPECT_EQ(LineOffsets(table->rowLines, true), (std::vector<int>{48, 116, 184, 252}));
    EXPECT_EQ(LineOffsets(table->columnLines, false), (std::vector<int>{48, 119, 190, 261}));
    // Row lines span the lanes only: they stop at 261, where the right strip begins, and not at
    // the table's edge at 310.
    EXPECT_EQ(table->rowLines.GoTo(0)->points[1], (POINT{261, 48}));
    EXPECT_EQ(table->rowLines.GoTo(0)->kind, ITEM_GRID_LINE_H);
    EXPECT_EQ(table->columnLines.GoTo(3)->kind, ITEM_GRID_LINE_V);
    EXPECT_EQ(Texts(table->bottomLabels), (std::vector<std::string>{"Bottom Column 1", "Bottom Column 2", "Bottom Column 3"}));
    EXPECT_EQ(table->leftLabels.First()->kind, ITEM_ROW_LABEL_LEFT);
    EXPECT_EQ(table->GetLaneArea(), R(48, 48, 261, 252));
    // The bottom right corner shares the width of the right strip, so it also takes the odd unit:
    // 310 - 261 is 49 wide, by 48 high.
    EXPECT_EQ(table->corners[3], R(261, 252, 310, 300));

    // Lines always number one more than the lanes they bound, so even a single row has a line
    // above and one below.
    DEPLOY_TABLE *single = AddTable(model, R(0, 400, 200, 500), 1, 2);
    EXPECT_EQ(single->rowLines.GetCount(), 2);
    EXPECT_EQ(single->leftLabels.GetCount(), 1);
    EXPECT_EQ(single->rightLabels.GetCount(), 1);
}

// The counts are checked in two places: the constructor throws, while sizing and building return
// false, because the settings can still be changed after construction.
TEST(DeployTable, NoRowOrColumnIsRefused)
{
    DEPLOY_TABLE_SETTINGS settings;
    settings.rows = 0;
    EXPECT_THROW(DEPLOY_TABLE({0, 0}, {100, 100}, settings), std::invalid_argument);
    DEPLOY_TABLE table;
    table.settings.columns = 0;
    EXPECT_FALSE(table.FitSizesToRect({0, 0, 100, 100}));
    // A refused fit leaves the sizes as they were, and a refused build adds neither labels nor
    // lines.
    EXPECT_EQ(table.settings.topWidth, 48);
    EXPECT_FALSE(table.BuildLabelsAndLines());
    EXPECT_EQ(table.leftLabels.GetCount() + table.rowLines.GetCount(), 0);
}

// A copy drops the association with a hierarchy but gets labels of its own, whose back pointers
// must name the copy; otherwise work on its labels would reach the source table.
TEST(DeployTable, CopyIsUnassociatedWithItsOwnLabels)
{
    TreeFixture fx("A\n  B");
    DEPLOY_TABLE *table = AddTable(fx.model, R(0, 0, 310, 300));
    table->headingBox = fx.Box("A");
    table->CollectMemberBoxes();
    ASSERT_EQ(table->members.size(), 2u);
    table->columnOffsets = {1, 2, 3};

    DEPLOY_TABLE copy(*table);
    EXPECT_EQ(copy.headingBox, nullptr);
    EXPECT_TRUE(copy.members.empty());
    EXPECT_EQ(copy.leftLabels.First()->table, &copy);
    EXPECT_EQ(copy.bottomLabels.At(2)->table, &copy);
    // The source is stripped of its heading box and lane offsets first, so the equality says that
    // the copy matches an unassociated table in everything that is stored.
    table->headingBox = nullptr;
    table->columnOffsets.clear();
    EXPECT_EQ(TableBytes(copy), TableBytes(*table));
}

// Inserting goes by the selected label, as InsertRows takes no argument. The new row takes the
// selected row's place and height, and the selected row and those after it move down by 68.
TEST(DeployTable, InsertAboveRowTwoNumbersTheNewRowTwo)
{
    TreeFixture fx("A\n  B\n  C");
    DEPLOY_TABLE *table = AddTable(fx.model, R(0, 0, 310, 300));
    table->headingBox = fx.Box("A");
    fx.Box("A")->laneRow = 0;
    fx.Box("B")->laneRow = 1;
    fx.Box("C")->laneRow = 2;
    LANE_LABEL *second = table->leftLabels.At(1);
    second->Select(1);
    table->InsertRows();

    // Existing labels keep their texts and are not renumbered, so the new label, named after its
    // position, gives a second "Row 2" on both sides.
    EXPECT_EQ(Texts(table->leftLabels), (std::vector<std::string>{"Left Row 1", "Left Row 2", "Left Row 2", "Left Row 3"}));
    EXPECT_EQ(Texts(table->rightLabels), (std::vector<std::string>{"Right Row 1", "Right Row 2", "Right Row 2", "Right Row 3"}));
    EXPECT_EQ(table->leftLabels.At(1)->GetRect(), R(0, 116, 48, 184));
    EXPECT_EQ(second->GetRect(), R(0, 184, 48, 252));
    EXPECT_EQ(table->settings.rows, 4);
    // Four rows of 68 between strips of 48 give 368, and three columns of 71 between strips of 48
    // give 309.
    EXPECT_EQ(table->OuterRect(), R(0, 0, 309, 368));
    EXPECT_EQ(table->bottomLabels.First()->y, 320);
    EXPECT_EQ(LineOffsets(table->rowLines, true), (std::vector<int>{48, 116, 184, 252, 320}));
    EXPECT_EQ(table->columnLines.GoTo(1)->points[1].y, 320);
    // Boxes in the row at the insertion point or below it go up by one index, which keeps them
    // with their old label: B goes from 1 to 2, C from 2 to 3, and A stays at 0.
    EXPECT_EQ((std::vector<int>{fx.Box("A")->laneRow, fx.Box("B")->laneRow, fx.Box("C")->laneRow}),
              (std::vector<int>{0, 2, 3}));
    EXPECT_TRUE(second->selected);
    // The selection and the pairing with the opposite label travel with the label, whose index is
    // now 2 on both sides.
    EXPECT_EQ(second->partner, table->rightLabels.At(2));
}

TEST(DeployTable, DeletingMarkedRowsKeepsOne)
{
    DIAGRAM_MODEL model;
    DEPLOY_TABLE *table = AddTable(model, R(0, 0, 310, 300));
    // A mark on either side is enough: marking only the right label removes the row's left label
    // too. The table loses that row's 68, so its bottom goes from 300 to 232.
    table->rightLabels.At(1)->marked = 1;
    table->DeleteMarkedRows();
    EXPECT_EQ(Texts(table->leftLabels), (std::vector<std::string>{"Left Row 1", "Left Row 3"}));
    EXPECT_EQ(table->OuterRect().bottom, 232);
    EXPECT_EQ(LineOffsets(table->rowLines, true), (std::vector<int>{48, 116, 184}));

    table->SetLabelsMarkFlag(1, 1);
    table->DeleteMarkedLanes();
    // A table cannot be without a row or a column, so deletion stops at one of each, and the
    // stored count in the settings follows.
    EXPECT_EQ(table->RowCount(), 1);
    EXPECT_EQ(table->ColumnCount(), 1);
    EXPECT_EQ(table->settings.columns, 1);
    EXPECT_EQ(table->rowLines.GetCount(), 2);
}

// A drag takes three calls in order: the hit test picks the border, BeginTrack makes GetRect
// return the strip that is being sized, and TrackTo applies the new rectangle and ends the drag.
TEST(DeployTable, BorderDragsKeepTheMinimum)
{
    DIAGRAM_MODEL model;
    DEPLOY_TABLE *table = AddTable(model, R(0, 0, 310, 300));
    ASSERT_EQ(table->HitTestGrip({20, 116}), 15); // the bottom of row 1
    table->BeginTrack();
    EXPECT_EQ(table->GetRect(), R(0, 48, 309, 116));
    // Asks for a height of 51 - 48 = 3, which is raised to the minimum of 10. Row 1 therefore ends
    // at 58, and everything below moves up by 58, taking the table's bottom from 300 to 242.
    table->TrackTo(0, 48, 309, 51);
    EXPECT_EQ(table->leftLabels.At(0)->GetRect(), R(0, 48, 48, 58));
    EXPECT_EQ(table->rightLabels.At(0)->height, 10);
    EXPECT_EQ(table->leftLabels.At(1)->y, 58);
    EXPECT_EQ(table->OuterRect().bottom, 242);
    EXPECT_EQ(table->GetRect(), table->OuterRect()); // the drag ended

    // The left strip by its right edge: everything after it moves.
    ASSERT_EQ(table->HitTestGrip({48, 53}), 16);
    table->BeginTrack();
    // Only the right edge counts here: the strip grows from 48 to 80, so the table's right edge
    // moves by 32, from 309 to 341.
    table->TrackTo(0, 0, 80, 300);
    EXPECT_EQ(table->leftLabels.First()->width, 80);
    EXPECT_EQ(table->topLabels.First()->x, 80);
    EXPECT_EQ(table->OuterRect().right, 341);
    EXPECT_EQ(table->settings.leftWidth, 80);

    EXPECT_EQ(table->HitTestGrip({2, 2}), 10000);
    EXPECT_EQ(table->HitTestGrip({150, 100}), -1); // inside a lane
}

// Without a border picked by a hit test, TrackTo sizes the whole table: the strips keep their 48
// and the lanes share the rest.
TEST(DeployTable, ResizingScalesTheLanes)
{
    DIAGRAM_MODEL model;
    DEPLOY_TABLE *table = AddTable(model, R(0, 0, 309, 300));
    table->TrackTo(0, 0, 451, 301); // a bottom edge within 2 units stays
    EXPECT_EQ(table->OuterRect(), R(0, 0, 451, 300));
    // The lanes share 451 - 96 = 355 units as 118, 118 and 119; the last takes the rounding, so
    // that the lanes end exactly where the right strip starts.
    EXPECT_EQ(Rects(table->topLabels), (std::vector<RECT>{R(48, 0, 166, 48), R(166, 0, 284, 48), R(284, 0, 403, 48)}));
    EXPECT_EQ(table->rightLabels.First()->x, 403);
    EXPECT_EQ(LineOffsets(table->columnLines, false).back(), 403);
    table->TrackTo(0, 0, 60, 300); // too narrow for three columns of at least 10
    EXPECT_EQ(table->OuterRect().right, 48 + 30 + 48);
}

// Unequal row and column counts and distinct offsets make a missed exchange show up. Transposing
// swaps x with y, and rows with columns, and doing it again must restore every stored byte.
TEST(DeployTable, TransposingTwiceGivesTheTableBack)
{
    DIAGRAM_MODEL model;
    DEPLOY_TABLE *table = AddTable(model, R(10, 20, 400, 260), 2, 3);
    table->rowOffsets = {5, 6};
    table->columnOffsets = {7, 8, 9};
    const Bytes before = TableBytes(*table);
    const RECT top = table->topLabels.At(2)->GetRect();

    table->Transpose();
    EXPECT_EQ(table->OuterRect(), R(20, 10, 260, 400));
    EXPECT_EQ(table->leftLabels.GetCount(), 3);
    // Labels change lists but keep their kind, so while the table is transposed the left list
    // holds labels that still call themselves top column labels.
    EXPECT_EQ(table->leftLabels.At(2)->kind, ITEM_COLUMN_LABEL_TOP);
    EXPECT_EQ(table->leftLabels.At(2)->GetRect(), R(top.top, top.left, top.bottom, top.right));
    EXPECT_EQ(table->rowOffsets, (std::vector<int32_t>{7, 8, 9}));
    table->Transpose();
    EXPECT_EQ(TableBytes(*table), before);
}

// Selecting a second row label fills the gap between the two, so row index 1 becomes selected
// without a call of its own. Only selected labels have a partner; the others hold null.
TEST(DeployTable, SelectingTwoRowLabelsSelectsTheRange)
{
    DIAGRAM_MODEL model;
    DEPLOY_TABLE *table = AddTable(model, R(0, 0, 310, 368), 4, 2);
    table->leftLabels.At(0)->Select(1);
    table->leftLabels.At(2)->Select(1);
    EXPECT_EQ(table->selectedLaneKind, 1);
    EXPECT_EQ(table->severalLanesSelected, 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(table->leftLabels.At(i)->selected, i < 3) << i;
        EXPECT_EQ(table->leftLabels.At(i)->partner, i < 3 ? table->rightLabels.At(i) : nullptr) << i;
    }
    // The band covers the lanes without the label strips: two columns of 107 reach from 48 to 262,
    // and three rows of 68 from 48 to 252.
    EXPECT_EQ(table->selectionBand, R(48, 48, 262, 252));

    // A lane style never changes which sides are shown.
    LABEL_ATTRIBUTE_CHANGES changes;
    changes.Unpack(table->settings.selectionSlot);
    // Every value has to be neutralised after Unpack, or the unpacked ones would be applied along
    // with the two set below.
    for (int32_t &v : changes.values)
        v = ATTR_UNCHANGED;
    changes.values[LABEL_ATTRIBUTE_CHANGES::FILL_COLOR] = 5;
    changes.values[LABEL_ATTRIBUTE_CHANGES::SHOWN_AT_START] = 0;
    table->ApplyStyleChanges(STYLE_SLOT_SELECTION, changes);
    table->ApplyStyleToLane(table->leftLabels.At(1));
    EXPECT_EQ(table->leftLabels.At(1)->attributes.fillColor, 5);
    // The style reaches the labels at both ends of the lane, though only the left one is passed
    // in.
    EXPECT_EQ(table->rightLabels.At(1)->attributes.fillColor, 5);
    EXPECT_EQ(table->leftLabels.At(3)->attributes.fillColor, 9);
    EXPECT_TRUE(table->leftLabels.At(1)->attributes.IsVisible());
}

// The outermost line is normally hidden beside a shown label strip. When that strip is hidden, the
// line is shown to close the lanes on that side; the far line stays hidden because the right strip
// is still there.
TEST(DeployTable, HiddenSideIsClosedByTheFirstLine)
{
    DIAGRAM_MODEL model;
    DEPLOY_TABLE *table = AddTable(model, R(0, 0, 310, 300));
    EXPECT_FALSE(table->columnLines.GoTo(0)->attrs.IsVisible());
    LABEL_ATTRIBUTE_CHANGES changes;
    for (int32_t &v : changes.values)
        v = ATTR_UNCHANGED;
    changes.values[LABEL_ATTRIBUTE_CHANGES::SHOWN_AT_START] = 0;
    table->ApplyStyleChanges(STYLE_SLOT_ROWS, changes);
    table->ApplyStyleToAll();
    EXPECT_FALSE(table->IsSideShown(LABEL_LEFT));
    EXPECT_TRUE(table->columnLines.GoTo(0)->attrs.IsVisible());
    EXPECT_FALSE(table->columnLines.GoTo(3)->attrs.IsVisible());
    // A hidden strip shrinks to 10 rather than to nothing, so the lanes shift from 48 to 10 with
    // their total width of 213 unchanged. The visible area leaves those 10 out and ends at 223 +
    // 48 = 271.
    EXPECT_EQ(table->leftLabels.First()->width, 10);
    EXPECT_EQ(table->GetLaneArea(), R(10, 48, 223, 252));
    EXPECT_EQ(table->GetVisibleArea(), R(10, 0, 271, 300));

    changes.values[LABEL_ATTRIBUTE_CHANGES::SHOWN_AT_START] = 1;
    table->ApplyStyleChanges(STYLE_SLOT_ROWS, changes);
    table->ApplyStyleToAll();
    EXPECT_FALSE(table->columnLines.GoTo(0)->attrs.IsVisible());
    // Showing the side again brings back the full width, so hiding must not lose it.
    EXPECT_EQ(table->leftLabels.First()->width, 48);

    // Hidden labels are not drawn; the border runs around the visible area.
    changes.values[LABEL_ATTRIBUTE_CHANGES::SHOWN_AT_START] = 0;
    table->ApplyStyleChanges(STYLE_SLOT_ROWS, changes);
    table->ApplyStyleToAll();
    RecordingDC dc;
    table->Draw(dc);
    const std::vector<RecordingDC::Call> outlines = dc.CallsNamed("Polyline");
    ASSERT_FALSE(outlines.empty());
    // Five points, the last equal to the first, because Polyline does not close a figure itself.
    // Only the last outline is compared, so this relies on the border being drawn after the other
    // polylines.
    EXPECT_EQ(outlines.back().args, (std::vector<int>{10, 0, 271, 0, 271, 300, 10, 300, 10, 0}));
}

TEST(DeployTable, RowLabelsTurnUprightUnlessTheSettingForbidsIt)
{
    for (bool forbid : {false, true}) {
        g_disableVerticalFont = forbid;
        DIAGRAM_MODEL model;
        model.fonts.AddDefaultFonts();
        DEPLOY_TABLE *table = AddTable(model, R(0, 0, 310, 300));
        LOGFONT row{}, column{};
        table->leftLabels.First()->GetLogFont(&row);
        table->topLabels.First()->GetLogFont(&column);
        // Escapement is given in tenths of a degree, so 900 is a quarter turn. Column labels stay
        // level whatever the setting.
        EXPECT_EQ(row.lfEscapement, forbid ? 0 : 900) << forbid;
        EXPECT_EQ(column.lfEscapement, 0) << forbid;
    }
    // The global outlives this test, and the loop ends with it set to true.
    g_disableVerticalFont = false;
}

// The starting point picks the lane and the distance to the end point gives the change: y 120 lies
// in row 2, which spans 116 to 184, so it grows from 68 to 98.
TEST(DeployTable, EdgeMovesGrowTheLaneAtTheOldPlace)
{
    DIAGRAM_MODEL model;
    DEPLOY_TABLE *table = AddTable(model, R(0, 0, 310, 300));
    table->MoveEdge(1, 0, 120, 0, 150); // insert 30 in row 2
    EXPECT_EQ(table->leftLabels.At(1)->height, 98);
    EXPECT_EQ(table->rightLabels.At(1)->height, 98);
    EXPECT_EQ(table->bottomLabels.First()->y, 282);
    table->MoveEdge(4, 50, 0, 300, 0); // remove 250 from column 1: it keeps 10
    EXPECT_EQ(table->topLabels.At(0)->width, 10);
    // Column 1 gives up only 61 of the 250 asked for, as it stops at 10, and the right edge moves
    // by what was really removed.
    EXPECT_EQ(table->OuterRect().right, 309 - 61);
    table->MoveEdge(2, 5, 0, 50, 0); // in no column: nothing
    EXPECT_EQ(table->OuterRect().right, 248);
}

namespace {

// A canvas that lends its context for measuring.
class MeasuringCanvas : public FakeCanvas {
public:
    // Holds a reference and not a copy, so the context must outlive the canvas.
    explicit MeasuringCanvas(DeviceContext &context) : context(context) {}
    DeviceContext *GetDC() override { return &context; }
    DeviceContext &context;
};

// Adds nothing to the fixture, which supplies the dc and model used below; it only gives the test
// a suite name of its own.
class DeployLabelText : public TextFitTest {};

} // namespace

// An upright row label is laid out as a level label of the turned size
// would be, each line at (y, W - x).
TEST_F(DeployLabelText, UprightLabelsAreFittedTurned)
{
    g_disableVerticalFont = false;
    MeasuringCanvas canvas(dc);
    model.canvas = &canvas;
    DEPLOY_TABLE *table = AddTable(model, R(0, 0, 310, 300));
    LANE_LABEL *row = table->leftLabels.First();
    row->SetOwnText("Purchase orders in");
    table->FitLabelText(row);
    ASSERT_FALSE(row->textLines.empty());
    EXPECT_EQ(row->GetRect(), R(0, 48, 48, 116));

    LANE_LABEL *level = table->topLabels.First();
    level->SetOwnText("Purchase orders in");
    // The row label is 48 wide and 68 high, so its level counterpart gets 68 by 48. The rectangles
    // start at different places, yet the line positions are compared directly, as they count from
    // the label's own corner.
    SetItemRect(level, R(0, 0, 68, 48));
    table->FitLabelText(level);
    ASSERT_EQ(level->textLines.size(), row->textLines.size());
    for (size_t i = 0; i < row->textLines.size(); ++i) {
        EXPECT_EQ(row->textLines[i].text, level->textLines[i].text);
        EXPECT_EQ(row->textLines[i].x, level->textLines[i].y);
        // A level line at (10, 5) would have to appear in the upright label at (5, 58).
        EXPECT_EQ(row->textLines[i].y, 68 - level->textLines[i].x);
    }
    // The canvas is local to this test while the model belongs to the fixture and lives longer, so
    // the pointer must not stay behind.
    model.canvas = nullptr;
}

// One table per diagram; the other commands go by the current table or
// label, and none is enabled while the orientation is 1 or 2.
TEST(DeployCommands, EnablingFollowsTheCurrentObjectAndTheOrientation)
{
    enum { INSERT = 32969, DELETE_TABLE = 32970, SELECT = 32975, EDIT_LABEL = 32976, INSERT_ROW = 32979,
           INSERT_COLUMN = 32980, DELETE_ROW = 32981, DELETE_COLUMN = 32982, DELETE_LANES = 32978,
           ASSOCIATE = 33037, ADJUST = 33083 };
    TreeFixture fx("A");
    auto enabled = [&](int id, const DIAGRAM_ITEM *current) {
        return COMMAND_FLAGS::DeployCommandEnabled(&fx.model, id, current);
    };
    EXPECT_TRUE(enabled(INSERT, nullptr));
    EXPECT_FALSE(enabled(SELECT, nullptr));
    DEPLOY_TABLE *table = AddTable(fx.model, R(0, 0, 310, 300), 3, 1);
    EXPECT_FALSE(enabled(INSERT, nullptr));
    EXPECT_TRUE(enabled(SELECT, nullptr));
    EXPECT_TRUE(enabled(SELECT, fx.Box("A")));
    EXPECT_FALSE(enabled(DELETE_TABLE, fx.Box("A")));

    // Being current is not enough to delete a table; it must be selected as well. Once it is
    // selected, SELECT has nothing left to do and is disabled.
    EXPECT_FALSE(enabled(DELETE_TABLE, table));
    EXPECT_TRUE(enabled(SELECT, table));
    EXPECT_FALSE(enabled(ADJUST, table));
    table->selected = 1;
    table->headingBox = fx.Box("A");
    EXPECT_TRUE(enabled(DELETE_TABLE, table));
    EXPECT_FALSE(enabled(SELECT, table));
    EXPECT_TRUE(enabled(ADJUST, table));
    EXPECT_TRUE(enabled(ASSOCIATE, table));

    LANE_LABEL *row = table->leftLabels.At(1), *column = table->topLabels.First();
    EXPECT_FALSE(enabled(EDIT_LABEL, row));
    row->Select(1);
    EXPECT_TRUE(enabled(EDIT_LABEL, row));
    EXPECT_FALSE(enabled(ADJUST, row));
    // The column label is never selected, yet INSERT_COLUMN is enabled for it, so these commands
    // need only a current label, whereas EDIT_LABEL above needs a selected one. Deleting needs a
    // second lane of the same kind: there are three rows but one column.
    const struct {
        int id;
        bool onRow, onColumn;
    } cases[] = {{INSERT_ROW, true, false}, {INSERT_COLUMN, false, true}, {DELETE_ROW, true, false},
                 {DELETE_COLUMN, false, false}, {DELETE_LANES, true, false}}; // one column only
    for (const auto &c : cases) {
        EXPECT_EQ(enabled(c.id, row), c.onRow) << c.id;
        EXPECT_EQ(enabled(c.id, column), c.onColumn) << c.id;
    }

    for (int orientation : {0, 1, 2, 3}) {
        fx.model.settings.orientation = orientation;
        const bool allowed = orientation == 0 || orientation == 3;
        for (int id : {int(DELETE_TABLE), int(ASSOCIATE), int(ADJUST)})
            EXPECT_EQ(enabled(id, table), allowed) << orientation << " " << id;
        EXPECT_EQ(enabled(INSERT_ROW, row), allowed) << orientation;
    }
    EXPECT_FALSE(COMMAND_FLAGS::DeployCommandEnabled(nullptr, INSERT, nullptr));
}

// The stored defaults are the block itself; a stored value that is cut
// short or holds no row or no column is refused and changes nothing.
TEST(DeploySettings, StoredDefaultsWithoutLanesAreRefused)
{
    DEPLOY_TABLE_SETTINGS settings;
    settings.rows = 5;
    settings.borderSlot.borderColor = 12;
    uint8_t bytes[DEPLOY_TABLE_SETTINGS::STORED_SIZE];
    DeployTableSettingsToBytes(settings, bytes);
    EXPECT_EQ(Bytes(bytes, bytes + sizeof bytes), Stored([&](Archive &ar) { WriteDeployTableSettings(ar, settings); }));
    DEPLOY_TABLE_SETTINGS read;
    ASSERT_TRUE(DeployTableSettingsFromBytes(bytes, sizeof bytes, read));
    EXPECT_EQ(read, settings);

    const DEPLOY_TABLE_SETTINGS before = read;
    EXPECT_FALSE(DeployTableSettingsFromBytes(bytes, sizeof bytes - 1, read));
    EXPECT_FALSE(DeployTableSettingsFromBytes(nullptr, sizeof bytes, read));
    for (size_t count : {size_t(0), size_t(4)}) { // rows, then columns
        Bytes damaged(bytes, bytes + sizeof bytes);
        // All other bytes remain valid, so the zero count alone must cause the refusal.
        PutInt32(damaged, count, 0);
        EXPECT_FALSE(DeployTableSettingsFromBytes(damaged.data(), damaged.size(), read)) << count;
    }
    // Compares the whole block after all the refused reads, so a read that filled in some fields
    // before failing would show.
    EXPECT_EQ(read, before);
}

// A table is drawn in the pass of its own layer only; outside the clip
// region the screen gets nothing of it, a metafile all of it.
TEST(DeployTable, DrawnInItsLayerAndClipRegion)
{
    DIAGRAM_MODEL model;
    DEPLOY_TABLE *table = AddTable(model, R(0, 0, 310, 300));
    table->layer = 4;
    // Runs one layer pass and returns the number of outlines recorded; zero means that the table
    // was not drawn. The globals are restored on each call, so no pass affects the next.
    auto borders = [&](int target, int layer, const RECT *clip) {
        RecordingDC dc;
        if (clip)
            dc.IntersectClipRect(clip);
        const int savedTarget = g_drawTarget, savedLayer = g_drawLayer;
        g_drawTarget = target;
        g_drawLayer = layer;
        model.deployTables.DrawLayer(dc);
        g_drawTarget = savedTarget;
        g_drawLayer = savedLayer;
        return dc.CallsNamed("Polyline").size();
    };
    for (int layer = 0; layer <= 10; ++layer)
        EXPECT_EQ(borders(DRAW_SCREEN, layer, nullptr) > 0, layer == 4) << layer;
    const RECT away = R(1000, 1000, 1100, 1100);
    EXPECT_EQ(borders(DRAW_SCREEN, 4, &away), 0u);
    EXPECT_GT(borders(DRAW_METAFILE, 4, &away), 0u);
}

// A selected lane inverts its label cells but only tints the band between
// them, so that the lane's lines stay visible on it.
TEST(DeployTable, ASelectedLaneIsTintedNotPaintedBlack)
{
    DIAGRAM_MODEL model;
    DEPLOY_TABLE *table = AddTable(model, R(0, 0, 310, 368), 4, 2);
    table->leftLabels.At(1)->Select(1);
    RecordingDC dc;
    const int savedTarget = g_drawTarget;
    g_drawTarget = DRAW_SCREEN;
    table->DrawContents(dc);
    g_drawTarget = savedTarget;
    const RECT band = table->selectionBand;
    // With an empty band the checks below would prove nothing, so the test stops here.
    ASSERT_FALSE(IsRectEmpty(&band));
    const std::vector<int> bandArgs{band.left, band.top, band.right, band.bottom};
    for (const RecordingDC::Call &call : dc.CallsNamed("InvertRect"))
        EXPECT_NE(call.args, bandArgs) << "the band is not inverted";
    bool tinted = false;
    // Matches on the rectangle and not on a call name, so the way of filling may change freely.
    // The size is tested first because the four leading arguments are read.
    for (const RecordingDC::Call &call : dc.Calls())
        if (call.args.size() >= 4 && std::vector<int>(call.args.begin(), call.args.begin() + 4) == bandArgs)
            tinted = true;
    EXPECT_TRUE(tinted) << "the band is filled";
}
