/*
 * Checks how a diagram title is placed, fitted to its text, drawn, moved and stored.
 * FitTitleBoxHeight breaks the text into lines and sizes the box around them, and Draw puts those
 * lines at offsets from the box's top left corner. Titles live in the model's title list, which
 * moves and resizes the first one and is written as one archive section. Reading a section back
 * yields at most one title.
 */
#include "archive_bytes.h"
#include "platform/gdi/color_palette.h"
#include "model/diagram_title.h"
#include "shapes/draw_globals.h"
#include "platform/gdi/recording_dc.h"
#include "text_fit_fixture.h"

using namespace kvtest;

namespace {

class TitleTest : public TextFitTest {
protected:
    DIAGRAM_TITLE *AddTitle(const char *text)
    {
        auto *title = new DIAGRAM_TITLE(text);
        model.titles.AddTail(title);
        title->PlaceDefault();
        return title;
    }
    // Text metrics describe the font selected in the dc, so the box's font is selected for the
    // query and the previous one put back.
    TEXTMETRIC Metrics(const BOX *box)
    {
        Font *previousFont = dc.SelectObject(box->GetFont());
        TEXTMETRIC metrics;
        dc.GetTextMetrics(&metrics);
        dc.SelectObject(previousFont);
        return metrics;
    }
};

TEST_F(TitleTest, DefaultPlaceOfANewTitle)
{
    DIAGRAM_TITLE *title = AddTitle("Order handling");
    EXPECT_EQ(title->kind, ITEM_TITLE);
    EXPECT_EQ(title->GetRect(), (RECT{250, 5, 550, 55}));
}

TEST_F(TitleTest, LayoutCentresLinesAndTakesTheirSize)
{
    struct Case {
        const char *text;
        size_t lines;
    } cases[] = {{"Order handling", 1}, {"Order handling|in the warehouse|and in the shop|at night", 4}};
    for (const Case &k : cases) {
        DIAGRAM_TITLE *title = AddTitle(k.text);
        const RECT before = title->GetRect();
        FitTitleBoxHeight(title);
        ASSERT_EQ(title->textLines.size(), k.lines) << k.text;
        const TEXTMETRIC metrics = Metrics(title);
        const int step = metrics.tmHeight + metrics.tmExternalLeading;
        // The text area is at least 50 high. With a line step of 16 and no external leading, one
        // line gives 50 and a half height of 25, four lines give 64 and 32. The top stays, so the
        // box grows downward.
        const int textHeight = std::max(50, int(k.lines) * step);
        const RECT r = title->GetRect();
        EXPECT_EQ(r.top, before.top);
        EXPECT_EQ(title->height, (metrics.tmExternalLeading + textHeight) / 2) << k.text;
        int widest = 0;
        for (const BOX_TEXT_LINE &line : title->textLines)
            widest = std::max(widest, int(Extent(title, line.text).cx));
        // The width is stored as a half, so an odd width can lose one; centring a line rounds in
        // the same way.
        EXPECT_NEAR(r.right - r.left, widest, 1);
        for (const BOX_TEXT_LINE &line : title->textLines)
            EXPECT_LE(std::abs(2 * line.x + Extent(title, line.text).cx - widest), 1) << line.text;
        // The text block runs from the top of the first line to the bottom of the last, so a
        // single line has to sit in the middle of the 50, not at its top.
        const int middle = (title->textLines.front().y + title->textLines.back().y + metrics.tmHeight) / 2;
        EXPECT_NEAR(middle, metrics.tmExternalLeading + textHeight / 2, 1) << k.text;
    }
}

TEST_F(TitleTest, RefitAsksForALayoutOnlyWhenNeeded)
{
    DIAGRAM_TITLE *title = AddTitle("Order|handling|in the|warehouse");
    EXPECT_EQ(FitTitleBoxHeight(title), 1);
    EXPECT_EQ(FitTitleBoxHeight(title), 0); // same height
    title->SetOwnText("Order handling");
    // The text went from four lines to one, but a title with an offset of its own asks for no new
    // layout.
    title->ownOffset = {0, 5};
    EXPECT_EQ(FitTitleBoxHeight(title), 0); // placed by hand
    EXPECT_EQ(FitTitleBoxHeight(AddBox("Ship", SHAPE_RECT)), 0);
}

TEST_F(TitleTest, DrawsItsLinesAndGripsOnTheScreenOnly)
{
    DIAGRAM_TITLE *title = AddTitle("Order handling");
    // Palette entry 0 is not black, so the last case shows that printing without colour overrides
    // it.
    title->attributes.textColor = 0;
    title->Select(1);
    struct Case {
        int target;
        int colorPrinting;
        bool grips;
        COLORREF color;
    } cases[] = {
        {DRAW_SCREEN, 1, true, PaletteColor(0)},
        {DRAW_PRINT, 1, false, PaletteColor(0)},
        {DRAW_PRINT, 0, false, RGB(0, 0, 0)},
    };
    for (const Case &k : cases) {
        model.pageLayout.settings.scaling.colorPrinting = k.colorPrinting;
        // The target is global, so it is reset right after drawing, before a failing ASSERT could
        // leave the test.
        g_drawTarget = k.target;
        RecordingDC recording;
        title->Draw(recording);
        g_drawTarget = DRAW_SCREEN;
        const auto texts = recording.CallsNamed("TextOut");
        ASSERT_EQ(texts.size(), 1u);
        const RECT r = title->GetRect();
        EXPECT_EQ(texts[0].args[0], r.left + title->textLines[0].x);
        EXPECT_EQ(texts[0].args[1], r.top + title->textLines[0].y);
        EXPECT_EQ(recording.CallsNamed("DrawFocusRect").size(), k.grips ? 1u : 0u);
        EXPECT_EQ(recording.CallsNamed("SetTextColor").at(0).args.at(0), int(k.color));
    }
}

TEST_F(TitleTest, MovingAndSizingTheFirstTitle)
{
    DIAGRAM_TITLE *title = AddTitle("Order handling");
    // From (250, 5) this would lead to (-250, -35); both are held at 0, and the next move counts
    // from there.
    model.titles.MoveSelection(-500, -40, 0, nullptr); // above and left of the canvas
    EXPECT_EQ(title->GetRect().top, 0);
    EXPECT_EQ(title->GetRect().left, 0);
    EXPECT_EQ(title->attributes.GetPlacementMode(), 1);
    model.titles.MoveSelection(10, 20, 0, nullptr);
    EXPECT_EQ(title->GetRect().top, 20);

    // The list takes full sizes and the title stores halves: 201 becomes 100 and 61 becomes 30.
    model.titles.SetSelectionSize(SIZE{201, 61}, 0);
    EXPECT_EQ(title->width, 100);
    EXPECT_EQ(title->height, 30);
}

// The root of the box tree stands for the title: its text goes to the
// first title when there is one, and stays on the root otherwise.
TEST_F(TitleTest, TheRootsTextIsTheFirstTitles)
{
    model.treeRoot.SetText("Kept");
    EXPECT_STREQ(model.treeRoot.GetText(), "Kept");

    DIAGRAM_TITLE *title = AddTitle("Old");
    // With a title present the text goes there, and the root gives up the text it kept.
    model.treeRoot.SetText("Order handling");
    EXPECT_STREQ(title->GetText(), "Order handling");
    EXPECT_EQ(model.treeRoot.GetText(), nullptr);
}

Bytes TitleSection(TITLE_LIST &titles)
{
    return Stored([&](Archive &ar) { WriteTitles(ar, titles); });
}

TEST_F(TitleTest, SectionRoundTripIsByteIdentical)
{
    DIAGRAM_TITLE *title = AddTitle("Order handling");
    title->ownOffset = {3, -4};
    title->layer = 2;
    const Bytes bytes = TitleSection(model.titles);
    DIAGRAM_MODEL empty;
    // An empty list writes no bytes at all, not even a count.
    EXPECT_TRUE(TitleSection(empty.titles).empty());

    DIAGRAM_MODEL copy;
    EXPECT_EQ(Loaded(bytes, [&](Archive &ar) { ReadTitles(ar, copy.titles); }), 0u);
    ASSERT_EQ(copy.titles.GetCount(), 1);
    EXPECT_STREQ(copy.titles.First()->GetText(), "Order handling");
    EXPECT_EQ(copy.titles.First()->kind, ITEM_TITLE);
    // Equal bytes also show that the offset and the layer came through.
    EXPECT_EQ(TitleSection(copy.titles), bytes);

    // Read over a title present (an undo snapshot): the object stays.
    DIAGRAM_TITLE *present = copy.titles.First();
    present->SetOwnText("changed");
    Loaded(bytes, [&](Archive &ar) { ReadTitles(ar, copy.titles); });
    EXPECT_EQ(copy.titles.First(), present);
    EXPECT_STREQ(present->GetText(), "Order handling");
}

TEST_F(TitleTest, ExtraRecordsAreIgnoredAndDamageAddsNoTitle)
{
    // Three records, counted as 3: one title from the first.
    const char *texts[] = {"first", "second", "third"};
    // The section is built by hand: an int32 count, then the box records one after another.
    Bytes three = Stored([&](Archive &ar) { ar << int32_t(3); });
    for (const char *text : texts) {
        DIAGRAM_TITLE title(text);
        const Bytes record = Stored([&](Archive &ar) { WriteBoxRecord(ar, title); });
        three.insert(three.end(), record.begin(), record.end());
    }
    DIAGRAM_MODEL read;
    Loaded(three, [&](Archive &ar) { ReadTitles(ar, read.titles); });
    ASSERT_EQ(read.titles.GetCount(), 1);
    EXPECT_STREQ(read.titles.First()->GetText(), "first");

    DIAGRAM_MODEL damaged;
    // 30 bytes hold the 4-byte count and 26 bytes of the first record, so reading fails inside
    // that record and must not leave a half-read title behind.
    const Bytes cut(three.begin(), three.begin() + 30);
    EXPECT_THROW(Loaded(cut, [&](Archive &ar) { ReadTitles(ar, damaged.titles); }), ArchiveException);
    EXPECT_EQ(damaged.titles.GetCount(), 0);
}

} // namespace
