// The older-format intermediate files read into diagrams and laid out, and
// damaged ones refused.
#include "older_files.h"
#include "common/test_util.h"
#include "document/kvo_reader.h"
#include "document/older_format_maps.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/connection_line.h"
#include "model/outline_item.h"
#include "platform/ui/message_box.h"
#include <filesystem>
#include "common/message_recorder.h"
#include <gtest/gtest.h>

using kvtest::OlderBox;
using kvtest::OlderLink;

namespace {

// Each test writes the intermediate files into a temporary folder, runs the reader on them and
// checks the resulting model. Write produces the box and link files, Read runs the reader into the
// shared document and hands back its state, and Boxes collects the results for checking by index.
// A state of 0 means a diagram was built and -1 that the input was refused. Since the reader
// deletes its input, a test that reads again must write the files again first.
class KvoReaderTest : public kvtest::MessageRecorderTest {
protected:

    void Write(const std::vector<OlderBox> &boxes, const std::vector<OlderLink> &links, int32_t kindCode = 9)
    {
        kvtest::WriteBytes(folder.File("KVO.1"), kvtest::BoxesFile(boxes, kindCode, "Orders"));
        kvtest::WriteBytes(folder.File("KVO.2"), kvtest::LinksFile(links));
    }
    // The source name only supplies a path: no test creates that file, and the data comes from the
    // KVO files in the folder. The kind index is copied out because the reader is gone once this
    // returns.
    int Read(const char *source = "orders.kvo")
    {
        KVO_READER reader(&document.model, folder.File(source).c_str(), folder.Path());
        reader.Read();
        kindIndex = reader.kindIndex;
        return reader.state;
    }
    // Boxes come in model order, which the tests rely on matching the order they were written, so
    // boxes[2] is the third entry passed to Write. The pointers are only borrowed from the
    // document.
    std::vector<BOX *> Boxes()
    {
        std::vector<BOX *> boxes;
        for (BOX *box : Elements<BOX>(document.model))
            boxes.push_back(box);
        return boxes;
    }

    kvtest::TempFolder folder;
    VANTO_DOC document;
    // Starts at -2 because -1 is a real result, for a kind code without an index; a test can thus
    // tell that from no read at all.
    int kindIndex = -2;
};

TEST_F(KvoReaderTest, BoxesLinksAndBackLinkBecomeALaidOutDiagram)
{
    // Boxes are given as type, element code, text and level; links as from, to, branch code and
    // text. Branch codes 1 and 2 with empty texts are what later show as YES and NO.
    Write({{1, 7, "Start", 0}, {0, 0, "In stock?", 0}, {1, 210, "Ship", 1}, {1, 0, "Reorder", 1}},
          {{0, 1, 0, ""}, {1, 2, 1, ""}, {1, 3, 2, ""}, {3, 1, 0, ""}, {2, 0, 3, ""}}, 1);
    ASSERT_EQ(Read(), 0);
    const std::vector<BOX *> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 4u);
    // Element codes go through the shape map: 7 turns into shape 35, while 210 stays 210.
    EXPECT_EQ(boxes[0]->attributes.shape, 35);
    EXPECT_EQ(boxes[2]->attributes.shape, 210);
    EXPECT_EQ(boxes[1]->attributes.constructType, BOX_IF);
    // The back link 3 -> 1 is a goto with its two outline lines, and box 3 ends its flow.
    CONNECTION_LINE *jump = document.model.gotoConnections.Find(boxes[3], boxes[1]);
    ASSERT_NE(jump, nullptr);
    // Box 3 was written as an ordinary type 1 box; it counts as a stop because its only outgoing
    // link leads back.
    EXPECT_TRUE(boxes[3]->attributes.IsStop());
    int gotoLines = 0, labelLines = 0;
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(document.model.outline)) {
        gotoLines += line->lineType == OUTLINE_GOTO;
        labelLines += line->lineType == OUTLINE_LABEL;
    }
    EXPECT_GE(gotoLines, 1);
    EXPECT_GE(labelLines, 1);
    // Branch texts, and the unlabelled jump 2 -> 0 is dropped.
    CONNECTION_LINE *yes = document.model.flowConnections.Find(boxes[1], boxes[2]);
    CONNECTION_LINE *no = document.model.flowConnections.Find(boxes[1], boxes[3]);
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(no, nullptr);
    EXPECT_STREQ(yes->GetText(), "YES");
    EXPECT_STREQ(no->GetText(), "NO");
    EXPECT_EQ(document.model.gotoConnections.Find(boxes[2], boxes[0]), nullptr);
    // Laid out: the title took the text, and no two boxes share a place.
    ASSERT_NE(document.model.titles.GetHead(), nullptr);
    EXPECT_STREQ(static_cast<BOX *>(document.model.titles.GetHead())->GetText(), "Orders");
    // Four boxes give six pairs. Sharing only a column or only a row is fine; a pair fails when
    // both coordinates match.
    for (size_t a = 0; a < boxes.size(); ++a)
        for (size_t b = a + 1; b < boxes.size(); ++b)
            EXPECT_FALSE(boxes[a]->x == boxes[b]->x && boxes[a]->y == boxes[b]->y) << a << " " << b;
    EXPECT_TRUE(messages.empty());
}

TEST_F(KvoReaderTest, WithoutConnectionsTheTreeOfLevelsGivesTheFlowLines)
{
    // With an empty link list, levels 0, 1 and 2 alone must yield the lines Root to Child and
    // Child to Grandchild, each deeper level at a larger y.
    Write({{1, 0, "Root", 0}, {1, 0, "Child", 1}, {1, 0, "Grandchild", 2}}, {});
    ASSERT_EQ(Read(), 0);
    const std::vector<BOX *> boxes = Boxes();
    EXPECT_NE(document.model.flowConnections.Find(boxes[0], boxes[1]), nullptr);
    EXPECT_NE(document.model.flowConnections.Find(boxes[1], boxes[2]), nullptr);
    EXPECT_LT(boxes[0]->y, boxes[1]->y);
    EXPECT_LT(boxes[1]->y, boxes[2]->y);
}

TEST_F(KvoReaderTest, TextsTypesAndAttachments)
{
    // The bytes spell one line, "3 (Map) map /d/m.kvm". The leading number is the zero-based box
    // index, so the attachment lands on the fourth box.
    kvtest::WriteBytes(folder.File("KVO.ATC"), {'3', ' ', '(', 'M', 'a', 'p', ')', ' ', 'm', 'a', 'p', ' ', '/',
                                                'd', '/', 'm', '.', 'k', 'v', 'm', '\n'});
    Write({{7, 0, "Aide", 0}, {1, 0, "One|two", 0}, {5, 0, "Stop here! ", 0}, {1, 0, "a||b", 0}}, {}, 2);
    ASSERT_EQ(Read(), 0);
    // Kind code 2 has no index, yet the read still succeeds.
    EXPECT_EQ(kindIndex, -1);
    const std::vector<BOX *> boxes = Boxes();
    // Type 7 puts an ampersand before the text. In the two texts below, a single bar is kept and a
    // doubled one shrinks to a single bar.
    EXPECT_STREQ(boxes[0]->GetText(), "&Aide");
    EXPECT_TRUE(boxes[0]->attributes.IsAssistant());
    EXPECT_STREQ(boxes[1]->GetText(), "One|two");
    EXPECT_STREQ(boxes[3]->GetText(), "a|b");
    EXPECT_TRUE(boxes[2]->attributes.IsStop());
    // Kind code 2 keeps the older types as read.
    EXPECT_EQ(boxes[2]->attributes.constructType, 5);
    EXPECT_EQ(boxes[0]->GetAttachments(), nullptr);
    ASSERT_NE(boxes[3]->GetAttachments(), nullptr);
    EXPECT_STREQ(boxes[3]->GetAttachments(), "map&&&/d/m.kvm&&&Map&&&#;");
}

TEST_F(KvoReaderTest, OlderTypesBecomeConstructsAndBranches)
{
    // Kind code 4 (index 2): an older first-child branch box 0 leading to 1
    // and 2; a Case 3 with nothing leaving it; an end of flow 4 and a tree
    // box 5 become Tree boxes.
    Write({{6, 0, "Which?", 0}, {1, 0, "First", 0}, {1, 0, "Second", 0}, {2, 0, "Case", 0}, {5, 0, "End", 0},
           {24, 0, "Tree", 0}},
          {{0, 1, 0, ""}, {0, 2, 0, ""}}, 4);
    ASSERT_EQ(Read(), 0);
    // The kind decides whether types are converted: here type 5 turns into a Tree box, whereas
    // under kind code 2 it stays 5.
    EXPECT_EQ(kindIndex, 2);
    const std::vector<BOX *> boxes = Boxes();
    EXPECT_EQ(boxes[0]->attributes.constructType, BOX_IF);
    // Only the first child of the older branch box is marked as a branch child; the second one,
    // reached by an equal link, is not.
    EXPECT_TRUE(boxes[1]->attributes.IsBranchChild());
    EXPECT_FALSE(boxes[2]->attributes.IsBranchChild());
    EXPECT_EQ(boxes[3]->attributes.constructType, BOX_FLOW_STEP);
    EXPECT_EQ(boxes[4]->attributes.constructType, BOX_TREE);
    EXPECT_EQ(boxes[5]->attributes.constructType, BOX_TREE);
}

TEST(KvoAttachmentNotation, OlderTextsBecomeEntries)
{
    // An entry is name, path and title, each followed by three ampersands, and the first entry
    // also gets a "#" before its semicolon. In the second case "Plan " keeps its inner blank, "a
    // b" is dropped and "notes" becomes an entry without path or title. An unclosed bracket is
    // skipped and its text taken as the name; bare semicolons give nothing.
    const struct {
        const char *older, *entries;
    } cases[] = {
        {"plan", "plan&&&&&&&&&#;"},
        {"  (Plan ) plan a b /x/p.kvm ; notes  ", "plan&&&/x/p.kvm&&&Plan &&&#;notes&&&&&&&&&;"},
        {"(open", "open&&&&&&&&&#;"},
        {";;", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KVO_READER::ConvertAttachments(c.older), c.entries) << c.older;
}

TEST(OlderFormatMaps, CodesColoursAndKinds)
{
    // Codes without a mapping, such as 5000, pass through unchanged, but a negative one falls back
    // to 0.
    const std::pair<int, int> elements[] = {{0, 0}, {7, 35}, {209, 236}, {210, 210}, {5000, 5000}, {-3, 0}};
    for (auto [code, shape] : elements)
        EXPECT_EQ(MapElementCode(code), shape) << code;
    const std::pair<int, int> kinds[] = {{1, 0}, {3, 1}, {4, 2}, {9, 4}, {6, 5}, {2, -1}, {0, -1}};
    for (auto [code, index] : kinds)
        EXPECT_EQ(KindIndexOfCode(code), index) << code;
    // 15 still has its own colour, while 16 and -1 lie outside the range and get 47, the same as
    // colour 0.
    EXPECT_EQ(MapStyleColor(0), 47);
    EXPECT_EQ(MapStyleColor(15), 19);
    EXPECT_EQ(MapStyleColor(16), 47);
    EXPECT_EQ(MapStyleColor(-1), 47);
}

TEST_F(KvoReaderTest, DamagedFilesFailWithoutCrashing)
{
    const std::vector<OlderBox> two = {{1, 0, "A", 0}, {1, 0, "B", 1}};
    std::vector<uint8_t> good = kvtest::BoxesFile(two);
    std::vector<uint8_t> hugeCount = kvtest::BoxesFile({});
    // A box file without boxes ends in its four-byte count, so cutting those bytes and appending
    // 0x7FFFFFFF announces boxes that do not follow.
    hugeCount.resize(hugeCount.size() - 4);
    ByteWriter count;
    count.I32(0x7FFFFFFF);
    hugeCount.insert(hugeCount.end(), count.Bytes().begin(), count.Bytes().end());
    ByteWriter longText;
    // Built by hand to get a false length; the version must be an accepted one, or the read would
    // stop before reaching the title.
    kvtest::PutText(longText, "Version 4.0.1");
    longText.I32(9);
    longText.I32(0x40000000); // a title longer than the file
    // Takes its argument by value, so the good bytes stay whole for the cases that use them later.
    const auto Shortened = [](std::vector<uint8_t> bytes) {
        bytes.pop_back();
        return bytes;
    };
    const std::vector<uint8_t> truncated = Shortened(good);
    // Seven bytes end inside the version text itself.
    const std::vector<uint8_t> versionCut(good.begin(), good.begin() + 7);
    const struct {
        const char *name;
        std::vector<uint8_t> boxes;
        std::vector<uint8_t> links;
    } cases[] = {
        {"truncated box record", truncated, kvtest::LinksFile({})},
        {"truncated version", versionCut, kvtest::LinksFile({})},
        {"count beyond the file", hugeCount, kvtest::LinksFile({})},
        {"text beyond the file", longText.Bytes(), kvtest::LinksFile({})},
        {"no boxes", kvtest::BoxesFile({}), kvtest::LinksFile({})},
        {"empty", {}, kvtest::LinksFile({})},
        {"truncated links", good, Shortened(kvtest::LinksFile({{0, 1, 0, "x"}}))},
    };
    for (const auto &c : cases) {
        // A new document for each case keeps anything left by one failed read from affecting the
        // next.
        VANTO_DOC fresh;
        kvtest::WriteBytes(folder.File("KVO.1"), c.boxes);
        kvtest::WriteBytes(folder.File("KVO.2"), c.links);
        KVO_READER reader(&fresh.model, folder.File("x.kvo").c_str(), folder.Path());
        reader.Read();
        EXPECT_EQ(reader.state, -1) << c.name;
    }
    EXPECT_TRUE(messages.empty()); // damage is no wrong version
    // A missing "KVO.2" fails too, and the reader deletes the files it read.
    kvtest::WriteBytes(folder.File("KVO.1"), good);
    // The last case may already have cost this file; removing an absent file is no error.
    std::filesystem::remove(folder.File("KVO.2"));
    EXPECT_EQ(Read(), -1);
    EXPECT_FALSE(std::filesystem::exists(folder.File("KVO.1")));
}

TEST_F(KvoReaderTest, WrongVersionAndFishboneAreRefusedWithTheirMessages)
{
    // Written directly because Write offers no version parameter.
    kvtest::WriteBytes(folder.File("KVO.1"), kvtest::BoxesFile({{1, 0, "A", 0}}, 9, "", "Version 4.0.2"));
    kvtest::WriteBytes(folder.File("KVO.2"), kvtest::LinksFile({}));
    EXPECT_EQ(Read(), -1);
    // Kind code 6, index 5, is the fishbone kind, refused although its version is accepted.
    Write({{1, 0, "A", 0}}, {}, 6);
    EXPECT_EQ(Read(), -1);
    ASSERT_EQ(messages.size(), 2u);
    // Both refusals must come before any box enters the model.
    EXPECT_EQ(document.model.GetCount(), 0);
}

TEST_F(KvoReaderTest, LinksNamingMissingBoxesAreSkipped)
{
    // With two boxes the valid indexes are 0 and 1, so 7 and -1 test both ends. The bad links come
    // first to show that skipping them does not stop the good one.
    Write({{1, 0, "A", 0}, {1, 0, "B", 1}}, {{0, 7, 0, ""}, {-1, 0, 1, ""}, {0, 1, 1, "ok"}});
    ASSERT_EQ(Read(), 0);
    const std::vector<BOX *> boxes = Boxes();
    CONNECTION_LINE *line = document.model.flowConnections.Find(boxes[0], boxes[1]);
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line->GetText(), "ok");
}

} // namespace
