/*
 * Checks how a typed line is taken apart into a leading connection text in parentheses, comments
 * in braces, the marks that choose a box type, and goto and label lines. The tests call Parse and
 * then read the results through the getters; one parser can take several lines in turn, since a
 * new Parse replaces the earlier results. The methods that add or strip marks return a composed
 * text. The last tests match nested spans in DELIMITED_TEXT and repeat some of the parsing under a
 * double-byte code page, which is set in a global and put back afterwards.
 */
#include "model/delimited_text.h"
#include "model/item_text_parser.h"
#include <gtest/gtest.h>

namespace {

// One line with the results expected for it. A boxType of -1 means that no box type was read, as
// for goto, label, comment and empty lines and for the plain line "Aide&".
struct LineCase {
    const char *text;
    int lineClass;
    int boxType;
    const char *connection; // null: no connection text
    const char *target;     // goto target or label name
};

// Lines as users type them, with what the parser reads from each.
const LineCase LINES[] = {
    {"Approve order?", LINE_CLASS_PLAIN, 0, nullptr, ""},
    {"Region:", LINE_CLASS_PLAIN, 2, nullptr, ""},
    {"Staff\\", LINE_CLASS_PLAIN, 8, nullptr, ""},
    {"Done!", LINE_CLASS_PLAIN, 5, nullptr, ""},
    {"!Done", LINE_CLASS_PLAIN, 5, nullptr, ""},
    {"Repeat;", LINE_CLASS_PLAIN, 6, nullptr, ""},
    {"!Repeat;", LINE_CLASS_PLAIN, 6, nullptr, ""},
    {"&Aide", LINE_CLASS_PLAIN, 7, nullptr, ""},
    {"&Aide?", LINE_CLASS_PLAIN, 0, nullptr, ""},
    {"Aide&", LINE_CLASS_PLAIN, -1, nullptr, ""},
    {"Ship.", LINE_CLASS_PLAIN, 1, nullptr, ""},
    {"  Ship \t", LINE_CLASS_PLAIN, 1, nullptr, ""},
    {"?", LINE_CLASS_PLAIN, 0, nullptr, ""},
    {"(Yes) Approve?", LINE_CLASS_PLAIN, 0, "Yes", ""},
    {"(No) !Reject", LINE_CLASS_PLAIN, 5, "No", ""},
    {"(Yes)", LINE_CLASS_PLAIN, 1, "Yes", ""},
    {"(Yes) &Aide", LINE_CLASS_PLAIN, 7, "Yes", ""},
    {"()Go", LINE_CLASS_PLAIN, 1, "", ""},
    {">L0001", LINE_CLASS_GOTO, -1, nullptr, "L0001"},
    {"(Yes) >L0001", LINE_CLASS_GOTO, -1, "Yes", "L0001"},
    {"Go >L0001", LINE_CLASS_PLAIN, 1, nullptr, ""},
    {"-L0001", LINE_CLASS_LABEL, -1, nullptr, "L0001"},
    {"-", LINE_CLASS_LABEL, -1, nullptr, ""},
    {"{a note}", LINE_CLASS_COMMENT, -1, nullptr, ""},
    {"{a note} Step", LINE_CLASS_PLAIN, 1, nullptr, ""},
    {"{a note} -L7", LINE_CLASS_LABEL, -1, nullptr, "L7"},
    {"Step {a note}", LINE_CLASS_PLAIN, 1, nullptr, ""},
    {"   ", LINE_CLASS_EMPTY, -1, nullptr, ""},
    {"", LINE_CLASS_EMPTY, -1, nullptr, ""},
};

TEST(ItemTextParser, ClassifiesLinesByTheirMarks)
{
    for (const LineCase &line : LINES) {
        SCOPED_TRACE(line.text);
        ITEM_TEXT_PARSER parser;
        parser.Parse(line.text);
        EXPECT_EQ(parser.GetLineClass(), line.lineClass);
        // A closing mark goes before a leading ampersand: "&Aide" is type 7, but "&Aide?" is type
        // 0. A line without a mark gets type 1, the same as one ending in a period.
        EXPECT_EQ(parser.GetBoxTypeFromMarker(), line.boxType);
        EXPECT_EQ(parser.HasConnectionText(), line.connection != nullptr);
        // A null entry cannot be compared with a string, so the text is looked at only where one
        // is expected. "()Go" counts as having a connection text, though nothing stands between
        // the parentheses.
        if (line.connection) {
            EXPECT_EQ(parser.GetConnectionText(), line.connection);
        }
        // Label lines are checked by their label name and all others by their goto target, which
        // must stay empty unless the line starts with the goto mark. In "Go >L0001" the mark comes
        // too late and the line is plain.
        const std::string &target = line.lineClass == LINE_CLASS_LABEL ? parser.GetLabelName() : parser.GetGotoTarget();
        EXPECT_EQ(target, line.target);
    }
}

TEST(ItemTextParser, LeadingMarksAreReadAfterTheConnectionText)
{
    ITEM_TEXT_PARSER parser;
    parser.Parse("(No)   !Reject");
    // The blanks between the connection text and the rest are dropped, so the exclamation mark
    // comes first in the remainder.
    EXPECT_EQ(parser.GetRemainder(), "!Reject");
    EXPECT_EQ(parser.StartsWithExclamationMark(), 1);
    EXPECT_EQ(parser.StartsWithAmpersand(), 0);
    parser.Parse("&Aide");
    EXPECT_EQ(parser.StartsWithAmpersand(), 1);
    EXPECT_EQ(parser.GetTextWithoutAssistant(), "Aide");
    parser.Parse(">&x");
    EXPECT_EQ(parser.StartsWithAmpersand(), 0); // only plain lines have one
}

TEST(ItemTextParser, DirectivesInTheLeadingComment)
{
    ITEM_TEXT_PARSER parser;
    parser.Parse("{*SHAPE 12 3} Step");
    EXPECT_EQ(parser.GetLineClass(), LINE_CLASS_PLAIN);
    EXPECT_EQ(parser.GetWorkingText(), "Step");
    EXPECT_EQ(parser.GetShapeDirective(), 12);
    EXPECT_EQ(parser.GetSecondShapeNumber(), 3);

    // The directive is read in small letters too, and 0 is a valid shape. A second number that is
    // not there gives -1.
    parser.Parse("{*shape 0}");
    EXPECT_EQ(parser.GetLineClass(), LINE_CLASS_COMMENT);
    EXPECT_EQ(parser.GetShapeDirective(), 0);
    EXPECT_EQ(parser.GetSecondShapeNumber(), -1);

    parser.Parse("{ * SHAPE   7   0 } Step");
    EXPECT_EQ(parser.GetShapeDirective(), 7);
    EXPECT_EQ(parser.GetSecondShapeNumber(), 0);

    // A word in place of the number, no number, no asterisk and another directive all give -1. As
    // the parser is used again, this also shows that the 7 read before does not linger.
    for (const char *text : {"{*SHAPE x} Step", "{*SHAPE} Step", "{SHAPE 3} Step", "{*ATTACH 3} Step"}) {
        SCOPED_TRACE(text);
        parser.Parse(text);
        EXPECT_EQ(parser.GetShapeDirective(), -1);
    }
    parser.Parse("{*SHAPE 99999999999 x} Step");
    EXPECT_EQ(parser.GetShapeDirective(), 2147483647); // saturates, no overflow
    // The second number is there but is not a number, which gives 0; one left out gives -1.
    EXPECT_EQ(parser.GetSecondShapeNumber(), 0);
}

TEST(ItemTextParser, AttachmentDirectiveListsTheNames)
{
    // Each name becomes an entry closed by a semicolon, and only the first entry has a # before
    // it. Blanks separate the names unless they are quoted. A directive without names still yields
    // one entry, with no name in it.
    struct {
        const char *text;
        const char *attachments;
    } cases[] = {
        {"{*ATTACH \"my file.doc\" b.xls} Step", "my file.doc&&& &&& #;b.xls&&& &&& ;"},
        {"{*attach a.doc   b.doc}", "a.doc&&& &&& #;b.doc&&& &&& ;"},
        {"{*ATTACH a.doc}", "a.doc&&& &&& #;"},
        {"{*ATTACH}", "&&& &&& #;"},
        // A quoted last name leaves nothing behind it: no empty entry.
        {"{*ATTACH a.doc \"b c.doc\"}", "a.doc&&& &&& #;b c.doc&&& &&& ;"},
        // An unclosed quote is dropped and the name runs to the next blank.
        {"{*ATTACH \"a.doc b.doc}", "a.doc&&& &&& #;b.doc&&& &&& ;"},
        {"{*SHAPE 1} Step", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        ITEM_TEXT_PARSER parser;
        parser.Parse(c.text);
        EXPECT_EQ(parser.GetAttachDirective(), c.attachments);
    }
}

TEST(ItemTextParser, DisplayTextDropsCommentsAndConnectionTexts)
{
    // The shown text also loses the blank where "(Yes) " stood.
    struct {
        const char *text;
        const char *display;
        const char *shown;
    } cases[] = {
        {"Step {note} more", "Step  more", "Step  more"},
        {"(Yes) Go", " Go", "Go"},
        {"(Yes) Go {note}", " Go ", "Go "},
        {"a {x {y} z} b", "a  b", "a  b"},
        {"a {open b", "a {open b", "a {open b"},
        {"a } b {c}", "a } b {c}", "a } b {c}"}, // the first closing symbol comes first
        {"Go (fast)", "Go (fast)", "Go (fast)"},
        {"(Yes) Go (fast)", " Go ", "Go "},
        {"(Yes)", "", ""},
    };
    // Removing a comment leaves the blanks on both sides, so "Step {note} more" keeps two. Nested
    // comments go as one, and an unclosed brace stays as text. Parentheses are removed only if the
    // line starts with a connection text, but then all of them go: "(Yes) Go (fast)" loses
    // "(fast)" as well.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        ITEM_TEXT_PARSER parser;
        parser.Parse(c.text);
        EXPECT_EQ(parser.GetDisplayText(), c.display);
        EXPECT_EQ(parser.GetShownText(), c.shown);
    }
}

TEST(ItemTextParser, CoreRangeLeavesOneMarkerAtEachEnd)
{
    ITEM_TEXT_PARSER parser;
    // GetCoreTextRange returns 0 when it has found a range and -1 when there is none; start and
    // end are read only after a 0.
    int start = 0, end = 0;
    parser.Parse("!Stop it?");
    ASSERT_EQ(parser.GetCoreTextRange(start, end), 0);
    EXPECT_EQ(start, 1);
    // end is one past the last character: in "!Stop it?" the core "Stop it" takes up positions 1
    // to 7.
    EXPECT_EQ(end, 8);
    parser.Parse("Ship.");
    ASSERT_EQ(parser.GetCoreTextRange(start, end), 0);
    EXPECT_EQ(end - start, 5); // the period stays
    parser.Parse("(Yes) Step");
    ASSERT_EQ(parser.GetCoreTextRange(start, end), 0);
    EXPECT_EQ(start, 6); // the blank after the connection text stays
    EXPECT_EQ(end, 10);
    parser.Parse("?");
    // Once its only character is taken as the mark, no core is left.
    EXPECT_EQ(parser.GetCoreTextRange(start, end), -1);
    parser.Parse("Step {note} more"); // the core is not a piece of the text
    EXPECT_EQ(parser.GetCoreTextRange(start, end), -1);
}

TEST(ItemTextParser, ComposesMarkersIntoACopy)
{
    ITEM_TEXT_PARSER parser;
    parser.Parse("Approve?");
    EXPECT_EQ(parser.WithQuestionMark(), "Approve?");
    // A mark that is already there is not added twice, but a different one goes behind it.
    EXPECT_EQ(parser.WithColon(), "Approve?:");
    parser.Parse("Approve");
    EXPECT_EQ(parser.WithQuestionMark(), "Approve?");
    EXPECT_EQ(parser.WithBackslash(), "Approve\\");
    EXPECT_EQ(parser.WithSemicolon(), "Approve;");
    EXPECT_EQ(parser.WithPeriod(), "Approve.");
    EXPECT_EQ(parser.PrefixAmpersand(), "&Approve");
    EXPECT_EQ(parser.GetWorkingText(), "Approve");

    parser.Parse("(Yes) Ship");
    // Putting the mark in drops the blank after the connection text. If the mark is already there,
    // as in the case below, the text comes back as it was, blank included.
    EXPECT_EQ(parser.PrefixExclamationMark(), "(Yes)!Ship");
    EXPECT_EQ(parser.RejoinConnectionText("Other"), "(Yes)Other");
    // The new text takes the place of "Yes", and the blank behind the parentheses is kept.
    EXPECT_EQ(parser.PrefixParenthesized("No"), "(No) Ship");
    parser.Parse("(Yes) !Ship");
    EXPECT_EQ(parser.PrefixExclamationMark(), "(Yes) !Ship");

    parser.Parse("!Done!");
    EXPECT_EQ(parser.StripExclamationMarks(), "Done");
    parser.Parse("(No) !Reject!");
    EXPECT_EQ(parser.StripExclamationMarks(), "(No)Reject");
    parser.Parse("&Aide");
    EXPECT_EQ(parser.StripAmpersand(), "Aide");
    // This line has no connection text, so there is nothing to put in front.
    EXPECT_EQ(parser.RejoinConnectionText("x"), "x");
}

TEST(DelimitedText, NestedSpansMatchInsideOut)
{
    DELIMITED_TEXT text("a{b{c}d}e{f");
    text.FindSpans("{", "}");
    ASSERT_EQ(text.Spans().size(), 3u);
    // Spans are listed in the order of their opening symbols: the outer one opens at 1 and ends at
    // 7, the inner one runs from 3 to 5. The brace at 9 is never closed and has the end -1.
    EXPECT_EQ(text.Spans()[0].end, 7);
    EXPECT_EQ(text.Spans()[1].end, 5);
    EXPECT_EQ(text.Spans()[2].end, -1);
    // The contents of the closed spans follow each other, outer first: "b{c}d" and then "c", which
    // therefore appears twice.
    EXPECT_EQ(text.SpanContents(1, 1), "b{c}dc");
    text.FindSpans("{", "}");
    EXPECT_EQ(text.RemoveSpans(1, 1), "ae{f");
    // The positions belonged to the text before the removal, so no span may be left.
    EXPECT_TRUE(text.Spans().empty());

    DELIMITED_TEXT none("plain");
    none.FindSpans("", "}");
    EXPECT_EQ(none.SpanContents(1, 1), "plain");
}

// A double-byte code page whose trail bytes include '\', '{' and '}'.
class DoubleByteCodePage : public ::testing::Test {
protected:
    static BOOL IsLead(BYTE b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
    void SetUp() override { g_textCodePage = {2, IsLead}; }
    void TearDown() override { g_textCodePage = saved; }
    // Filled when the fixture is built, which is before SetUp replaces the global. TearDown must
    // put it back, or later tests would read their text in double-byte characters.
    TEXT_CODE_PAGE saved = g_textCodePage;
};

TEST_F(DoubleByteCodePage, TrailBytesAreNeverMarksOrSymbols)
{
    const std::string wide = "\x95\x5C"; // one character whose trail byte is '\'
    // 0x95 lies between 0x81 and 0x9F and so leads a pair. The last byte alone looks like a
    // backslash, so the character has to be found by its lead byte.
    EXPECT_EQ(DELIMITED_TEXT::LastChar("Staff" + wide), wide);
    EXPECT_EQ(DELIMITED_TEXT::FirstChar(wide + "x"), wide);

    ITEM_TEXT_PARSER parser;
    parser.Parse("Staff" + wide);
    // The trail byte is no mark, so the line is an unmarked step of type 1. With a real backslash
    // behind the pair it becomes type 8.
    EXPECT_EQ(parser.GetBoxTypeFromMarker(), 1);
    parser.Parse("Staff" + wide + "\\");
    EXPECT_EQ(parser.GetBoxTypeFromMarker(), 8);

    // The comment ends at the real '}', not at the trail byte 0x7D.
    parser.Parse("{a\x95\x7D" "b} Step");
    EXPECT_EQ(parser.GetLineClass(), LINE_CLASS_PLAIN);
    EXPECT_EQ(parser.GetWorkingText(), "Step");
    // Both bytes of the pair stay in the comment's text. The literal is split because a b right
    // after \x7D would be read as one more hex digit.
    EXPECT_EQ(parser.GetDirectiveText(), "a\x95\x7D" "b");

    parser.Parse("Go {x\x95\x7D} on");
    EXPECT_EQ(parser.GetDisplayText(), "Go  on");
    // The 0x20 follows a lead byte and is the second half of a character. Trimming it as a blank
    // would leave half a character at the end.
    parser.Parse("Go \x95\x20");
    EXPECT_EQ(parser.GetWorkingText(), "Go \x95\x20"); // the trail blank is kept
}

} // namespace
