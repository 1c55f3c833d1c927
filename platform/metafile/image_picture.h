// Image files (BMP, PNG, JPEG and the other formats the toolkit reads) as
// enhanced metafiles of one stretched bitmap, so that a picture object
// holds them as it holds any metafile.
#pragma once
#include "enh_metafile.h"

// Null when the file cannot be read as an image or has more pixels than
// MAX_DIB_PIXELS. The picture's bounds are the image's pixels.
HENHMETAFILE ImageFileToEnhMetaFile(const char *path);
