// The templates new diagram items are copied from: a scratch diagram read
// from the macro file at start-up, the clipboard holder the new items are
// built into, and the request that says what to build.
#pragma once
#include "diagram_clipboard.h"
#include "model/diagram_model.h"

class BOX;
#include <cstdint>
#include <string>
#include <vector>

// The If template the Loop macro inserts.
constexpr int LOOP_TEMPLATE = 12;

// Seven int32 in this order.
struct INSERT_REQUEST {
    // Mode 8 (a whole template), family 4 (flow steps), zeros elsewhere.
    void Reset();
    // Modes 2, 3 and 6: additions to an existing construct.
    bool IsConstructKind() const { return mode == 2 || mode == 3 || mode == 6; }
    // The request of a keyboard macro for an If (kind 0), Case (2), Loop (6)
    // or Tree (8) head typed in the outline, with the document's counts (the
    // defaults without one): 1 filled, 0 for any other kind.
    int FromDocument(int kind, const DIAGRAM_MODEL *document);

    int32_t dropX = 0;     // screen point from the palette, or the canvas point of a Ctrl drop
    int32_t dropY = 0;
    int32_t mode = 8;      // 0 Tree box, 1 flow box, 2-6 construct additions, 7 new start, 8 whole template
    int32_t placement = 0; // 0 normal, 1 as a sibling, 3 at the drop point
    int32_t count = 0;     // boxes, steps, choices or branches
    int32_t family = 4;    // 0 single box, 1 If, 2 Case, 3 Tree, other flow-step templates
    int32_t index = 0;     // the template within its family, or a single box's shape number
};

class MACRO_LIBRARY {
public:
    // Reads the macro file into the scratch diagram: nothing for an empty
    // path or a file that does not open. The load status: 0 read, -1 not.
    int LoadFile(const std::string &path);
    // Builds the request's items into the holder, styled for the document
    // (may be null): 1 done, 0 when the template does not exist.
    int InsertItems(const DIAGRAM_MODEL *document);
    // Shifts the holder's lines so that the smallest level becomes n (0 is
    // taken as 1), then gives the first line level n itself.
    void SetBaseLevel(int n);
    // The box takes the template head's shape, construct type and cluster
    // layout: it becomes the head of the inserted construct.
    void CopyBoxStyle(BOX *box);
    // The branch mark (flag bit 10) of the holder's first box.
    void SetBranchFlag(bool on);
    // A new first item of a branch: the branch's connection text moves
    // from the box to the holder's first box.
    void TakeBranchText(BOX *box);
    // The holder's first box, or null.
    BOX *RootBox();

    int32_t reserved = 0;
private:
    void CopyFamilyTemplate(const DIAGRAM_MODEL *document);
    void CopySingleBox(const DIAGRAM_MODEL *document);
    void CopyTemplate(OUTLINE_ITEM *head);
    void LevelStopWithLineBefore(const std::vector<OUTLINE_ITEM *> &lines);
    void StyleAndRepeat(const DIAGRAM_MODEL *document, const std::vector<OUTLINE_ITEM *> &lines);
    void ReplicateSingleBox(int level);

public:
    DIAGRAM_CLIPBOARD holder;
    DIAGRAM_MODEL scratch;
    INSERT_REQUEST request;
};
