// The settings record of a diagram (128 bytes, file section 11).
// FIXME: holds only the values that the object model reads so far; the
// whole record, its file section and its range checks come with the
// diagram settings work.
#pragma once
#include <cstdint>

struct DIAGRAM_SETTINGS {
    int32_t orientation = 0;       // byte 0: 0 top to bottom, 1 right to left, 2 bottom to top, 3 left to right
    int32_t clusterLayout = 0;     // byte 4: the default cluster layout
    int32_t levelRule = 1;         // byte 8: 0 lets flow steps pass their level on to their children
    int32_t boxDistanceX = 23;     // bytes 12 and 16: least distance between boxes
    int32_t boxDistanceY = 23;
    int32_t lineDistanceX = 13;    // bytes 20 and 24: least distance between lines
    int32_t lineDistanceY = 13;
};
