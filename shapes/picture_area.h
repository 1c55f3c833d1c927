// A picture element: a rectangle and the bits of an enhanced metafile
// played into it. The area keeps its own copy of the bits.
#pragma once
#include "rect_area.h"
#include <cstdint>
#include <vector>

class PICTURE_AREA : public RECT_AREA {
public:
    explicit PICTURE_AREA(RECT r = {0, 0, 1, 1}) : RECT_AREA(AREA_PICTURE, r) {}
    PICTURE_AREA(RECT r, std::vector<uint8_t> metafileBits) : RECT_AREA(AREA_PICTURE, r), bits(std::move(metafileBits)) {}

    void Draw(DeviceContext &dc) override;
    // Body: the rectangle, int32 size s of the metafile bits (0 without a
    // picture), then the s bytes.
    void Load(Archive &ar) override;
    void Store(Archive &ar) const override;

    bool HasPicture() const { return !bits.empty(); }
    const std::vector<uint8_t> &Bits() const { return bits; }

protected:
    AREA_OBJECT *NewCopy() const override { return new PICTURE_AREA(rect, bits); }

private:
    std::vector<uint8_t> bits;
};
