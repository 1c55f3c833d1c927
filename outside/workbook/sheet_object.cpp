#include "outside/workbook/sheet_object.h"
#include <cmath>

bool ValidObjectKind(int kind)
{
    return kind == OBJECT_CHART || kind == OBJECT_CHECK_BOX;
}

bool ValidObjectRect(double x1, double y1, double x2, double y2)
{
    for (double v : {x1, y1, x2, y2})
        if (!std::isfinite(v) || v < 0)
            return false;
    return x1 < x2 && y1 < y2 && x2 <= WB_MAX_COL && y2 <= WB_MAX_ROW;
}
