// The picture another program put on the clipboard, as an enhanced
// metafile a free object can carry: the metafile itself, or a metafile
// that draws the clipboard's image.
#pragma once
#include "model/owned_picture.h"

// Null when the clipboard holds no picture.
OWNED_PICTURE ClipboardPicture();
