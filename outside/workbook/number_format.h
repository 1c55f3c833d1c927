// Number formats ("General", "0.00", "#,##0", "0%", "$#,##0.00",
// "m/d/yy", "d-mmm-yy", "h:mm", sections split by ";") and the reading of
// typed numbers and dates. Dates are serial day numbers: 1 = 31 Dec 1899,
// 25569 = 1 Jan 1970; the fraction is the time of day.
#pragma once
#include "outside/workbook/cell_value.h"
#include <string>

// The value as the format shows it.
std::string FormatValue(const CellValue &value, const std::string &format);

double DateSerial(int year, int month, int day);
void SerialToDate(double serial, int &year, int &month, int &day);

// A typed value as a number: ParseNumberText, ParseDateText or
// ParseTimeText, the first that reads it. Every place that reads a value a
// user typed (cells, formulas' text operands, criteria) goes through this.
bool ParseTypedNumber(const std::string &text, double &value, std::string *impliedFormat = nullptr);

// A typed number: "12", "-1.5e3", "1,234.5", "$12.50", "15%", "(100)". Sets the
// format the typing implies ("0%", "$#,##0.00", ...) or leaves it empty.
bool ParseNumberText(const std::string &text, double &value, std::string *impliedFormat = nullptr);
// A typed date: "m/d/yy", "m/d/yyyy", "yyyy-mm-dd", "d-mmm-yy", "d-mmm-yyyy",
// optionally followed by a time as ParseTimeText reads it. Two-digit years
// are read by TwoDigitYear.
bool ParseDateText(const std::string &text, double &serial, std::string *impliedFormat = nullptr);
// A typed time of day alone: "13:30", "0:30:15", "6:00 PM", "6 PM"; the
// fraction of a day (13:30 is 0.5625).
bool ParseTimeText(const std::string &text, double &fraction, std::string *impliedFormat = nullptr);
// The year a two-digit year stands for: 00-29 are 2000-2029, 30-99 are
// 1930-1999. Every reading of a typed two-digit year uses it.
int TwoDigitYear(int year);
