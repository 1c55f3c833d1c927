// Images of the resources (bitmaps, icons, cursors are PNG or SVG files)
// as toolkit images. Layer only.
#pragma once
#include "ui_types.h"
#include <QImage>

// A null image when there is no such resource or it cannot be read.
QImage LoadResourceImage(UINT type, UINT id);
// The picture of an icon handle (icons.h); null for none.
const QImage *IconImage(HICON icon);
