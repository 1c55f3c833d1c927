// The 64 colours behind every colour index an item stores, and the hatch
// styles behind the fill pattern index of a box or free object.
#pragma once
#include "platform/win_types.h"

constexpr int COLOR_COUNT = 64;
constexpr int COLOR_BLACK = 40;
constexpr int COLOR_WHITE = 47;
constexpr int FIRST_CUSTOM_COLOR = 48; // 48 to 63, program-wide, white until set

// Entries 0 to 47 are the basic colours of the colour dialog in its order.
extern COLORREF COLOR_PALETTE[COLOR_COUNT];

// The palette entry; an index outside 0 to 63 reads as entry 0.
COLORREF PaletteColor(int index);

// Hatch style per fill pattern index: 0 solid, 1 to 6 the six hatches
// (HS_HORIZONTAL to HS_DIAGCROSS), -1 the end mark.
constexpr int HATCH_STYLE_COUNT = 8;
extern const int HATCH_STYLES[HATCH_STYLE_COUNT];

// The hatch style a fill pattern draws with, or -1 for a solid fill. The end
// mark (7) and the patterns past it, which have no hatch, fill solid.
int HatchForPattern(int pattern);
