// The diagram's switches that hide the outline's end markers in the box
// texts drawn on the canvas, one per marker; the View menu's hide
// punctuation commands toggle them.
#pragma once
#include <cstdint>

class Archive;

// The first of the seven toggle commands; they follow in the order of the
// fields: '.', '?', ':', '!', '\', '&', ';'.
constexpr int FIRST_HIDE_MARKER_COMMAND = 32984;
constexpr int HIDE_MARKER_COMMAND_COUNT = 7;

// 28 bytes, packed: hide periods, question marks, colons, exclamation
// marks, back slashes, & signs (int32 each), hide semicolons (uint8), three
// reserved bytes kept as read. A new diagram has them all 0 (all shown).
struct MARKER_DISPLAY {
    static constexpr int STORED_SIZE = 28;

    int32_t hidePeriods = 0;
    int32_t hideQuestionMarks = 0;
    int32_t hideColons = 0;
    int32_t hideExclamationMarks = 0;
    int32_t hideBackslashes = 0;
    int32_t hideAmpersands = 0;
    uint8_t hideSemicolons = 0;
    uint8_t reserved[3] = {};

    // Toggles the switch of a command between 0 and 1; false for a command
    // outside the seven.
    bool Toggle(int command);
    // Whether the command's switch is set (its check mark).
    bool IsHidden(int command) const;
};

void WriteMarkerDisplay(Archive &ar, const MARKER_DISPLAY &display);
void ReadMarkerDisplay(Archive &ar, MARKER_DISPLAY &display);
