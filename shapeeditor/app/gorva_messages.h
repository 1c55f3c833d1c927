// The private window messages of the shape editor (the editing window's
// numbers) and the pane kinds the palette window's views answer.
#pragma once
#include "shapeeditor/canvas/shape_editor_ids.h"

constexpr int PANE_KIND_PALETTE_VIEW = 1;
constexpr int PANE_KIND_TREE = 2;
