// A flowchart box: a centre-based sized item with its text, notes and
// attachments, its look, what it shows, its manual offsets, its lane cell,
// its persistent id and its links to the box tree and the worksheet.
// Titles, page connectors and lane labels are boxes too.
#pragma once
#include "item_attributes.h"
#include "box_text_line.h"
#include "show_items.h"
#include "sized_item.h"
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

class Archive;
class BOX_NODE;
class Font;
class OUTLINE_ITEM;
struct BOX_SNAPSHOT;

class BOX : public SIZED_ITEM {
public:
    static constexpr int DEFAULT_HALF_WIDTH = 48;
    static constexpr int DEFAULT_HALF_HEIGHT = 24;

    // Kind 1 with the given text (none for null).
    explicit BOX(const char *text = nullptr);
    // A box of another kind (lane labels); a title also gets the title look.
    explicit BOX(ITEM_KIND itemKind);
    // Copies text, kind, notes, attachments, shown items, look, size,
    // picture id, offsets and saved size; everything else is a new box's.
    BOX(const BOX &other);
    BOX &operator=(const BOX &) = delete;
    ~BOX() override;
    // Boxes come from a pool of their own (fixed_pool.h): the boxes of a
    // diagram lie together, in the order they were made.
    static void *operator new(size_t size);
    static void operator delete(void *block, size_t size);

    // The internal setters: replace the text (dropping the fitted text
    // lines), the notes or the attachments; null leaves none.
    void SetOwnText(const char *newText);
    void SetNotes(const char *newNotes);
    void SetAttachments(const char *newAttachments);
    const char *GetNotes() const { return notes ? notes->c_str() : nullptr; }
    const char *GetAttachments() const { return attachments ? attachments->c_str() : nullptr; }
    bool HasAttachments() const { return attachments && !attachments->empty(); }
    // The 13 by 10 mark right of the top-right corner of a box with attachments.
    bool HitTestAttachmentMark(POINT pt) const;
    // The font of the box's font index in its diagram's font table (null
    // without one: drawing keeps the context's font), and its description
    // (zeros without a font).
    Font *GetFont() const;
    void GetLogFont(LOGFONT *logFont) const;
    // Where the line from the outer point b to the end v inside the box meets
    // the box's shape, which the context holds drawn black on white at its
    // design size (v itself when it lies outside the box).
    void GetShapeEdgePoint(POINT &result, const DeviceContext &dc, POINT b, POINT v) const;

    // Painting (box_draw.cpp): the shape with the box's pen and brush, or
    // the picture frame; the attachment mark, grips and fitted text lines.
    void Draw(DeviceContext &dc) override;
    // The shadow or the stacked copies behind the box, drawn in the pass
    // before the boxes.
    void DrawMarkFrame(DeviceContext &dc);
    // A box with a picture id: its framed rectangle.
    void DrawPicture(DeviceContext &dc);
    void DrawAttachmentMark(DeviceContext &dc, const RECT &boxRect);
    // The pen width, widened on the screen below zoom 100 so that the frames
    // of joined areas stay visible.
    BYTE GetFrameWidth(const DeviceContext &dc) const;
    // The rectangle, squared around the centre when the shape at exactly the
    // box's shape number is square.
    RECT GetRect() const override;
    // GetRect widened by the shadow or the stacked copies.
    RECT GetOuterRect() const;
    // Stores the shape number; a square shape makes the box as wide as high.
    void SetShape(int n);
    void Invalidate() override;
    void RedrawNow() override;

    // Display text (box_display_text.cpp): what the box shows, composed
    // from its shown items, for the text fitter.
    std::string GetDisplayText() const;
    // Removes the end markers the diagram hides (boxes only) and the
    // comments, keeping only the selected spans when there are any.
    void StripMarkers(std::string &text) const;
    static void StripComments(std::string &text);
    // A text typed on the canvas; the connection text in front stays.
    void SetTextParsed(const char *newText) override;
    // The flow line into the box takes its connection text.
    void NotifyConnectionList();
    // The look a new box of the construct type starts with: the type's
    // preset, then its diagram's default look for the box's role.
    void ApplyTypePreset(int type);

    // Drops the fitted text; it is fitted again when the box is next painted.
    void Recalc() override;
    const char *GetText() const override { return text ? text->c_str() : nullptr; }
    // The box's text as the user edits it; a box in the tree lets its node
    // store it.
    void SetText(const char *newText) override;
    void SetRect(const RECT &rect) override { SetItemRect(this, rect); }
    // Stores the flag and repaints; in diagram mode the box's outline line
    // follows, in analysis mode a selected box shows its worksheet row.
    void Select(int flag) override;
    // In analysis mode the worksheet shows the box's "Data" sheet row.
    void OnWalkStep() override;
    // In analysis mode: the box becomes the last step of the diagram's
    // walk (the previous last step is repainted), is marked visited and
    // counted on the Path sheet, hears that it is the current step and is
    // redrawn at once. Nothing in diagram mode.
    void MakeCurrentWalkStep();

    // Manual offsets (placement modes: 0 none, 1 add to the own offset of a
    // box with children or to the branch offset of a leaf, 2 add to the
    // branch offset, 3 set the branch offset).
    void SetManualOffset(int dx, int dy, int mode);
    // For a box built from another: a recorded offset moves the box with its
    // subtree from now on.
    void MoveOwnOffsetToBranch();
    // Moves the box, or with mode 2 its subtree, and records the offset.
    void MoveWithSubtree(int dx, int dy, int mode);
    // Moves the box's lines along with a move of the box or, with mode 2,
    // of its subtree.
    void MoveLines(int dx, int dy, int mode);
    // Moves the box or, with mode 2, its subtree, with their lines.
    void MoveWithBranch(int dx, int dy, int mode);
    // Mode 2 of MoveWithBranch for a caller that has reset the subtree
    // marks of the whole list: only the subtree is marked and unmarked.
    void MoveBranchInClearedList(int dx, int dy);
    // Whether the box is a non-branch child of an If or Case head.
    bool TestParentKind() const;
    void RestoreGeometry(const BOX_SNAPSHOT &snapshot);

    // What the layout reads of every box comes first, beside the position
    // and size, so that a walk over many boxes touches few cache lines.
    BOX_NODE *treeNode = nullptr;
    ITEM_ATTRIBUTES attributes;
    int16_t pictureId = -1;          // none
    // The layout's copy of the tree node's depth, so that its passes over
    // the box list need not visit the nodes; -1 for a box without a node.
    int32_t layoutLevel = -1;
    int index = 0;                   // position in its box list after renumbering
    SIZE ownOffset{};                // manual offset of the box alone
    SIZE branchOffset{};             // manual offset that moves the subtree too
    SIZE savedHalfSize{DEFAULT_HALF_WIDTH, DEFAULT_HALF_HEIGHT}; // kept while the size is fixed
    // A number that changes with every change of the text and that no other
    // text of any box had, so that a reader who keeps what a text gave sees
    // without reading it that it is the same text.
    uint32_t GetTextStamp() const { return textStamp; }

private:
    // Beside the fields the layout reads, not beside the text.
    uint32_t textStamp = NextTextStamp();

public:
    // A fixed-size box trades its size for the saved one (the layout works
    // with the size it would have had, and trades back at its end).
    void SwapSavedSize()
    {
        if (!attributes.IsFixedSize())
            return;
        std::swap(width, savedHalfSize.cx);
        std::swap(height, savedHalfSize.cy);
    }
    OUTLINE_ITEM *outlineLine = nullptr; // the line that stands for the box, kept by the line
    int boxId = -1;                  // persistent id; -1 until the list gives one
    int sheetRow = 0;                // row on the "Data" sheet, 0 for none
    // The analysis walk's visits of the box and its marks (bit 0: visited),
    // kept beside the attributes' state word with the on-path mark: a
    // simulation run clears all three on every box.
    int visitCount = 0;
    uint8_t stateByte = 0;
    SHOW_ITEMS showItems;
    std::vector<BOX_TEXT_LINE> textLines; // fitted text; empty until the text is fitted
    // The key of what the lines were fitted from (FitBoxText), so that an
    // undo that replaces the box can give them back; 0 when unknown.
    uint64_t fitKey = 0;
    int16_t laneRow = -1;            // -1 outside any lane, -2 to be placed
    int16_t laneColumn = -1;

private:
    static uint32_t NextTextStamp();

    std::optional<std::string> text;
    std::optional<std::string> notes;
    std::optional<std::string> attachments;
};

// 49 bytes, packed: index (4), centre x, y (4 each), own offset (8), branch
// offset (8), lane row, column (2 each), ITEM_ATTRIBUTES (17).
// The box's number (BOX::index) when the array holds the box at that place,
// else -1: a number from an earlier numbering may have gone stale since.
inline int NumberIn(std::span<BOX *const> boxes, const BOX *box)
{
    const size_t n = size_t(unsigned(box->index));
    return n < boxes.size() && boxes[n] == box ? int(n) : -1;
}

struct BOX_SNAPSHOT {
    int32_t index = -1;
    int32_t x = 0, y = 0;
    SIZE ownOffset{};
    SIZE branchOffset{};
    int16_t laneRow = -1, laneColumn = -1;
    ITEM_ATTRIBUTES attributes;

    void Reset() { *this = BOX_SNAPSHOT{}; }
    // Fills the snapshot from a box; with none it stays as it was.
    void FromBox(const BOX *box);
};

void WriteBoxSnapshot(Archive &ar, const BOX_SNAPSHOT &snapshot);
void ReadBoxSnapshot(Archive &ar, BOX_SNAPSHOT &snapshot);

// The layout step that applies a box's recorded offsets again after
// placement: the branch offset moves the subtree, the own offset the box.
// A caller that keeps every subtree mark of the list clear (the layout)
// spares the reset of the whole list for each box. True when a box moved.
bool ApplyManualOffset(BOX *box, bool marksClear = false);

// One box of the box list section of the main document file. The move mark
// is set to the expanded state of the box's tree node first.
void WriteBoxRecord(Archive &ar, BOX &box);
// Reads a record into an existing box by the fields the reading version has.
void ReadBoxRecord(Archive &ar, BOX &box);
