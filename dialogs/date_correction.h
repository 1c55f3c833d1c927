// The date check after a value is typed on the Data Fields page: a two-digit
// year of 50 or less means 2000 to 2050, whatever the spreadsheet's own
// reading of it; a four-digit year typed in full stands.
#pragma once
#include <string>

struct DATE_CORRECTION {
    // 1 when the typed text's year is complete (a number above 1000 after
    // its last "/"), else 0.
    static int YearComplete(const std::string &typed);
    // The date text whose value the cell should take ("1/2/2035"), or ""
    // when the cell's format is not a date format or its text has no year.
    static std::string CorrectedText(const std::string &numberFormat, const std::string &formatted);
};
