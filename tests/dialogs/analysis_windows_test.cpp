// The analysis windows over a document in analysis mode: the settings
// reach the runs, a run shows its progress and ends at Stop, the result
// and progress texts, the run confirmation, and the Walk Navigator stepping
// through a decision.
#include "dialog_fixture.h"
#include "document/sample_diagram.h"
#include "analysis/stop_request.h"
#include "dialogs/analysis_dialogs.h"
#include "dialogs/analysis_progress_dlg.h"
#include "dialogs/analysis_settings_dlg.h"
#include "dialogs/run_process_dlg.h"
#include "dialogs/walk_navigator.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include "platform/ui/controls.h"
#include "platform/ui/resources.h"
#include "platform/ui/system_metrics.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <functional>

using namespace kvtest;

namespace {

// The loop of the analysis fixture: Check's Yes branch goes back to Work,
// so the analysis finds terminating and recursive paths.
constexpr const char *LOOP_FLOWCHART = "Plan\n"
                                       "  Start\n"
                                       "    -L0000\n"
                                       "    Work\n"
                                       "    Check?\n"
                                       "      (Yes) Again\n"
                                       "      (again) >L0000\n"
                                       "      (No) Ship\n"
                                       "    Done\n";

// A modal window that does its part once it is ready, then ends.
template <class DIALOG> class Scripted : public DIALOG {
public:
    template <class... ARGS>
    explicit Scripted(std::function<void(DIALOG &)> body, ARGS &&...args)
        : DIALOG(std::forward<ARGS>(args)...), script(std::move(body))
    {
    }
    BOOL OnInitDialog() override
    {
        DIALOG::OnInitDialog();
        script(*this);
        return TRUE;
    }

private:
    std::function<void(DIALOG &)> script;
};

// A progress window that presses its own Stop once the run has reported
// some steps: the click waits in the queue for the run's next pump.
class STOPPING_PROGRESS : public ANALYSIS_PROGRESS_DLG {
public:
    void SetStepsProcessed(int32_t steps) override
    {
        ANALYSIS_PROGRESS_DLG::SetStepsProcessed(steps);
        if (++reports == 3)
            if (Window *stop = GetDlgItem(IDC_STOP))
                stop->PostMessage(BM_CLICK);
    }
    int reports = 0;
};

// The program's windows, with the confirmations answered and the results
// recorded instead of shown.
class TestAnalysisWindows : public ANALYSIS_DIALOGS {
public:
    bool ConfirmRun(unsigned, VANTO_DOC &) override
    {
        ++confirmations;
        return true;
    }
    AnalysisProgress *OpenProgress(unsigned templateId, Window *parent) override
    {
        if (!stopMidway)
            return ANALYSIS_DIALOGS::OpenProgress(templateId, parent);
        auto *dialog = new STOPPING_PROGRESS;
        if (!dialog->CreateModeless(templateId, parent)) {
            delete dialog;
            return nullptr;
        }
        return dialog;
    }
    void ShowSummary(unsigned templateId, const RUN_SUMMARY &summary) override
    {
        summaries.push_back({templateId, summary});
    }

    bool stopMidway = false;
    int confirmations = 0;
    std::vector<std::pair<unsigned, RUN_SUMMARY>> summaries;
};

class AnalysisWindowsTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        VANTO_DOC::pumpInterval = std::chrono::milliseconds(0);
        AnalysisWindows::SetCurrent(&windows);
        frame.document = &document;
        GetProgramPreferences().analysis = ANALYSIS_SETTINGS{};
        GetProgramPreferences().warnings = WARNING_FLAGS{};
    }
    void TearDown() override
    {
        DialogTest::TearDown();
        AnalysisWindows::SetCurrent(nullptr);
        VANTO_DOC::pumpInterval = std::chrono::milliseconds(30);
        frame.document = nullptr;
        STOP_REQUEST = 0;
    }
    void Open(const char *outline)
    {
        TypeDiagram(document, outline);
        document.SetAnalysisMode(1);
    }
    // The box whose text ends with the text.
    BOX *Box(const std::string &text)
    {
        for (BOX *box : document.model.Boxes())
            if (const char *own = box->GetText(); own && std::string(own).ends_with(text))
                return box;
        return nullptr;
    }
    int PathsOf(int32_t termination)
    {
        int count = 0;
        for (const PATH_RECORD *record : document.model.paths.Records())
            count += record->termination == termination;
        return count;
    }
    static void ClickIn(Window &window, int id)
    {
        window.SendDlgItemMessage(id, BM_CLICK);
    }

    VANTO_DOC document;
    TestAnalysisWindows windows;
};

// The pages' controls go into the application's settings on OK, and the
// next analysis keeps only the paths the include setting asks for; the
// values the window does not edit pass through.
TEST_F(AnalysisWindowsTest, SettingsReachTheRuns)
{
    GetProgramPreferences().analysis.animationDelay = 0;
    GetProgramPreferences().analysis.showPathIds = 0;
    Scripted<ANALYSIS_SETTINGS_DLG> dialog(
        [](ANALYSIS_SETTINGS_DLG &d) {
            ClickIn(*d.GetPage(0), 202); // Recursive Only
            ClickIn(*d.GetPage(0), 241); // Show Animation
            d.GetPage(1)->SetDlgItemText(251, "7");
            d.GetPage(1)->SetDlgItemText(250, "3");
            ClickIn(*d.GetPage(1), 201); // terminate on the condition
            d.PostMessage(WM_COMMAND, IDOK);
        },
        &frame);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    const ANALYSIS_SETTINGS &settings = GetProgramPreferences().analysis;
    EXPECT_EQ(settings.findPath, 2);
    EXPECT_EQ(settings.showAnalysisAnimation, 1);
    EXPECT_EQ(settings.numberOfRuns, 7);
    EXPECT_EQ(settings.numberOfCycles, 3);
    EXPECT_EQ(settings.onStop, 1);
    EXPECT_EQ(settings.showSimulationAnimation, 0);
    EXPECT_EQ(settings.showPathIds, 0);
    EXPECT_EQ(settings.animationDelay, 0);

    Open(LOOP_FLOWCHART);
    document.OnAnalyzeProcess();
    EXPECT_GT(PathsOf(TERMINATED_RECURSIVE), 0);
    EXPECT_EQ(PathsOf(TERMINATED_ON_STOP), 0);

    Scripted<ANALYSIS_SETTINGS_DLG> cancelled(
        [](ANALYSIS_SETTINGS_DLG &d) {
            ClickIn(*d.GetPage(0), 200);
            d.PostMessage(WM_COMMAND, IDCANCEL);
        },
        &frame);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(GetProgramPreferences().analysis.findPath, 2);
}

TEST_F(AnalysisWindowsTest, ARunsNumberOutOfRangeKeepsTheWindowOpen)
{
    Scripted<ANALYSIS_SETTINGS_DLG> dialog(
        [&](ANALYSIS_SETTINGS_DLG &d) {
            d.GetPage(1)->SetDlgItemText(251, "500");
            d.SendMessage(WM_COMMAND, IDOK);
            d.PostMessage(WM_COMMAND, IDCANCEL);
        },
        &frame);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(boxes.size(), 1u); // the range is named
    EXPECT_EQ(GetProgramPreferences().analysis.numberOfRuns, 1);
}

// A whole analysis: the progress window is gone afterwards, the main frame
// enabled again, and the result counts the paths made by their ends.
TEST_F(AnalysisWindowsTest, AnAnalysisEndsWithItsResult)
{
    Open(LOOP_FLOWCHART);
    document.OnAnalyzeProcess();
    ASSERT_EQ(windows.summaries.size(), 1u);
    const auto &[templateId, summary] = windows.summaries.front();
    EXPECT_EQ(templateId, IDD_ANALYZE_PROGRESS);
    EXPECT_EQ(summary.total, document.model.paths.GetCount());
    EXPECT_EQ(summary.terminating, PathsOf(TERMINATED_ON_STOP));
    EXPECT_EQ(summary.recursive, PathsOf(TERMINATED_RECURSIVE));
    EXPECT_GT(summary.terminating, 0);
    EXPECT_GT(summary.recursive, 0);
    EXPECT_EQ(windows.confirmations, 1);
    EXPECT_EQ(document.progress, nullptr);
    EXPECT_TRUE(frame.IsWindowEnabled());
}

// Stop in the middle of a simulation: the run ends at its next check, no
// result is shown, the runs finished before stay whole and the stopped one
// leaves nothing; the visit marks are consistent with the saved paths.
TEST_F(AnalysisWindowsTest, StopEndsASimulationWithoutAResult)
{
    GetProgramPreferences().analysis.numberOfRuns = 100;
    GetProgramPreferences().analysis.numberOfCycles = 50;
    windows.stopMidway = true;
    Open(LOOP_FLOWCHART);
    document.OnSimulateProcess();
    EXPECT_TRUE(windows.summaries.empty());
    EXPECT_LT(document.model.paths.GetCount(), 100);
    for (const PATH_RECORD *record : document.model.paths.Records()) {
        EXPECT_EQ(record->type, PATH_SIMULATION);
        EXPECT_FALSE(record->boxes.empty());
    }
    EXPECT_FALSE(document.simulationRunning);
    EXPECT_EQ(document.progress, nullptr);
    EXPECT_TRUE(frame.IsWindowEnabled());

    // The next run starts with no stop pending and ends with its result.
    windows.stopMidway = false;
    GetProgramPreferences().analysis.numberOfRuns = 2;
    document.OnSimulateProcess();
    ASSERT_EQ(windows.summaries.size(), 1u);
    EXPECT_EQ(windows.summaries.front().second.total, 2);
}

TEST_F(AnalysisWindowsTest, ProgressTextsFollowTheRun)
{
    ANALYSIS_PROGRESS_DLG progress;
    ASSERT_TRUE(progress.CreateModeless(IDD_SIMULATE_PROGRESS, &frame));
    EXPECT_FALSE(frame.IsWindowEnabled());
    EXPECT_EQ(TextOf(&progress), "Simulating Process...");
    std::string warnings;
    progress.GetDlgItemText(ANALYSIS_PROGRESS_DLG::IDC_WARNINGS, warnings);
    EXPECT_EQ(warnings, "None");
    progress.WarnInfiniteLoop();
    progress.WarnInfiniteLoop();
    progress.GetDlgItemText(ANALYSIS_PROGRESS_DLG::IDC_WARNINGS, warnings);
    EXPECT_EQ(warnings, LoadResourceString(4949));
    progress.startTick = GetTickCount() - 65000;
    progress.SetStepsProcessed(12);
    std::string elapsed;
    progress.GetDlgItemText(ANALYSIS_PROGRESS_DLG::IDC_ELAPSED, elapsed);
    EXPECT_EQ(elapsed, "1:05");
    // Escape is Stop: the frame comes back and the stop request is raised.
    progress.SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_FALSE(progress.HasWindow());
    EXPECT_TRUE(frame.IsWindowEnabled());
    EXPECT_NE(STOP_REQUEST, 0);
}

TEST_F(AnalysisWindowsTest, AnAnalysisWithoutPathsSaysSo)
{
    std::string warnings, caption, button;
    bool totalShown = false;
    RUN_SUMMARY summary;
    Scripted<ANALYSIS_PROGRESS_DLG> result(
        [&](ANALYSIS_PROGRESS_DLG &d) {
            d.GetDlgItemText(ANALYSIS_PROGRESS_DLG::IDC_WARNINGS, warnings);
            d.GetDlgItemText(ANALYSIS_PROGRESS_DLG::IDC_STOP, button);
            d.GetWindowText(caption);
            totalShown = d.GetDlgItem(ANALYSIS_PROGRESS_DLG::IDC_TOTAL)->GetStyle() & WS_VISIBLE;
            d.PostMessage(WM_COMMAND, ANALYSIS_PROGRESS_DLG::IDC_STOP);
        },
        IDD_ANALYZE_PROGRESS, &frame, summary);
    EXPECT_EQ(result.DoModal(), IDOK);
    EXPECT_EQ(warnings, LoadResourceString(4951) + LoadResourceString(4948));
    EXPECT_EQ(caption, "Analysis Completed");
    EXPECT_EQ(button, "Done");
    EXPECT_TRUE(totalShown);
}

// "Do Not Show this Dialog Again" on Analyze Process: later analyses start
// at once, while simulations still ask.
TEST_F(AnalysisWindowsTest, TheConfirmationCanBeTurnedOff)
{
    GetProgramPreferences().analysis.findPath = 1;
    GetProgramPreferences().analysis.showAnalysisAnimation = 1;
    Open(LOOP_FLOWCHART);
    std::string includeText;
    bool animateMarked = false, clearMarked = true, markIsPicture = false;
    Scripted<RUN_PROCESS_DLG> dialog(
        [&](RUN_PROCESS_DLG &d) {
            d.GetDlgItemText(RUN_PROCESS_DLG::IDC_INCLUDE_PATHS, includeText);
            animateMarked = d.GetDlgItem(RUN_PROCESS_DLG::IDC_MARK_ANIMATE)->GetStyle() & WS_VISIBLE;
            clearMarked = d.GetDlgItem(RUN_PROCESS_DLG::IDC_MARK_CLEAR)->GetStyle() & WS_VISIBLE;
            // A setting that is on shows a check mark picture, not a letter.
            markIsPicture = (d.GetDlgItem(RUN_PROCESS_DLG::IDC_MARK_ANIMATE)->GetStyle() & SS_TYPEMASK) == SS_BITMAP;
            d.CheckDlgButton(RUN_PROCESS_DLG::IDC_DONT_SHOW, BST_CHECKED);
            d.PostMessage(WM_COMMAND, IDOK);
        },
        IDD_ANALYZE_CONFIRM, &frame, &document);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(includeText, "Terminating Only");
    EXPECT_TRUE(animateMarked);
    EXPECT_FALSE(clearMarked);
    EXPECT_TRUE(markIsPicture);
    GetProgramPreferences().analysis.showAnalysisAnimation = 0;
    document.OnAnalyzeProcess();
    EXPECT_EQ(windows.confirmations, 0);
    document.OnSimulateProcess();
    EXPECT_EQ(windows.confirmations, 1);
}

class WalkNavigatorTest : public AnalysisWindowsTest {
protected:
    void SetUp() override
    {
        AnalysisWindowsTest::SetUp();
        GetProgramPreferences().analysis.showNavigatorOnWalk = 0;
        Open(SAMPLE_FLOWCHART);
        navigator = new WALK_NAVIGATOR;
        ASSERT_TRUE(navigator->Create(WALK_NAVIGATOR::IDD, &frame));
        toolWindows.Add(navigator, WALK_NAVIGATOR::TOOL_ID);
        Pump();
    }
    std::vector<std::string> Choices()
    {
        std::vector<std::string> texts;
        for (int i = 0; i < navigator->GetChoiceCount(); ++i)
            texts.push_back(navigator->GetChoiceText(i));
        return texts;
    }
    std::string Current()
    {
        std::string text;
        navigator->GetDlgItemText(WALK_NAVIGATOR::IDC_CURRENT, text);
        return text;
    }
    bool Enabled(int id) { return navigator->GetDlgItem(id)->IsWindowEnabled(); }
    void Press(int id)
    {
        ClickIn(*navigator, id);
        Pump();
    }
    void Refresh()
    {
        navigator->SendMessage(WMU_REFRESH_FROM_SELECTION);
    }

    WALK_NAVIGATOR *navigator = nullptr;
};

TEST_F(WalkNavigatorTest, StepsThroughADecision)
{
    EXPECT_FALSE(navigator->IsNavigatorEnabled()); // no walk yet
    document.OnStartNewPath();
    Refresh();
    EXPECT_EQ(Choices(), (std::vector<std::string>{"Take the order"}));
    Press(WALK_NAVIGATOR::IDC_NEXT_STEP);
    EXPECT_EQ(Current(), "Take the order");
    Press(WALK_NAVIGATOR::IDC_NEXT_STEP);
    EXPECT_EQ(Current(), "In stock?");
    EXPECT_EQ(Choices(), (std::vector<std::string>{"(Yes) Ship it", "(No) Reorder"}));
    auto *list = static_cast<ListBox *>(navigator->GetDlgItem(WALK_NAVIGATOR::IDC_CHOICES));
    list->SetCurSel(1);
    Press(WALK_NAVIGATOR::IDC_NEXT_STEP);
    EXPECT_EQ(document.model.pathTrace.LastBox(), Box("Reorder"));
    EXPECT_EQ(document.model.pathTrace.GetCount(), 3);
    Press(WALK_NAVIGATOR::IDC_UNDO_STEP);
    EXPECT_EQ(Current(), "In stock?");
    EXPECT_EQ(document.model.pathTrace.GetCount(), 2);
    EXPECT_EQ(Box("Reorder")->stateByte & 1, 0); // no longer shown as walked
    EXPECT_NE(Box("In stock?")->stateByte & 1, 0);
}

// With no entry chosen Next Step is off, rather than on and doing nothing;
// a click on an entry turns it on again.
TEST_F(WalkNavigatorTest, NextStepIsOnOnlyWithAChoice)
{
    document.OnStartNewPath();
    document.WalkTo(Box("Take the order"));
    document.WalkTo(Box("In stock?"));
    Refresh();
    ASSERT_EQ(navigator->GetChoiceCount(), 2);
    ASSERT_TRUE(Enabled(WALK_NAVIGATOR::IDC_NEXT_STEP));
    auto *list = static_cast<ListBox *>(navigator->GetDlgItem(WALK_NAVIGATOR::IDC_CHOICES));
    auto *view = dynamic_cast<QAbstractItemView *>(list->Widget());
    ASSERT_NE(view, nullptr);
    view->resize(200, 120);
    auto click = [view](QPoint at) {
        QWidget *rows = view->viewport();
        QMouseEvent press(QEvent::MouseButtonPress, at, rows->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(rows, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, rows->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(rows, &release);
        Pump();
    };
    view->clearSelection(); // as a click that chooses nothing leaves it
    Pump();
    EXPECT_EQ(list->GetCurSel(), -1);
    EXPECT_FALSE(Enabled(WALK_NAVIGATOR::IDC_NEXT_STEP));
    click(view->visualRect(view->model()->index(1, 0)).center());
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_TRUE(Enabled(WALK_NAVIGATOR::IDC_NEXT_STEP));
}

// The end of the process has no choices: Next Step is off, Undo Step on;
// leaving analysis mode turns the navigator off.
TEST_F(WalkNavigatorTest, AnEndBoxOffersNoNextStep)
{
    document.OnStartNewPath();
    document.WalkTo(Box("Send the invoice"));
    Refresh();
    EXPECT_TRUE(Choices().empty());
    EXPECT_FALSE(Enabled(WALK_NAVIGATOR::IDC_NEXT_STEP));
    EXPECT_TRUE(Enabled(WALK_NAVIGATOR::IDC_UNDO_STEP));
    document.OnEndEditPath();
    document.SetAnalysisMode(0);
    Refresh();
    EXPECT_FALSE(navigator->IsNavigatorEnabled());
    EXPECT_FALSE(Enabled(WALK_NAVIGATOR::IDC_CHOICES));
    EXPECT_EQ(Current(), "");
}

TEST(WalkNavigatorLabels, ALineTextComesInParentheses)
{
    BOX box;
    box.SetText("Ship it");
    EXPECT_EQ(WALK_NAVIGATOR::ChoiceLabel("", box), "Ship it");
    EXPECT_EQ(WALK_NAVIGATOR::ChoiceLabel("Yes", box), "(Yes)Ship it");
    BOX empty;
    EXPECT_EQ(WALK_NAVIGATOR::ChoiceLabel(nullptr, empty), "()");
}

} // namespace
