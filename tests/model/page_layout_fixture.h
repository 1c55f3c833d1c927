// Page layouts for the page layout tests.
#pragma once
#include "model/page_layout.h"
#include "model/page_setup.h"

namespace kvtest {

// Letter paper, margins 1 inch across and 3/4 inch down, least margins 1/4
// inch, in thousandths of an inch: a page of 624 x 912 canvas units.
inline void ApplyLetter(PAGE_LAYOUT &layout)
{
    PAGE_SETUP setup;
    setup.unitCode = UNITS_THOUSANDTHS_INCH;
    setup.margins = {1000, 750, 1000, 750};
    setup.minMargins = {250, 250, 250, 250};
    setup.origin = {1000, 750};
    setup.printableSize = {6500, 9500};
    setup.ApplyToLayout(layout);
}

} // namespace kvtest
