// Icons: the program's icon resources (PNG or SVG images), for image lists
// and windows. Handles live as long as the program.
#pragma once
#include "ui_types.h"

// A null handle when there is no such icon resource.
HICON LoadIcon(HINSTANCE instance, UINT id);
BOOL DestroyIcon(HICON icon); // nothing to do: icons are shared
