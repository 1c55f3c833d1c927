// The termination condition of a simulation as rows of the Condition for
// Termination window: per data field a comparison with a threshold, joined
// to the next row by AND or OR. The worksheet view keeps the rows; the
// condition itself is a formula in C3 of the "Data" sheet over the Path
// sheet's totals (row 2) and the thresholds in row 3.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CF1Book;

struct CONDITION_ITEM {
    std::string fieldName;
    int32_t row = 0;        // the window's row, from 1
    int32_t column = 0;     // the field's column on the Data sheet
    int32_t threshold = -1; // -1: none
    int32_t comparison = -1; // index into ComparisonTexts(); -1 none
    int32_t connector = -1;  // 0 AND, 1 OR to the next row; -1 none
};

// ">", "<", "=", ">=", "<=", "<>"
const std::vector<std::string> &ComparisonTexts();
// "AND", "OR"
const std::vector<std::string> &ConnectorTexts();

// The thresholds into row 3 of the Data sheet and the formula into C3, for
// the items that have a threshold (the others are left out). The Data
// sheet need not be current. False, writing nothing, when no item has one.
bool WriteTerminationCondition(CF1Book &book, std::vector<CONDITION_ITEM> items);
