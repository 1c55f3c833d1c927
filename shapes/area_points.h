// The point list of a line, polygon or text area: its points and the
// 10-byte line attribute block stored with them.
#pragma once
#include "platform/win_types.h"
#include <vector>

class Archive;
class POINT_CHAIN;
struct POINT_NODE;

// How a point list is drawn (bits 8 to 11 of the style word). Every other
// value draws an open polyline.
enum POINTS_MODE {
    POINTS_POLYLINE = 1,
    POINTS_BEZIER = 3,       // PolyBezier, 3k + 1 points
    POINTS_SEGMENT_GRIPS = 5, // open polyline whose grip test reports its segments
    POINTS_POLYGON = 6,      // closed, WINDING fill
};

// 10 bytes, packed, laid out as the line attributes of connection lines:
// colour index (1), three bytes (1 each), style word (2), two words (2 each).
// Areas draw with their caller's pen and brush: only the mode takes effect.
struct AREA_ATTRS {
    BYTE color = 40;
    BYTE extra[3] = {40, 0, 40};
    WORD style = 0xC110; // bits 0-3 pen style, 4-7 pen width, 8-11 POINTS_MODE
    WORD words[2] = {16, 0};

    int Mode() const { return (style >> 8) & 0xF; }
    void SetMode(int mode) { style = static_cast<WORD>((style & ~0x0F00) | ((mode & 0xF) << 8)); }
    void Load(Archive &ar);
    void Store(Archive &ar) const;
    friend bool operator==(const AREA_ATTRS &, const AREA_ATTRS &) = default;
};

class AREA_POINTS {
public:
    AREA_POINTS() = default;
    AREA_POINTS(std::vector<POINT> pts, int mode);

    int Count() const { return static_cast<int>(points.size()); }
    // Frees the points and makes n zero points (none for n below 1).
    void SetCount(int n);
    void SetFromChain(const POINT_CHAIN &chain);
    void FillChain(POINT_CHAIN &chain) const;
    // Copies the run of nodes starting at first; with del the nodes are deleted.
    void SetFromNodes(POINT_NODE *first, bool del);

    // Body: attribute block, int32 count n, n points (int32 x, int32 y).
    // A count below 1 reads no points; a count the file cannot hold throws.
    void Load(Archive &ar);
    void Store(Archive &ar) const;

    std::vector<POINT> points;
    AREA_ATTRS attributes;
};
