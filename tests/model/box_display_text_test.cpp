// What a box shows: its shown items in order, its text without the end
// markers the diagram hides and without comments, data fields from the
// worksheet; a text typed on the canvas; the hide switches themselves.
#include "archive_bytes.h"
#include "line_fixture.h"
#include "model/box_text_fitter.h"
#include "model/diagram_title.h"
#include "model/marker_display.h"
#include "model/sheet_link.h"
#include "model/outline_item.h"
#include <gtest/gtest.h>
#include <map>

namespace {

// Answers only for fields a test put into its maps. For another field it returns false and leaves
// the caller's string as it was.
class FakeSheet : public SheetLink {
public:
    bool GetDataFieldName(int field, std::string &name) override
    {
        if (!names.count(field))
            return false;
        name = names[field];
        return true;
    }
    bool GetDataFieldValue(int field, const BOX &, std::string &value) override
    {
        if (!values.count(field))
            return false;
        value = values[field];
        return true;
    }
    std::map<int, std::string> names, values;
};

class BoxDisplayText : public testing::Test {
protected:
    // The codes choose the shown items and their order; the default of 2 alone shows just the
    // text. The box must be in the model, whose hide switches and sheet shape the result.
    BOX *AddBox(const char *text, std::vector<uint8_t> codes = {2})
    {
        auto *box = new BOX(text);
        box->showItems.codes = std::move(codes);
        model.AddBox(box);
        return box;
    }
    DIAGRAM_MODEL model;
};

TEST_F(BoxDisplayText, HiddenEndMarkers)
{
    // Switch (by command offset: . ? : ! \ & ;), text, what shows.
    struct Case { int switchOffset; const char *text; const char *shown; } cases[] = {
        {-1, "Ready?", "Ready?"},     // nothing hidden
        {1, "Ready?", "Ready"},
        {1, "Ready??", "Ready?"},     // one character at each end
        {1, "?Ready", "?Ready"},
        {0, "Step.", "Step"},
        {2, "Choose:", "Choose"},
        {4, "Sort\\", "Sort"},
        {6, "Again;", "Again"},
        {5, "&Help", "Help"},
        {5, "Help&", "Help&"},        // only a leading & goes
        {3, "Stop!", "Stop"},
        {3, "!Stop!", "Stop"},        // the parser takes one from the front too
        {1, "(yes) Fine?", "(yes) Fine"},
    };
    for (const Case &c : cases) {
        // The cases share one model, so the switches start afresh each time; a switch left on by
        // an earlier case would strip markers in a later one.
        model.markerDisplay = MARKER_DISPLAY{};
        if (c.switchOffset >= 0)
            model.markerDisplay.Toggle(FIRST_HIDE_MARKER_COMMAND + c.switchOffset);
        EXPECT_EQ(AddBox(c.text)->GetDisplayText(), c.shown) << c.text << " with switch " << c.switchOffset;
    }
}

TEST_F(BoxDisplayText, TitlesKeepTheirMarkers)
{
    model.markerDisplay.hideQuestionMarks = 1;
    auto *title = new DIAGRAM_TITLE("Why?");
    model.titles.AddTail(title);
    EXPECT_EQ(title->GetDisplayText(), "Why?");
}

TEST_F(BoxDisplayText, CommentsAndSelectedSpans)
{
    // A comment goes with its braces, but the blanks on both sides stay, hence two in a row. Where
    // spans are in brackets, only they show, joined without a separator; brackets inside a comment
    // select nothing.
    EXPECT_EQ(AddBox("Pay {check first} the bill")->GetDisplayText(), "Pay  the bill");
    EXPECT_EQ(AddBox("Pay [the bill] now [today]")->GetDisplayText(), "the billtoday");
    EXPECT_EQ(AddBox("Pay {[x]} the bill")->GetDisplayText(), "Pay  the bill");
}

TEST_F(BoxDisplayText, ShownItemsInOrder)
{
    // Code 2 gives the text, 5 a "|", 3 the notes, 4 the box id and 1 the outline line number, so
    // the 6 set below follows the 17 directly.
    BOX *box = AddBox("Ship?", {2, 5, 3, 4, 1, 99});
    box->SetNotes("by noon");
    box->boxId = 17;
    model.markerDisplay.hideQuestionMarks = 1;
    // No outline line: the line number adds nothing; code 99 is unknown.
    EXPECT_EQ(box->GetDisplayText(), "Ship|by noon17");

    OUTLINE_ITEM line;
    line.Link(box);
    line.lineNumber = 6;
    EXPECT_EQ(box->GetDisplayText(), "Ship|by noon176");
}

TEST_F(BoxDisplayText, DataFieldsFromTheSheet)
{
    // Codes from 10 on ask for data fields by code minus 10: here fields 0, 1 and 2, with the "|"
    // of code 5 between them.
    BOX *box = AddBox("Ship", {10, 5, 11, 5, 12});
    EXPECT_EQ(box->GetDisplayText(), "||") << "no worksheet: no fields";

    FakeSheet sheet;
    sheet.names = {{0, "Cost"}};
    sheet.values = {{0, "12"}, {1, "3"}};
    model.sheet = &sheet;
    // Field 1 has no name and field 2 neither name nor value, yet each keeps its ": ". With the
    // flag at 0 the values stand alone, so field 2 adds nothing.
    EXPECT_EQ(box->GetDisplayText(), "Cost: 12|: 3|: ");
    box->showItems.flag = 0;
    EXPECT_EQ(box->GetDisplayText(), "12|3|");
    // The sheet is a local and dies before the fixture's model, so the model must not keep the
    // pointer.
    model.sheet = nullptr;
}

// The blank after the branch text stays when the text is typed anew.
TEST_F(BoxDisplayText, TypedTextKeepsTheConnectionText)
{
    struct Case {
        const char *old, *typed, *stored;
    } const cases[] = {{"(Express) Book courier", "Book express courier", "(Express) Book express courier"},
                       {"(yes)Old text", "New text", "(yes)New text"},
                       {"(yes) Old text", " New text", "(yes) New text"},
                       {"{*SHAPE 3} (No) Old", "New", "(No) New"},
                       {"Old", "New", "New"}};
    for (const Case &c : cases) {
        BOX *box = AddBox(c.old);
        box->SetTextParsed(c.typed);
        EXPECT_STREQ(box->GetText(), c.stored) << c.old;
    }

    BOX *plain = AddBox("Old");
    plain->SetTextParsed("");
    EXPECT_EQ(plain->GetText(), nullptr);
}

class PostingCanvas : public kvtest::FakeCanvas {
public:
    void PostMessage(UINT message, WPARAM, LPARAM) override { posted.push_back(message); }
    std::vector<UINT> posted;
};

TEST_F(BoxDisplayText, TitleOfNewHeightAsksForRebuild)
{
    model.fonts.AddDefaultFonts();
    PostingCanvas canvas;
    model.canvas = &canvas;
    auto *title = new DIAGRAM_TITLE("Orders");
    model.titles.AddTail(title);
    // Fitting first gives the title the height its text needs. Typing the same text then changes
    // nothing and posts nothing, while the longer text needs a new height and posts one message.
    FitTitleBoxHeight(title);
    title->SetTextParsed("Orders");
    EXPECT_TRUE(canvas.posted.empty());
    title->SetTextParsed("Orders|received|and shipped");
    EXPECT_EQ(canvas.posted, (std::vector<UINT>{2121}));
    model.canvas = nullptr;
}

TEST(MarkerDisplay, ToggledByCommandAndStoredIn28Bytes)
{
    MARKER_DISPLAY d;
    for (int command = FIRST_HIDE_MARKER_COMMAND; command < FIRST_HIDE_MARKER_COMMAND + 7; ++command) {
        EXPECT_TRUE(d.Toggle(command));
        EXPECT_TRUE(d.IsHidden(command));
    }
    EXPECT_FALSE(d.Toggle(FIRST_HIDE_MARKER_COMMAND + 7));
    // A second toggle switches the colons, offset 2, back on show; the semicolons, offset 6, stay
    // hidden.
    EXPECT_TRUE(d.Toggle(FIRST_HIDE_MARKER_COMMAND + 2));
    EXPECT_EQ(d.hideColons, 0);
    EXPECT_EQ(d.hideSemicolons, 1);

    // A nonzero reserved byte lets the byte comparison below prove that reading and writing keep
    // it.
    d.reserved[1] = 0x5A;
    const kvtest::Bytes bytes = kvtest::Stored([&](Archive &ar) { WriteMarkerDisplay(ar, d); });
    ASSERT_EQ(bytes.size(), 28u);
    // Six switches take four bytes each, so offset 2 lies at byte 8 and offset 5 at byte 20.
    EXPECT_EQ(bytes[8], 0);  // colons
    EXPECT_EQ(bytes[20], 1); // & signs
    EXPECT_EQ(bytes[24], 1); // semicolons, one byte
    MARKER_DISPLAY back;
    EXPECT_EQ(kvtest::Loaded(bytes, [&](Archive &ar) { ReadMarkerDisplay(ar, back); }), 0u);
    EXPECT_EQ(kvtest::Stored([&](Archive &ar) { WriteMarkerDisplay(ar, back); }), bytes);

    MARKER_DISPLAY kept;
    kept.hideColons = 1;
    // The colon switch at byte 8 is still inside the 20 bytes left and holds 0. That
    // kept.hideColons stays 1 shows that the reader stores nothing until the whole record is in.
    const kvtest::Bytes cut(bytes.begin(), bytes.begin() + 20);
    EXPECT_ANY_THROW(kvtest::Loaded(cut, [&](Archive &ar) { ReadMarkerDisplay(ar, kept); }));
    EXPECT_EQ(kept.hideColons, 1) << "a cut record changes nothing";
}

} // namespace
