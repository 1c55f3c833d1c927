// The value maps shared by the older-format readers: older element codes to
// shape numbers, the converter's diagram kind codes, and the older 16-colour
// palette, text alignments and layout families to ours.
#pragma once
#include <cstdint>

// The converter's code for each diagram kind index 0 to 5 (DIAGRAM_KIND_CODES).
inline constexpr int32_t DIAGRAM_KIND_CODES[6] = {1, 3, 4, 3, 9, 6};
// The kind index of the cause-and-effect diagram, which is refused.
inline constexpr int KIND_INDEX_FISHBONE = 5;

// ELEMENT_CODE_MAP: codes 0 to 209 give a shape number; any other code keeps
// its own value (a negative one gives 0, as no shape has it).
int MapElementCode(int32_t code);
// The first kind index with the code, or -1 for a code not in the table.
int KindIndexOfCode(int32_t code);
// STYLE_COLOR_MAP: 0 to 15 to palette indexes; any other value gives 47.
uint8_t MapStyleColor(int32_t color);
// STYLE_ALIGN_MAP: 0, 1, 2, other give 0, 2, 1, 1.
int MapStyleAlign(int32_t align);

// STYLE_LAYOUT_MAP: the default If, Case and Tree cluster layouts of a
// layout family 0 to 4; false for a family of 5 or more.
struct STYLE_LAYOUTS {
    uint16_t ifLayout, caseLayout, treeLayout;
};
bool MapStyleLayout(int32_t family, STYLE_LAYOUTS &layouts);
// The tree cluster choice of a box record: 0 to 4 give CLUSTER_KIND 0, 2,
// 4, 1, 1; -1 for 5 or more (nothing changes).
int MapTreeClusterChoice(int32_t choice);
