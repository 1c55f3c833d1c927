/*
 * Reads and writes shape files: a header of section offsets, then a palette list and a shape list.
 * Reading fills local lists through ReadSections, and AppendAll hands them over only once
 * everything has loaded, so an exception midway leaves the destination lists as they were. Writing
 * puts down a provisional header, then the sections, then the final header over the first. Each
 * reader must take its fields in the order the matching writer emits them, and data that breaks a
 * rule ends the read through Damaged().
 */
#include "shape_file.h"
#include "joined_area.h"
#include "line_area.h"
#include "shape_library.h"
#include "platform/archive.h"
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// A join builds its region row by row as it loads: its operands stay within
// the 16-bit range (design coordinates are 0 to 96, times 6 in the editor).
constexpr LONG MAX_OPERAND_COORD = 32767;
// Joins nest only a few levels in practice; deeper chains are damage.
constexpr int MAX_JOIN_DEPTH = 64;

// Smallest stored sizes, which bound the counts a file can announce.
constexpr size_t MIN_PALETTE_BYTES = 12;  // number, name length, index count
// 2 + 4 + 4 bytes: a WORD and two int32 counts, as WriteShape stores for a shape without elements.
constexpr size_t MIN_SHAPE_BYTES = 10;    // flags, area count, text-area count
constexpr size_t MIN_POINTS_BYTES = 14;   // attribute block, point count

[[noreturn]] void Damaged()
{
    throw ArchiveException(ArchiveException::badIndex);
}

// The range reaches one further below zero, as in two's complement: a limit of 32767 accepts
// -32768 to 32767.
void CheckCoordinate(LONG v, LONG limit)
{
    if (v < -limit - 1 || v > limit)
        Damaged();
}

// The casts rely on IsRectBased and IsPointList telling the truth about the class. An element that
// answers no to both passes unchecked, as does a point list without points.
void CheckCoordinates(const AREA_OBJECT &object, LONG limit = SHAPE_COORD_LIMIT)
{
    if (object.IsRectBased()) {
        const RECT &r = static_cast<const RECT_AREA &>(object).rect;
        for (LONG v : {r.left, r.top, r.right, r.bottom})
            CheckCoordinate(v, limit);
    } else if (object.IsPointList()) {
        const auto &points = static_cast<const LINE_AREA &>(object).points;
        if (!points)
            return;
        for (const POINT &p : points->points) {
            CheckCoordinate(p.x, limit);
            CheckCoordinate(p.y, limit);
        }
    }
}

// Looks ahead at the operand positions of the join body that follows and
// checks the elements they name before the join builds its region.
void CheckJoinOperands(Archive &ar, const std::vector<const AREA_OBJECT *> &before)
{
    // The two positions are only peeked at: the archive goes back to where it was, because the
    // join's own Load reads them again.
    const uint64_t at = ar.GetPosition();
    int32_t a = 0, b = 0;
    ar >> a >> b;
    ar.Seek(static_cast<int64_t>(at));
    // These elements passed the wider default limit when they were loaded; being operands now
    // holds them to the 16-bit one. Positions outside the elements read so far name nothing to
    // check here.
    for (int32_t n : {a, b})
        if (n >= 0 && static_cast<size_t>(n) < before.size())
            CheckCoordinates(*before[static_cast<size_t>(n)], MAX_OPERAND_COORD);
}

// Every element is an operand of at most one join and joins nest only so
// deep; anything else would make scaling and copying blow up.
class JoinCheck {
public:
    void Add(const JOINED_AREA &join)
    {
        if (!join.operandA)
            return; // not bound: draws nothing
        const AREA_OBJECT *a = join.operandA, *b = join.operandB;
        // An insert fails when an earlier join already holds that element, which is how a shared
        // operand is noticed.
        if (a == b || !bound.insert(a).second || !bound.insert(b).second)
            Damaged();
        // Plain elements have depth 0, so a join of two rectangles gets 1 and a join over that
        // join gets 2. Operands must be added before the join that uses them, or their depth would
        // read as 0.
        const int d = 1 + std::max(Depth(a), Depth(b));
        if (d > MAX_JOIN_DEPTH)
            Damaged();
        depth[&join] = d;
    }

private:
    int Depth(const AREA_OBJECT *object) const
    {
        const auto it = depth.find(object);
        return it == depth.end() ? 0 : it->second;
    }
    std::unordered_set<const AREA_OBJECT *> bound;
    std::unordered_map<const AREA_OBJECT *, int> depth;
};

void SeekSection(Archive &ar, int32_t offset)
{
    // The cast turns a negative offset into a huge number, so this one comparison rejects it as
    // well.
    if (static_cast<uint64_t>(offset) > ar.GetFile().GetLength())
        Damaged();
    ar.Seek(offset);
}

int32_t CountOf(const LINKED_LIST &list)
{
    int32_t n = 0;
    for (const LIST_LINK *link = list.GetHead(); link; link = link->GetNext())
        ++n;
    return n;
}

// Hands every element of one list over to the end of another.
void AppendAll(LINKED_LIST &from, LINKED_LIST &to)
{
    // The loop ends only because AddTail takes the element out of its former list.
    while (LIST_LINK *head = from.GetHead())
        to.AddTail(head);
}

// Frees the library's header however the read or write ends.
struct HeaderScope {
    explicit HeaderScope(SHAPE_LIBRARY &lib) : library(lib) {}
    ~HeaderScope() { library.FreeHeader(); }
    SHAPE_LIBRARY &library;
};

// Reads the header into the library and the sections into fresh lists;
// only a file read whole reaches the library.
bool ReadSections(Archive &ar, SHAPE_LIBRARY &library, PALETTE_LIST *palettes, SHAPE_LIST &shapes)
{
    if (library.AllocHeader() != 0)
        return false;
    // Declared after the allocation has succeeded, so from here on the header is freed on return
    // and on an exception alike.
    HeaderScope scope(library);
    int32_t *header = library.Header();
    for (int i = 0; i < SHAPE_LIBRARY::HEADER_SLOTS; ++i)
        ar >> header[i];
    // A negative slot means the file has no such section. Sections are reached by offset, so
    // skipping the palettes does not disturb the shapes.
    if (palettes && header[SHAPE_LIBRARY::SLOT_PALETTES] >= 0) {
        SeekSection(ar, header[SHAPE_LIBRARY::SLOT_PALETTES]);
        ReadPaletteList(ar, *palettes);
    }
    if (header[SHAPE_LIBRARY::SLOT_SHAPES] >= 0) {
        SeekSection(ar, header[SHAPE_LIBRARY::SLOT_SHAPES]);
        ReadShapeList(ar, shapes);
    }
    return true;
}

} // namespace

bool ReadShapeFile(Archive &ar, SHAPE_LIBRARY &library)
{
    PALETTE_LIST palettes;
    SHAPE_LIST shapes;
    if (!ReadSections(ar, library, &palettes, shapes))
        return false;
    AppendAll(palettes, library.palettes);
    AppendAll(shapes, library.shapes);
    return true;
}

// Loads only the shapes, into the caller's list; the library merely provides the header storage,
// and its own lists stay as they are.
bool ReadShapeFile(Archive &ar, SHAPE_LIBRARY &library, SHAPE_LIST &into)
{
    SHAPE_LIST shapes;
    if (!ReadSections(ar, library, nullptr, shapes))
        return false;
    AppendAll(shapes, into);
    return true;
}

bool WriteShapeFile(Archive &ar, SHAPE_LIBRARY &library)
{
    if (library.AllocHeader() != 0)
        return false;
    HeaderScope scope(library);
    int32_t *header = library.Header();
    // Captures by reference, so the second call writes the offsets filled in since the first.
    auto writeHeader = [&] {
        for (int i = 0; i < SHAPE_LIBRARY::HEADER_SLOTS; ++i)
            ar << header[i];
        ar.Flush();
    };
    // Reserves the header's space, since the section offsets are not known yet. The archive must
    // stand at position 0, where the final header is written later.
    writeHeader();
    // An empty list gets no section, and its slot keeps the value it had after AllocHeader.
    if (!library.palettes.IsEmpty()) {
        header[SHAPE_LIBRARY::SLOT_PALETTES] = static_cast<int32_t>(ar.GetPosition());
        WritePaletteList(ar, library.palettes);
        ar.Flush();
    }
    if (!library.shapes.IsEmpty()) {
        header[SHAPE_LIBRARY::SLOT_SHAPES] = static_cast<int32_t>(ar.GetPosition());
        WriteShapeList(ar, library.shapes);
        ar.Flush();
    }
    ar.Flush();
    const uint64_t end = ar.GetPosition();
    ar.Seek(0);
    writeHeader();
    // Leaves the archive behind the last section instead of just after the header.
    ar.Seek(static_cast<int64_t>(end));
    return true;
}

void ReadPaletteList(Archive &ar, PALETTE_LIST &list)
{
    const int32_t count = ar.ReadElementCount(MIN_PALETTE_BYTES);
    for (int32_t i = 0; i < count; ++i) {
        auto *palette = new PALETTE();
        // The list takes the palette before it is read, so an exception in ReadPalette does not
        // leave it without an owner. The shape, area and text-area readers do the same.
        list.AddTail(palette);
        ReadPalette(ar, *palette);
    }
}

void WritePaletteList(Archive &ar, PALETTE_LIST &list)
{
    ar << CountOf(list);
    for (PALETTE *palette : Elements<PALETTE>(list))
        WritePalette(ar, *palette);
}

void ReadPalette(Archive &ar, PALETTE &palette)
{
    int32_t length = 0;
    ar >> palette.number >> length;
    if (length < 0)
        Damaged();
    if (length > 0) {
        // Checked before the string is allocated, so a damaged length cannot demand up to 2 GB of
        // memory.
        ar.CheckRemaining(static_cast<uint64_t>(length));
        std::string name(static_cast<size_t>(length), '\0');
        ar.Read(name.data(), name.size());
        palette.name = std::move(name);
    }
    const int32_t count = ar.ReadElementCount(4);
    palette.indexes.assign(static_cast<size_t>(count), 0);
    for (int32_t &index : palette.indexes)
        ar >> index;
}

void WritePalette(Archive &ar, const PALETTE &palette)
{
    // A missing name and an empty one are both stored as length 0, and ReadPalette leaves the name
    // unset for either.
    const int32_t length = palette.name ? static_cast<int32_t>(palette.name->size()) : 0;
    ar << palette.number << length;
    if (length > 0)
        ar.Write(palette.name->data(), palette.name->size());
    ar << static_cast<int32_t>(palette.indexes.size());
    for (int32_t index : palette.indexes)
        ar << index;
}

void ReadShapeList(Archive &ar, SHAPE_LIST &list)
{
    const int32_t count = ar.ReadElementCount(MIN_SHAPE_BYTES);
    for (int32_t i = 0; i < count; ++i) {
        auto *shape = new SHAPE();
        list.AddTail(shape);
        // The number is not in the file; it follows from the position in the list.
        shape->number = i;
        ReadShape(ar, *shape);
    }
}

void WriteShapeList(Archive &ar, SHAPE_LIST &list)
{
    ar << CountOf(list);
    for (SHAPE *shape : Elements<SHAPE>(list))
        WriteShape(ar, *shape);
}

void ReadShape(Archive &ar, SHAPE &shape)
{
    shape.areas.reset();
    shape.textAreas.reset();
    ar >> shape.flags;
    shape.square = shape.flags & SHAPE_SQUARE ? 1 : 0;
    ReadAreaList(ar, shape.Areas());
    ReadTextAreaList(ar, shape.TextAreas());
}

void WriteShape(Archive &ar, const SHAPE &shape)
{
    // The square member decides bit 0, whatever flags holds: flags 0x0005 with square 0 is stored
    // as 0x0004. The other bits pass through.
    const WORD flags = static_cast<WORD>((shape.flags & ~SHAPE_SQUARE) | (shape.square ? SHAPE_SQUARE : 0));
    ar << flags;
    WriteAreaList(ar, shape.areas.get());
    WriteTextAreaList(ar, shape.textAreas.get());
}

void ReadAreaList(Archive &ar, AREA_LIST &list)
{
    // All kind codes come first, 4 bytes each, and the bodies follow in the same order, so the
    // codes are collected before any object is loaded.
    const int32_t count = ar.ReadElementCount(4);
    std::vector<int32_t> codes(static_cast<size_t>(count));
    for (int32_t &code : codes)
        ar >> code;
    JoinCheck joins;
    std::vector<const AREA_OBJECT *> read;
    read.reserve(codes.size());
    for (int32_t code : codes) {
        AREA_OBJECT *object = AREA_OBJECT::Create(code);
        list.AddTail(object); // a join finds its operands before it
        if (object->IsJoined())
            CheckJoinOperands(ar, read);
        object->Load(ar);
        CheckCoordinates(*object);
        // Comes after Load because Add looks at the operand pointers, which are set by then if the
        // join is bound.
        if (object->IsJoined())
            joins.Add(static_cast<const JOINED_AREA &>(*object));
        // Added last, so the look-ahead for a join sees just the elements before it, and never the
        // join itself.
        read.push_back(object);
    }
}

void WriteAreaList(Archive &ar, const AREA_LIST *list)
{
    // A null list is stored like an empty one, and ReadShape turns both into an empty list.
    if (!list) {
        ar << int32_t{0};
        return;
    }
    ar << CountOf(*list);
    for (AREA_OBJECT *object : Elements<AREA_OBJECT>(*list))
        ar << static_cast<int32_t>(object->kind);
    // A second pass, because ReadAreaList expects every code before the first body: two rectangles
    // give two codes, then 16 bytes each.
    for (AREA_OBJECT *object : Elements<AREA_OBJECT>(*list))
        object->Store(ar);
}

void ReadTextAreaList(Archive &ar, TEXT_AREA_LIST &list)
{
    // Text areas share one class, so no kind codes precede the bodies.
    const int32_t count = ar.ReadElementCount(MIN_POINTS_BYTES);
    for (int32_t i = 0; i < count; ++i) {
        auto *area = new TEXT_AREA();
        list.AddTail(area);
        area->Load(ar);
        CheckCoordinates(*area);
    }
}

void WriteTextAreaList(Archive &ar, const TEXT_AREA_LIST *list)
{
    ar << (list ? CountOf(*list) : 0);
    if (!list)
        return;
    for (TEXT_AREA *area : Elements<TEXT_AREA>(*list))
        area->Store(ar);
}
