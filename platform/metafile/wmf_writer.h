// Encodes Windows-metafile records and assembles the header. Objects go to
// the lowest free slot of the object table, as players assign them; pens,
// brushes and fonts are made once per distinct value and kept, regions are
// freed as soon as they are used.
#pragma once
#include "byte_io.h"
#include "../win_types.h"
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

class WmfWriter {
public:
    // Starts a record; End sets its size in 16-bit words.
    ByteWriter &Begin(WORD function);
    void End();
    // A record of 16-bit parameters, written in the order given.
    void Words(WORD function, std::initializer_list<int32_t> words);
    static int16_t Clamp16(LONG v);
    static void PutPoints(ByteWriter &out, const POINT *points, int count);

    // The slot of a kept object, creating it the first time its body is seen.
    WORD KeptObject(WORD createFunction, const std::vector<uint8_t> &body);
    // Creates a region (banded rectangles) and returns its slot; FreeObject releases it.
    WORD RegionObject(const std::vector<RECT> &rects);
    void FreeObject(WORD slot);

    std::vector<uint8_t> Finish();

private:
    WORD NewSlot();

    ByteWriter records;
    size_t recordStart = 0;
    DWORD largest = 3;
    std::vector<bool> used;
    std::map<std::string, WORD> kept;
};
