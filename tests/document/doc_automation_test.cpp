// The document's Automation methods called as the bus calls them, by
// dispatch id, on a document without windows.
#include "common/test_util.h"
#include "document/sample_diagram.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/box_node.h"
#include "model/connection_line.h"
#include "model/outline_item.h"
#include "platform/compound_file.h"
#include "platform/gdi/color_palette.h"
#include <filesystem>
#include <map>
#include <gtest/gtest.h>

namespace {

class DocAutomation : public testing::Test {
protected:
    void Type(const char *outline)
    {
        ASSERT_TRUE(document.OnNewDocument());
        kvtest::TypeDiagram(document, outline);
    }
    // The method by its name, through the dispatch table.
    AutoValue Call(const std::string &name, std::vector<AutoValue> args = {})
    {
        for (const DispatchMethod &method : document.automation.Methods())
            if (method.name == name)
                return document.automation.Invoke(method.dispid, args);
        ADD_FAILURE() << "no method " << name;
        return {};
    }
    static AutoValue N(int32_t n) { return AutoValue{n, {}, {}}; }
    static AutoValue S(const char *text) { return AutoValue{0, text, {}}; }
    BOX *Box(const char *text)
    {
        for (BOX *box : document.model.Boxes())
            if (box->GetText() && std::string(box->GetText()) == text)
                return box;
        return nullptr;
    }

    // The outline's lines, two blanks a level.
    std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        for (OUTLINE_ITEM *line = document.model.outline.FirstLine(); line; line = line->NextLine())
            lines.push_back(std::string(size_t(2 * line->level), ' ') + (line->GetText() ? line->GetText() : ""));
        return lines;
    }

    VANTO_DOC document;
};

// The table keeps the interface's order: an id is the method's place.
TEST_F(DocAutomation, DispatchIdsAreTheTableOrder)
{
    const auto &methods = document.automation.Methods();
    ASSERT_EQ(methods.size(), 78u);
    const struct {
        int id;
        const char *name;
    } samples[] = {{1, "CreateFlowHead"}, {25, "GetBoxID"}, {46, "RebuildDiagram"}, {54, "OpenDoc"},
                   {73, "GetBoxTextByID"}, {78, "ChangeArtist"}};
    for (const auto &s : samples) {
        EXPECT_EQ(methods[size_t(s.id - 1)].dispid, s.id);
        EXPECT_EQ(methods[size_t(s.id - 1)].name, s.name);
    }
}

// Box ids are outline positions counting every line: with a title line
// first, the first box is 1, and its line current answers as its box does.
TEST_F(DocAutomation, BoxIdsAreOutlinePositions)
{
    Type(kvtest::SAMPLE_FLOWCHART);
    EXPECT_EQ(Call("GetBoxTextByID", {N(0)}).text, "");
    EXPECT_EQ(Call("GetBoxID").number, -1);
    Call("SelectBoxByID", {N(1)});
    EXPECT_EQ(Call("GetBoxID").number, 1);
    EXPECT_EQ(Call("GetBoxPosX").number, Box("Take the order")->GetCenter().x);
    document.currentObject.Set(0, document.model.outline.FirstLine()->NextLine());
    EXPECT_EQ(Call("GetBoxID").number, 1);
    EXPECT_EQ(Call("GetText").text, "Take the order");
    EXPECT_EQ(Call("SetText", {S("Take it")}).number, 1);
    EXPECT_EQ(Call("GetBoxTextByID", {N(1)}).text, "Take it");
    Call("UnselectAll");
    EXPECT_EQ(Call("SetText", {S("x")}).number, 0);
    EXPECT_EQ(Call("GetBoxPosY").number, -1);
}

// A goto connection wins over a flow connection between the same boxes.
TEST_F(DocAutomation, SelectLinePrefersTheGotoConnection)
{
    Type("T\n  A\n  >L0000\n  -L0000\n  B\n");
    ASSERT_EQ(document.model.gotoConnections.GetCount(), 1);
    EXPECT_EQ(Call("SelectLine", {N(1), N(4)}).number, 2);
    EXPECT_EQ(document.currentObject.Get(), document.model.gotoConnections.GoTo(0));
    EXPECT_EQ(Call("SelectLine", {N(1), N(2)}).number, 0); // a goto line has no box
}

// First labels the first goto connection between two box numbers, Next
// the one after it.
TEST_F(DocAutomation, GotoLabelsByBoxNumbers)
{
    Type("T\n  A\n  >L0000\n  >L0000\n  B\n  -L0000\n  C\n");
    ASSERT_EQ(document.model.gotoConnections.GetCount(), 2);
    document.model.Renumber();
    const int a = Box("A")->index, c = Box("C")->index;
    Call("SetGoToLineTextFirst", {N(a), N(c), N(0), S("one")});
    Call("SetGoToLineTextNext", {N(a), N(c), N(0), S("two")});
    Call("SetGoToLineTextFirst", {N(a), N(99), N(0), S("none")});
    EXPECT_STREQ(document.model.gotoConnections.GoTo(0)->GetText(), "one");
    EXPECT_STREQ(document.model.gotoConnections.GoTo(1)->GetText(), "two");
}

// Colours are matched against the palette; one that is not there changes
// nothing. White is entry 47.
TEST_F(DocAutomation, ColoursByPaletteEntry)
{
    Type(kvtest::SAMPLE_FLOWCHART);
    Call("SelectBoxByID", {N(1)});
    BOX *box = Box("Take the order");
    const uint8_t before = box->attributes.fillColor;
    Call("SetColor", {N(0x00123457)});
    EXPECT_EQ(box->attributes.fillColor, before);
    Call("SetColor", {N(0x00FFFFFF)});
    EXPECT_EQ(box->attributes.fillColor, 47);
    Call("SetFontColor", {N(int32_t(PaletteColor(3)))});
    EXPECT_EQ(box->attributes.textColor, 3);
}

// The selected boxes take the half size; no other box moves. Arguments
// outside the methods' values do nothing.
TEST_F(DocAutomation, SizesAndFitsOfTheSelection)
{
    Type(kvtest::SAMPLE_FLOWCHART);
    const POINT other = Box("Send the invoice")->GetCenter();
    Call("SelectBoxByID", {N(1)});
    Call("SetBoxSize", {N(30), N(20)});
    EXPECT_EQ(Box("Take the order")->width, 30);
    EXPECT_EQ(Box("Take the order")->height, 20);
    EXPECT_EQ(Box("Send the invoice")->GetCenter(), other);
    Call("SetBoxSize", {N(0), N(-5)});
    EXPECT_EQ(Box("Take the order")->width, 30);
    const bool couldUndo = document.CanUndo();
    Call("AdjustBox", {N(4), N(1)});
    Call("AdjustBox", {N(1), N(3)});
    Call("AdjustText", {N(0)});
    EXPECT_EQ(document.CanUndo(), couldUndo);
    EXPECT_EQ(Box("Take the order")->width, 30);
}

} // namespace

// A bulk transfer that places the If's branches in reverse (across the
// flow: by x top to bottom, by y left to right) puts their outline lines,
// each with the lines under it, in that order, so the tree built from the
// outline keeps it; every box ends where it was placed, and one undo takes
// the transfer back.
class PositionTransfer : public DocAutomation, public testing::WithParamInterface<int32_t> {};

TEST_P(PositionTransfer, ReordersChildrenBySavedPlaceAcrossTheFlow)
{
    const int32_t orientation = GetParam();
    Type("Orders\n"
         "  Take the order\n"
         "  In stock?\n"
         "    (Yes) Ship it\n"
         "      Pack it\n"
         "    (No) Reorder\n"
         "  Send the invoice\n");
    document.model.settings.orientation = orientation;
    document.model.Rebuild(0);
    const std::vector<std::string> before = Lines();
    std::map<std::string, POINT> placed;
    for (BOX *box : document.model.Boxes())
        placed[box->GetText()] = box->GetCenter();
    auto across = [orientation](POINT &p) -> LONG & { return orientation == 0 ? p.x : p.y; };
    std::swap(across(placed["(Yes) Ship it"]), across(placed["(No) Reorder"]));
    across(placed["Pack it"]) = across(placed["(Yes) Ship it"]);
    Call("StartBoxPositionTransfer");
    for (const auto &[text, at] : placed) {
        document.currentObject.Set(0, Box(text.c_str()));
        Call("SetBoxPosition", {N(at.x), N(at.y)});
    }
    Call("EndBoxPositionTransfer");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Orders", "  Take the order", "  In stock?", "    (No) Reorder",
                                                 "    (Yes) Ship it", "      Pack it", "  Send the invoice"}));
    const BOX_NODE *head = Box("In stock?")->treeNode;
    ASSERT_NE(head->firstChild, nullptr);
    EXPECT_EQ(head->firstChild->box, Box("(No) Reorder"));
    for (const auto &[text, at] : placed)
        EXPECT_EQ(Box(text.c_str())->GetCenter(), at) << text;
    document.OnEditUndo();
    // The typed title is no diagram title: the snapshot names it afresh.
    const std::vector<std::string> after = Lines();
    EXPECT_EQ(std::vector(after.begin() + 1, after.end()), std::vector(before.begin() + 1, before.end()));
}
INSTANTIATE_TEST_SUITE_P(TopToBottomAndLeftToRight, PositionTransfer, testing::Values(0, 3));

// A save whose path is refused answers a failure that names the path: a
// relative path, one in a folder that does not exist, a type no writer
// takes. Nothing is written.
TEST_F(DocAutomation, SavesWithARefusedPathAnswerAFailure)
{
    Type(kvtest::SAMPLE_FLOWCHART);
    kvtest::TempFolder files;
    for (const std::string &path : {std::string("out.kvm"), files.File("no/such/out.kvm"), files.File("out.xyz")}) {
        SCOPED_TRACE(path);
        for (const AutoValue &answer : {Call("FileSaveAs", {S(path.c_str())}), Call("FileSaveAsEx", {S(path.c_str())}),
                                        Call("SaveAsGraphics", {S(path.c_str()), N(0)})})
            EXPECT_NE(answer.failure.find("\"" + path + "\" was not saved"), std::string::npos) << answer.failure;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files.Path()), {}), 0);
    EXPECT_FALSE(std::filesystem::exists("out.kvm"));
}

// FileSaveAsEx writes the main document file as a plain file: the bytes of
// the compound file's contents stream, which opens back as the diagram.
TEST_F(DocAutomation, FileSaveAsExWritesAPlainFile)
{
    Type(kvtest::SAMPLE_FLOWCHART);
    kvtest::TempFolder files;
    const std::string plain = files.File("plain.kvm"), compound = files.File("compound.kvm");
    EXPECT_EQ(Call("FileSaveAsEx", {S(plain.c_str())}).failure, "");
    EXPECT_EQ(document.compoundFile, 1);
    ASSERT_TRUE(document.OnSaveDocument(compound.c_str()));
    const std::vector<uint8_t> bytes = kvtest::ReadBytes(plain);
    EXPECT_EQ(bytes, CompoundFile::Open(compound).Root().GetStream("Contents"));
    VANTO_DOC fromPlain, fromCompound;
    ASSERT_TRUE(fromPlain.OnOpenDocument(plain.c_str()));
    ASSERT_TRUE(fromCompound.OnOpenDocument(compound.c_str()));
    EXPECT_EQ(fromPlain.OutlineText(), fromCompound.OutlineText());
}
