// The shared pens, brushes and fonts of GetStockObject. They live as long
// as the program and are what a new device context has selected.
#pragma once
#include "gdi_object.h"

class Bitmap;

// Null for an index that names no stock object.
GdiObject *GetStockObject(int index);
// The 1 by 1 monochrome bitmap a new memory context holds.
Bitmap *DefaultBitmap();
