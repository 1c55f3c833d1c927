// The records the metafile contexts make of the calls that become one record
// of the same name: the enhanced record (with its 16-bit form for points)
// and the Windows record; 0 where the format has none.
#pragma once
#include "metafile_records.h"
#include "../gdi/call_recorder.h"

// No record type in the table below is 0, so a caller can test a member for zero to learn that the
// format has no such record.
struct CallRecords {
    DWORD emf = 0, emf16 = 0;
    WORD wmf = 0;
};

// Each row lists the enhanced type, its 16-bit form and the Windows type, in the order of the
// struct's members. Only the types are paired: the parameters differ between the formats, so the
// caller still lays out each record itself.
inline CallRecords RecordsOf(CallRecorder::Op op)
{
    using Op = CallRecorder::Op;
    switch (op) {
    case Op::SET_BK_MODE: return {EMR_SETBKMODE, 0, META_SETBKMODE};
    case Op::SET_BK_COLOR: return {EMR_SETBKCOLOR, 0, META_SETBKCOLOR};
    case Op::SET_TEXT_COLOR: return {EMR_SETTEXTCOLOR, 0, META_SETTEXTCOLOR};
    case Op::SET_TEXT_ALIGN: return {EMR_SETTEXTALIGN, 0, META_SETTEXTALIGN};
    case Op::SET_ROP2: return {EMR_SETROP2, 0, META_SETROP2};
    case Op::SET_POLY_FILL_MODE: return {EMR_SETPOLYFILLMODE, 0, META_SETPOLYFILLMODE};
    case Op::SET_MAP_MODE: return {EMR_SETMAPMODE, 0, META_SETMAPMODE};
    // An example of differing layouts: the Windows record stores y before x in 16 bits, the
    // enhanced one x before y in 32.
    case Op::SET_WINDOW_ORG: return {EMR_SETWINDOWORGEX, 0, META_SETWINDOWORG};
    case Op::SET_WINDOW_EXT: return {EMR_SETWINDOWEXTEX, 0, META_SETWINDOWEXT};
    case Op::SET_VIEWPORT_ORG: return {EMR_SETVIEWPORTORGEX, 0, META_SETVIEWPORTORG};
    case Op::SET_VIEWPORT_EXT: return {EMR_SETVIEWPORTEXTEX, 0, META_SETVIEWPORTEXT};
    case Op::INTERSECT_CLIP_RECT: return {EMR_INTERSECTCLIPRECT, 0, META_INTERSECTCLIPRECT};
    case Op::EXCLUDE_CLIP_RECT: return {EMR_EXCLUDECLIPRECT, 0, META_EXCLUDECLIPRECT};
    case Op::SAVE_DC: return {EMR_SAVEDC, 0, META_SAVEDC};
    case Op::RESTORE_DC: return {EMR_RESTOREDC, 0, META_RESTOREDC};
    case Op::MOVE_TO: return {EMR_MOVETOEX, 0, META_MOVETO};
    case Op::LINE_TO: return {EMR_LINETO, 0, META_LINETO};
    // Calls that carry an array of points have a 16-bit form, at 4 bytes a point instead of 8. It
    // suits only coordinates that fit in 16 bits.
    case Op::POLYLINE: return {EMR_POLYLINE, EMR_POLYLINE16, META_POLYLINE};
    // Windows metafiles have no record that draws from the current position through several
    // points, and none for Bezier curves, hence the zeros in these rows.
    case Op::POLYLINE_TO: return {EMR_POLYLINETO, EMR_POLYLINETO16, 0};
    case Op::POLYGON: return {EMR_POLYGON, EMR_POLYGON16, META_POLYGON};
    case Op::POLY_BEZIER: return {EMR_POLYBEZIER, EMR_POLYBEZIER16, 0};
    case Op::POLY_BEZIER_TO: return {EMR_POLYBEZIERTO, EMR_POLYBEZIERTO16, 0};
    case Op::RECTANGLE: return {EMR_RECTANGLE, 0, META_RECTANGLE};
    case Op::ROUND_RECT: return {EMR_ROUNDRECT, 0, META_ROUNDRECT};
    case Op::ELLIPSE: return {EMR_ELLIPSE, 0, META_ELLIPSE};
    case Op::ARC: return {EMR_ARC, 0, META_ARC};
    case Op::CHORD: return {EMR_CHORD, 0, META_CHORD};
    case Op::PIE: return {EMR_PIE, 0, META_PIE};
    case Op::SET_PIXEL: return {EMR_SETPIXELV, 0, META_SETPIXEL};
    case Op::FILL_RGN: return {EMR_FILLRGN, 0, META_FILLREGION};
    case Op::PAINT_RGN: return {EMR_PAINTRGN, 0, META_PAINTREGION};
    case Op::FRAME_RGN: return {EMR_FRAMERGN, 0, META_FRAMEREGION};
    case Op::INVERT_RGN: return {EMR_INVERTRGN, 0, META_INVERTREGION};
    // An operation without a row gets three zeros. The default also keeps compilers from warning
    // about a newly added one, so its row must be remembered.
    default: return {};
    }
}
