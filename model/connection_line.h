// A connection line: a flow or goto connection from one box to another
// (kind 2), or a drawing-tool line without boxes (kind 5). It owns its point
// array, four curve control points, its look, its label and the two bends
// its route remembers, and carries the branch percentage and group that the
// process analysis reads. The list that holds it owns it.
//
// Sources: connection_line.cpp (object, state, moves, text),
// connection_line_geometry.cpp (points, curves, clipping, goto routes),
// connection_line_shape_fit.cpp (ends fitted to box shapes),
// connection_line_draw.cpp, connection_line_hit.cpp,
// connection_line_record.cpp (file record), connection_line_routing.cpp
// and line_router.cpp (rerouting around boxes), connection_line_separate.cpp.
#pragma once
#include "diagram_item.h"
#include "line_attrs.h"
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

class Archive;
class BOX;
class BOX_LIST;
class CONNECTION_LIST;
class Font;
class LINE_LABEL;
class POINT_LIST;
struct LOGFONT;

class CONNECTION_LINE : public DIAGRAM_ITEM {
public:
    static constexpr uint8_t KEEP_MARK = 0x01;    // flag bit 0: a goto line the outline's last sync kept
    static constexpr uint8_t STARTS_IN_TO = 0x02; // flag bit 1: routing starts in the to-box
    // Flag bit 2: the label may hold measured lines, so that dropping them
    // reads the label only when there is something to drop.
    static constexpr uint8_t LABEL_MEASURED = 0x04;
    // Flag bit 3: the branch box's text, when last read, gave a connection
    // text; bit 4: the label holds it (any other text set clears the bit).
    static constexpr uint8_t BRANCH_HAS_TEXT = 0x08;
    static constexpr uint8_t LABEL_HOLDS_BRANCH_TEXT = 0x10;

    // An empty line between two boxes.
    CONNECTION_LINE(BOX *from, BOX *to);
    // An empty line without boxes; with a chain its points become the
    // point array, and with freeChain the chain is emptied afterwards.
    explicit CONNECTION_LINE(POINT_LIST *chain = nullptr, bool freeChain = false);
    // Takes kind, point array, look, bends and control points; not the
    // boxes, label, layer, percentage or group.
    CONNECTION_LINE(const CONNECTION_LINE &other);
    CONNECTION_LINE &operator=(const CONNECTION_LINE &) = delete;
    ~CONNECTION_LINE() override;
    // Lines come from a pool of their own (fixed_pool.h): the lines of a
    // diagram lie together, in the order they were made.
    static void *operator new(size_t size);
    static void operator delete(void *block, size_t size);

    // DIAGRAM_ITEM operations.
    void Draw(DeviceContext &dc) override;
    POINT GetCenter() const override; // the first point
    const char *GetText() const override;
    // A grip index, -2 for the body of a drawing-tool line, or -1.
    int HitTestGrip(POINT pt) const override;
    bool Touches(const DIAGRAM_ITEM *item) const override;
    bool IntersectsRect(const RECT &rect) const override;
    bool HitTest(POINT pt) const override;
    void Invalidate() override;
    void OffsetBy(int dx, int dy) override;
    // The same move, taking the placed label along instead of placing it
    // again at the next draw.
    void OffsetWithLabel(int dx, int dy);
    void SetText(const char *text) override;
    void SetTextParsed(const char *text) override;

    // Boxes; a change lets the line's list index the lines by box again.
    BOX *GetFromBox() const { return fromBox; }
    BOX *GetToBox() const { return toBox; }
    void SetBoxes(BOX *from, BOX *to);

    // Points and state.
    int GetPointCount() const { return static_cast<int>(points.size()); }
    void SetPointCount(int n); // new points are (0, 0)
    bool GetPointAt(int i, POINT &pt) const;
    bool SetPointAt(int i, POINT pt);
    void SetControlPoints(const POINT *four); // nothing for null
    void ResetRoute();                        // start fitted off, bends (0, 0)
    // The route's bends are remembered: the start-fitted bit is set and a
    // bend is not (0, 0). The bit alone also marks a start fitted to its
    // box's shape, which records no bends.
    bool HasRecordedBends() const
    {
        return attrs.IsStartFitted() && (bendA != POINT{} || bendB != POINT{});
    }
    void SetVisible(bool on);                 // with an undo step, repainted at once
    void MoveTo(int x, int y);                // the first point to (x, y)
    // Moves the coordinates beyond (x, y): x by dx, y by dy.
    void ShiftBeyond(int x, int y, int dx, int dy);
    // Both move the remembered bends too while there are any.
    void Mirror(int axis, int width, int height); // axis 0 x, 1 y
    void Transpose();
    void SetEndsFromBoxes();  // end control points to the box centres
    bool IsGotoLine() const;
    int IndexInList() const;  // the list's count when not in it
    Font *GetFont() const;    // the label font from the font table, or null
    void GetLogFont(LOGFONT *logFont) const;

    // Text.
    LINE_LABEL *GetLabel() const { return label.get(); }
    void EnsureLabel();
    void DropLabelLines(); // the label is measured and placed again
    void TakeTextFromBranchBox();
    // A goto line rewrites its outline line and answers null; another line
    // answers its list.
    OBJ_LIST *SyncOutlineText();

    // Geometry.
    void SetPoints(const POINT_LIST &list, int type);
    void SetDefaultCurve();
    bool ClipStartToBox(POINT &start, POINT &next) const;
    bool ClipEndToBox(POINT &end, POINT &previous) const;
    // Fits the ends at boxes drawn with shape n to the shape's outline; the
    // context holds the shape drawn black on white at its design size.
    void FitEndsToShape(DeviceContext &dc, int shape);
    // The route of a goto line out of free sides of its boxes. With
    // flowSides the sides the flow lines take at its boxes are given (as
    // GotoSidesIn of the flow list answers), for a pass that reads them for
    // every goto line at once.
    void RouteGoto();
    void RouteGoto(uint8_t flowSides);
    // The sides the list's lines take at this line's boxes, as
    // SidesTakenAt answers: bits 0-3 at the to-box, bits 4-7 at the from-box.
    uint8_t GotoSidesIn(CONNECTION_LIST &list) const;
    // The sides of the box that the list's lines but `except` take: those
    // starting there by the side they leave, those ending there by the side
    // they enter.
    static uint8_t SidesTakenAt(CONNECTION_LIST &list, const BOX *box, const CONNECTION_LINE *except = nullptr);
    // The side at which the first segment leaves the first point, as bit
    // 0-3 (top, right, bottom, left); 0 for none.
    uint8_t FirstSegmentSide() const;
    // From a box's centre to the middle of the gap beyond its side (0-3:
    // top, right, bottom, left), with the box spacings d1 across and d2 down.
    static POINT SideOffset(int side, const BOX &box, int d1, int d2);
    // The side of its end box at which the last segment enters it, as bit
    // 0-3 (top, right, bottom, left); 0 for none.
    uint8_t LastSegmentSide() const;
    POINT CurvePointNearStart() const;
    POINT CurvePointNearEnd() const;
    // The index of the first segment of the point array hit, or -1.
    int HitSegmentIndex(POINT pt) const;
    void InvalidateOnCanvas();

    // Drawing.
    COLORREF LineColor(int index) const;
    void DrawDrawingLine(DeviceContext &dc);
    void DrawCornerPolyline(DeviceContext &dc) const;
    void DrawArrowheads(DeviceContext &dc);
    // The box an arrowhead of the size code is drawn into: its length along
    // the line and its width across.
    static SIZE ArrowheadBox(int size);
    // The tips of the arrowheads and the points they point away from.
    bool ArrowheadEnds(POINT &start, POINT &afterStart, POINT &end, POINT &beforeEnd) const;
    void DrawGrips(DeviceContext &dc) const;

    // Rerouting (connection_line_routing.cpp). The start-shift of a line
    // whose from-box moved by (dx, dy); the route around the boxes in the
    // way, (dx, dy) being the from-box's move not yet applied to the
    // line's points; the routing pass's step for one line; the candidate
    // choices behind them.
    void ShiftStart(int dx, int dy);
    void RerouteAround(int dx, int dy);
    void Reroute();
    void RerouteViaBends();
    void RerouteKeepingBends();
    void RerouteToContinuation(int dx, int dy);
    void RouteSelfLoop();
    // Spreads the last (first) segment apart from those of the other lines
    // of the list (the line's own when none) that end (start) at the same
    // box on the same track (connection_line_separate.cpp).
    void SeparateEnd(CONNECTION_LIST *list = nullptr);
    void SeparateStart(CONNECTION_LIST *list = nullptr);

    // The look and the marks first, beside the list links: the passes over
    // all lines read them of every line.
    LINE_ATTRS attrs;
    uint8_t branchPercent = 100; // share of the flow, 0 to 100; 100 also means not given
    uint8_t branchGroup = 0;     // 0 for none
    uint8_t flags = KEEP_MARK;
    uint16_t keptIn = 0;         // the list's keeping pass that last kept the line; 0 for none

private:
    // The boxes beside the marks: most passes over all lines read both.
    BOX *fromBox = nullptr;
    BOX *toBox = nullptr;

public:
    std::vector<POINT> points;   // right-angled, polyline and polygon paths
    POINT control[4];            // curve points; ends of a slanted line; -1 until set
    POINT bendA{}, bendB{};      // remembered bends of the route

private:
    void OffsetPoints(int dx, int dy);
    int Tolerance() const; // of hit tests, by the canvas zoom
    bool EndPoints(POINT &first, POINT &last) const;
    void DrawLine(DeviceContext &dc);
    void DrawArrowhead(DeviceContext &dc, int code, POINT tip, POINT from, int size);

    // What a line's branch box text gave when last read. Few lines read a
    // changed text between rebuilds, so the reads are kept apart from the
    // lines, which every rebuild walks; a line's read goes with the line.
    struct BRANCH_TEXT_READ;
    static std::unordered_map<const CONNECTION_LINE *, BRANCH_TEXT_READ> &BranchTextReads();

    std::unique_ptr<LINE_LABEL> label;
    // The box's text stamp and the reading generation of the line's last
    // read of it (0 for none), so that a rebuild sees an unchanged text
    // without reading it.
    uint32_t branchTextStamp = 0;
    uint32_t branchTextGeneration = 0;
};

// The geometry of a line type as a point list: the array (types 1 and 6),
// the end control points (2) or all four (3); nothing for other types.
void GetConnectionPoints(const CONNECTION_LINE &line, POINT_LIST &list, int type);
// The normalised bounding rectangle of the point array, or of the end
// control points of a curve; empty for a line without points.
RECT GetConnectionBounds(const CONNECTION_LINE &line);

// The record of a line in the connection-list sections. Boxes are written
// by their index in the box list and read back through the list.
void WriteConnectionLine(Archive &ar, const CONNECTION_LINE &line);
void ReadConnectionLine(Archive &ar, CONNECTION_LINE &line, BOX_LIST *boxes);
