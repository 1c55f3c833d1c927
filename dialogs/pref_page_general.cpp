/*
 * Carries the user's details, the units, the scope and the startup flag between the record and the
 * controls. The units are a number in the record but a name on the page: SetValues looks the name
 * up, the combo box exchanges it as text and GetValues searches for its index. The scope takes no
 * part in the data exchange; OnInitDialog checks its radio button and the two click handlers write
 * the member at once.
 */
#include "pref_page_general.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_map.h"
#include "platform/ui/resources.h"

namespace {

constexpr UINT IDS_UNIT_NAMES[] = {1727, 1728, 1729};

} // namespace

KV_IMPLEMENT_DYNAMIC(PREF_PAGE_GENERAL, PREF_PAGE)

KV_BEGIN_MESSAGE_MAP(PREF_PAGE_GENERAL, PREF_PAGE)
    MapCommand(PREF_PAGE_GENERAL::IDC_ON_DIAGRAM, &PREF_PAGE_GENERAL::OnOnDiagram),
    MapCommand(PREF_PAGE_GENERAL::IDC_IN_OUTLINE, &PREF_PAGE_GENERAL::OnInOutline),
KV_END_MESSAGE_MAP()

PREF_PAGE_GENERAL::PREF_PAGE_GENERAL() : PREF_PAGE(IDD)
{
    for (size_t k = 0; k < unitNames.size(); ++k)
        unitNames[k] = LoadResourceString(IDS_UNIT_NAMES[k]);
}

void PREF_PAGE_GENERAL::SetValues(const PREFERENCES &preferences)
{
    const GENERAL_PREFS &general = preferences.general;
    userName = general.userName;
    companyName = general.companyName;
    eMail = general.eMail;
    // The cast turns a negative value into a very large one, so the single test below covers both
    // ends: 1 gives unitNames[1], while -1 and 3 give an empty name.
    const size_t units = static_cast<size_t>(general.units);
    unitName = units < unitNames.size() ? unitNames[units] : std::string();
    scope = general.scope;
    showStartupDialog = general.showStartupDialog;
}

// A unit name that matches none keeps the units as they were.
void PREF_PAGE_GENERAL::GetValues(PREFERENCES &preferences)
{
    SaveControls();
    GENERAL_PREFS &general = preferences.general;
    general.userName = userName;
    general.companyName = companyName;
    general.eMail = eMail;
    for (size_t k = 0; k < unitNames.size(); ++k)
        if (unitNames[k] == unitName) {
            general.units = static_cast<int16_t>(k);
            break;
        }
    general.scope = static_cast<int16_t>(scope);
    general.showStartupDialog = showStartupDialog;
}

BOOL PREF_PAGE_GENERAL::OnInitDialog()
{
    // The names go in before the base class is called, so that an exchange run from there finds
    // them in the list.
    if (auto *units = dynamic_cast<ComboBox *>(GetDlgItem(IDC_UNITS)))
        for (const std::string &name : unitNames)
            units->AddString(name.c_str());
    PREF_PAGE::OnInitDialog();
    // A scope other than 1 checks the diagram button.
    CheckRadioButton(IDC_ON_DIAGRAM, IDC_IN_OUTLINE, scope == 1 ? IDC_IN_OUTLINE : IDC_ON_DIAGRAM);
    return TRUE;
}

void PREF_PAGE_GENERAL::DoDataExchange(DataExchange *dx)
{
    PREF_PAGE::DoDataExchange(dx);
    ExchangeText(dx, IDC_USER, userName);
    ExchangeText(dx, IDC_COMPANY, companyName);
    ExchangeText(dx, IDC_EMAIL, eMail);
    ExchangeComboStringExact(dx, IDC_UNITS, unitName);
    int startup = showStartupDialog;
    ExchangeCheck(dx, IDC_STARTUP, startup);
    showStartupDialog = startup;
}

void PREF_PAGE_GENERAL::OnOnDiagram()
{
    scope = 0;
}

void PREF_PAGE_GENERAL::OnInOutline()
{
    scope = 1;
}
