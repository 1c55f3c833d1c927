// The pixels behind a Bitmap. Drawing layer only: includes Qt.
#pragma once
#include <QImage>

class DeviceContext;

struct BitmapData {
    QImage image; // Format_RGB32
    int bitsPixel = 32; // as created, reported by GetBitmap
    // The memory context that has the bitmap selected; a bitmap is selected
    // into one context at a time, as on Windows.
    const DeviceContext *selectedIn = nullptr;
};
