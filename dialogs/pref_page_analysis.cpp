/*
 * Carries the analysis part of the preferences between the record, the page's members and its
 * controls. SetValues keeps a copy of that whole part, and GetValues writes the copy back first
 * and then the colours, flags and delay over it, so a field without a control comes back
 * unchanged. The check boxes go through the data exchange, while the delay has a spinner with a
 * commit step of its own.
 */
#include "pref_page_analysis.h"
#include "dialog_ids.h"
#include "platform/ui/data_exchange.h"

KV_IMPLEMENT_DYNAMIC(PREF_PAGE_ANALYSIS, PREF_PAGE)

namespace {

// The view flags of ANALYSIS_SETTINGS in the order of the page's check boxes.
constexpr int32_t ANALYSIS_SETTINGS::*FLAGS[] = {
    &ANALYSIS_SETTINGS::showBoxIds,  &ANALYSIS_SETTINGS::showLineNumbers, &ANALYSIS_SETTINGS::showInitialFieldValues,
    &ANALYSIS_SETTINGS::showPathIds, &ANALYSIS_SETTINGS::saveToHistory,   &ANALYSIS_SETTINGS::showNavigatorOnWalk,
    &ANALYSIS_SETTINGS::autoRecalcTotals};

} // namespace

PREF_PAGE_ANALYSIS::PREF_PAGE_ANALYSIS() : PREF_PAGE(IDD)
{
    boxButton.LoadArrowBitmap();
    pathButton.LoadArrowBitmap();
}

void PREF_PAGE_ANALYSIS::SetValues(const PREFERENCES &preferences)
{
    settings = preferences.analysis;
    currentBoxColor = settings.currentBoxColor;
    currentPathColor = settings.currentPathColor;
    for (size_t k = 0; k < flags.size(); ++k)
        flags[k] = settings.*FLAGS[k];
    // Integer division drops the units: a stored 255 becomes 25 here and GetValues writes it back
    // as 250.
    delay = settings.animationDelay / 10;
    if (GetSafeHwnd()) {
        UpdateData(FALSE);
        spinner.SendMessage(WMU_SPINNER_SET, static_cast<WPARAM>(delay));
    }
}

void PREF_PAGE_ANALYSIS::GetValues(PREFERENCES &preferences)
{
    SaveControls();
    if (spinner.GetSafeHwnd())
        spinner.Commit();
    ANALYSIS_SETTINGS &analysis = preferences.analysis;
    // This must come before the assignments below, since it replaces the whole part, edited fields
    // included.
    analysis = settings;
    analysis.currentBoxColor = currentBoxColor;
    analysis.currentPathColor = currentPathColor;
    for (size_t k = 0; k < flags.size(); ++k)
        analysis.*FLAGS[k] = flags[k];
    analysis.animationDelay = delay * 10;
}

BOOL PREF_PAGE_ANALYSIS::OnInitDialog()
{
    boxButton.SubclassDlgItem(IDC_BOX_COLOR, this);
    pathButton.SubclassDlgItem(IDC_PATH_COLOR, this);
    PREF_PAGE::OnInitDialog();
    if (spinner.GetSafeHwnd())
        spinner.Init();
    return TRUE;
}

void PREF_PAGE_ANALYSIS::DoDataExchange(DataExchange *dx)
{
    PREF_PAGE::DoDataExchange(dx);
    // The spinner is bound on the first exchange only; later ones find its window and skip it.
    if (!spinner.GetSafeHwnd())
        ExchangeControl(dx, IDC_DELAY_SPIN, spinner);
    for (size_t k = 0; k < flags.size(); ++k) {
        int checked = flags[k];
        // The box ids must run without gaps in the order of FLAGS: k = 6 gives 2040, the last id
        // before IDC_DELAY.
        ExchangeCheck(dx, IDC_FIRST_FLAG + static_cast<int>(k), checked);
        flags[k] = checked;
    }
}

BOOL PREF_PAGE_ANALYSIS::OnKillActive()
{
    if (spinner.GetSafeHwnd() && !spinner.CommitChecked())
        return FALSE;
    return PREF_PAGE::OnKillActive();
}
