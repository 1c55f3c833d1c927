// The base of the property pages: a child dialog of its tool window that
// binds values of the page to controls by fixed id ranges. A derived page
// stores the addresses of its values in the value table before its window
// is made (BindValue); a slot left empty is not bound.
//
//   slots 0 to 3    radio groups starting at 200, 210, 220, 230 (the checked button's index)
//   slots 4 to 11   check boxes 240 to 247
//   slots 12 to 15  numeric edits with a SPINER on 260 to 263
//   slots 18 to 21  colour buttons 270 to 273 (palette indexes)
// Spinner and colour slots are bound consecutively from their first slot,
// so that slot 12 + k drives control 260 + k, and 18 + k control 270 + k.
//
// Clicks, combo choices and colour choices mark the window modified;
// Escape closes the window, Enter does nothing.
#pragma once
#include "color_button.h"
#include "spiner.h"
#include "platform/ui/dialog.h"
#include <array>
#include <cstdint>
#include <memory>
#include <string>

class OBJ_PROPERTY_BASE : public Dialog {
    KV_DECLARE_DYNAMIC(OBJ_PROPERTY_BASE)
public:
    static constexpr int VALUE_SLOTS = 32;
    static constexpr int RADIO_SLOT = 0, CHECK_SLOT = 4, SPINNER_SLOT = 12, COLOR_SLOT = 18;
    static constexpr int SPINNER_COUNT = 4, COLOR_COUNT = 4;

    OBJ_PROPERTY_BASE(UINT templateId, Window *parent);
    ~OBJ_PROPERTY_BASE() override;

    // Binds a value slot (before the page's window is made).
    void BindValue(int slot, int32_t *value);

    virtual void SetModified(); // posts WMU_PAGE_MODIFIED with 1 to the tool window
    // One SPINER per bound spinner slot, one colour button per bound colour slot.
    virtual void CreateControls();
    virtual void SaveValues(); // controls into values
    virtual void InitPage() {}
    virtual void OnDestroy();
    // The text of a control's tooltip (TTN_NEEDTEXT): the string numbered
    // by the low word of the control's context help id. FALSE when there is none.
    virtual BOOL GetToolTipText(UINT id, NMHDR *header, LRESULT *result);
    // Asked before EnablePages enables or disables one of the page's
    // controls: 0 keeps the control as it is.
    virtual LRESULT OnEnableControl(WPARAM enable, LPARAM control);
    virtual void InitExtra() {}

    BOOL OnCmdMsg(UINT id, int code, void *extra, CmdHandlerInfo *info) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(DataExchange *dx) override;
    BOOL OnInitDialog() override;

    void ShowValues(); // values into controls
    // Direction 1: every spinner commits its text into its value (false
    // when one refused what was typed); otherwise every spinner shows its
    // value.
    bool SyncSpinners(int direction);
    SPINER *GetSpinner(int index) const;
    COLOR_BUTTON *GetColorButton(int index) const;

protected:
    LRESULT OnSpinnersToValues(WPARAM, LPARAM);
    LRESULT OnPreferencesChanged(WPARAM, LPARAM);
    LRESULT OnColorChosen(WPARAM, LPARAM);
    LRESULT OnEnableControlMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnHelpHitTest(WPARAM, LPARAM);
    void OnDestroyMessage() { OnDestroy(); }
    void OnToolTipNeeded(UINT id, NMHDR *header, LRESULT *result);
    KV_DECLARE_MESSAGE_MAP()

    std::array<int32_t *, VALUE_SLOTS> values{};
    std::array<std::unique_ptr<SPINER>, SPINNER_COUNT> spinners;
    std::array<std::unique_ptr<COLOR_BUTTON>, COLOR_COUNT> colorButtons;
    std::string toolTipText; // the text of the last tooltip given

private:
    void PlaceInFrame();
    // Creates (dx null) or exchanges the colour buttons of slots 18 to 21.
    void ColorButtons(DataExchange *dx);
};
