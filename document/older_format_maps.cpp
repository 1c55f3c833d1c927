/*
 * Translates numbers of the older format by small tables indexed with the older value. The
 * functions test the range before they index, and each has its own answer for values outside its
 * table.
 */
#include "older_format_maps.h"

namespace {

constexpr int ELEMENT_CODE_COUNT = 210;
// The position is the older code, so entries cannot be moved or removed without shifting those
// after them. Codes may share a shape, as 3 and 35 both give 3, so the map has no unique inverse.
constexpr int16_t ELEMENT_CODE_MAP[ELEMENT_CODE_COUNT] = {
    0,   1,   2,   3,   4,   5,   6,   35,  36,  16,  // 0-9
    17,  22,  23,  18,  21,  19,  20,  13,  14,  34,  // 10-19
    138, 47,  139, 143, 38,  37,  39,  42,  40,  41,  // 20-29
    43,  44,  45,  56,  55,  3,   80,  84,  29,  30,  // 30-39
    85,  82,  83,  86,  87,  133, 237, 28,  28,  152, // 40-49
    26,  83,  87,  60,  59,  111, 142, 145, 148, 147, // 50-59
    150, 10,  115, 114, 116, 122, 123, 121, 119, 118, // 60-69
    117, 27,  53,  124, 155, 54,  54,  7,   8,   9,   // 70-79
    11,  125, 127, 126, 112, 112, 65,  67,  66,  102, // 80-89
    103, 154, 110, 108, 109, 113, 52,  50,  51,  48,  // 90-99
    49,  58,  57,  104, 106, 107, 105, 134, 136, 137, // 100-109
    135, 77,  78,  24,  25,  75,  76,  128, 129, 79,  // 110-119
    79,  32,  31,  141, 140, 68,  69,  70,  71,  245, // 120-129
    247, 246, 248, 252, 251, 249, 250, 161, 162, 163, // 130-139
    164, 165, 166, 167, 168, 169, 170, 131, 130, 132, // 140-149
    12,  12,  33,  33,  61,  62,  63,  64,  88,  90,  // 150-159
    89,  91,  92,  94,  95,  93,  242, 240, 241, 239, // 160-169
    96,  97,  156, 157, 175, 176, 177, 178, 179, 183, // 170-179
    100, 98,  99,  101, 174, 237, 232, 236, 180, 31,  // 180-189
    231, 232, 233, 234, 159, 160, 158, 151, 181, 46,  // 190-199
    72,  73,  235, 236, 74,  169, 172, 173, 252, 236, // 200-209
};

constexpr uint8_t STYLE_COLOR_MAP[16] = {47, 45, 43, 40, 8, 18, 28, 12, 15, 9, 30, 26, 41, 36, 24, 19};

} // namespace

int MapElementCode(int32_t code)
{
    if (code < 0)
        return 0;
    // Code 7 gives 35, while 210 lies past the table and stays 210.
    return code < ELEMENT_CODE_COUNT ? ELEMENT_CODE_MAP[code] : code;
}

int KindIndexOfCode(int32_t code)
{
    // Code 3 stands at indexes 1 and 3; the search gives 1 and never 3.
    for (int i = 0; i < 6; ++i)
        if (DIAGRAM_KIND_CODES[i] == code)
            return i;
    return -1;
}

uint8_t MapStyleColor(int32_t color)
{
    return color >= 0 && color < 16 ? STYLE_COLOR_MAP[color] : 47;
}

int MapStyleAlign(int32_t align)
{
    return align == 0 ? 0 : align == 1 ? 2 : 1;
}

bool MapStyleLayout(int32_t family, STYLE_LAYOUTS &layouts)
{
    static constexpr uint16_t IF_LAYOUTS[5] = {14, 16, 13, 15, 10};
    static constexpr uint16_t TREE_LAYOUTS[5] = {0, 2, 4, 1, 1};
    // False leaves the caller's layouts untouched, so values set beforehand remain.
    if (family < 0 || family > 4)
        return false;
    // The Case layout is 21 for all five families; family 2 gives 13, 21 and 4.
    layouts = {IF_LAYOUTS[family], 21, TREE_LAYOUTS[family]};
    return true;
}

int MapTreeClusterChoice(int32_t choice)
{
    static constexpr int KINDS[5] = {0, 2, 4, 1, 1};
    // Choices 3 and 4 both give 1; a negative choice gives -1 like one past the table.
    return choice >= 0 && choice < 5 ? KINDS[choice] : -1;
}
