#include "model/outline_item.h"
#include "model/text_line_splitter.h"
#include "text_fit_fixture.h"
#include <algorithm>
#include <vector>

using namespace kvtest;

namespace {

std::vector<std::string> Texts(const BOX *box)
{
    std::vector<std::string> texts;
    for (const BOX_TEXT_LINE &line : box->textLines)
        texts.push_back(line.text);
    return texts;
}

const std::string LONG_WORD = "Pneumonoultramicroscopicsilicovolcanoconiosis";

TEST_F(TextFitTest, WrapsIntoTextAreas)
{
    struct Case {
        std::string text;
        int shape;
        std::vector<std::string> lines;
        bool fits;
    } cases[] = {
        {"Ship", SHAPE_RECT, {"Ship"}, true},
        {"", SHAPE_RECT, {}, true},
        {"Ship|it", SHAPE_RECT, {"Ship", "it"}, true}, // breaks although both would fit
        {"Ship\r\nit", SHAPE_RECT, {"Ship", "it"}, true},
        {"Ship\r", SHAPE_RECT, {"Ship"}, true},
        {"a^b", SHAPE_RECT, {"a"}, false}, // no second area for the rest
        {"top^bottom", SHAPE_TWO_AREAS, {"top", "bottom"}, true},
        {"Go " + LONG_WORD, SHAPE_RECT, {"Go"}, false},
        {LONG_WORD, SHAPE_DIAMOND, {}, false},
        {"(Yes) Ship {a note} it", SHAPE_RECT, {" Ship  it"}, true}, // connection text and comment go
    };
    for (const Case &k : cases) {
        BOX *box = AddBox(k.text, k.shape);
        EXPECT_EQ(Fit(box), k.fits) << k.text;
        EXPECT_EQ(Texts(box), k.lines) << k.text;
    }
}

TEST_F(TextFitTest, LinesAreCentredVerticallyInTheArea)
{
    for (const char *text : {"Ship", "Approve the purchase order", "Approve the purchase order before the end of the month"}) {
        BOX *box = AddBox(text, SHAPE_RECT, 48, 40);
        ASSERT_TRUE(Fit(box)) << text;
        const int lineHeight = LineHeight(box);
        const int middle = (box->textLines.front().y + box->textLines.back().y + lineHeight) / 2;
        EXPECT_NEAR(middle, 40, 1) << text << ", " << box->textLines.size() << " lines";
    }
}

TEST_F(TextFitTest, WordsStayInsideTheDiamond)
{
    BOX *box = AddBox("Is the order approved by the purchasing manager and the head of the department?",
                      SHAPE_DIAMOND, 96, 48);
    Fit(box);
    ASSERT_GE(box->textLines.size(), 3u);
    const int lineHeight = LineHeight(box);
    // The diamond in box coordinates: 192 by 96, corners at the edge middles.
    auto halfSpan = [](int y) { return 96 * (48 - std::abs(y - 48)) / 48; };
    int narrowest = 1000, widest = 0;
    for (const BOX_TEXT_LINE &line : box->textLines) {
        const int width = Extent(box, line.text).cx;
        for (int y : {line.y, line.y + lineHeight}) {
            EXPECT_GE(line.x, 96 - halfSpan(y)) << line.text;
            EXPECT_LE(line.x + width, 96 + halfSpan(y)) << line.text;
        }
        EXPECT_LE(width, line.spanWidth);
        narrowest = std::min(narrowest, line.spanWidth);
        widest = std::max(widest, line.spanWidth);
    }
    EXPECT_LT(narrowest, widest);
}

TEST_F(TextFitTest, AlignmentPlacesLinesInTheirSpans)
{
    for (int alignment : {0, 1, 2}) {
        BOX *box = AddBox("Ship it", SHAPE_RECT);
        box->attributes.stateWord = static_cast<uint16_t>((box->attributes.stateWord & ~3) | alignment);
        ASSERT_TRUE(Fit(box));
        const BOX_TEXT_LINE &line = box->textLines.at(0);
        const int left = line.x - line.spanX;
        const int right = line.spanX + line.spanWidth - (line.x + Extent(box, line.text).cx);
        switch (alignment) {
        case 0: EXPECT_EQ(left, 0); break;
        case 1: EXPECT_LE(std::abs(left - right), 1); break;
        case 2: EXPECT_EQ(right, 0); break;
        }
    }
}

TEST_F(TextFitTest, SquareShapeUsesTheMiddleSquare)
{
    BOX *box = AddBox("Ship", SHAPE_SQUARE_RECT, 96, 24);
    ASSERT_TRUE(Fit(box));
    // Lines are placed from the square's corner, and the square is the
    // box's rectangle.
    EXPECT_EQ(box->GetRect(), (RECT{200 - 24, 200 - 24, 200 + 24, 200 + 24}));
    EXPECT_GE(box->textLines.at(0).spanX, 0);
    EXPECT_LE(box->textLines.at(0).spanX + box->textLines.at(0).spanWidth, 48);
}

TEST_F(TextFitTest, LetterWrappingBreaksLongWords)
{
    g_wrapByLetter = true;
    BOX *box = AddBox(LONG_WORD, SHAPE_RECT, 48, 40);
    EXPECT_TRUE(Fit(box));
    EXPECT_GT(box->textLines.size(), 1u);
    std::string joined;
    for (const std::string &text : Texts(box))
        joined += text;
    EXPECT_EQ(joined, LONG_WORD);
}

TEST_F(TextFitTest, NoShapeOrNoAreaLeavesTheBox)
{
    BOX *plain = AddBox("Ship", SHAPE_NO_AREA, 30, 10);
    EXPECT_EQ(Apply(plain, FIT_GROW_PROPORTIONALLY), 0);
    EXPECT_EQ(plain->width, 30);
    g_shapeLibrary = nullptr;
    BOX *box = AddBox("Ship", SHAPE_RECT);
    EXPECT_FALSE(Fit(box));
    EXPECT_TRUE(box->textLines.empty());
    EXPECT_EQ(Apply(box, FIT_FONT_AUTO), 0);
}

struct GrowCase {
    int command;
    int halfWidth, halfHeight;
    bool widthGrows, heightGrows;
};

TEST_F(TextFitTest, GrowBoxToTextStopsAtTheFirstSizeThatFits)
{
    const std::string text = "Approve the purchase order";
    const GrowCase cases[] = {
        {FIT_GROW_HORIZONTALLY, 30, 10, true, false},
        {FIT_GROW_VERTICALLY, 40, 10, false, true},
        {FIT_GROW_PROPORTIONALLY, 40, 10, true, true},
    };
    for (const GrowCase &k : cases) {
        BOX *box = AddBox(text, SHAPE_RECT, k.halfWidth, k.halfHeight);
        EXPECT_EQ(Apply(box, k.command), 1);
        EXPECT_TRUE(box->attributes.TextFits()) << k.command;
        EXPECT_EQ(box->width > k.halfWidth, k.widthGrows) << k.command;
        EXPECT_EQ(box->height > k.halfHeight, k.heightGrows) << k.command;
        if (k.command == FIT_GROW_PROPORTIONALLY) {
            EXPECT_EQ(box->height, k.halfHeight * box->width / k.halfWidth);
        }
        // One step less does not fit.
        int width = box->width, height = box->height;
        if (k.command == FIT_GROW_VERTICALLY) {
            height -= 5;
        } else {
            width -= 5;
            if (k.command == FIT_GROW_PROPORTIONALLY)
                height = k.halfHeight * width / k.halfWidth;
        }
        EXPECT_FALSE(Fit(AddBox(text, SHAPE_RECT, width, height))) << k.command;
    }
}

TEST_F(TextFitTest, GrowBoxKeepsTheBoxWhenEvenTheLargestCannotHoldTheText)
{
    std::string text;
    for (int i = 0; i < 80; ++i)
        text += "overflowing ";
    for (int command : {FIT_GROW_HORIZONTALLY, FIT_GROW_VERTICALLY}) {
        BOX *box = AddBox(text, SHAPE_RECT, 30, 10);
        EXPECT_EQ(Apply(box, command), 1);
        EXPECT_EQ(box->width, 30);
        EXPECT_EQ(box->height, 10);
        EXPECT_FALSE(box->attributes.TextFits());
    }
    // Growing proportionally keeps what it reached.
    BOX *box = AddBox(text + text + text, SHAPE_RECT, 30, 10);
    Apply(box, FIT_GROW_PROPORTIONALLY);
    EXPECT_GE(box->width, 400);
    EXPECT_EQ(box->height, 10 * box->width / 30);
}

// A box made from an outline line grows in proportion until its whole text
// shows. A text that fits keeps the default size; one that fits no size
// (a word wider than any span) leaves the box as it was.
TEST_F(TextFitTest, NewBoxesGrowToShowTheirWholeText)
{
    const struct {
        std::string text; // an If head is a diamond, a step a rectangle
        bool grows, fits;
    } cases[] = {
        {"Is the order complete?", true, true},
        {"Ship", false, true},
        {"Approve the purchase order for the new delivery van", true, true},
        {std::string(150, 'W'), false, false}, // wider than any box

    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        auto *line = new OUTLINE_ITEM;
        line->level = 1;
        model.outline.AddTail(line);
        line->SetTextFromEdit(c.text.c_str());
        BOX *box = line->GetBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->width > 48, c.grows);
        EXPECT_EQ(box->height, box->width / 2); // the default proportion
        EXPECT_EQ(box->attributes.TextFits(), c.fits);
        EXPECT_EQ(Fit(box), c.fits); // measured again
        if (!c.fits)
            continue;
        std::string shown;
        for (const std::string &text : Texts(box))
            shown += (shown.empty() ? "" : " ") + text;
        EXPECT_EQ(shown, c.text);
    }
}

// A new box is grown to its text where it is made, at the origin (see
// NewBoxesGrowToShowTheirWholeText); the layout then places it anywhere. Its lines must be the same wherever it
// stands, so that a decision grown until its text fits shows that text
// whole once placed (in a diamond one unit up or down changes a line's
// room).
TEST_F(TextFitTest, ABoxLaysOutItsTextTheSameWhereverItStands)
{
    const char *texts[] = {"Credit OK?", "Check stock?", "In stock?", "Paid in full?", "Address valid?",
                           "Express delivery?", "Order complete?", "Gift wrap?", "Customer known?", "Approved?"};
    const POINT places[] = {{0, 0}, {1, 1}, {200, 201}, {333, 78}, {-41, -13}, {1001, 1002}};
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        BOX *box = AddBox(text, SHAPE_DECISION);
        box->x = box->y = 0;
        GrowBoxToShowText(box);
        ASSERT_TRUE(Fit(box));
        const std::vector<BOX_TEXT_LINE> made = box->textLines;
        for (const POINT &at : places) {
            box->x = at.x;
            box->y = at.y;
            box->Recalc();
            EXPECT_TRUE(Fit(box)) << at.x << "," << at.y;
            ASSERT_EQ(box->textLines.size(), made.size());
            for (size_t i = 0; i < made.size(); ++i) {
                EXPECT_EQ(box->textLines[i].text, made[i].text);
                EXPECT_EQ(box->textLines[i].y, made[i].y);
                EXPECT_EQ(box->textLines[i].x, made[i].x);
            }
        }
    }
}

// A box line given a longer text grows too, unless the user fixed the
// box's size; a shorter text takes the grown box back to its size for that
// text. A size the user gave the box stays when text leaves it.
TEST_F(TextFitTest, ABoxFollowsTheTextOfItsLine)
{
    const std::string longer = "Ship the goods to the customer by van before the end of the week, with the invoice";
    for (bool fixed : {false, true}) {
        SCOPED_TRACE(fixed ? "fixed size" : "free size");
        auto *line = new OUTLINE_ITEM;
        line->level = 1;
        model.outline.AddTail(line);
        line->SetTextFromEdit("Ship");
        BOX *box = line->GetBox();
        box->attributes.SetFixedSize(fixed);
        line->SetTextFromEdit(longer.c_str());
        EXPECT_EQ(box->width > 48, !fixed);
        EXPECT_EQ(Fit(box), !fixed);
        line->SetTextFromEdit("Ship");
        EXPECT_EQ(box->width, 48);
        EXPECT_EQ(box->height, 24);
        box->width = 150;
        box->height = 70;
        box->Recalc();
        line->SetTextFromEdit("Ship it");
        EXPECT_EQ(box->width, 150);
        EXPECT_EQ(box->height, 70);
    }
}

// A long directive typed at the start of a line grows the box while it is
// open (its text shows); split off with Enter, it leaves the box, which
// takes the size of its own text again.
TEST_F(TextFitTest, ABoxShrinksWhenEnterSplitsTextOffIt)
{
    auto *line = new OUTLINE_ITEM;
    line->level = 1;
    model.outline.AddTail(line);
    line->SetTextFromEdit("Ship");
    BOX *box = line->GetBox();
    ASSERT_NE(box, nullptr);
    const int width = box->width, height = box->height;
    const std::string directive = "{*ATTACH /home/clerk/orders/2026/december/fulfilment/returns/labels.pdf}";
    line->SetTextFromEdit((directive.substr(0, directive.size() - 1) + " Ship").c_str());
    ASSERT_GT(box->width, width);
    auto *added = new OUTLINE_ITEM;
    model.outline.AddTail(added);
    ASSERT_TRUE(model.outline.SplitHandingOnBox(line, added, directive, "Ship"));
    EXPECT_EQ(added->GetBox(), box);
    EXPECT_EQ(box->width, width);
    EXPECT_EQ(box->height, height);
    EXPECT_TRUE(Fit(box));
}

TEST_F(TextFitTest, FitBoxToTextShrinksToTheText)
{
    BOX *wide = AddBox("Ship it", SHAPE_RECT, 200, 24);
    EXPECT_EQ(Apply(wide, FIT_ADJUST_HORIZONTALLY), 1);
    EXPECT_TRUE(wide->attributes.TextFits());
    EXPECT_EQ(wide->width % 5, 0);
    EXPECT_LT(wide->width, 200);
    EXPECT_FALSE(Fit(AddBox("Ship it", SHAPE_RECT, wide->width - 5, 24)));

    BOX *tall = AddBox("Ship it now", SHAPE_RECT, 48, 200);
    Apply(tall, FIT_ADJUST_PROPORTIONALLY); // the narrower side, the height following
    EXPECT_TRUE(tall->attributes.TextFits());
    EXPECT_LT(tall->width, 48);
    EXPECT_EQ(tall->height, 200 * tall->width / 48);

    BOX *narrow = AddBox(LONG_WORD, SHAPE_RECT, 20, 30);
    Apply(narrow, FIT_ADJUST_VERTICALLY); // never fits: the size comes back
    EXPECT_FALSE(narrow->attributes.TextFits());
    EXPECT_EQ(narrow->height, 30);
}

TEST_F(TextFitTest, FitFontToBox)
{
    const std::string longText = "Approve the purchase order before the end of the month";
    struct Case {
        const char *name;
        std::string text;
        int halfWidth, halfHeight;
        int command;
        int heightChange; // sign of the change of the font size
    } cases[] = {
        {"reduce", longText, 48, 24, FIT_FONT_REDUCE, -1},
        {"auto reduces", longText, 48, 24, FIT_FONT_AUTO, -1},
        {"enlarge", "Ship", 96, 48, FIT_FONT_ENLARGE, 1},
        {"auto enlarges", "Ship", 96, 48, FIT_FONT_AUTO, 1},
        {"reduce a fitting text", "Ship", 96, 48, FIT_FONT_REDUCE, 0},
        {"enlarge an unfitting text", longText, 48, 24, FIT_FONT_ENLARGE, 0},
    };
    for (const Case &k : cases) {
        const int fonts = model.fonts.GetCount();
        BOX *box = AddBox(k.text, SHAPE_RECT, k.halfWidth, k.halfHeight);
        EXPECT_EQ(Apply(box, k.command), 1);
        LOGFONT font;
        box->GetLogFont(&font);
        const int change = -font.lfHeight - 11;
        EXPECT_EQ((change > 0) - (change < 0), k.heightChange) << k.name;
        if (k.heightChange == 0) {
            EXPECT_EQ(box->attributes.fontIndex, 0) << k.name;
            EXPECT_EQ(model.fonts.GetCount(), fonts) << k.name;
            continue;
        }
        EXPECT_TRUE(box->attributes.TextFits()) << k.name;
        // The next size up does not fit.
        font.lfHeight -= 2;
        BOX *bigger = AddBox(k.text, SHAPE_RECT, k.halfWidth, k.halfHeight);
        bigger->attributes.fontIndex = static_cast<uint8_t>(model.fonts.AddFont(&font));
        EXPECT_FALSE(Fit(bigger)) << k.name;
    }
}

TEST(TextLineSplitter, SplitsAtTheSymbolOrAtReturns)
{
    struct Case {
        const char *text;
        const char *separator;
        std::vector<std::string> lines;
    } cases[] = {
        {"a|b||c", "|", {"a", "b", "c"}},
        {"  Yes  | No ", "|", {"Yes", "No"}},
        {"one\r\ntwo\r", "", {"one", "two"}},
        {"one\r\ntwo", "|", {"one", "two"}},
        {"|", "|", {}},
    };
    for (const Case &k : cases) {
        TEXT_LINE_SPLITTER splitter(k.text, k.separator);
        splitter.SplitLines();
        EXPECT_EQ(splitter.Lines(), k.lines) << k.text;
    }
}

} // namespace
