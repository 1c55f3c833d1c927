/*
 * Checks how an outline is stored as bytes and read back. The expected sections are put together
 * by hand, a count followed by one Record for each line, so they pin the layout without help from
 * the writer. Reading has two stages: ReadOutlineList fills the lines with stored ids, then
 * RelinkItems turns the ids into links to boxes and goto connections, which must be in the model
 * by then. Damaged sections must end in an ArchiveException with the expected cause and leave the
 * outline empty.
 */
#include "model/archive_bytes.h"
#include "model/connection_line.h"
#include "model/connection_list.h"
#include "outline_fixture.h"
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

// One stored line, as the section lays it out.
Bytes Record(uint8_t type, int32_t level, uint8_t visible, int32_t id, const std::string &text)
{
    // The fixed part takes 1 + 4 + 1 + 4 + 4 = 14 bytes. The length leaves out the terminating
    // zero, which is stored all the same: "Plan" has length 4 and adds 5 bytes. An empty text adds
    // nothing, not even the zero.
    return Stored([&](Archive &ar) {
        ar << type << level << visible << id << int32_t(text.size());
        if (!text.empty())
            ar.Write(text.c_str(), text.size() + 1);
    });
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Int32(int32_t value)
{
    return Stored([&](Archive &ar) { ar << value; });
}

Bytes OutlineSection(OUTLINE_LIST &outline)
{
    return Stored([&](Archive &ar) { outline.WriteOutlineList(ar); });
}

TEST(OutlineSection, LinesAreStoredFieldByField)
{
    OutlineFixture title("Plan");
    EXPECT_EQ(OutlineSection(title.model.outline), Concat({Int32(1), Record(2, 0, 1, -1, "Plan")}));

    OutlineFixture f("Plan", false);
    auto *abc = new OUTLINE_ITEM;
    abc->SetText("abc");
    abc->level = 3;
    f.model.outline.AddTail(abc);
    auto *empty = new OUTLINE_ITEM;
    empty->visible = 0;
    f.model.outline.AddTail(empty);
    const Bytes expected = Concat({Int32(3), Record(2, 0, 1, -1, "Plan"), Record(1, 3, 1, -1, "abc"),
                                   Record(1, 0, 0, -1, "")});
    // 4 bytes of count, 19 for "Plan", 18 for "abc" and 14 for the empty line: 55 in all. This
    // also guards the offsets used for the damaged sections below.
    EXPECT_EQ(expected.size(), 4u + (14 + 5) + (14 + 4) + 14);
    EXPECT_EQ(OutlineSection(f.model.outline), expected);

    // An outline without lines writes nothing at all, not a count of 0.
    DIAGRAM_MODEL none;
    EXPECT_TRUE(OutlineSection(none.outline).empty());
}

// The boxes, the goto connections and the outline written, read into a new
// diagram and written again give the same bytes and the same tree.
TEST(OutlineSection, RoundTripKeepsEveryByteAndLink)
{
    OutlineFixture f(R"(T
  Check?
    (Yes) Ship
    >L0000
    (No) Stop!
  {a note}

  -L0000
  Close)");
    // Hides the goto line, so that a visible flag other than the usual 1 makes the trip too.
    f.Line(3)->visible = 0;
    // Renumbering comes first because the records store ids. The order of the three parts is the
    // order in which they are read back below.
    auto write = [](DIAGRAM_MODEL &model) {
        model.Renumber();
        return Stored([&](Archive &ar) {
            model.Write(ar);
            WriteConnectionList(ar, model.gotoConnections);
            model.outline.WriteOutlineList(ar);
        });
    };
    const Bytes stored = write(f.model);

    DIAGRAM_MODEL read;
    EXPECT_EQ(Loaded(stored, [&](Archive &ar) {
                  read.Read(ar);
                  ReadConnectionList(ar, read.gotoConnections, ITEM_CONNECTION);
                  read.outline.ReadOutlineList(ar);
              }),
              0u);
    // Needs the boxes and connections already read, since the ids name positions among them.
    read.outline.RelinkItems();
    EXPECT_EQ(read.outline.needsRebuild, 1);
    EXPECT_EQ(write(read), stored);

    OUTLINE_ITEM *line = read.outline.FirstLine()->NextLine();
    ASSERT_NE(line->GetBox(), nullptr);
    EXPECT_STREQ(line->GetBox()->GetText(), "Check?");
    // Two lines below "Check?" stands ">L0000", which must point at the first goto connection.
    EXPECT_EQ(line->NextLine()->NextLine()->GetConnection(), read.gotoConnections.GoTo(0));
    read.outline.SyncGotoLines();
    read.outline.BuildTree();
    EXPECT_EQ(Shape(&read.treeRoot), f.Tree());
}

TEST(OutlineSection, DamagedSectionsAreRefused)
{
    const Bytes good = Concat({Int32(2), Record(2, 0, 1, -1, "Plan"), Record(3, 1, 1, 0, "Step")});
    Bytes negativeLength = good;
    // The second record starts at 4 + 19 = 23, after the count and "Plan". Its length field lies
    // 10 bytes further in, behind type, level, visible flag and id.
    PutInt32(negativeLength, 4 + 19 + 10, -2);
    Bytes longText = good;
    PutInt32(longText, 4 + 19 + 10, 1000);
    Bytes badType = good;
    badType[4 + 19] = 7;
    Bytes zeroType = good;
    zeroType[4] = 0;
    struct {
        const char *name;
        Bytes bytes;
        ArchiveException::Cause cause;
    } cases[] = {
        {"count beyond the data", Concat({Int32(1000), Record(1, 0, 1, -1, "x")}), ArchiveException::endOfFile},
        {"negative text length", negativeLength, ArchiveException::badIndex},
        {"text past the end", longText, ArchiveException::endOfFile},
        {"unknown line type", badType, ArchiveException::badIndex},
        {"line type 0", zeroType, ArchiveException::badIndex},
        {"cut inside a record", Bytes(good.begin(), good.end() - 7), ArchiveException::endOfFile},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OUTLINE_LIST outline;
        try {
            Loaded(c.bytes, [&](Archive &ar) { outline.ReadOutlineList(ar); });
            ADD_FAILURE() << "read without an error";
        } catch (const ArchiveException &e) {
            EXPECT_EQ(e.GetCause(), c.cause);
        }
        // Lines read before the damage are dropped as well: with the unknown type in the second
        // record, the good title record does not stay behind.
        EXPECT_TRUE(outline.IsEmpty());
    }
    OUTLINE_LIST outline;
    EXPECT_EQ(Loaded(good, [&](Archive &ar) { outline.ReadOutlineList(ar); }), 0u);
    EXPECT_STREQ(outline.LastLine()->GetText(), "Step");
    EXPECT_EQ(outline.LastLine()->lineNumber, 0); // the stored id until relinked
}

// Ids that name nothing, or a box an earlier line took, link nothing.
TEST(OutlineSection, RelinkingTakesOnlyIdsThatNameSomething)
{
    DIAGRAM_MODEL model;
    for (const char *text : {"A", "B"})
        model.AddBox(new BOX(text));
    // With two boxes and no goto connections, only the first line with id 1 gets a link. Id 2 is
    // past the last box, the second id 1 comes too late, and the goto's id 0 names no connection.
    // The title and the text line also carry id 0, but lines of their types do not link to box A.
    const Bytes section = Concat({Int32(6), Record(2, 0, 1, 0, "T"), Record(3, 1, 1, 1, "B"),
                                  Record(3, 1, 1, 2, "none"), Record(3, 1, 1, 1, "B again"),
                                  Record(4, 1, 1, 0, ">L0000"), Record(1, 1, 1, 0, "text")});
    Loaded(section, [&](Archive &ar) { model.outline.ReadOutlineList(ar); });
    model.outline.RelinkItems();
    std::vector<const DIAGRAM_ITEM *> links;
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(model.outline))
        links.push_back(line->GetLinked());
    EXPECT_EQ(links, (std::vector<const DIAGRAM_ITEM *>{nullptr, model.GetArray()[1], nullptr, nullptr, nullptr,
                                                        nullptr}));
    model.outline.BuildTree(); // box A has no line and stays out of the tree
    EXPECT_EQ(Shape(&model.treeRoot), "B");
}

} // namespace
