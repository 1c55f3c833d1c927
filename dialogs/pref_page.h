// What every page of the Options dialog shares: a setter from the dialog's
// copy of the preferences and a getter into it. A page keeps its own copy
// of the values it edits; its window is made when it is first shown, so a
// page never shown hands back what its setter gave it.
#pragma once
#include "settings/preferences.h"
#include "platform/ui/property_sheet.h"

class PREF_PAGE : public PropertyPage {
    KV_DECLARE_DYNAMIC(PREF_PAGE)
public:
    explicit PREF_PAGE(UINT templateId) : PropertyPage(templateId) {}

    virtual void SetValues(const PREFERENCES &preferences) = 0;
    // Saves the controls into the page first when it has its window.
    virtual void GetValues(PREFERENCES &preferences) = 0;
    BOOL OnApply() override;

protected:
    // The page's controls into its values, when it has its window.
    void SaveControls();
    // The Help button opens the page's topic: its template id.
    LRESULT OnHelpHitTest(WPARAM, LPARAM);
    KV_DECLARE_MESSAGE_MAP()
};
