/*
 * Moves values between a dialog's controls and its members, in the direction saveAndValidate
 * gives. An Exchange function first prepares its control, which records it in the DataExchange,
 * and then reads or writes it by window messages. A Validate function after it relies on that
 * record, so it must directly follow the exchange of the same control. On bad input FailWith shows
 * the message and Fail throws, which skips the rest of the dialog's exchange.
 */
#include "data_exchange.h"
#include "controls.h"
#include "framework_ids.h"
#include "message_box.h"
#include "resources.h"
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

// Blank text gives an empty string. For " 12 " b is 1 and e is 2, so two characters are kept.
std::string Trimmed(const std::string &text)
{
    const size_t b = text.find_first_not_of(" \t");
    const size_t e = text.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : text.substr(b, e - b + 1);
}

// Does not return, because Fail throws; callers may therefore store the parsed value on the next
// line without an else.
void FailWith(DataExchange *dx, UINT id, std::initializer_list<std::string_view> arguments)
{
    AppMessageBox(FormatResourceString(id, arguments).c_str(), MB_ICONEXCLAMATION, id);
    dx->Fail();
}

// A whole number in the text, within [low, high]; false when it is none.
bool ParseWhole(const std::string &text, long long low, long long high, long long &value)
{
    const std::string t = Trimmed(text);
    if (t.empty())
        return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    char *end = nullptr;
    value = std::strtoll(t.c_str(), &end, 10);
    // The end check refuses trailing text such as "12a". "3000000000" parses, but fails the range
    // check when high is INT_MAX.
    return errno == 0 && *end == '\0' && value >= low && value <= high;
}

std::string Text(DataExchange *dx, int id)
{
    std::string text;
    dx->dialog->GetDlgItemText(id, text);
    return text;
}

// The limits must fit T, since they are all that keeps the cast from changing the number. On
// failure the member keeps its old value.
template <class T>
void ExchangeWhole(DataExchange *dx, int id, T &value, long long low, long long high, UINT error)
{
    dx->PrepareEditCtrl(id);
    if (dx->saveAndValidate) {
        long long parsed = 0;
        if (!ParseWhole(Text(dx, id), low, high, parsed))
            FailWith(dx, error, {});
        value = static_cast<T>(parsed);
    } else {
        dx->dialog->SetDlgItemText(id, std::to_string(value).c_str());
    }
}

} // namespace

Window *DataExchange::PrepareCtrl(int id)
{
    // Without a dialog or a control the record is cleared, so a failure does not point at the
    // control before.
    Window *control = dialog ? dialog->GetDlgItem(id) : nullptr;
    lastControl = control ? control->GetSafeHwnd() : nullptr;
    lastIsEdit = false;
    return control;
}

Window *DataExchange::PrepareEditCtrl(int id)
{
    Window *control = PrepareCtrl(id);
    // Set after PrepareCtrl, which clears the flag.
    lastIsEdit = true;
    return control;
}

Window *DataExchange::LastControl() const
{
    // Resolved from the handle at the time of the call, since another object may have taken over
    // the window since it was prepared.
    return Window::FromHandle(lastControl);
}

void DataExchange::Fail()
{
    if (Window *control = Window::FromHandle(lastControl)) {
        control->SetFocus();
        if (lastIsEdit)
            control->SendMessage(EM_SETSEL, 0, -1);
    }
    // Members exchanged before this point keep their new values, and the later ones are not
    // touched.
    throw DataExchangeFailure{};
}

void ExchangeText(DataExchange *dx, int id, std::string &value)
{
    dx->PrepareEditCtrl(id);
    if (dx->saveAndValidate)
        dx->dialog->GetDlgItemText(id, value);
    else
        dx->dialog->SetDlgItemText(id, value.c_str());
}

void ExchangeText(DataExchange *dx, int id, int &value)
{
    ExchangeWhole(dx, id, value, INT_MIN, INT_MAX, AFX_IDP_PARSE_INT);
}

void ExchangeText(DataExchange *dx, int id, long &value)
{
    // Uses the limits of int, so "3000000000" is refused even where long has 64 bits.
    ExchangeWhole(dx, id, value, INT_MIN, INT_MAX, AFX_IDP_PARSE_INT);
}

void ExchangeText(DataExchange *dx, int id, UINT &value)
{
    // The parse runs in long long, so 4294967295 is accepted while "-1" is read as a number and
    // then fails the lower limit.
    ExchangeWhole(dx, id, value, 0, UINT_MAX, AFX_IDP_PARSE_UINT);
}

void ExchangeText(DataExchange *dx, int id, double &value)
{
    dx->PrepareEditCtrl(id);
    if (dx->saveAndValidate) {
        const std::string t = Trimmed(Text(dx, id));
        char *end = nullptr;
        errno = 0;
        const double parsed = std::strtod(t.c_str(), &end);
        // errno catches a number too large for a double, such as "1e999"; the end check catches
        // text after the number.
        if (t.empty() || errno != 0 || *end != '\0')
            FailWith(dx, AFX_IDP_PARSE_REAL, {});
        value = parsed;
    } else {
        char text[64];
        // DBL_DIG is 15 significant digits, so 0.1 shows as "0.1" and not with the digits of its
        // binary rounding.
        std::snprintf(text, sizeof text, "%.*g", DBL_DIG, value);
        dx->dialog->SetDlgItemText(id, text);
    }
}

void ExchangeCheck(DataExchange *dx, int id, int &value)
{
    Window *control = dx->PrepareCtrl(id);
    // A missing control leaves the member as it was, in both directions.
    if (!control)
        return;
    if (dx->saveAndValidate)
        value = static_cast<int>(control->SendMessage(BM_GETCHECK));
    else
        control->SendMessage(BM_SETCHECK, static_cast<WPARAM>(value));
}

void ExchangeRadio(DataExchange *dx, int id, int &value)
{
    Window *first = dx->PrepareCtrl(id);
    if (!first)
        return;
    // Stays -1 when the loop finds no checked button; reset only once the group is known to exist.
    if (dx->saveAndValidate)
        value = -1;
    int index = 0;
    for (Window *button = first; button; button = button->GetWindow(GW_HWNDNEXT)) {
        // The first button usually carries WS_GROUP itself, so it must not end its own group.
        if (button != first && (button->GetStyle() & WS_GROUP))
            break;
        const DWORD kind = button->GetStyle() & BS_TYPEMASK;
        // Other controls in the group are passed over without using up an index: radio, label,
        // radio gives the indices 0 and 1.
        if (!dynamic_cast<Button *>(button) || (kind != BS_RADIOBUTTON && kind != BS_AUTORADIOBUTTON))
            continue;
        if (dx->saveAndValidate) {
            if (button->SendMessage(BM_GETCHECK) == BST_CHECKED)
                value = index;
        } else {
            button->SendMessage(BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED);
        }
        ++index;
    }
}

void ExchangeComboIndex(DataExchange *dx, int id, int &index)
{
    Window *control = dx->PrepareCtrl(id);
    if (!control)
        return;
    // By the message's convention -1 stands for no selection, and sending -1 back clears the
    // selection.
    if (dx->saveAndValidate)
        index = static_cast<int>(control->SendMessage(CB_GETCURSEL));
    else
        control->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index));
}

void ExchangeComboString(DataExchange *dx, int id, std::string &value)
{
    Window *control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (dx->saveAndValidate) {
        // Saving takes the text shown, which need not be one of the list's items. Loading searches
        // from the top, for which -1 is the start, and puts the text in the edit part when no item
        // matches.
        control->GetWindowText(value);
    } else if (control->SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.c_str())) ==
               CB_ERR) {
        control->SetWindowText(value.c_str());
    }
}

void ExchangeComboStringExact(DataExchange *dx, int id, std::string &value)
{
    Window *control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (dx->saveAndValidate) {
        control->GetWindowText(value);
        return;
    }
    // Compares the whole item, so "Red" does not stop at an earlier "Redwood". The message only
    // finds the item; selecting it is a step of its own.
    const LRESULT found =
        control->SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.c_str()));
    if (found == CB_ERR)
        control->SetWindowText(value.c_str());
    else
        control->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(found));
}

void ExchangeListIndex(DataExchange *dx, int id, int &index)
{
    Window *control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (dx->saveAndValidate)
        index = static_cast<int>(control->SendMessage(LB_GETCURSEL));
    else
        control->SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index));
}

void ExchangeScroll(DataExchange *dx, int id, int &position)
{
    Window *control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (dx->saveAndValidate)
        position = static_cast<int>(control->SendMessage(SBM_GETPOS));
    else
        control->SendMessage(SBM_SETPOS, static_cast<WPARAM>(position), TRUE);
}

void ExchangeControl(DataExchange *dx, int id, Window &control)
{
    // The exchange runs at each UpdateData, in both directions, so a control attached by an
    // earlier run must be left alone.
    if (control.GetSafeHwnd())
        return;
    Window *existing = dx->PrepareCtrl(id);
    if (existing)
        control.SubclassWindow(existing->GetSafeHwnd());
}

void ValidateMinMax(DataExchange *dx, int value, int minimum, int maximum)
{
    // The number strings are temporaries that last until the call ends, which is long enough for
    // the string views made from them.
    if (dx->saveAndValidate && (value < minimum || value > maximum))
        FailWith(dx, AFX_IDP_PARSE_INT_RANGE, {std::to_string(minimum), std::to_string(maximum)});
}

void ValidateMinMax(DataExchange *dx, UINT value, UINT minimum, UINT maximum)
{
    if (dx->saveAndValidate && (value < minimum || value > maximum))
        FailWith(dx, AFX_IDP_PARSE_INT_RANGE, {std::to_string(minimum), std::to_string(maximum)});
}

void ValidateMinMax(DataExchange *dx, double value, double minimum, double maximum)
{
    // Written as a test for being inside the range, so a NaN, for which both comparisons are
    // false, is refused.
    if (!dx->saveAndValidate || (value >= minimum && value <= maximum))
        return;
    char low[32], high[32];
    std::snprintf(low, sizeof low, "%g", minimum);
    std::snprintf(high, sizeof high, "%g", maximum);
    FailWith(dx, AFX_IDP_PARSE_INT_RANGE, {low, high});
}

void ValidateMaxChars(DataExchange *dx, const std::string &value, int count)
{
    // Loading limits what can be typed into the control just prepared; saving checks the length
    // again.
    if (!dx->saveAndValidate) {
        if (Window *control = dx->LastControl())
            control->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(count));
        return;
    }
    if (static_cast<int>(value.size()) > count)
        FailWith(dx, AFX_IDP_PARSE_STRING_SIZE, {std::to_string(count)});
}
