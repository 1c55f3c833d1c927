// The date check after a value is typed on the Data Fields page. A
// two-digit year is read by the workbook's one rule (TwoDigitYear), the
// same as on the Data sheet; a year typed or shown in full stands.
#pragma once
#include <string>

struct DATE_CORRECTION {
    // 1 when the typed text leaves nothing to correct: it is no "m/d/yy"
    // date whose year (after its last "/") has one or two digits; else 0.
    static int YearComplete(const std::string &typed);
    // The date text whose value the cell should take ("1/2/2005"), or ""
    // when the cell's format is not a date format or its text shows no
    // two-digit year.
    static std::string CorrectedText(const std::string &numberFormat, const std::string &formatted);
};
