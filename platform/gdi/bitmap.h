// A bitmap that a memory device context draws on. Its pixels live in shared
// data, so a context that has it selected keeps drawing on them even after
// this object is destroyed. Bitmaps are not copied; CreateCompatibleBitmap
// and a blit make a copy.
#pragma once
#include "gdi_object.h"
#include "object_life.h"
#include "../win_types.h"
#include <memory>

class DeviceContext;
struct BitmapData;

class Bitmap : public GdiObject {
public:
    Bitmap();
    ~Bitmap() override;
    Bitmap(const Bitmap &) = delete;
    Bitmap &operator=(const Bitmap &) = delete;
    GdiKind Kind() const override { return GdiKind::Bitmap; }
    bool IsValid() const override { return data != nullptr; }

    // Always a colour (32-bit) bitmap, black; 0 by 0 gives 1 by 1 as on Windows.
    BOOL CreateCompatibleBitmap(DeviceContext *dc, int width, int height);
    // One plane of 1 bit (rows word aligned, 1 = white) or 32 bits (B, G, R, unused);
    // null bits give black.
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void *bits);
    // Bytes written (sizeof(BITMAP)), 0 for an empty bitmap; bmBits is always null.
    int GetBitmap(BITMAP *info) const;
    BOOL DeleteObject();

    const std::shared_ptr<BitmapData> &Data() const { return data; }
    // Makes this object stand for existing pixels (device contexts and the Qt boundary).
    void Adopt(std::shared_ptr<BitmapData> pixels) { data = std::move(pixels); }
    const ObjectLife &Life() const { return life; }

private:
    std::shared_ptr<BitmapData> data;
    ObjectLife life;
};
