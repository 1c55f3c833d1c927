// Objects placed over a sheet's cells: charts and check boxes. Positions are
// in cell units from the sheet's top-left corner: x 3.5 is the middle of
// column D, y 0 the top of row 1.
#pragma once
#include "outside/workbook/wb_types.h"
#include <cstdint>
#include <string>
#include <vector>

enum ObjectKind : uint8_t {
    OBJECT_CHART = 5,
    OBJECT_CHECK_BOX = 9,
};

enum ChartType : uint8_t { CHART_BAR = 0, CHART_LINE = 1 };

struct SheetObject {
    uint32_t id = 0;            // unique in its sheet, never 0
    uint8_t kind = OBJECT_CHART;
    double x1 = 0, y1 = 0, x2 = 1, y2 = 1;
    std::string name;
    std::string text;           // a check box's caption
    int32_t value = 0;          // a check box's state: 0 clear, 1 checked
    CellRange source{1, 1, 1, 1};   // a chart's data
    uint8_t chartType = CHART_BAR;
};

// Whether a kind and a rectangle (x1 < x2 within the columns, y1 < y2
// within the rows) can be placed.
bool ValidObjectKind(int kind);
bool ValidObjectRect(double x1, double y1, double x2, double y2);

// Whole rows (or columns) inserted at line `at` (count > 0) or deleted from
// it (count < 0): the objects and their charts' data move with the lines;
// an object whose lines are all deleted goes, a chart whose data lines are
// all deleted shows the line that follows them.
void ShiftObjects(std::vector<SheetObject> &objects, bool rows, int at, int count);
