// The up-down control of every numeric field of the dialogs. It is bound to
// an int32 of its page and drives its buddy edit, which shows the value as a
// plain number or, for lengths, in the user's preferred unit (inches,
// centimetres or points) while the bound value stays in canvas units.
//
// The range comes from the control's own text in the dialog template
// ("lower,upper,step[,pic]"); a page binds the control by its id
// (SubclassDlgItem through data exchange) and runs Init.
//
// A value typed outside the range is refused: a message names the range,
// the field shows the stored value again with its text selected, and the
// bound value keeps what it had. The arrows never step past a limit.
#pragma once
#include "spin_units.h"
#include "platform/ui/controls.h"
#include <cstdint>
#include <string>

class SPINER;

// The buddy edit: only digits and the full stop can be typed; Enter, Tab
// and losing the focus commit the text.
class SPINER_EDIT : public Edit {
    KV_DECLARE_DYNAMIC(SPINER_EDIT)
public:
    explicit SPINER_EDIT(SPINER *owner) : spinner(owner) {}
    BOOL PreTranslateMessage(MSG *msg) override;

protected:
    void OnChar(UINT character, UINT repeat, UINT flags);
    void OnKeyDown(UINT key, UINT repeat, UINT flags); // the Up and Down keys step as the arrows do
    void OnKillFocus(Window *next);
    void OnTextChanged();
    KV_DECLARE_MESSAGE_MAP()

private:
    SPINER *spinner;
};

class SPINER : public SpinButton {
    KV_DECLARE_DYNAMIC(SPINER)
public:
    // The page framework builds (id, bound, 0, 100, 0, 1): the limits until
    // Init reads the range text.
    SPINER(int controlId, int32_t *boundValue, int32_t readOnlyFlag, int32_t upperLimit, int32_t lowerLimit,
           int32_t commitFlag);
    ~SPINER() override;

    // Reads the range text, attaches the buddy edit, sets the control's
    // range and shows the bound value.
    void Init();
    // Shows a value given in the shown unit, held within the limits, and
    // stores it in canvas units.
    void Show(double shown);
    // Stores the buddy's text (a text the user did not change keeps the
    // bound value as it is); the bound value.
    int32_t Commit();
    // The user's commit: refused with a message when outside the range.
    // False when it was refused.
    bool CommitChecked();
    // The buddy shows the stored value again; what was typed is dropped.
    void Discard();
    // The preferred length unit changed: a length shows itself anew.
    void ReadUnit();
    // The buddy's text changed: a text the user typed is a change of the value.
    void BuddyEdited();

    int32_t *GetBoundValue() const { return bound; }
    int GetControlId() const { return id; }
    int32_t GetUnit() const { return unit; }
    int32_t GetLower() const { return lower; }
    int32_t GetUpper() const { return upper; }
    SPINER_EDIT &GetEdit() { return edit; }
    bool IsInitialised() const { return initialised; }

protected:
    LRESULT OnCommitMessage(WPARAM, LPARAM lParam);
    LRESULT OnSetMessage(WPARAM wParam, LPARAM);
    LRESULT OnReadOnlyMessage(WPARAM wParam, LPARAM);
    LRESULT OnChangedMessage(WPARAM, LPARAM);
    LRESULT OnPreferencesChanged(WPARAM, LPARAM);
    void OnDeltaPos(NMHDR *header, LRESULT *result);
    KV_DECLARE_MESSAGE_MAP()

private:
    std::string UnitText() const;
    bool InRange(double shown) const;
    void Refuse();
    void ShowText(const std::string &text);

    int32_t *bound;
    int id;
    int32_t upper;
    int32_t lower;
    int32_t unit = SPIN_PLAIN;
    double step = 1.0;
    int32_t readOnly;
    int32_t committing; // set while the buddy commits typed text
    bool refusing = false; // a refusal's message is up
    bool initialised = false;
    std::string shownText; // the text the spinner last put into the buddy
    SPINER_EDIT edit;
};
