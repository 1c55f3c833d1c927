// The table of 60 flags that the document's command-enabling handlers read
// to enable, disable and check the diagram commands. UpdateFromSelection
// recomputes most entries from the current object whenever the selection
// changes; the canvas, the tool windows, the outline editor and the
// data-query commands set the others themselves. One table per diagram.
#pragma once
#include <cstdint>

class DIAGRAM_ITEM;
class DIAGRAM_MODEL;

class COMMAND_FLAGS {
public:
    static constexpr int COUNT = 60;
    // The entries the program's commands read, by what they stand for.
    enum ENTRY {
        PROMOTE = 0, DEMOTE = 1, MOVE_UP = 2, MOVE_DOWN = 3, INSERT_ITEM = 5, TREE_MACRO = 6,
        IF_MACRO = 7, CASE_MACRO = 8, CLOSE_CONSTRUCT = 9, ASSISTANT_MACRO = 10, LOOP_MACRO = 12,
        EXPAND = 13, COLLAPSE = 15, CONNECT = 20, REBUILD = 21, TEXT_EDITING = 22, CUT = 23, COPY = 24,
        ALIGN = 35, UNFITTED_PAINTED = 36, HAS_BOXES = 37, HAS_LINES = 38, GLUE = 41, UNGLUE = 42,
        DELETE_ITEM = 43, BOX_TARGET = 44, LINE_TARGET = 45, SELECTED_UNFITTED = 46, MANY_SELECTED = 47,
        CLUSTER_HEAD = 48, TYPE_IF = 49, TYPE_TREE = 50, TYPE_CASE = 51, TYPE_FLOW_STEP = 52,
        STOP = 53, ASSISTANT = 54, HAS_CURRENT = 55, INFO_WINDOW_ACTIVE = 56, TEXT_CHANGED = 57,
        HAS_QUERIES = 58, UNDER_TREE = 59,
    };

    // All 0 but Rebuild (21), which has no current object to refuse it.
    COMMAND_FLAGS();
    COMMAND_FLAGS(const COMMAND_FLAGS &) = delete;
    COMMAND_FLAGS &operator=(const COMMAND_FLAGS &) = delete;

    // Stores the value when 0 <= i < 60; returns i.
    int Set(int i, int value);
    // The entry, or 0 when i is out of range or while the tables are
    // switched off.
    int Get(int i) const;
    // The entries this table computes back to 0; those other parts of the
    // program keep stay.
    void Reset();
    // Recomputes the entries from the current object (none for null).
    void UpdateFromSelection(DIAGRAM_ITEM *current);

    // Whether pasting onto the current item is allowed: no multiple
    // selection, not collapsed, and the item is a box or an outline line.
    bool ItemTargetCondition() const;

    // What is on the clipboard when Paste is asked for.
    struct PASTE_SOURCE {
        bool privateFormat = false; // the program's own diagram piece
        bool holdsFreeObjects = false; // free objects or drawing-tool lines
        bool holdsTables = false;   // deployment tables
        bool documentHasTable = false;
        bool bitmapOrEnhancedMetafile = false;
        bool metafilePicture = false;
        bool text = false;
    };
    // The paste rule of the Paste command; the caller tests analysis mode
    // and text editing (entry 22) first.
    bool CanPaste(const PASTE_SOURCE &source) const;

    // Whether a deployment-table command (32969 to 32982, 33037, 33083) is
    // enabled: never without a diagram or while its orientation is 1 or 2,
    // whose lanes the layout cannot keep; otherwise as the diagram's table
    // list answers for the current object (null for none).
    static bool DeployCommandEnabled(DIAGRAM_MODEL *diagram, int id, const DIAGRAM_ITEM *current);

    // The program-wide validity switch: 0 while a document writes an undo
    // snapshot or undoes a step, when every read of every table answers 0.
    static void SetValid(int valid);
    static int IsValid();

    // The diagram of the document active in the main frame (as the frame
    // answers WMU_GET_ACTIVE_DOCUMENT); the application sets the query.
    using ACTIVE_DIAGRAM_QUERY = DIAGRAM_MODEL *(*)();
    static void SetActiveDiagramQuery(ACTIVE_DIAGRAM_QUERY query);

private:
    void ApplyBoxRules(DIAGRAM_ITEM *box, bool countSelection);
    void ApplyOutlineLineRules(DIAGRAM_ITEM *line);
    void ApplyLineRules(DIAGRAM_ITEM *line, DIAGRAM_MODEL *active);
    void ApplyFreeObjectRules(DIAGRAM_ITEM *object);
    int Raw(int i) const { return entries[i]; }

    int32_t entries[COUNT] = {};
};
