// The small records with which an object list undoes an edit of some of its
// items without a snapshot of the whole diagram: one record per affected
// item, holding what the edit changes. Each list makes and applies its own.
#pragma once
#include "diagram_settings.h"
#include "item_attributes.h"
#include "line_attrs.h"
#include "page_layout.h"
#include "platform/linked_list.h"
#include "point_list.h"
#include "platform/win_types.h"
#include <cstdint>
#include <memory>
#include <string>

class BOX_NODE;
class CONNECTION_LINE;
class DIAGRAM_ITEM;
class SIZED_ITEM;

// Action codes of undo steps; each list acts on the codes it knows.
enum UNDO_ACTION {
    UNDO_CREATED = 1,    // undo removes the items
    UNDO_DELETED = 2,    // undo re-creates them
    UNDO_TEXT_CHANGED = 3,
    UNDO_OUTLINE = 4,    // outline lines or expand states
    UNDO_LOOK = 5,
    UNDO_POSITIONS = 6,
    UNDO_SIZES = 7,
    UNDO_FULL = 8,       // no records: the document's snapshot is used
    UNDO_CLUSTERS = 11,
    UNDO_OUTLINE_EDIT = 12,
    UNDO_DEPLOYMENT = 13,
    UNDO_DEPLOY_SNAPSHOT = 14, // no records: the document's deployment snapshot is used
    UNDO_CANVAS_SNAPSHOT = 15, // no records: the document's canvas snapshot is used
};

class UNDO_RECORD : public LIST_LINK {
public:
    explicit UNDO_RECORD(int index) : itemIndex(index) {}
    // Leaves the record list.
    virtual ~UNDO_RECORD() = default;

    // The item's position in its list when the record was made. Kept in 32
    // bits: records live in memory only, and lists may pass 32767 items.
    int32_t itemIndex;
};

// Owns its records.
class UNDO_RECORD_LIST : public LINKED_LIST {
public:
    UNDO_RECORD_LIST() = default;
    ~UNDO_RECORD_LIST() override { DeleteAll(); }
    void DeleteAll();
};

class UNDO_EMPTY : public UNDO_RECORD {
public:
    using UNDO_RECORD::UNDO_RECORD;
};

// A detached copy of a deleted item, owned by the record.
class UNDO_ITEM_COPY : public UNDO_RECORD {
public:
    UNDO_ITEM_COPY(int index, DIAGRAM_ITEM *copy);
    ~UNDO_ITEM_COPY() override;
    DIAGRAM_ITEM *GetItem() const { return item; }

private:
    DIAGRAM_ITEM *item;
};

class UNDO_TEXT : public UNDO_RECORD {
public:
    UNDO_TEXT(int index, const char *itemText) : UNDO_RECORD(index), text(itemText ? itemText : "") {}
    std::string text; // empty when the item had none
};

// The expand state (bits 2-3 of the flag word) of an outline line's node.
class UNDO_EXPAND : public UNDO_RECORD {
public:
    UNDO_EXPAND(int index, const BOX_NODE *node);
    uint8_t expandState;
};

class UNDO_OUTLINE_LINE : public UNDO_RECORD {
public:
    UNDO_OUTLINE_LINE(int index, int32_t lineIndent) : UNDO_RECORD(index), indent(lineIndent) {}
    int32_t indent;
};

class UNDO_ATTRIBUTES : public UNDO_RECORD {
public:
    UNDO_ATTRIBUTES(int index, const ITEM_ATTRIBUTES &look) : UNDO_RECORD(index), attributes(look) {}
    ITEM_ATTRIBUTES attributes;
};

// The 10-byte look of a connection line.
class UNDO_LINE_ATTRIBUTES : public UNDO_RECORD {
public:
    UNDO_LINE_ATTRIBUTES(int index, const LINE_ATTRS &look) : UNDO_RECORD(index), attrs(look) {}
    LINE_ATTRS attrs;
};

// The route of a connection line: its points, its four control points and
// its manual-route bit.
class UNDO_ROUTE : public UNDO_RECORD {
public:
    UNDO_ROUTE(int index, const CONNECTION_LINE &line);
    POINT_LIST points; // the crossing flag is not kept
    POINT control[4];
    uint8_t manualRoute;
};

// Centre, own offset, branch offset and the placement byte (bits 4-11 of
// the state word, the placement mode in its low four bits). A title keeps
// its centre in place of the own offset; another sized item keeps its
// position in both pairs and placement 0.
class UNDO_POSITION : public UNDO_RECORD {
public:
    UNDO_POSITION(int index, const SIZED_ITEM &item);
    POINT centre;
    SIZE ownOffset;
    SIZE branchOffset;
    uint8_t placement;
};

// Half sizes and the fixed-size flag of a box; the full size and flag 0 of
// another sized item.
class UNDO_SIZE : public UNDO_RECORD {
public:
    UNDO_SIZE(int index, const SIZED_ITEM &item);
    SIZE size;
    uint8_t fixedSize;
};

class UNDO_CLUSTER : public UNDO_RECORD {
public:
    UNDO_CLUSTER(int index, int kind) : UNDO_RECORD(index), clusterKind(static_cast<int16_t>(kind)) {}
    int16_t clusterKind; // CLUSTER_KIND, six bits of the box flag word
};

// The page fill and grid before a change of the diagram's settings. A full
// snapshot holds no page layout, so the step keeps them in memory beside it.
class UNDO_PAGE_GRID : public UNDO_RECORD {
public:
    explicit UNDO_PAGE_GRID(const GRID_SETTINGS &before) : UNDO_RECORD(0), grid(before) {}
    GRID_SETTINGS grid;
};

// The page layout (scaling, connectors, border, header and footer) before a
// Page Layout change, kept beside the canvas snapshot taken with it: a
// snapshot holds no page layout.
class UNDO_PAGE_LAYOUT : public UNDO_RECORD {
public:
    explicit UNDO_PAGE_LAYOUT(const PAGE_LAYOUT_SETTINGS &before) : UNDO_RECORD(0), settings(before) {}
    PAGE_LAYOUT_SETTINGS settings;
};

// The looks and size of new items before a defaults dialog changed them,
// kept in memory beside a full snapshot, which holds no item defaults.
class UNDO_ITEM_DEFAULTS : public UNDO_RECORD {
public:
    explicit UNDO_ITEM_DEFAULTS(const ITEM_DEFAULTS &before) : UNDO_RECORD(0), defaults(before) {}
    ITEM_DEFAULTS defaults;
};
