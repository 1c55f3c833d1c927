/*
 * Lets the user edit the program's analysis preferences on two tabs, one for analysis and one for
 * simulation. The constructor takes three copies of the preferences: one working copy for each
 * page, and settings, which collects the outcome. The pages are bound to fields of their working
 * copies, and Apply has them save there, merges both copies into settings and writes that back to
 * the preferences. Until then the preferences are untouched, so leaving the window without
 * applying changes nothing.
 */
#include "analysis_settings_dlg.h"
#include "obj_property_base.h"

KV_IMPLEMENT_DYNAMIC(ANALYSIS_SETTINGS_DLG, TAB_DIALOG)

namespace {

constexpr UINT IDS_ANALYSIS_TAB = 4913, IDS_SIMULATION_TAB = 4914;
constexpr int CLEAR_CHECK = 0, ANIMATE_CHECK = 1, START_END_CHECK = 3; // check boxes 240, 241, 243

} // namespace

ANALYSIS_SETTINGS_DLG::ANALYSIS_SETTINGS_DLG(Window *parent) : TAB_DIALOG(IDD, parent)
{
    toolId = TOOL_ID;
    pageCount = 2;
    settings = GetProgramPreferences().analysis;
    analysis = settings;
    simulation = settings;
}

BOOL ANALYSIS_SETTINGS_DLG::OnInitDialog()
{
    if (!TAB_DIALOG::OnInitDialog())
        return FALSE;
    InsertTabs(IDS_ANALYSIS_TAB, IDS_SIMULATION_TAB);
    return TRUE;
}

void ANALYSIS_SETTINGS_DLG::CreatePages()
{
    using PAGE = OBJ_PROPERTY_BASE;
    // The page keeps to the analysis copy alone; the slots pair each control with the field it
    // edits, so a slot and its field must change together.
    auto analysisPage = std::make_unique<PAGE>(IDD_ANALYSIS_PAGE, this);
    analysisPage->BindValue(PAGE::RADIO_SLOT, &analysis.findPath);
    analysisPage->BindValue(PAGE::CHECK_SLOT + CLEAR_CHECK, &analysis.clearAnalysisPaths);
    analysisPage->BindValue(PAGE::CHECK_SLOT + ANIMATE_CHECK, &analysis.showAnalysisAnimation);
    analysisPage->BindValue(PAGE::CHECK_SLOT + START_END_CHECK, &analysis.analysisBetweenStartEnd);
    auto simulationPage = std::make_unique<PAGE>(IDD_SIMULATION_PAGE, this);
    simulationPage->BindValue(PAGE::RADIO_SLOT, &simulation.onStop);
    simulationPage->BindValue(PAGE::CHECK_SLOT + CLEAR_CHECK, &simulation.clearSimulationPaths);
    simulationPage->BindValue(PAGE::CHECK_SLOT + ANIMATE_CHECK, &simulation.showSimulationAnimation);
    simulationPage->BindValue(PAGE::CHECK_SLOT + START_END_CHECK, &simulation.simulationBetweenStartEnd);
    // The two spinners have no counterpart on the analysis page, so cycles and runs come from the
    // simulation copy alone.
    simulationPage->BindValue(PAGE::SPINNER_SLOT, &simulation.numberOfCycles); // up-down 260
    simulationPage->BindValue(PAGE::SPINNER_SLOT + 1, &simulation.numberOfRuns); // up-down 261
    // A page enters its slot only once its window exists; otherwise the unique_ptr deletes it at
    // the end of the method and the slot stays empty.
    if (analysisPage->Create(IDD_ANALYSIS_PAGE, this))
        pages[0] = std::move(analysisPage);
    if (simulationPage->Create(IDD_SIMULATION_PAGE, this))
        pages[1] = std::move(simulationPage);
}

void ANALYSIS_SETTINGS_DLG::OnOK()
{
    // Both pages must accept their spinner values before anything goes on to the base class; one
    // refusal keeps the window open.
    for (int i = 0; i < GetPageCount(); ++i)
        if (auto *page = dynamic_cast<OBJ_PROPERTY_BASE *>(GetPage(i)); page && !page->SyncSpinners(1))
            return;
    TAB_DIALOG::OnOK();
}

void ANALYSIS_SETTINGS_DLG::Apply()
{
    TAB_DIALOG::Apply();
    // The pages have to save first, because the lines below read the working copies.
    for (int i = 0; i < GetPageCount(); ++i)
        if (auto *page = dynamic_cast<OBJ_PROPERTY_BASE *>(GetPage(i)))
            page->SaveValues();
    // A group left without a choice (a stored value out of range showed
    // none) keeps the stored value.
    if (analysis.findPath >= 0)
        settings.findPath = analysis.findPath;
    // Fields are taken one by one from the page that edits them. Copying a whole working copy
    // would bring back the old values of the other page's fields.
    settings.clearAnalysisPaths = analysis.clearAnalysisPaths;
    settings.showAnalysisAnimation = analysis.showAnalysisAnimation;
    settings.analysisBetweenStartEnd = analysis.analysisBetweenStartEnd;
    settings.numberOfRuns = simulation.numberOfRuns;
    settings.numberOfCycles = simulation.numberOfCycles;
    if (simulation.onStop >= 0)
        settings.onStop = simulation.onStop;
    settings.clearSimulationPaths = simulation.clearSimulationPaths;
    settings.showSimulationAnimation = simulation.showSimulationAnimation;
    settings.simulationBetweenStartEnd = simulation.simulationBetweenStartEnd;
    // Written back as a whole, so fields that neither page edits return with the values they had
    // when the window was constructed.
    GetProgramPreferences().analysis = settings;
}
