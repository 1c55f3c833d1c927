#include "pref_page_showwarnings.h"
#include "platform/ui/data_exchange.h"

KV_IMPLEMENT_DYNAMIC(PREF_PAGE_SHOWWARNINGS, PREF_PAGE)

namespace {

// The warning flag of each check box, and whether the box shows the flag
// as it is (else its opposite).
constexpr struct {
    int number;
    bool direct;
} BOXES[] = {{9, true}, {10, false}, {4, false}, {1, false}, {2, false}, {8, false}, {6, false}, {7, false}};

} // namespace

void PREF_PAGE_SHOWWARNINGS::SetValues(const PREFERENCES &preferences)
{
    for (size_t k = 0; k < shown.size(); ++k) {
        const bool set = preferences.warnings[BOXES[k].number] != 0;
        shown[k] = set == BOXES[k].direct ? 1 : 0;
    }
}

void PREF_PAGE_SHOWWARNINGS::GetValues(PREFERENCES &preferences)
{
    SaveControls();
    for (size_t k = 0; k < shown.size(); ++k)
        preferences.warnings[BOXES[k].number] = BOXES[k].direct ? shown[k] : 1 - shown[k];
}

void PREF_PAGE_SHOWWARNINGS::DoDataExchange(DataExchange *dx)
{
    PREF_PAGE::DoDataExchange(dx);
    for (size_t k = 0; k < shown.size(); ++k) {
        int checked = shown[k];
        ExchangeCheck(dx, IDC_FIRST + static_cast<int>(k), checked);
        shown[k] = checked;
    }
}
