/*
 * Checks the shape file format in both directions, using in-memory archives. Libraries built in
 * code are written to bytes, which are compared with hand-assembled records, read back and written
 * again, or patched at computed offsets to see the reader refuse them. FillEveryKind gives most
 * tests their library, and its element order fixes the array positions and byte offsets they use,
 * so a change there must be carried through to them. The last test goes through real files and the
 * library's loaders.
 */
#include "shape_fixtures.h"
#include "common/test_util.h"
#include "shapes/shape_file.h"
#include "shapes/shape_library.h"
#include "platform/archive.h"
#include "platform/gdi/recording_dc.h"
#include "platform/mem_file.h"
#include <gtest/gtest.h>
#include <cstring>

using namespace kvtest;

namespace {

using Bytes = std::vector<uint8_t>;

// The archive is closed before the bytes are copied out, so the copy is taken once writing is
// over.
Bytes Write(SHAPE_LIBRARY &library)
{
    MemFile file;
    Archive ar(file, Archive::store);
    EXPECT_TRUE(WriteShapeFile(ar, library));
    ar.Close();
    return file.Data();
}

// Reads the bytes into the library; false when the reader refused them.
bool Read(const Bytes &bytes, SHAPE_LIBRARY &library)
{
    MemFile file(bytes);
    // A refusal can arrive as a false result or as an ArchiveException, and both become false
    // here.
    try {
        Archive ar(file, Archive::load);
        return ReadShapeFile(ar, library);
    } catch (const ArchiveException &) {
        return false;
    }
}

// Copies the bytes because a field can start at any offset, for example after the two flag bytes
// of a shape. The caller must keep at + 4 within the buffer.
int32_t Int32At(const Bytes &b, size_t at)
{
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Overwrites four bytes in place and never grows the buffer, so the field must already exist.
void PutInt32(Bytes &b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); }

// Each value takes four bytes in the host's byte order, as in Int32At.
Bytes Ints(std::initializer_list<int32_t> values)
{
    Bytes b;
    for (int32_t v : values) {
        b.resize(b.size() + 4);
        PutInt32(b, b.size() - 4, v);
    }
    return b;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes &p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A library with every kind of element: palettes with and without a name,
// a square shape, a nested join, text areas, a picture with bits.
void FillEveryKind(SHAPE_LIBRARY &library)
{
    auto *named = new PALETTE();
    named->number = 1;
    named->SetName("Flow");
    named->indexes = {0, 1};
    library.palettes.AddTail(named);
    auto *unnamed = new PALETTE();
    unnamed->number = 4;
    unnamed->indexes = {1};
    library.palettes.AddTail(unnamed);

    SHAPE *shape = NewShape(library.shapes);
    shape->flags = 0x8000; // other bits stay as they are
    auto *a = Add(*shape, new RECTANGLE_AREA({0, 0, 48, 48}));
    auto *b = Add(*shape, new ELLIPSE_AREA({24, 0, 96, 48}));
    auto *c = Add(*shape, Polygon({{40, 10}, {60, 10}, {50, 30}}));
    // The inner join is appended before the outer one, so they become elements 3 and 4. The file
    // stores their operands as positions in the area list: 0 and 1 for the inner join, 3 and 2 for
    // the outer.
    Join(*shape, Join(*shape, a, b, JOIN_OR), c, JOIN_DIFF);
    Add(*shape, new ROUND_RECT_AREA({4, 4, 20, 20}));
    Add(*shape, Line({{0, 0}, {10, 40}, {20, 0}, {30, 40}}, POINTS_BEZIER));
    Add(*shape, new PICTURE_AREA({1, 2, 3, 4}, {1, 0, 0, 0, 9, 8, 7}));
    // A picture without bits, so that the reader also meets the empty case.
    Add(*shape, new PICTURE_AREA({5, 6, 7, 8}));
    shape->TextAreas().AddTail(TextArea({{10, 10}, {80, 10}, {80, 40}, {10, 40}}));
    shape->TextAreas().AddTail(TextArea({{48, 0}, {96, 24}, {48, 48}, {0, 24}}));

    SHAPE *square = NewShape(library.shapes, true);
    Add(*square, new ELLIPSE_AREA({0, 0, 48, 48}));
    NewShape(library.shapes); // no areas at all
}

TEST(ShapeFile, SectionsAndRecordsAreLaidOutByteForByte)
{
    SHAPE_LIBRARY empty;
    // An empty library is just the 512-byte header. All its bytes are 0xFF, so both section
    // offsets read as -1, which means the section is absent.
    EXPECT_EQ(Write(empty), Bytes(512, 0xFF));

    SHAPE_LIBRARY palettesOnly;
    auto *p = new PALETTE();
    p->number = 1;
    p->SetName("Main");
    p->indexes = {0, 3, 7};
    palettesOnly.palettes.AddTail(p);
    const Bytes withPalette = Write(palettesOnly);
    // The palette offset is at byte 4 and the shape offset at byte 8. The only section present
    // starts right after the header.
    EXPECT_EQ(Int32At(withPalette, 4), 512);
    EXPECT_EQ(Int32At(withPalette, 8), -1);
    // Palette number, name length, the characters without a terminator, index count, indexes. The
    // section puts the palette count in front.
    const Bytes record = Concat({Ints({1, 4}), Bytes{'M', 'a', 'i', 'n'}, Ints({3, 0, 3, 7})});
    EXPECT_EQ(Bytes(withPalette.begin() + 512, withPalette.end()), Concat({Ints({1}), record}));

    SHAPE_LIBRARY oneShape;
    SHAPE *shape = NewShape(oneShape.shapes);
    shape->flags = SHAPE_NEW | SHAPE_SQUARE; // bit 0 is rewritten from the square value
    Add(*shape, new RECTANGLE_AREA({0, 0, 96, 48}));
    const Bytes withShape = Write(oneShape);
    EXPECT_EQ(Int32At(withShape, 4), -1);
    EXPECT_EQ(Int32At(withShape, 8), 512);
    // Two flag bytes, one area, its code 4, the four rectangle edges and zero text areas: 2 + 7 *
    // 4 = 30 bytes. The shape's number is not part of the record.
    const Bytes shapeRecord = Concat({Bytes{0x04, 0x00}, Ints({1, 4, 0, 0, 96, 48, 0})});
    EXPECT_EQ(shapeRecord.size(), 30u);
    EXPECT_EQ(Bytes(withShape.begin() + 512, withShape.end()), Concat({Ints({1}), shapeRecord}));
}

TEST(ShapeFile, WrittenAndReadBackIsByteIdentical)
{
    SHAPE_LIBRARY library;
    FillEveryKind(library);
    const Bytes first = Write(library);

    SHAPE_LIBRARY reread;
    ASSERT_TRUE(Read(first, reread));
    // Comparing the second writing with the first covers every stored field at once. The checks
    // below look at state the bytes alone do not show.
    EXPECT_EQ(Write(reread), first);

    ASSERT_EQ(reread.shapes.GetCount(), 3);
    SHAPE *shape = reread.shapes.GetAt(0);
    EXPECT_EQ(shape->flags, 0x8000);
    EXPECT_EQ(reread.shapes.GetAt(1)->square, 1);
    // The number is not stored, so it comes from the shape's position while reading.
    EXPECT_EQ(reread.shapes.GetAt(2)->number, 2);
    AREA_OBJECT *const *areas = shape->Areas().GetArray();
    auto *outer = static_cast<JOINED_AREA *>(areas[4]);
    auto *original = static_cast<JOINED_AREA *>(library.shapes.GetAt(0)->Areas().GetArray()[4]);
    // A join's record holds only operands, mode and flag, so the region has to be built again on
    // reading and must equal the one built in code.
    EXPECT_EQ(RectsOf(outer->GetRegion()), RectsOf(original->GetRegion()));
    EXPECT_EQ(areas[0]->operandFlag, 1); // operands stay hidden
    EXPECT_EQ(static_cast<PICTURE_AREA *>(areas[7])->Bits(), (Bytes{1, 0, 0, 0, 9, 8, 7}));
    EXPECT_FALSE(static_cast<PICTURE_AREA *>(areas[8])->HasPicture());
    int left = 0;
    // The second text area is a diamond whose widest row is y = 24, running from x = 0 to 96.
    EXPECT_EQ(shape->TextAreas().GetArray()[1]->GetSpanAt(24, &left), 96);
    EXPECT_EQ(reread.palettes.GetAt(0)->name, "Flow");
    EXPECT_FALSE(reread.palettes.GetAt(1)->name.has_value());
}

TEST(ShapeFile, ReadingAppendsAndOnlyReadsTheSectionsItFinds)
{
    SHAPE_LIBRARY source;
    FillEveryKind(source);
    const Bytes bytes = Write(source);

    SHAPE_LIBRARY library;
    ASSERT_TRUE(Read(bytes, library));
    ASSERT_TRUE(Read(bytes, library));
    EXPECT_EQ(library.shapes.GetCount(), 6);
    // The second reading's first shape is at position 3 but has number 0, because numbering
    // restarts with each file read.
    EXPECT_EQ(library.shapes.GetAt(3)->number, 0); // numbered again from 0
    EXPECT_EQ(library.palettes.GetCount(), 4);

    Bytes noPalettes = bytes;
    // Only the offset is cleared and the palette bytes stay in the file. The shapes are still
    // found, since each section is reached through its own offset.
    PutInt32(noPalettes, 4, -1);
    SHAPE_LIBRARY shapesOnly;
    ASSERT_TRUE(Read(noPalettes, shapesOnly));
    EXPECT_TRUE(shapesOnly.palettes.IsEmpty());
    EXPECT_EQ(shapesOnly.shapes.GetCount(), 3);

    SHAPE_LIBRARY arrows;
    MemFile file(bytes);
    Archive ar(file, Archive::load);
    // With a target list given, the shapes go there, and the palettes in the file are not taken
    // over.
    ASSERT_TRUE(ReadShapeFile(ar, arrows, arrows.arrows));
    EXPECT_EQ(arrows.arrows.GetCount(), 3);
    EXPECT_TRUE(arrows.shapes.IsEmpty());
    EXPECT_TRUE(arrows.palettes.IsEmpty());
}

// A file of one shape with the given area list (count, codes, bodies) and
// no text areas.
Bytes OneShapeFile(const Bytes &areas)
{
    // Starts with both sections absent and then points the shape offset just past the header. The
    // two zero bytes after the shape count are the flags.
    Bytes header(512, 0xFF);
    PutInt32(header, 8, 512);
    return Concat({header, Ints({1}), Bytes{0, 0}, areas, Ints({0})});
}

// A code the format does not list is an element without a body, so the next
// body follows at once; the element keeps the code as its kind where that
// names no other kind of element, and draws nothing.
TEST(ShapeFile, UnlistedAreaCodesAreEmptyElements)
{
    // The code has 32 bits but the kind is one byte. 260 must not be cut down to its low byte 4,
    // which is the rectangle's code, so it becomes a plain element, as does -1.
    const struct {
        int32_t code;
        BYTE kind;
    } cases[] = {{0, AREA_PLAIN}, {2, 2},           {3, 3},           {8, 8},
                 {200, 200},      {AREA_TEXT, AREA_PLAIN}, {260, AREA_PLAIN}, {-1, AREA_PLAIN}};
    const Bytes rectangle = Ints({5, 6, 70, 80});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        SHAPE_LIBRARY library;
        // The rectangle's body directly follows the codes. If the reader took any bytes for the
        // unlisted element, the rectangle would come out shifted.
        ASSERT_TRUE(Read(OneShapeFile(Concat({Ints({2, c.code, AREA_RECTANGLE}), rectangle})), library));
        AREA_OBJECT *const *areas = library.shapes.GetAt(0)->Areas().GetArray();
        EXPECT_EQ(areas[0]->kind, c.kind);
        EXPECT_FALSE(areas[0]->IsRectBased() || areas[0]->IsPointList());
        EXPECT_EQ(static_cast<RECT_AREA *>(areas[1])->rect, (RECT{5, 6, 70, 80}));
        // Writing stores the kind, not the code that was read, so a code such as 260 does not
        // survive a round trip.
        EXPECT_EQ(Write(library), OneShapeFile(Concat({Ints({2, c.kind, AREA_RECTANGLE}), rectangle})));
        RecordingDC dc;
        library.shapes.DrawShape(dc, {0, 0, 96, 48}, 0);
        EXPECT_EQ(dc.CallsNamed("Rectangle").size(), 1u);
    }
    // A join naming an empty element stays unbound and draws nothing.
    SHAPE_LIBRARY library;
    // Operand 0 is the element with the unlisted code 8 and operand 1 is the rectangle.
    const Bytes join = Concat({Ints({0, 1}), Bytes{JOIN_OR, 0}});
    ASSERT_TRUE(Read(OneShapeFile(Concat({Ints({3, 8, AREA_RECTANGLE, AREA_JOINED}), rectangle, join})), library));
    EXPECT_EQ(static_cast<JOINED_AREA *>(library.shapes.GetAt(0)->Areas().GetArray()[2])->GetRegion(), nullptr);
}

// Coordinates take the int32 range as far as the shapes' arithmetic can
// follow it: beyond 16 bits they are read, written back and drawn, as
// boxes, as arrowheads and as text areas.
TEST(ShapeFile, LargeCoordinatesAreReadKeptAndDrawn)
{
    const LONG big = SHAPE_COORD_LIMIT;
    SHAPE_LIBRARY library;
    SHAPE *shape = NewShape(library.shapes);
    Add(*shape, new RECTANGLE_AREA({-big, 40000, big, big}));
    Add(*shape, new ROUND_RECT_AREA({-70000, -big, 70000, 0}));
    Add(*shape, new ELLIPSE_AREA({0, 0, big, 50000}));
    Add(*shape, Polygon({{-big, -big}, {big, 0}, {0, big}}));
    Add(*shape, Line({{0, 0}, {big, big}, {-big, big}, {5, -big}}, POINTS_BEZIER));
    Join(*shape, Add(*shape, new RECTANGLE_AREA({0, 0, 48, 48})), Add(*shape, new ELLIPSE_AREA({24, 0, 96, 48})),
         JOIN_OR);
    shape->TextAreas().AddTail(TextArea({{-big, -big}, {big, -big}, {big, big}, {-big, big}}));
    const Bytes bytes = Write(library);
    SHAPE_LIBRARY reread;
    ASSERT_TRUE(Read(bytes, reread));
    EXPECT_EQ(Write(reread), bytes);

    SHAPE *read = reread.shapes.GetAt(0);
    ASSERT_TRUE(read->FirstTextArea());
    int left = 0;
    // The text area is a square from -big to big, so the row just above its bottom edge still has
    // the full width of 2 * big.
    EXPECT_EQ(read->GetTextSpan(big - 1, &left), 2 * big);
    EXPECT_EQ(left, -big);
    // The design size, a box with negative corners, and an empty box. For the last one the two
    // line points passed below also coincide, so there is no direction to turn to.
    for (const RECT box : {RECT{0, 0, 96, 48}, RECT{-3000, -2000, 3000, 2000}, RECT{7, 7, 7, 7}}) {
        RecordingDC dc;
        reread.shapes.DrawShape(dc, box, 0);
        // Only the free-standing ellipse is drawn by itself; the other one is an operand of the
        // join.
        EXPECT_EQ(dc.CallsNamed("Ellipse").size(), 1u);
        // Nothing is compared after this call; it only has to get through the large values.
        reread.shapes.DrawShapeTransformed(dc, box, 0, box.right, box.bottom, box.left, box.top, box.right,
                                           box.bottom);
    }
}

// Damage the format cannot detect by itself: every count, length and
// offset is checked before use, and a refused file leaves nothing behind.
TEST(ShapeFile, DamagedFilesAreRefusedWhole)
{
    SHAPE_LIBRARY source;
    FillEveryKind(source);
    const Bytes good = Write(source);
    const size_t shapes = static_cast<size_t>(Int32At(good, 8));
    const size_t palettes = 512;
    const size_t firstShape = shapes + 4;
    // Skips the shape's two flag bytes and the four bytes of its area count.
    const size_t areaCodes = firstShape + 2 + 4;
    // Bodies after the nine codes: rectangle 16, ellipse 16, polygon 38,
    // then the inner join (A, B, mode, flag) and the outer join.
    const size_t innerJoin = areaCodes + 9 * 4 + 16 + 16 + 38;
    // A join's body is two four-byte operands and two single bytes, 10 in all. The rounded
    // rectangle's body follows the outer join, so outerJoin + 10 is its left edge and 8 further on
    // its right edge.
    const size_t outerJoin = innerJoin + 10;

    // Confirms the computed offsets before anything is patched. If the layout or FillEveryKind
    // changed, the damage would otherwise land in unrelated fields and the cases would test
    // something else.
    ASSERT_EQ(Int32At(good, innerJoin), 0);
    ASSERT_EQ(Int32At(good, innerJoin + 4), 1);
    ASSERT_EQ(Int32At(good, outerJoin), 3);
    ASSERT_EQ(Int32At(good, outerJoin + 4), 2);
    struct Damage {
        const char *what;
        size_t at;
        int32_t value;
    };
    // The name length is 8 bytes into the palette section, after the palette count and the first
    // palette's number. The 70000 goes into the top edge of element 0, which is an operand of the
    // inner join; free-standing elements may be that large, as the test above shows. Setting the
    // outer join's second operand to 0 makes it share the rectangle with the inner join.
    const Damage cases[] = {
        {"palette section past the end", 4, 1 << 30},
        {"shape section past the end", 8, static_cast<int32_t>(good.size() + 1)},
        {"huge palette count", palettes, 0x7FFFFFFF},
        {"negative name length", palettes + 8, -5},
        {"name longer than the file", palettes + 8, 1 << 28},
        {"huge shape count", shapes, 100000000},
        {"huge area count", firstShape + 2, 0x40000000},
        {"join naming one operand twice", innerJoin + 4, 0},
        {"operand shared by two joins", outerJoin + 4, 0},
        {"join operand beyond 16 bits", areaCodes + 9 * 4 + 4, 70000},
        {"coordinate beyond the limit", outerJoin + 10 + 8, SHAPE_COORD_LIMIT + 1},
        {"negative coordinate beyond the limit", outerJoin + 10, -SHAPE_COORD_LIMIT - 2},
    };
    for (const Damage &d : cases) {
        // Each case patches a new copy, so a refusal can come only from that one change.
        Bytes bad = good;
        PutInt32(bad, d.at, d.value);
        SHAPE_LIBRARY library;
        EXPECT_FALSE(Read(bad, library)) << d.what;
        EXPECT_TRUE(library.shapes.IsEmpty()) << d.what;
        // The palettes stand before the shapes in the file, yet damage in a shape must leave no
        // palettes behind either.
        EXPECT_TRUE(library.palettes.IsEmpty()) << d.what;
    }

    // Cut anywhere after the header, the file is refused.
    for (size_t length = 0; length < good.size(); length += 7) {
        // Cuts are tried every 7 bytes from length 0, which includes files that end inside the
        // header.
        SHAPE_LIBRARY library;
        EXPECT_FALSE(Read(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)), library))
            << length;
        EXPECT_TRUE(library.shapes.IsEmpty());
    }
}

TEST(ShapeLibrary, LoadersKeepTheirListEmptyForMissingOrDamagedFiles)
{
    TempFolder folder;
    SHAPE_LIBRARY source;
    FillEveryKind(source);
    const Bytes good = Write(source);
    WriteBytes(folder.File("good.shp"), good);
    // The file ends with the last shape's text area count, so dropping three bytes leaves that
    // count with a single byte.
    WriteBytes(folder.File("cut.shp"), Bytes(good.begin(), good.end() - 3));

    SHAPE_LIBRARY library;
    library.LoadShapes(folder.File("missing.shp"));
    EXPECT_EQ(library.status, -1);
    EXPECT_TRUE(library.shapes.IsEmpty());
    library.LoadArrows(folder.File("cut.shp"));
    EXPECT_EQ(library.status, -1);
    EXPECT_TRUE(library.arrows.IsEmpty());
    library.LoadConnectors(folder.File("good.shp"));
    // A successful load sets the status back to 0 after the two failures before it.
    EXPECT_EQ(library.status, 0);
    EXPECT_EQ(library.connectors.GetCount(), 3);
    // The file does contain palettes, but only LoadShapes below takes them into the library.
    EXPECT_TRUE(library.palettes.IsEmpty());
    library.LoadShapes(folder.File("good.shp"));
    EXPECT_EQ(library.shapes.GetCount(), 3);
    EXPECT_EQ(library.palettes.GetCount(), 2);
}

} // namespace
