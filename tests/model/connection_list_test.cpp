#include "model/connection_list.h"
#include "model/line_label.h"
#include "archive_bytes.h"
#include "line_fixture.h"
#include <gtest/gtest.h>

namespace {

using kvtest::Bytes;
using kvtest::LineDiagram;

// Boxes a, b, c, d with lines a-b, a-c, b-c, a-d in that order.
struct Finders : LineDiagram {
    Finders() : LineDiagram({{0, 0}, {0, 100}, {100, 100}, {200, 100}})
    {
        ab = Flow(0, 1, {{0, 0}, {0, 100}});
        ac = Flow(0, 2, {{0, 0}, {100, 0}, {100, 100}});
        bc = Flow(1, 2, {{0, 100}, {100, 100}});
        ad = Flow(0, 3, {{0, 0}, {200, 0}, {200, 100}});
    }
    CONNECTION_LIST &List() { return model.flowConnections; }
    CONNECTION_LINE *ab, *ac, *bc, *ad;
};

TEST(ConnectionList, FindersWalkTheLinesOfABoxInListOrder)
{
    Finders f;
    CONNECTION_LIST &list = f.List();
    std::vector<CONNECTION_LINE *> from;
    for (CONNECTION_LINE *l = list.FindFirstFrom(f.boxes[0]); l; l = list.FindNextFrom(f.boxes[0]))
        from.push_back(l);
    EXPECT_EQ(from, (std::vector<CONNECTION_LINE *>{f.ab, f.ac, f.ad}));
    EXPECT_EQ(list.GetCursor(), nullptr);
    EXPECT_EQ(list.GetIndex(), 4);
    EXPECT_EQ(list.FindNextFrom(f.boxes[0]), nullptr);

    EXPECT_EQ(list.FindFirstTo(f.boxes[2]), f.ac);
    EXPECT_EQ(list.GetIndex(), 1);
    EXPECT_EQ(list.FindNextTo(f.boxes[2]), f.bc);
    EXPECT_EQ(list.FindNextTo(f.boxes[2]), nullptr);

    EXPECT_EQ(list.Find(f.boxes[1], f.boxes[2]), f.bc);
    EXPECT_EQ(list.GetCursor(), f.bc);
    EXPECT_EQ(list.Find(f.boxes[2], f.boxes[0]), nullptr);
    EXPECT_EQ(list.GetIndex(), list.GetCount());
    EXPECT_EQ(list.FindByNodes(f.boxes[0]->treeNode, f.boxes[3]->treeNode), f.ad);
    EXPECT_EQ(list.FindFirstFromItem(nullptr), nullptr);
    EXPECT_EQ(f.ad->IndexInList(), 3);
    f.ac->Unlink();
    EXPECT_EQ(f.ad->IndexInList(), 2);
    EXPECT_EQ(f.ac->IndexInList(), 3); // not found: the count
    delete f.ac;
}

// The finders see lines added, deleted or given other boxes.
TEST(ConnectionList, FindersFollowChanges)
{
    Finders f;
    CONNECTION_LIST &list = f.List();
    EXPECT_EQ(list.FindFirstTo(f.boxes[1]), f.ab);
    EXPECT_EQ(list.TargetsFrom(f.boxes[0]).front(), f.boxes[1]);
    f.ab->SetBoxes(f.boxes[2], f.boxes[3]);
    EXPECT_EQ(list.FindFirstTo(f.boxes[1]), nullptr);
    EXPECT_EQ(list.FindFirstFrom(f.boxes[2]), f.ab);
    EXPECT_EQ(list.TargetsFrom(f.boxes[2]).front(), f.boxes[3]);
    EXPECT_EQ(list.TargetsFrom(f.boxes[0]).front(), f.boxes[2]);
    EXPECT_EQ(list.DeleteLinesOf(f.boxes[3], 2), 2);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.FindFirstFrom(f.boxes[0]), f.ac);
}

// The lines at a box, by from-box and by to-box.
std::vector<CONNECTION_LINE *> Starting(CONNECTION_LIST &list, const BOX *box)
{
    const std::span<CONNECTION_LINE *const> lines = list.LinesStartingAt(box);
    return {lines.begin(), lines.end()};
}

std::vector<CONNECTION_LINE *> Ending(CONNECTION_LIST &list, const BOX *box)
{
    const std::span<CONNECTION_LINE *const> lines = list.LinesEndingAt(box);
    return {lines.begin(), lines.end()};
}

// The index finds a box by its number while the number names it in the box
// array; a box numbered otherwise since (boxes moved in the list, numbers
// swapped or shared, or out of range) and a box from outside the diagram
// still get exactly their own lines.
TEST(ConnectionList, BoxesRenumberedSinceTheIndexKeepTheirLines)
{
    const std::vector<std::vector<int>> numberings = {
        {0, 1, 2, 3}, {1, 0, 3, 2}, {0, 0, 0, 0}, {3, 2, 1, 0}, {-1, 7, 2, 1000000},
    };
    for (const std::vector<int> &numbers : numberings) {
        Finders f;
        CONNECTION_LIST &list = f.List();
        ASSERT_EQ(Starting(list, f.boxes[0]).size(), 3u); // the index is built with numbers 0 to 3
        for (size_t i = 0; i < numbers.size(); ++i)
            f.boxes[i]->index = numbers[i];
        EXPECT_EQ(Starting(list, f.boxes[0]), (std::vector<CONNECTION_LINE *>{f.ab, f.ac, f.ad}));
        EXPECT_EQ(Starting(list, f.boxes[1]), std::vector<CONNECTION_LINE *>{f.bc});
        EXPECT_TRUE(Starting(list, f.boxes[2]).empty());
        EXPECT_EQ(Ending(list, f.boxes[2]), (std::vector<CONNECTION_LINE *>{f.ac, f.bc}));
        EXPECT_EQ(Ending(list, f.boxes[3]), std::vector<CONNECTION_LINE *>{f.ad});
        const std::span<const BOX *const> targets = list.TargetsFrom(f.boxes[0]);
        EXPECT_EQ(std::vector<const BOX *>(targets.begin(), targets.end()),
                  (std::vector<const BOX *>{f.boxes[1], f.boxes[2], f.boxes[3]}));
        EXPECT_EQ(list.Find(f.boxes[1], f.boxes[2]), f.bc);
        EXPECT_EQ(list.GetIndex(), 2);
        // Built again with these numbers: only the boxes they name are found by them.
        list.BoxesChanged();
        EXPECT_EQ(Ending(list, f.boxes[1]), std::vector<CONNECTION_LINE *>{f.ab});
        EXPECT_EQ(Starting(list, f.boxes[0]), (std::vector<CONNECTION_LINE *>{f.ab, f.ac, f.ad}));
        BOX stranger("stranger");
        stranger.index = 0;
        EXPECT_TRUE(Starting(list, &stranger).empty());
        EXPECT_TRUE(Ending(list, &stranger).empty());
    }
}

// A box moved to the head of the box list and its numbers given again: the
// lines of each box are still its own, and a line added to the moved box is
// found by it.
TEST(ConnectionList, BoxesMovedInTheBoxListKeepTheirLines)
{
    Finders f;
    CONNECTION_LIST &list = f.List();
    ASSERT_EQ(Ending(list, f.boxes[3]), std::vector<CONNECTION_LINE *>{f.ad});
    f.model.MoveToHead(f.boxes[3]);
    f.model.Renumber();
    EXPECT_EQ(Ending(list, f.boxes[3]), std::vector<CONNECTION_LINE *>{f.ad});
    EXPECT_EQ(Ending(list, f.boxes[1]), std::vector<CONNECTION_LINE *>{f.ab});
    CONNECTION_LINE *db = f.Flow(3, 1);
    EXPECT_EQ(Starting(list, f.boxes[3]), std::vector<CONNECTION_LINE *>{db});
    EXPECT_EQ(Ending(list, f.boxes[1]), (std::vector<CONNECTION_LINE *>{f.ab, db}));
    EXPECT_EQ(Starting(list, f.boxes[0]), (std::vector<CONNECTION_LINE *>{f.ab, f.ac, f.ad}));
}

TEST(ConnectionList, SectionRoundTripsByteForByte)
{
    Finders f;
    f.ac->SetText("No");
    f.ad->attrs.SetLineType(LINE_CURVED);
    const Bytes bytes = kvtest::Stored([&](Archive &ar) { WriteConnectionList(ar, f.List()); });

    CONNECTION_LIST copy(&f.model);
    EXPECT_EQ(kvtest::Loaded(bytes, [&](Archive &ar) { ReadConnectionList(ar, copy, ITEM_CONNECTION); }), 0u);
    ASSERT_EQ(copy.GetCount(), 4);
    EXPECT_EQ(copy.FindFirstTo(f.boxes[2])->GetFromBox(), f.boxes[0]);
    EXPECT_EQ(kvtest::Stored([&](Archive &ar) { WriteConnectionList(ar, copy); }), bytes);
    copy.DeleteAll();
}

TEST(ConnectionList, EmptyListsAndDrawingLines)
{
    LineDiagram d({});
    EXPECT_TRUE(kvtest::Stored([&](Archive &ar) { WriteConnectionList(ar, d.model.flowConnections); }).empty());
    Bytes zero(4, 0);
    kvtest::Loaded(zero, [&](Archive &ar) { ReadConnectionList(ar, d.model.flowConnections, ITEM_CONNECTION); });
    EXPECT_TRUE(d.model.flowConnections.IsEmpty());

    CONNECTION_LINE tool;
    tool.points = {{0, 0}, {50, 50}};
    Bytes section(4, 0);
    kvtest::PutInt32(section, 0, 1);
    const Bytes record = kvtest::Stored([&](Archive &ar) { WriteConnectionLine(ar, tool); });
    section.insert(section.end(), record.begin(), record.end());
    kvtest::Loaded(section, [&](Archive &ar) { ReadConnectionList(ar, d.model.drawingLines, ITEM_TOOL_LINE); });
    ASSERT_EQ(d.model.drawingLines.GetCount(), 1);
    EXPECT_EQ(d.model.drawingLines.GetArray()[0]->kind, ITEM_TOOL_LINE);
    EXPECT_EQ(d.model.drawingLines.GetArray()[0]->GetFromBox(), nullptr);
}

// A damaged section is refused whole: the list keeps nothing of it.
TEST(ConnectionList, DamagedSectionsAreRefused)
{
    Finders f;
    const Bytes good = kvtest::Stored([&](Archive &ar) { WriteConnectionList(ar, f.List()); });
    struct Case {
        const char *what;
        Bytes bytes;
    };
    Bytes hugeCount = good, badPoints = good, cut = good;
    kvtest::PutInt32(hugeCount, 0, 100000000);
    kvtest::PutInt32(badPoints, 4 + 18, -5);
    cut.resize(cut.size() - 10);
    for (const Case &c : {Case{"huge count", hugeCount}, Case{"negative points", badPoints}, Case{"cut", cut}}) {
        CONNECTION_LIST list(&f.model);
        EXPECT_THROW(kvtest::Loaded(c.bytes, [&](Archive &ar) { ReadConnectionList(ar, list, ITEM_CONNECTION); }),
                     ArchiveException)
            << c.what;
        EXPECT_TRUE(list.IsEmpty()) << c.what;
    }
}

TEST(ConnectionList, RecordsReadInPlaceOnlyIntoAsManyLines)
{
    Finders f;
    const Bytes bytes = kvtest::Stored([&](Archive &ar) { WriteConnectionList(ar, f.List()); });
    f.ab->points.clear();
    kvtest::Loaded(bytes, [&](Archive &ar) { f.List().ReadRecordsInPlace(ar); });
    EXPECT_EQ(f.ab->points.size(), 2u);
    f.List().DeleteLine(f.bc);
    EXPECT_THROW(kvtest::Loaded(bytes, [&](Archive &ar) { f.List().ReadRecordsInPlace(ar); }), ArchiveException);
}

// Each rebuild keeps afresh: a line kept twice counts once, so that an
// unkept line still goes when the count of keeps reaches the list's count;
// a line kept by the rebuild before is not kept by this one; a line added
// during the rebuild and kept stays.
TEST(ConnectionList, ARebuildDeletesTheLinesItDidNotKeep)
{
    Finders f;
    CONNECTION_LIST &list = f.List();
    list.StartKeeping();
    for (CONNECTION_LINE *line : {f.ab, f.ab, f.ac, f.bc})
        list.Keep(*line);
    list.DeleteUnkept();
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.FindFirstTo(f.boxes[3]), nullptr);

    list.StartKeeping();
    CONNECTION_LINE *added = list.AddLine(f.boxes[1], f.boxes[3]);
    for (CONNECTION_LINE *line : {f.ab, f.bc, added})
        list.Keep(*line);
    list.DeleteUnkept();
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.Find(f.boxes[0], f.boxes[2]), nullptr);
    EXPECT_EQ(list.FindFirstTo(f.boxes[3]), added);
}

// Space inserted to the right of box a moves box b: the line between them
// keeps its end at b, and a line from b to an unmoved box gets a new start.
TEST(ConnectionList, ShiftForSpace)
{
    LineDiagram d({{100, 100}, {400, 100}, {450, 300}});
    CONNECTION_LINE *into = d.Flow(0, 1, {{148, 100}, {352, 100}});
    CONNECTION_LINE *out = d.Flow(1, 2, {{352, 100}, {450, 100}, {450, 276}});
    d.boxes[1]->attributes.SetMoveMark(true);
    d.model.flowConnections.SetPassMarkAll(false);
    d.model.flowConnections.ShiftForSpace(d.boxes[1], 250, 0, 50, 0);
    EXPECT_EQ(into->points, (std::vector<POINT>{{148, 100}, {402, 100}}));
    EXPECT_EQ(out->points.front(), (POINT{402, 100}));
    EXPECT_EQ(out->points.size(), 4u); // a bend keeps the line joined
    EXPECT_TRUE(into->attrs.HasPassMark() && out->attrs.HasPassMark());
}

TEST(ConnectionList, DeleteLinesOfABoxWithTheBox)
{
    Finders f;
    f.model.DeleteBox(f.boxes[0]);
    EXPECT_EQ(f.List().GetCount(), 1);
    EXPECT_EQ(f.List().GetArray()[0], f.bc);
}

// A box moved alone reroutes the lines at it from where they stand: a line
// ending at it keeps its start on the unmoved from-box, a line leaving it
// starts where the box now is, and the label placed at the start stays.
TEST(ConnectionList, MovedBoxKeepsTheLineStartsOnTheirBoxes)
{
    struct Case {
        SIZE move;
        bool movesFrom;
        POINT start;
    } const cases[] = {
        {{0, 40}, false, {148, 100}},
        {{30, 60}, false, {148, 100}},
        {{0, -30}, true, {148, 70}},
        {{-20, -40}, true, {128, 60}},
    };
    for (const Case &c : cases) {
        kvtest::LineDiagram d({{100, 100}, {300, 300}});
        CONNECTION_LINE *line = d.Flow(0, 1, {{148, 100}, {300, 100}, {300, 276}});
        line->SetText("No");
        BOX *moved = d.boxes[c.movesFrom ? 0 : 1];
        moved->OffsetBy(c.move.cx, c.move.cy);
        if (c.movesFrom)
            d.model.flowConnections.ShiftStartsAt(moved, c.move.cx, c.move.cy);
        else
            d.model.flowConnections.ShiftEndsAt(moved, c.move.cx, c.move.cy);
        SCOPED_TRACE(std::to_string(c.move.cx) + "," + std::to_string(c.move.cy));
        ASSERT_GE(line->points.size(), 2u);
        EXPECT_EQ(line->points.front(), c.start);
        EXPECT_EQ(line->points[1].y, c.start.y); // still leaves sideways
        LINE_LABEL &label = *line->GetLabel();
        label.blockWidth = 20;
        label.blockHeight = 10;
        label.Place();
        EXPECT_EQ(label.x, c.start.x + 4); // above the line, after its start
    }
}

} // namespace
