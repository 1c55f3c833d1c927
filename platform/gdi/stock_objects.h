// The flat calls over drawing objects: the shared pens, brushes and fonts of
// GetStockObject (they live as long as the program and are what a new
// device context has selected), and GetObject.
#pragma once
#include "gdi_object.h"

class Bitmap;

// Null for an index that names no stock object.
GdiObject *GetStockObject(int index);
// The 1 by 1 monochrome bitmap a new memory context holds.
Bitmap *DefaultBitmap();

// Copies the object's LOGPEN, LOGBRUSH, LOGFONT or BITMAP into buffer and
// returns its size; with a null buffer returns the size only; 0 when the
// buffer is too small or the object has no such description.
int GetObject(const GdiObject *object, int size, void *buffer);
