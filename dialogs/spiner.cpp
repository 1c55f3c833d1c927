#include "spiner.h"
#include "dialog_ids.h"
#include "document/wmu_messages.h"
#include "settings/app_settings.h"
#include "platform/ui/app.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include <algorithm>
#include <initializer_list>

KV_IMPLEMENT_DYNAMIC(SPINER_EDIT, Edit)
KV_IMPLEMENT_DYNAMIC(SPINER, SpinButton)

namespace {

int32_t PreferredUnit()
{
    const APP_SETTINGS *settings = APP_SETTINGS::Current();
    const int32_t unit = settings ? int32_t{settings->GetPreferences().general.units} : int32_t{SPIN_INCHES};
    return unit >= SPIN_INCHES && unit <= SPIN_POINTS ? unit : SPIN_INCHES;
}

// The format's "%d" and "%s" in order, each by the next argument.
std::string FillIn(std::string format, std::initializer_list<std::string> arguments)
{
    size_t from = 0;
    for (const std::string &argument : arguments) {
        const size_t at = std::min(format.find("%d", from), format.find("%s", from));
        if (at == std::string::npos)
            break;
        format.replace(at, 2, argument);
        from = at + argument.size();
    }
    return format;
}

} // namespace

// --- The buddy edit

KV_BEGIN_MESSAGE_MAP(SPINER_EDIT, Edit)
    MapWm<WM_CHAR>(&SPINER_EDIT::OnChar),
    MapWm<WM_KEYDOWN>(&SPINER_EDIT::OnKeyDown),
    MapWm<WM_KILLFOCUS>(&SPINER_EDIT::OnKillFocus),
    MapReflectCommand(EN_CHANGE, &SPINER_EDIT::OnTextChanged),
KV_END_MESSAGE_MAP()

// Enter and Tab commit before the dialog takes the key; a refused value
// keeps the key, so that the field keeps the focus.
BOOL SPINER_EDIT::PreTranslateMessage(MSG *msg)
{
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_TAB)) {
        const HWND self = GetSafeHwnd();
        if (!spinner->CommitChecked())
            return TRUE;
        if (IsWindow(self) && spinner->GetSafeHwnd())
            spinner->PostMessage(WMU_SPINNER_CHANGED);
    }
    return FALSE;
}

// Digits, the full stop and the editing keys (backspace, the control
// characters of copy and paste) are typed; every other character is not.
void SPINER_EDIT::OnChar(UINT character, UINT, UINT)
{
    if ((character >= '0' && character <= '9') || character == '.' || character < 0x20)
        Default();
}

void SPINER_EDIT::OnKeyDown(UINT key, UINT, UINT)
{
    if ((key == VK_UP || key == VK_DOWN) && spinner->GetSafeHwnd())
        spinner->Step(key == VK_UP ? +1 : -1);
    else
        Default();
}

// The focus going to the window's Cancel (or Close) button takes nothing:
// what was typed is dropped without a word.
void SPINER_EDIT::OnKillFocus(Window *next)
{
    Default();
    Window *top = GetTopLevelParent();
    if (!spinner->GetSafeHwnd() || !top || !top->IsWindowVisible())
        return;
    if (next && next->GetDlgCtrlID() == IDCANCEL && next->GetTopLevelParent() == top)
        spinner->Discard();
    else
        spinner->CommitChecked();
}

// A change the user typed is a change of the value.
void SPINER_EDIT::OnTextChanged()
{
    if (spinner->GetSafeHwnd())
        spinner->BuddyEdited();
}

// --- The spinner

KV_BEGIN_MESSAGE_MAP(SPINER, SpinButton)
    MapMessage(WMU_SPINNER_COMMIT, &SPINER::OnCommitMessage),
    MapMessage(WMU_SPINNER_SET, &SPINER::OnSetMessage),
    MapMessage(WMU_SPINNER_READ_ONLY, &SPINER::OnReadOnlyMessage),
    MapMessage(WMU_SPINNER_CHANGED, &SPINER::OnChangedMessage),
    MapMessage(WMU_PREFERENCES_CHANGED, &SPINER::OnPreferencesChanged),
    MapReflectNotify(UDN_DELTAPOS, &SPINER::OnDeltaPos),
KV_END_MESSAGE_MAP()

SPINER::SPINER(int controlId, int32_t *boundValue, int32_t readOnlyFlag, int32_t upperLimit, int32_t lowerLimit,
               int32_t commitFlag)
    : bound(boundValue), id(controlId), upper(upperLimit), lower(lowerLimit), readOnly(readOnlyFlag),
      committing(commitFlag), edit(this)
{
}

SPINER::~SPINER() = default;

void SPINER::Init()
{
    std::string rangeText;
    GetWindowText(rangeText);
    const SPIN_RANGE range = ParseSpinRange(rangeText, lower, upper);
    if (range.ok) {
        unit = range.length ? PreferredUnit() : SPIN_PLAIN;
        lower = range.lower;
        upper = range.upper;
        step = range.step;
    }
    if (!edit.GetSafeHwnd()) {
        // Taken over from the template, the control's own buddy link is
        // gone: its automatic buddy is the control before it.
        Window *buddy = FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY)));
        if (!buddy && (GetStyle() & UDS_AUTOBUDDY))
            buddy = GetWindow(GW_HWNDPREV);
        if (dynamic_cast<Edit *>(buddy) && edit.SubclassWindow(buddy->GetSafeHwnd()))
            SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit.GetSafeHwnd()));
    }
    SendMessage(UDM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(upper), static_cast<WORD>(lower)));
    if (edit.GetSafeHwnd() && readOnly)
        edit.SetReadOnly(TRUE);
    if (bound)
        Show(ToShownUnit(*bound, unit));
    initialised = true;
}

std::string SPINER::UnitText() const
{
    switch (unit) {
    case SPIN_INCHES: return LoadResourceString(IDS_UNIT_INCHES);
    case SPIN_CENTIMETRES: return LoadResourceString(IDS_UNIT_CENTIMETRES);
    case SPIN_POINTS: return LoadResourceString(IDS_UNIT_POINTS);
    default: return {};
    }
}

void SPINER::Show(double shown)
{
    shown = std::clamp(shown, ToShownUnit(lower, unit), ToShownUnit(upper, unit));
    if (bound)
        *bound = ToCanvasUnits(shown, unit);
    ShowText(FormatShownValue(shown, unit, UnitText()));
}

void SPINER::ShowText(const std::string &text)
{
    shownText = text;
    if (edit.GetSafeHwnd())
        edit.SetWindowText(text.c_str());
}

int32_t SPINER::Commit()
{
    std::string text;
    if (edit.GetSafeHwnd())
        edit.GetWindowText(text);
    if (edit.GetSafeHwnd() && text != shownText)
        Show(ParseShownValue(text));
    return bound ? *bound : 0;
}

void SPINER::BuddyEdited()
{
    std::string text;
    edit.GetWindowText(text);
    if (initialised && text != shownText)
        PostMessage(WMU_SPINNER_CHANGED);
}

bool SPINER::InRange(double shown) const
{
    return shown >= ShownLimit(lower, unit) && shown <= ShownLimit(upper, unit);
}

bool SPINER::CommitChecked()
{
    if (refusing || !edit.GetSafeHwnd())
        return !refusing;
    std::string text;
    edit.GetWindowText(text);
    if (text == shownText)
        return true;
    const double value = ParseShownValue(text);
    if (!InRange(value)) {
        Refuse();
        return false;
    }
    const int32_t was = committing;
    committing = 1;
    Show(value);
    committing = was;
    return true;
}

// The message names the range in the unit shown; the field goes back to
// the stored value, selected, for the user to type again.
void SPINER::Refuse()
{
    refusing = true;
    const HWND self = GetSafeHwnd();
    std::string message;
    if (unit == SPIN_PLAIN)
        message = FillIn(LoadResourceString(IDS_NUMBER_RANGE), {std::to_string(lower), std::to_string(upper)});
    else
        message = FillIn(LoadResourceString(IDS_LENGTH_RANGE),
                         {FormatShownValue(ShownLimit(lower, unit), unit, UnitText()),
                          FormatShownValue(ShownLimit(upper, unit), unit, UnitText())});
    // Owned by the spinner's window, the box gives the keyboard back to it.
    Window *top = GetTopLevelParent();
    ShowMessageBox(top, message, GetAppName(), MB_OK | MB_ICONEXCLAMATION);
    if (!IsWindow(self))
        return;
    ShowText(shownText);
    if (top && top != this)
        top->SetActiveWindow();
    if (edit.GetSafeHwnd()) {
        edit.SetFocus();
        edit.SetSel(0, -1);
    }
    refusing = false;
}

void SPINER::Discard()
{
    ShowText(shownText);
}

void SPINER::ReadUnit()
{
    if (unit == SPIN_PLAIN)
        return;
    unit = PreferredUnit();
    if (bound)
        Show(ToShownUnit(*bound, unit));
}

// lParam receives the bound value; the answer is 0 when the typed text was refused.
LRESULT SPINER::OnCommitMessage(WPARAM, LPARAM lParam)
{
    const bool committed = CommitChecked();
    if (auto *out = reinterpret_cast<int32_t *>(lParam))
        *out = bound ? *bound : 0;
    return committed ? 1 : 0;
}

LRESULT SPINER::OnSetMessage(WPARAM wParam, LPARAM)
{
    Show(ToShownUnit(static_cast<int32_t>(wParam), unit));
    return 0;
}

LRESULT SPINER::OnReadOnlyMessage(WPARAM wParam, LPARAM)
{
    readOnly = static_cast<int32_t>(wParam);
    if (edit.GetSafeHwnd())
        edit.SetReadOnly(readOnly != 0);
    return 0;
}

LRESULT SPINER::OnChangedMessage(WPARAM, LPARAM)
{
    if (id <= IDC_SPINNER_FIRST + 3)
        if (Window *parent = GetParent())
            parent->PostMessage(WMU_SPINNER_CHANGED, static_cast<WPARAM>(id));
    return 0;
}

LRESULT SPINER::OnPreferencesChanged(WPARAM, LPARAM)
{
    ReadUnit();
    return 0;
}

// The arrows step the shown value; the control itself never moves.
void SPINER::OnDeltaPos(NMHDR *header, LRESULT *result)
{
    auto *change = reinterpret_cast<NMUPDOWN *>(header);
    if (readOnly)
        change->iDelta = 0;
    std::string text;
    if (edit.GetSafeHwnd())
        edit.GetWindowText(text);
    const double value = ParseShownValue(text) + change->iDelta * ShownStep(step, unit);
    if (change->iDelta != 0 && InRange(value))
        Show(value);
    SendMessage(WMU_SPINNER_CHANGED);
    change->iDelta = 0;
    *result = 1;
}
