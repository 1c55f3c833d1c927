// Bitmap resources into the drawing layer's bitmaps.
#pragma once
#include "../win_types.h"

class Bitmap;

// Gives the bitmap the pixels of bitmap resource id; FALSE when there is no such bitmap.
BOOL LoadBitmap(Bitmap *bitmap, UINT id);
