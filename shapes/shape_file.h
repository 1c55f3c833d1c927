// The shape palette file: a 512-byte header of 128 int32 slots (slot 1 the
// offset of the palette list section, slot 2 that of the shape list
// section, every other slot -1), then the sections. No magic number, no
// version; every count, length and offset is checked against the file
// before it is used.
//
// The readers throw ArchiveException (endOfFile for data the file does not
// hold, badIndex for values no writer makes) or FileException; a read that
// throws leaves the library as it was. Reading appends.
#pragma once
#include "platform/win_types.h"

class Archive;
class AREA_LIST;
class PALETTE;
class PALETTE_LIST;
class SHAPE;
class SHAPE_LIBRARY;
class SHAPE_LIST;
class TEXT_AREA_LIST;

// The largest design coordinate read (the smallest is one below its
// negative): six times the difference of two such (the shape editor's grid)
// stays within int32. A join's operands stay within 16 bits, as its region
// is built row by row.
constexpr LONG SHAPE_COORD_LIMIT = (1 << 27) - 1;

// False (nothing written) when the header cannot be allocated.
bool WriteShapeFile(Archive &ar, SHAPE_LIBRARY &library);
// The palettes and shapes into the library's palette list and box shapes.
// False when the header cannot be allocated.
bool ReadShapeFile(Archive &ar, SHAPE_LIBRARY &library);
// Only the shape list section, into the given list (arrowheads, connectors).
bool ReadShapeFile(Archive &ar, SHAPE_LIBRARY &library, SHAPE_LIST &into);

// Palette list section: int32 count, then the palette records.
void ReadPaletteList(Archive &ar, PALETTE_LIST &list);
void WritePaletteList(Archive &ar, PALETTE_LIST &list);
// Palette record: int32 number, int32 name length L, L bytes (no zero),
// int32 index count k, k int32 shape numbers.
void ReadPalette(Archive &ar, PALETTE &palette);
void WritePalette(Archive &ar, const PALETTE &palette);
// Shape list section: int32 count, then the shape records; the i-th read
// gets number i.
void ReadShapeList(Archive &ar, SHAPE_LIST &list);
void WriteShapeList(Archive &ar, SHAPE_LIST &list);
// Shape record: uint16 flags (bit 0 the square value), the area list, the
// text-area list.
void ReadShape(Archive &ar, SHAPE &shape);
void WriteShape(Archive &ar, const SHAPE &shape);
// int32 count n, n int32 kind codes, then the n bodies in the same order. A
// code without a kind of its own is an element without a body.
void ReadAreaList(Archive &ar, AREA_LIST &list);
void WriteAreaList(Archive &ar, const AREA_LIST *list);
// int32 count t, then t point-list bodies.
void ReadTextAreaList(Archive &ar, TEXT_AREA_LIST &list);
void WriteTextAreaList(Archive &ar, const TEXT_AREA_LIST *list);
