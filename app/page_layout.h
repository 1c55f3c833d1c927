// The page layout stored with each diagram.
// FIXME: only the scaling block that item drawing reads (colour printing)
// is here yet; paper, margins, grid, connectors, border, header, footer and
// file section 15 come with the page setup and printing work.
#pragma once
#include <cstdint>

class DIAGRAM_MODEL;

// 7 x int32.
struct PAGE_SCALING {
    int32_t flags = 0;           // bit 0 scale to fit, bit 1 maintain proportions
    int32_t reserved = 0;
    int32_t printEmptyPages = 1;
    int32_t printBackground = 0;
    int32_t colorPrinting = 1;   // 0 prints black lines and texts on white fills
    int32_t pagesAcross = 1;
    int32_t pagesDown = 1;
};

struct PAGE_LAYOUT_SETTINGS {
    PAGE_SCALING scaling;
};

class PAGE_LAYOUT {
public:
    PAGE_LAYOUT_SETTINGS settings;
    DIAGRAM_MODEL *diagram = nullptr;
};
