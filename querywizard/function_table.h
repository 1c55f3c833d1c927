// The ODBC scalar functions that step 4 offers: display text, the template
// written into a criteria cell ("?" where a field or another template
// goes), and the driver's capability bit that makes it available.
#pragma once
#include "platform/win_types.h"
#include <cstdint>
#include <vector>

struct ODBC_DRIVER_INFO;

enum FUNCTION_CATEGORY {
    FUNCTIONS_STRING,
    FUNCTIONS_NUMERIC,
    FUNCTIONS_TIME_DATE,
    FUNCTIONS_SYSTEM,
    FUNCTIONS_CONVERSION,
    FUNCTIONS_ALWAYS,
};

// A function's template has the number of its display text plus this.
constexpr UINT FUNCTION_TEMPLATE_OFFSET = 65;

struct SCALAR_FUNCTION {
    UINT id; // the display text's number, 3000 to 3064
    const char *display;
    const char *templateText;
    FUNCTION_CATEGORY category;
    uint32_t bit; // in the driver's mask of the category
};

// The functions whose bit the driver's mask of their category holds, in
// table order; EXISTS always.
std::vector<const SCALAR_FUNCTION *> OfferedFunctions(const ODBC_DRIVER_INFO &info);
// The function of a template number, or null.
const SCALAR_FUNCTION *FindFunction(UINT templateId);
