/*
 * Saves a preference page's controls into its values before the base class applies them, and
 * answers help hit tests with an offset plus the template id.
 */
#include "pref_page.h"
#include "platform/ui/message_map.h"

namespace {

constexpr LRESULT HELP_HIT_BASE = 0x20000;

} // namespace

KV_IMPLEMENT_DYNAMIC(PREF_PAGE, PropertyPage)

KV_BEGIN_MESSAGE_MAP(PREF_PAGE, PropertyPage)
    MapMessage(WM_HELPHITTEST, &PREF_PAGE::OnHelpHitTest),
KV_END_MESSAGE_MAP()

BOOL PREF_PAGE::OnApply()
{
    SaveControls();
    return PropertyPage::OnApply();
}

void PREF_PAGE::SaveControls()
{
    if (GetSafeHwnd())
        UpdateData(TRUE);
}

LRESULT PREF_PAGE::OnHelpHitTest(WPARAM, LPARAM)
{
    return HELP_HIT_BASE + static_cast<LRESULT>(GetTemplateId());
}
