// Data exchange between a dialog's controls and its members (DoDataExchange
// through UpdateData): with saveAndValidate the controls' contents go into
// the members and are checked, otherwise the members are shown. A value
// that does not parse or validate gives a message box, puts the focus on
// the control and stops the exchange (UpdateData answers FALSE).
#pragma once
#include "ui_types.h"
#include <string>

class Window;

// Thrown by DataExchange::Fail; UpdateData catches it.
struct DataExchangeFailure {};

class DataExchange {
public:
    DataExchange(Window *dialog, BOOL saveAndValidate) : dialog(dialog), saveAndValidate(saveAndValidate) {}

    Window *dialog;
    BOOL saveAndValidate;

    // The control of an id (null when there is none); the next failure points at it.
    Window *PrepareCtrl(int id);
    Window *PrepareEditCtrl(int id);
    Window *LastControl() const;
    // Focuses the last control prepared (selecting an edit's text) and stops the exchange.
    [[noreturn]] void Fail();

private:
    HWND lastControl = nullptr;
    bool lastIsEdit = false;
};

void ExchangeText(DataExchange *dx, int id, std::string &value);
void ExchangeText(DataExchange *dx, int id, int &value);
void ExchangeText(DataExchange *dx, int id, UINT &value);
void ExchangeText(DataExchange *dx, int id, long &value);
void ExchangeText(DataExchange *dx, int id, double &value);
// 0 unchecked, 1 checked, 2 indeterminate.
void ExchangeCheck(DataExchange *dx, int id, int &value);
// The radio group that starts at id (to the next WS_GROUP): the index of
// the checked button, -1 for none.
void ExchangeRadio(DataExchange *dx, int id, int &value);
void ExchangeComboIndex(DataExchange *dx, int id, int &index);
// The edit text of a combo box; loading selects the item that starts with it.
void ExchangeComboString(DataExchange *dx, int id, std::string &value);
void ExchangeComboStringExact(DataExchange *dx, int id, std::string &value);
void ExchangeListIndex(DataExchange *dx, int id, int &index);
void ExchangeScroll(DataExchange *dx, int id, int &position);
// Makes control the window of the dialog's control id (once).
void ExchangeControl(DataExchange *dx, int id, Window &control);

// Checks, when saving, that a value lies within the range.
void ValidateMinMax(DataExchange *dx, int value, int minimum, int maximum);
void ValidateMinMax(DataExchange *dx, UINT value, UINT minimum, UINT maximum);
void ValidateMinMax(DataExchange *dx, double value, double minimum, double maximum);
void ValidateMaxChars(DataExchange *dx, const std::string &value, int count);
