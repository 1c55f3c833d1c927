// The page layout of a diagram is declared with the diagram model; the
// shell draws pages through it (app/page_layout_draw.cpp,
// app/page_layout_bands.cpp).
#pragma once
#include "document/page_layout.h"
