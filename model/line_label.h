// The text of a connection line ("Yes" and "No" on the branches of an If,
// the values of a Case, any text the user gives a line). A sized item whose
// rectangle is the block of its text lines, placed beside the line's end at
// the from-box, or at the to-box when the line's text-at-end bit is set.
// It belongs to its line, which draws it and stores it in its record.
#pragma once
#include "sized_item.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Archive;
class CONNECTION_LINE;
class LINE_LABEL;

// What a label must keep clear of: Blocker answers whether something is in
// the way of the rectangle, and which rectangle.
class LABEL_OBSTACLES {
public:
    virtual bool Blocker(const RECT &r, RECT &blocker) const = 0;
    // What of the lines a label keeps clear of: every segment and
    // arrowhead; the segments of the lines leaving its line's box and every
    // arrowhead; the arrowheads; nothing of the lines.
    enum { ALL_LINES, SIBLING_LINES, ARROWHEADS, NO_LINES };
    // Whether a line's segment or arrowhead that `care` names lies too near
    // the label's block at `text` (its own rectangle, not widened), and
    // the area in the way. None by default.
    virtual bool LineBlocker(const LINE_LABEL &, const RECT &, int, RECT &) const { return false; }

protected:
    ~LABEL_OBSTACLES() = default;
};

// One line of the label's text as measured.
struct LABEL_TEXT_LINE {
    std::string text;
    int width = 0;    // text extent
    int yOffset = -1; // in the block; -1 until measured
};

class LINE_LABEL : public SIZED_ITEM {
public:
    // With a line the width starts at 64.
    explicit LINE_LABEL(CONNECTION_LINE *owner = nullptr);
    // A label for most lines of a flow: from a pool, beside the lines.
    static void *operator new(size_t size);
    static void operator delete(void *block, size_t size);

    const char *GetText() const override { return text ? text->c_str() : nullptr; }
    // Replaces the text (null for none) and drops the measured lines.
    void SetText(const char *newText) override;
    void Draw(DeviceContext &dc) override;

    // Measures the text with the line's font when it has not been, then
    // places the label; the rectangle takes the block's size.
    void Measure(DeviceContext &dc);
    void DropLines() { lines.reset(); }
    bool IsMeasured() const { return lines != nullptr; }
    const std::vector<LABEL_TEXT_LINE> &Lines() const;

    // Places the block (blockWidth by blockHeight) beside the line's end;
    // nothing unless the line has both boxes.
    void Place();
    // Keeps the placed block where nothing is in its way; otherwise moves
    // it along its right-angled line, beside it, to the nearest spot that
    // is free, and when there is none, around the line's end (below).
    // False when no spot is free.
    // The lines are obstacles too where that leaves a free spot (see
    // LABEL_OBSTACLES::LineBlocker).
    bool MoveToFreeSpot(const LABEL_OBSTACLES &obstacles);
    // Moves the block to the nearest free spot around where the line leaves
    // its box (its end at the label's box), the spots toward the line's way
    // out first, keeping clear of the lines as `care` says. False when none
    // within reach is free.
    bool MoveNearLineEnd(const LABEL_OBSTACLES &obstacles, int care = LABEL_OBSTACLES::NO_LINES);
    // Takes the measured lines of a label with the same text and font, and
    // places the block as Measure would.
    void MeasureAs(const LINE_LABEL &measured);

    CONNECTION_LINE *line;
    int blockWidth = 0;  // widest text line
    int blockHeight = 0; // all text lines

private:
    std::vector<LABEL_TEXT_LINE> Split() const;
    // The walk of MoveToFreeSpot along the line, keeping clear of the lines
    // as `care` says.
    bool MoveBesideLine(const LABEL_OBSTACLES &obstacles, int care);
    // Whether something is in the way of the block at `spot`, widened to
    // `kept` for the boxes and texts.
    bool Blocked(const LABEL_OBSTACLES &obstacles, const RECT &kept, const RECT &spot, int care, RECT &blocker) const;
    // After Place: a free spot found before for the same line (by the
    // layout, or stored in the record read) is taken again, so that drawing
    // the label anew never puts it back under a box.
    void TakeKeptSpot();
    // Remembers the block's spot as the one to keep for the line as it is.
    void KeepSpot();
    // The shape of the line at its label, relative to its first point, its
    // type, font and text placement: what a kept spot was found for.
    uint64_t GeometryKey() const;

    // None until measured; labels measured alike share them.
    std::shared_ptr<const std::vector<LABEL_TEXT_LINE>> lines;
    std::optional<std::string> text;
    POINT placedAt{};          // where Place last put the block
    POINT keptShift{};         // from there to the free spot kept
    uint64_t keptFor = 0;      // the line's GeometryKey when kept; 0 for none
    bool spotFromRecord = false; // not measured since read from a record
    POINT recordSpot{};          // the spot the record held

    friend void ReadLineLabel(Archive &ar, LINE_LABEL &label);
};

// Inside the line record: x, y, width, height (int32 each), then the text
// as an int32 length counting a terminating zero (0 for none) and the bytes.
void WriteLineLabel(Archive &ar, const LINE_LABEL &label);
void ReadLineLabel(Archive &ar, LINE_LABEL &label);

// The rectangles that the drawn arrowheads of the line cover (the
// triangle's bounding box: its length back from the tip along the end
// segment, half its width to each side); the count, 0 to 2.
int ArrowheadAreas(const CONNECTION_LINE &line, RECT areas[2]);

// The exit point of the segment from e (inside the rectangle) toward d:
// the edge (0 left, 1 top, 2 right, 3 bottom) or -1 for none.
int SegmentExitPoint(const RECT &rect, POINT e, POINT d, POINT &exit);
