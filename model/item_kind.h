// The item kind byte of every diagram object. The kind, not the class,
// decides how lists, the outline and the layout treat an object.
#pragma once
#include <cstdint>

enum ITEM_KIND : uint8_t {
    ITEM_NONE = 0,
    ITEM_BOX = 1,
    ITEM_CONNECTION = 2,
    ITEM_LINE_LABEL = 3,
    ITEM_FREE_OBJECT = 4,
    ITEM_TOOL_LINE = 5,       // drawing-tool line, a connection without boxes
    ITEM_FREE_TEXT = 6,       // made by no operation
    ITEM_TITLE = 7,
    ITEM_GLUE_LINK = 12,
    ITEM_PAGE_CONNECTOR = 15,
    ITEM_DEPLOY_TABLE = 16,
    ITEM_ROW_LABEL_LEFT = 17,
    ITEM_ROW_LABEL_RIGHT = 18,
    ITEM_COLUMN_LABEL_TOP = 19,
    ITEM_COLUMN_LABEL_BOTTOM = 20,
    ITEM_GRID_LINE_H = 21,    // grid lines of a deployment table
    ITEM_GRID_LINE_V = 22,
    ITEM_OUTLINE_LINE = 24,
};

// Boxes, titles and page connectors keep their centre and half sizes; every
// other sized item its top-left corner and full size.
constexpr bool IsCentreBased(uint8_t kind)
{
    return kind == ITEM_BOX || kind == ITEM_TITLE || kind == ITEM_PAGE_CONNECTOR;
}
