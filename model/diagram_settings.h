// The two small records every diagram carries: its settings (layout
// distances, orientation, the default look of each kind of new box, the
// default cluster layouts and the zoom; file section 11) and the item
// defaults (the look and size of new boxes and lines; file section 16).
#pragma once
#include "model/item_attributes.h"
#include "model/line_attrs.h"
#include <cstdint>

class Archive;

// Box slots of the per-slot arrays of the settings.
enum BOX_SLOT {
    SLOT_FLOW_STEP = 0,
    SLOT_STOP = 1,
    SLOT_START = 2,
    SLOT_ASSISTANT = 3,
    SLOT_IF_HEAD = 4,
    SLOT_CASE_HEAD = 5,
    SLOT_CHOICE = 6,
    SLOT_TREE = 7,
    BOX_SLOT_COUNT = 8,
};

// 128 bytes, packed, little-endian, in field order below.
struct DIAGRAM_SETTINGS {
    static constexpr int STORED_SIZE = 128;

    int32_t orientation = 0;       // 0: 0 top to bottom, 1 right to left, 2 bottom to top, 3 left to right
    int32_t clusterLayout = 0;     // 4: the cluster layout last chosen by command
    int32_t levelRule = 1;         // 8: 0 lets flow steps pass their level on to their children
    int32_t boxDistanceX = 23;     // 12 and 16: least distance between boxes
    int32_t boxDistanceY = 23;
    int32_t lineDistanceX = 13;    // 20 and 24: least distance between lines
    int32_t lineDistanceY = 13;
    int16_t boxShapes[BOX_SLOT_COUNT] = {0, 3, 4, 2, 1, 6, 0, 2}; // 28, by BOX_SLOT
    int16_t boxPalettes[BOX_SLOT_COUNT] = {};                      // 44
    int16_t boxFillColors[BOX_SLOT_COUNT] = {1, 1, 1, 1, 1, 1, 1, 1}; // 60
    int16_t boxFillPatterns[BOX_SLOT_COUNT] = {};                  // 76
    uint16_t insertionMode = 0;    // 92: the Diagrammer's single boxes, 0 flow, 1 tree
    uint16_t avoidPageBreaks = 0;  // 94: automatic paging
    uint16_t ifLayout = 9;         // 96, 98, 100: default cluster layouts
    uint16_t caseLayout = 21;
    uint16_t treeLayout = 0;
    uint16_t ifCount = 1;          // 102, 104, 106: box counts of the macros
    uint16_t caseCount = 3;
    uint16_t treeCount = 3;
    int32_t spareDistance = 11;    // 108: carried, read by nothing
    int32_t firstLevelTop = 50;    // 112: top of the first layout level
    uint16_t zoom = 50;            // 116: percent
    int16_t lastOrientation = 0;   // 118: the orientation of the last layout
    uint8_t stylePreset = 0;       // 120
    uint8_t reserved = 0;          // 121
    uint16_t reservedWords[3] = {}; // 122

    // Out-of-range values read from a file get their defaults.
    void Validate();
    friend bool operator==(const DIAGRAM_SETTINGS &, const DIAGRAM_SETTINGS &) = default;
};

// The 128 bytes as they are.
void WriteDiagramSettings(Archive &ar, const DIAGRAM_SETTINGS &settings);
// Also copies the orientation's low 16 bits into the last orientation.
void ReadDiagramSettings(Archive &ar, DIAGRAM_SETTINGS &settings);

// 52 bytes, packed: the look of new boxes (17), a second look that is only
// carried (17), the look of new lines (10), a new box's half width and
// half height (int32 each).
struct ITEM_DEFAULTS {
    static constexpr int STORED_SIZE = 52;

    ITEM_ATTRIBUTES boxLook;
    ITEM_ATTRIBUTES spareLook;
    LINE_ATTRS lineLook; // every new flow connection starts with it
    int32_t halfWidth = 48;
    int32_t halfHeight = 24;
};

void WriteItemDefaults(Archive &ar, const ITEM_DEFAULTS &defaults);
void ReadItemDefaults(Archive &ar, ITEM_DEFAULTS &defaults);
