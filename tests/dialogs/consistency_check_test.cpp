// The consistency check of a diagram with each kind of finding, of an empty
// diagram, and its results window.
#include "dialog_fixture.h"
#include "common/outline_text.h"
#include "dialogs/check_results_dlg.h"
#include "dialogs/edit_view.h"
#include "document/consistency_checker.h"
#include "model/box.h"
#include "platform/gdi/recording_dc.h"
#include "settings/outline_prefs.h"

namespace {

using ConsistencyCheckTest = DialogTest;

void Type(VANTO_DOC &document, const char *outline)
{
    DIAGRAM_MODEL &model = document.model;
    kvtest::FillOutline(model.outline, outline);
    model.outline.SyncGotoLines();
    model.outline.BuildTree();
    model.Rebuild(0);
}

TEST_F(ConsistencyCheckTest, EachKindOfFindingIsReported)
{
    VANTO_DOC document;
    Type(document, R"(Orders
  Halt!
  >L0009
  -L0009
  Start
  >L0007
  -L0007
  Next
  >L0000
  Region:
    (North) A
    (South) B
  -L0000
  Pack {note
  >L0008
  >L0008
  >L0005
  -L0002
  -L0002
  -L0003
  -L0002
  Tools\
    Hammer
    >L0004
    -L0004
    Saw
    >L0006
  -L0008
  Last [part
  Check?
    (Yes) Ship)");
    OUTLINE_ITEM *pack = document.model.outline.FirstLine();
    while (pack && std::string(pack->GetText()) != "Pack {note")
        pack = pack->NextLine();
    ASSERT_TRUE(pack && pack->GetBox());
    pack->GetBox()->SetAttachments(
        "/nonexistent/plan.doc&&&Plan&&&;https://example.org/x;mailto:a@b.org;/tm*;missing.doc");
    auto *lonely = new BOX;
    document.model.AddTail(lonely);
    const CONSISTENCY_CHECKER checker(document.model, OUTLINE_PREFS());
    // Positions count the outline's lines from 0 (the title line). A label
    // repeated after another is still reported, with its previous use; the box outside
    // the outline is the disconnected second start; a web address, a mail
    // address and a pattern that matches a folder are not missing files,
    // and the last entry needs no ";".
    EXPECT_EQ(checker.ReportText(), "--Goto and Label Warnings--\r\n"
                                    "Boxes 22-25: Goto used in a TREE structure.\r\n"
                                    "Boxes 4-7: Redundant goto connection\r\n"
                                    "Boxes 13-28: Duplicate goto connection.\r\n"
                                    "Line 16: Goto with no corresponding label.\r\n"
                                    "Line 26: Goto with no corresponding label.\r\n"
                                    "Line 17: Label with no corresponding goto.\r\n"
                                    "Line 18: Label with no corresponding goto.\r\n"
                                    "Line 19: Label with no corresponding goto.\r\n"
                                    "Line 20: Label with no corresponding goto.\r\n"
                                    "Lines 17,18: Duplicate labels\r\n"
                                    "Lines 18,20: Duplicate labels\r\n"
                                    "\r\n"
                                    "--Logic Consistency Warnings--\r\n"
                                    "Line 9: Case with two conditions.\r\n"
                                    "Line 29: Single condition If.\r\n"
                                    "Diagram contains flow and tree elements.\r\n"
                                    "Diagram contains disconnected elements.\r\n"
                                    "Procedure has more than one starting point.\r\n"
                                    "Lines 2,3: Inefficient use of diagram starts.\r\n"
                                    "\r\n"
                                    "--Syntax Warnings--\r\n"
                                    "Line 13: Possible comment not complete.\r\n"
                                    "Line 28: Possible text selection  not complete.\r\n"
                                    "\r\n"
                                    "--Attachment Warnings--\r\n"
                                    "Box 13: Attachment /nonexistent/plan.doc does not exist.\r\n"
                                    "Box 13: Attachment missing.doc does not exist.\r\n"
                                    "\r\n");
}

// A goto repeated after another goto between the same boxes is a duplicate
// too, however far apart they stand.
TEST_F(ConsistencyCheckTest, EveryRepeatedGotoIsReported)
{
    VANTO_DOC document;
    Type(document, R"(Orders
  Start
  >L1
  >L2
  >L1
  Stop
  -L1
  Middle
  -L2
  End)");
    const CONSISTENCY_CHECKER checker(document.model, OUTLINE_PREFS());
    const auto &found = checker.Section(CONSISTENCY_CHECKER::GOTO_AND_LABEL);
    EXPECT_EQ(std::count(found.begin(), found.end(), "Boxes 1-7: Duplicate goto connection."), 1) << checker.ReportText();
}

TEST_F(ConsistencyCheckTest, AnEmptyDiagramHasNoWarningsInEverySection)
{
    VANTO_DOC document;
    const CONSISTENCY_CHECKER checker(document.model, OUTLINE_PREFS());
    for (int section = 0; section < CONSISTENCY_CHECKER::SECTION_COUNT; ++section) {
        ASSERT_EQ(checker.Section(section).size(), 2u);
        EXPECT_EQ(checker.Section(section)[1], "No warnings");
    }
}

TEST_F(ConsistencyCheckTest, TheResultsWindowShowsTheReportUnderItsPrintTitle)
{
    VANTO_DOC document;
    document.SetPathName("/tmp/orders.kvm", FALSE);
    frame.document = &document;
    Type(document, "Orders\n  Start {open\n");
    const CONSISTENCY_CHECKER checker(document.model, OUTLINE_PREFS());
    CHECK_RESULTS_DLG dialog(checker, &frame);
    ASSERT_TRUE(dialog.Create(CHECK_RESULTS_DLG::IDD, &frame));
    ASSERT_NE(dialog.GetView(), nullptr);
    EXPECT_EQ(dialog.GetView()->GetText(), checker.ReportText());
    EXPECT_NE(checker.ReportText().find("Line 1: Possible comment not complete."), std::string::npos);
    EXPECT_EQ(dialog.GetView()->GetPrintTitle(), "Consistency Check Results Report for /tmp/orders.kvm");
    dialog.DestroyWindow();
    frame.document = nullptr;
}

// The title is centred in the band two to four title heights below the top
// of the first page, the report starts four lines down, and the text the
// user may have edited is printed as it stands and kept.
TEST_F(ConsistencyCheckTest, ThePrintedReportHasItsTitleAboveTheText)
{
    VANTO_DOC document;
    document.SetPathName("/tmp/orders.kvm", FALSE);
    frame.document = &document;
    const CONSISTENCY_CHECKER checker(document.model, OUTLINE_PREFS());
    CHECK_RESULTS_DLG dialog(checker, &frame);
    ASSERT_TRUE(dialog.Create(CHECK_RESULTS_DLG::IDD, &frame));
    EDIT_VIEW *view = dialog.GetView();
    view->SetText("- edited first line\r\n" + checker.ReportText());

    RecordingDC dc;
    PrintInfo info;
    info.rectDraw = RECT{0, 0, 800, 200};
    view->OnBeginPrinting(&dc, &info);
    const UINT pages = info.GetMaxPage();
    EXPECT_GT(pages, 1u);
    std::vector<RecordingDC::Call> texts;
    for (info.curPage = 1; info.curPage <= pages; ++info.curPage) {
        view->OnPrint(&dc, &info);
        if (info.curPage == 1)
            texts = dc.CallsNamed("TextOut");
    }
    view->OnEndPrinting(&dc, &info);

    ASSERT_GE(texts.size(), 6u);
    const std::string &title = texts[0].text;
    EXPECT_EQ(title, "Consistency Check Results Report for /tmp/orders.kvm");
    const int step = texts[2].args[1] - texts[1].args[1]; // one line of the printed text
    ASSERT_GT(step, 0);
    EXPECT_GT(texts[0].args[0], 100); // centred: the title is far narrower than the page
    EXPECT_EQ(texts[0].args[1], 2 * step);
    EXPECT_EQ(texts[1].text, "- edited first line");
    EXPECT_EQ(texts[1].args, (std::vector<int>{0, 4 * step}));
    EXPECT_EQ(view->GetText(), "- edited first line\r\n" + checker.ReportText());
    dialog.DestroyWindow();
    frame.document = nullptr;
}

} // namespace
