// The outline of a diagram: its lines in order (the first is always the
// title line), which it owns, the needs-rebuild flag, and the operations
// that turn the lines into the box tree, goto connections and labels. The
// diagram model holds one; it is stored as file section 25.
//
// Sources: outline_list.cpp (lines, finders, edits), outline_list_file.cpp
// (section 25, relinking, the outline built from a tree),
// outline_list_tree.cpp (box-line array, tree build, visibility),
// outline_list_goto.cpp (goto and label lines), outline_list_undo.cpp.
#pragma once
#include "model/obj_list.h"
#include "outline_item.h"
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Archive;
class BOX;
class BOX_NODE;
class CONNECTION_LINE;
class ITEM_TEXT_PARSER;
class OutlineViewLink;

class OUTLINE_LIST : public OBJ_LIST {
public:
    explicit OUTLINE_LIST(DIAGRAM_MODEL *owningDiagram = nullptr);
    ~OUTLINE_LIST() override;

    // Destroys every line and frees the array.
    void DeleteAll();
    OUTLINE_ITEM *FirstLine() const { return static_cast<OUTLINE_ITEM *>(GetHead()); }
    OUTLINE_ITEM *LastLine() const { return static_cast<OUTLINE_ITEM *>(GetTail()); }
    OUTLINE_ITEM *GetCursorItem() const { return static_cast<OUTLINE_ITEM *>(GetCursor()); }

    // Section 25: int32 count (nothing for an empty outline), then per line
    // uint8 type, int32 level, uint8 visible, int32 object id, int32 text
    // length L without the terminator and, when L > 0, the text and a zero
    // byte. The boxes must be numbered before writing.
    void WriteOutlineList(Archive &ar);
    // Appends the lines read, each holding its stored id in the line-number
    // field until RelinkItems. A damaged section throws ArchiveException and
    // adds no line.
    void ReadOutlineList(Archive &ar);
    void WriteOutlineItem(Archive &ar, OUTLINE_ITEM &line, int32_t id);
    static void ReadOutlineItem(Archive &ar, OUTLINE_ITEM &line);
    void RelinkItems();
    // The outline of a diagram read without one: the title line, then a box
    // line per box of the tree in pre-order, then the goto and label lines.
    void BuildDefaultOutline();

    void NumberItems();
    // The first line of each box in outline order; each box's node takes
    // its position as outline index. A box without a node gets one.
    void BuildBoxArray();
    // Builds the box tree from the levels of the box lines.
    void BuildTree();
    // Puts the children of every tree node in the order of their boxes'
    // saved x (by box index; x INT32_MIN: none), each child's lines moved
    // whole. True when a line moved; the tree is to be built again.
    bool SortChildrenBySavedX(const std::vector<POINT> &saved);
    void AttachBranches();
    void UpdateVisibility();
    // The boxes under collapsed heads hidden, all others shown, and the
    // lines' visibility after them.
    void ShowExpandedBoxes();
    // Numbers the lines and returns all of them in order, valid until the
    // next GetItemArray or BuildBoxArray.
    OUTLINE_ITEM *const *GetItemArray();
    int GetArrayCount() const { return int(lineArray.size()); }
    OUTLINE_ITEM *GetArrayLine(int i) const;

    // The box-line walks of the tree build (see outline_list_tree.cpp);
    // BOX_NODE's outline operations forward to them.
    void AttachFromOutline(BOX_NODE *node);
    void AttachBranchFromOutline(BOX_NODE *head);

    // Finders.
    OUTLINE_ITEM *FindItemOfObject(const DIAGRAM_ITEM *object);
    OUTLINE_ITEM *FindLineOfNode(const BOX_NODE *node);
    OUTLINE_ITEM *FindGotoLine(const CONNECTION_LINE *connection);
    // The first label line whose label is exactly the name.
    OUTLINE_ITEM *FindLabelLine(std::string_view name);
    OUTLINE_ITEM *FindLineAfterNode(const BOX_NODE *node);
    void SelectObjectLine(const DIAGRAM_ITEM *object);

    // Edits.
    OUTLINE_ITEM *NewLineAtCursor(bool before);
    void DeleteLine(OUTLINE_ITEM *line);
    void DeleteSelectedLines();
    int JoinWithPrevious(OUTLINE_ITEM *line);
    // Whether a join keeps this line (the line before it goes) rather than
    // the line before it.
    static bool JoinKeepsLine(const OUTLINE_ITEM *line);
    // Enter's split of a box line whose first part cannot hold a box: the
    // box goes with the rest into the new line (see the source).
    bool SplitHandingOnBox(OUTLINE_ITEM *line, OUTLINE_ITEM *added, const std::string &left,
                           const std::string &right);
    void DeselectAll();
    void ShiftLevels(int delta);
    void NormalizeLevels(int base);
    void AddLinesForNewBoxes();
    // Inserts copies of the piece's lines after its title line, each after
    // the cursor, with copies of their boxes (expanded) and of the flow
    // connections between them; a title line gives its text to the diagram's
    // title. With mergeFirst the piece's first line is not inserted: its box
    // stands for the cursor line's box, so that the lines after it become
    // that box's children. The cursor ends on the last line inserted. Returns
    // the lines inserted.
    int InsertItemsOf(DIAGRAM_MODEL &piece, bool mergeFirst);

    // Objects made from lines.
    void CreateBoxForLine(OUTLINE_ITEM *line, int type, int branch);
    int ApplyGotoOrLabel(OUTLINE_ITEM *line, ITEM_TEXT_PARSER &parser);
    int CreateGotoConnection(OUTLINE_ITEM *line);
    void AddGotoItems(CONNECTION_LINE *connection);
    // The goto and label lines of every goto connection, numbered on from
    // the next free label.
    void AddGotoItemsForAll();
    std::string NextGotoLabel();
    void UpdateGotoItemText(CONNECTION_LINE *connection);
    void SyncGotoLines();
    void ForgetConnectionsOfBox(const BOX *box);
    // The object is about to be deleted: no line keeps a link to it.
    void ForgetObject(DIAGRAM_ITEM *object);

    // Undo records: 3 the text of every line, 4 the expand state of every
    // box line, 12 the level of every line.
    void SaveUndoRecords(UNDO_RECORD_LIST &records, int action) override;
    bool RestoreUndoRecords(UNDO_RECORD_LIST &records, int action) override;

    int needsRebuild = 0; // set by every change of the box tree's shape
    OutlineViewLink *view = nullptr; // the outline view showing the lines, if any

private:
    struct GOTO_LOOKUP;
    struct TREE_WALKS;
    struct ATTACH_FRAME;
    void MakeCurrent(OUTLINE_ITEM *line);

    int CreateGotoConnection(OUTLINE_ITEM *line, BOX *from, const GOTO_LOOKUP *lookup);
    void FillGotoLookup(GOTO_LOOKUP &lookup);
    void AddGotoItems(CONNECTION_LINE *connection, const std::string &label);
    void FillBoxArray(TREE_WALKS *into);
    void PrepareTreeWalks(bool building = false);
    bool BeginWalks();
    void FillOrphanSets();
    void WalkBranches(BOX_NODE *head, int h);
    void AttachContinuation(BOX_NODE *head, int end);
    bool IsTaken(const BOX_NODE *node) const;
    void DropBoxlessNodes();
    void LinkTopLines();
    void LinkLine(BOX_NODE *parent, int i);
    void CountBranchChild(const BOX_NODE *parent, int change);
    void FinishIfOrCase(BOX_NODE *node, int at);
    void AttachOrphans();
    bool AssignLevelsDownTheLines();
    int LevelUnder(const BOX_NODE &parent, int up, int i, int continuation) const;
    bool FirstPlainChild(const BOX_NODE &node, int &line) const;
    BOX_NODE *AttachStep(ATTACH_FRAME &frame, bool &done);
    BOX_NODE *TreeStep(ATTACH_FRAME &frame, bool &done);
    int LevelAt(int i) const;
    BOX_NODE *NodeAt(int i) const;

    std::vector<OUTLINE_ITEM *> lineArray; // box lines or all lines
    bool arrayHoldsBoxLines = false;
    std::unique_ptr<TREE_WALKS> walks;     // only while the tree is built
};
