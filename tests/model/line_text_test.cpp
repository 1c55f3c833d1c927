// The text of a line into a branch child lives in the line's label and in
// the leading parentheses of the child's text; each side follows the other.
#include "model/connection_line.h"
#include "settings/outline_prefs.h"
#include "line_fixture.h"
#include "model/line_label.h"
#include "platform/gdi/recording_dc.h"
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Branch : kvtest::LineDiagram {
    Branch() : LineDiagram({{100, 100}, {100, 300}})
    {
        boxes[1]->attributes.flagWord |= 0x0400; // branch child
        boxes[1]->SetText("{*SHAPE 3}(Yes) Approve");
        line = Flow(0, 1, {{100, 124}, {100, 276}});
    }
    CONNECTION_LINE *line;
};

TEST(LineText, LabelAndBranchBoxFollowEachOther)
{
    Branch b;
    b.line->TakeTextFromBranchBox();
    EXPECT_STREQ(b.line->GetText(), "Yes");

    b.line->SetTextParsed("No");
    EXPECT_STREQ(b.boxes[1]->GetText(), "{*SHAPE 3}(No) Approve");

    b.boxes[1]->SetText("(Maybe) Approve");
    b.model.flowConnections.UpdateLineTextOfBox(b.boxes[1]);
    EXPECT_STREQ(b.line->GetText(), "Maybe");
    b.boxes[1]->SetText("Approve");
    b.model.flowConnections.UpdateLineTextOfBox(b.boxes[1]);
    EXPECT_EQ(b.line->GetLabel(), nullptr);

    b.line->SetText("Yes");
    b.model.flowConnections.RefreshBranchBoxTexts();
    EXPECT_STREQ(b.boxes[1]->GetText(), "(Yes)Approve");
}

// A rebuild takes the branch box's text again: a text changed behind the
// line's back, and a text that other comment symbols read another way.
TEST(LineText, BranchLineTakesTheBoxTextAsItStandsNow)
{
    Branch b;
    b.line->TakeTextFromBranchBox();
    EXPECT_STREQ(b.line->GetText(), "Yes");
    b.boxes[1]->SetText("(No) Approve");
    b.line->TakeTextFromBranchBox();
    EXPECT_STREQ(b.line->GetText(), "No");

    b.boxes[1]->SetText("[note](Later) Approve");
    b.line->TakeTextFromBranchBox();
    EXPECT_STREQ(b.line->GetText(), "No"); // no connection text in front
    // Swapped in and out: GCC 12 warns falsely on assigning short literals.
    OUTLINE_PREFS &prefs = GetOutlinePrefs();
    std::string start(1, '['), end(1, ']');
    prefs.commentStart.swap(start);
    prefs.commentEnd.swap(end);
    b.line->TakeTextFromBranchBox();
    prefs.commentStart.swap(start);
    prefs.commentEnd.swap(end);
    EXPECT_STREQ(b.line->GetText(), "Later");
}

// With the box's text unchanged, a rebuild still puts its connection text
// back over a label text set in between, in each way a label gets a text,
// and places a label measured in between again. A box text without one
// leaves the label as the user set it.
TEST(LineText, AnUnchangedBranchTextStillRulesTheLabel)
{
    Branch b;
    b.line->TakeTextFromBranchBox();
    const std::function<void()> edits[] = {
        [&b] { b.line->GetLabel()->SetText("Edited"); },
        [&b] { b.line->SetText("Other"); },
        [&b] { b.line->SetText(nullptr); },
    };
    for (size_t i = 0; i < std::size(edits); ++i) {
        edits[i]();
        b.line->TakeTextFromBranchBox();
        EXPECT_STREQ(b.line->GetText(), "Yes") << i;
    }
    RecordingDC dc;
    b.line->GetLabel()->Measure(dc);
    b.line->TakeTextFromBranchBox();
    EXPECT_FALSE(b.line->GetLabel()->IsMeasured());

    b.boxes[1]->SetText("Approve");
    b.line->TakeTextFromBranchBox();
    b.line->SetText("Mine");
    b.line->TakeTextFromBranchBox();
    EXPECT_STREQ(b.line->GetText(), "Mine");
}

TEST(LineText, GotoLinesAndPlainBoxesKeepTheirTexts)
{
    Branch b;
    b.boxes[1]->attributes.flagWord &= static_cast<uint16_t>(~0x0400);
    b.line->SetTextParsed("No");
    EXPECT_STREQ(b.boxes[1]->GetText(), "{*SHAPE 3}(Yes) Approve");

    b.boxes[1]->attributes.flagWord |= 0x0400;
    CONNECTION_LINE *gotoLine = b.model.gotoConnections.AddLine(b.boxes[0], b.boxes[1]);
    gotoLine->SetTextParsed("No");
    EXPECT_STREQ(b.boxes[1]->GetText(), "{*SHAPE 3}(Yes) Approve");
    EXPECT_EQ(gotoLine->SyncOutlineText(), nullptr);
    EXPECT_EQ(b.line->SyncOutlineText(), &b.model.flowConnections);
}

} // namespace
