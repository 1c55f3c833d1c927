// The box tree: which box follows which, the branches of If and Case heads,
// the children of Tree heads and their assistants, and which boxes are shown
// or collapsed. The root lives in the diagram model and has no box; every
// other node belongs to one box, which points back to it.
//
// Walks over a subtree are iterative (pre-order through the parent links or
// an explicit stack), because a long flow is a chain as deep as it is long.
#pragma once
#include "platform/win_types.h"
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class BOX;
class DIAGRAM_MODEL;
class LABEL_CELL_LIST;
class OUTLINE_LIST;

// Answer of BOX_NODE::GetNodeKind.
enum NODE_KIND {
    NODE_PLAIN = 0,
    NODE_IF_HEAD = 1,
    NODE_CASE_HEAD = 2,
    NODE_CASE_BRANCH = 3,  // a branch child whose parent's box is not an If
    NODE_TREE_BOX = 4,
    NODE_ASSISTANT = 5,
    NODE_TOP_FLOW_STEP = 6,
};

class BOX_NODE {
public:
    static constexpr uint16_t EXPAND_BITS = 0x000C; // bits 2-3: 0 collapsed
    static constexpr uint16_t EXPANDED = 0x0004;    // what expanding stores
    static constexpr uint16_t VISIBLE = 0x0010;
    // Bit 0: the layout's mark of the members of a right-aligned group.
    static constexpr uint16_t LAYOUT_MARK = 0x0001;

    BOX_NODE() = default;
    // Links the box and the node both ways; the diagram is the box list's.
    explicit BOX_NODE(BOX *ownBox);
    // A copy of the other node's subtree, each box copied as a new box.
    BOX_NODE(const BOX_NODE &other);
    // Nodes come from a pool of their own (fixed_pool.h): the walks over
    // the tree read them in about the order they were made.
    static void *operator new(size_t size);
    static void operator delete(void *block, size_t size);
    BOX_NODE &operator=(const BOX_NODE &) = delete;
    // Deletes the children (and their boxes), then the node's own box.
    ~BOX_NODE();

    // Links and ownership.
    void DeleteChildren();        // also unlinks this node first
    void DeleteBox();             // forgets, destroys and drops the box
    void DeleteBoxesRecursive();  // the boxes of the whole subtree
    // Called by a box being destroyed: the node forgets it. A node without a
    // parent (left so when its parent's box was deleted) goes with its box,
    // and its children lose their parent in turn.
    void ReleaseBox();
    void Unlink();                // from parent and siblings
    void UnlinkSiblings();        // from the siblings only
    void ResetLinks();            // forgets every link, touching no other node
    void SwapSiblings(BOX_NODE *a, BOX_NODE *b);
    // Appends as the last child and gives the new subtree its flow levels.
    void AppendChild(BOX_NODE *node);
    // Appends as the last child without touching levels, for builders that
    // give the levels once at the end.
    void LinkChild(BOX_NODE *node);
    BOX_NODE *GetLastChild() const { return lastChild; }
    bool HasChild(const BOX_NODE *node) const;
    int GetChildCount() const;
    BOX_NODE *GetRoot();
    void SetDiagram(DIAGRAM_MODEL *model) { diagram = model; }
    void SetText(const char *newText);
    const char *GetText() const { return text ? text->c_str() : nullptr; }
    bool IsRoot() const { return !box && !parent; }

    // Numbering and levels.
    void NumberPreorder(int &counter);
    BOX_NODE *FindByNumber(int n);
    void SetDepth(int d);
    int NextFlowLevel() const;
    void AssignLevels(int level);

    // Visibility and expansion.
    bool IsVisible() const { return flags & VISIBLE; }
    int GetExpandState() const { return (flags & EXPAND_BITS) >> 2; }
    bool IsExpanded() const { return GetExpandState() != 0; }
    void SetVisible(bool on);
    void SetExpandState(int state);
    void SetExpandStateDeep(int state);
    void RestoreExpandStates();
    void ExpandAncestors();
    void ShowBranch();

    // Cluster kinds.
    void SetClusterStyle(int kind);
    void AdjustClusterStyles();

    // Queries.
    bool IsTreeBox() const;
    bool IsTopLevel() const;
    bool IsConstructHead() const;
    bool IsIfOrCase() const;
    bool IsAssistant() const;
    bool HasAssistantChild() const;
    BOX_NODE *FirstAssistantChild() const;
    BOX_NODE *NextAssistantSibling() const;
    BOX_NODE *FirstMainChild() const;
    BOX_NODE *NextMainSibling() const;
    // flag 1: children whose box has the branch flag; else those without.
    BOX_NODE *FirstChildOfBranch(int flag) const;
    BOX_NODE *NextSiblingOfBranch(int flag) const;
    BOX_NODE *LastChildOfBranch(int flag) const;
    int CountBranchChildren() const;
    bool IsAncestorSelected() const;
    bool AnyChildHasBranchOffset() const;
    NODE_KIND GetNodeKind() const;
    int MaxAssistantDepth() const;
    void NumberAssistants();
    void SetMainChildDepths();

    // Marks, selection and geometry.
    void MarkSubtree();
    void UnmarkSubtree();
    void MarkSubtreeForMove();
    void SelectSubtree();
    void SelectSiblings();
    RECT GetSubtreeRect() const;
    RECT GetBranchRect() const;
    void SnapshotVisibleBoxes(LABEL_CELL_LIST &list);

    // Moves and offsets of the subtree's boxes.
    void SetBoxManualOffset(int dx, int dy, int mode);
    void OffsetSubtreeBoxes(SIZE offset, bool includeSelf);
    // Also offsets the flow lines inside the subtree and marks the lines
    // that leave or enter it to be routed again.
    void MoveSubtree(SIZE offset, bool includeSelf);
    // The flow lines of a subtree moved by the offset: those inside it move,
    // those that leave it shift their starts.
    void MoveSubtreeLines(SIZE offset);
    // The flow and goto lines leaving the subtree's boxes may be rerouted.
    void ResetManualLineFlags();
    void RecordDragOffset(int dx, int dy);
    void ForgetPositions();
    void MirrorChildSubtrees(int axis);
    void InheritLaneCells();

    // Outline coupling. BuildOutlineItems appends a box line for every box
    // of the subtree to the diagram's outline (a top-level node's at level
    // 0) and resets each box's Stop flag; CollectOutlineItems appends one to
    // the given list. The two attach operations hang the lines that follow
    // the node's box line under it, while the outline builds the tree.
    void BuildOutlineItems();
    void CollectOutlineItems(OUTLINE_LIST &list);
    void AttachFromOutline();
    void AttachBranchFromOutline();

    // The next node of this subtree in pre-order after `node`, or null.
    BOX_NODE *NextInSubtree(const BOX_NODE *node) const;

    // What the layout's walks read of every node comes first and fills one
    // cache line (the node pool hands out blocks on line boundaries), so that a
    // walk touches one line per node; the links only edits use come after.
    BOX *box = nullptr;
    BOX_NODE *parent = nullptr;
    BOX_NODE *firstChild = nullptr;
    BOX_NODE *nextSibling = nullptr;
    int depth = -1;
    uint16_t flags = VISIBLE; // visible and collapsed
    // The layout's copy of what the node's box is (its construct type and
    // flags, in bits the layout defines), so that its walks over children
    // answer from the node in hand. Written and read only by a layout run,
    // which takes it afresh when it starts; it means nothing outside one.
    uint8_t layoutRoles = 0;
    // Read and written only by the layout: a row or pair position, a group
    // number or the x of a trunk line, and the pass that last gave the node
    // its final depth.
    int layoutValue = 0;
    uint32_t layoutPass = 0;
    int outlineIndex = 0;
    int flowLevel = 0;
    int preorderNumber = -1;
    BOX_NODE *lastChild = nullptr; // kept so that appending takes constant time
    BOX_NODE *prevSibling = nullptr;
    DIAGRAM_MODEL *diagram = nullptr;

private:
    void LinkBox(BOX *ownBox);
    // The level the child gets from this node, whose continuation is given;
    // -1 for a child that keeps its level (a later non-branch child of an If
    // or Case head).
    int LevelForChild(const BOX_NODE *child, const BOX_NODE *continuation) const;
    BOX_NODE *Continuation() const { return FirstChildOfBranch(0); }

    std::optional<std::string> text; // only nodes without a box use it
};
