// Reading the style file and carrying its values into the diagram. Offsets
// named below are byte offsets in the file's blocks; every block and record
// is read through a bounded cursor, so a damaged file contributes what was
// read before the damage and nothing beyond it.
#include "style_file_reader.h"
#include "older_file_bytes.h"
#include "older_format_maps.h"
#include "model/box.h"
#include "model/box_node.h"
#include "model/connection_line.h"
#include "model/diagram_model.h"
#include "model/font_table.h"
#include "model/free_object.h"
#include "model/point_list.h"
#include "platform/metafile/byte_io.h"
#include "platform/metafile/win_metafile.h"
#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

// Slots index a table of 32-bit offsets at the start of the file: slot n lies at byte 4 * n, so
// slot 31 is at byte 124.
constexpr int SLOT_BLOCK = 1, SLOT_FONTS = 2, SLOT_BOXES = 3, SLOT_LINES = 4;
constexpr int SLOT_SHAPES = 6, SLOT_TEXTS = 7, SLOT_DRAWN_LINES = 8, SLOT_PICTURES = 9, SLOT_LAYOUT = 31;
// A box record with this element code leaves the box's shape as it is.
constexpr int KEEP_SHAPE = 999;
constexpr int SIZE_LIMIT = 300;
constexpr int SETTING_LIMIT = 20;

// Replaces width bits from bit first on and leaves the others alone; value bits that do not fit
// are cut off. SetField(word, 4, 3, 5) on 0xFFFF clears 0x0070, sets 0x0050 and gives 0xFFDF.
void SetField(uint16_t &word, int first, int width, int value)
{
    const uint16_t mask = static_cast<uint16_t>(((1u << width) - 1) << first);
    word = static_cast<uint16_t>((word & ~mask) | ((unsigned(value) << first) & mask));
}

// Only the lowest bit of the value counts, so callers can pass a shifted byte without masking it.
void SetBit(uint16_t &word, int bit, int value)
{
    SetField(word, bit, 1, value & 1);
}

std::string ReadCountedText(ByteReader &in)
{
    const uint16_t length = in.U16();
    // A zero length and a length running past the data both give an empty text.
    if (!length || !in.Need(length))
        return {};
    std::string text(reinterpret_cast<const char *>(in.Here()), length);
    in.Skip(length);
    return text;
}

int Limited(int value, int limit)
{
    return std::clamp(value, 0, limit);
}

} // namespace

STYLE_FILE_READER::STYLE_FILE_READER(const std::string &sourcePath, int kindIndex, DIAGRAM_MODEL *model)
    : stylePath(CompanionPath(sourcePath, ".sty")), kindIndex(kindIndex), model(model)
{
    // State -1 marks the style file as unusable, and the apply methods then return without
    // touching the diagram. The error_code form keeps a failing file query from throwing.
    std::error_code error;
    if (!model || !std::filesystem::exists(stylePath, error))
        state = -1;
}

int STYLE_FILE_READER::ReadKindIndex(const std::string &stylePath)
{
    std::vector<uint8_t> bytes;
    // Kind 4 is the answer whenever the file gives none: unreadable file, no block offset, a cut
    // block or a kind above 5.
    if (!ReadOlderFile(stylePath, bytes))
        return 4;
    ByteReader in(bytes.data(), bytes.size());
    // Byte 4 is slot 1, the offset of the style block, whose first word is the kind.
    in.Seek(4);
    const int32_t offset = in.I32();
    if (!in.Ok() || offset <= 0)
        return 4;
    ByteReader style = in.Range(size_t(offset), 26);
    const uint16_t kind = style.U16();
    return style.Ok() && kind <= 5 ? kind : 4;
}

bool STYLE_FILE_READER::SlotPresent(int slot) const
{
    ByteReader in(bytes.data(), bytes.size());
    in.Seek(size_t(slot) * 4);
    const int32_t offset = in.I32();
    // A zero or negative offset, or a table cut off before this slot, means that the slot is
    // absent.
    return in.Ok() && offset > 0;
}

ByteReader STYLE_FILE_READER::SlotReader(int slot) const
{
    ByteReader in(bytes.data(), bytes.size());
    in.Seek(size_t(slot) * 4);
    const int32_t offset = in.I32();
    if (!in.Ok() || offset <= 0)
        return ByteReader(nullptr, 0).Range(1, 0);
    // The min keeps the unsigned subtraction from wrapping: with 100 bytes and an offset of 120
    // the length is 100 - 100 = 0.
    return in.Range(size_t(offset), bytes.size() - std::min(bytes.size(), size_t(offset)));
}

// Low byte first: the bytes 0x34 0x12 give 0x1234. The offset is not checked, so it must be at
// most BLOCK_SIZE - 2.
uint16_t STYLE_FILE_READER::BlockWord(int offset) const
{
    return static_cast<uint16_t>(block[size_t(offset)] | (block[size_t(offset) + 1] << 8));
}

void STYLE_FILE_READER::ReadAndApply()
{
    if (state == -1)
        return;
    if (!ReadOlderFile(stylePath, bytes) || bytes.size() < HEAD_SIZE) {
        state = -1;
        return;
    }
    ByteReader in = SlotReader(SLOT_BLOCK);
    if (!in.Need(BLOCK_SIZE)) {
        state = -1;
        return;
    }
    // The copy comes before everything else because BlockWord reads from it, and so do the apply
    // methods and the record check in ReadRecords.
    std::memcpy(block.data(), in.Here(), BLOCK_SIZE);
    ApplyDiagramWide();
    // Only stores the box and line records; ApplyBoxFormat and ApplyLineFormat take them later by
    // index. Page layout is already applied, which ReadShapeObjects needs to place its shapes.
    ReadRecords();
    if (state == 0)
        ReadDrawingObjects();
}

void STYLE_FILE_READER::ApplyDiagramWide()
{
    DIAGRAM_SETTINGS &settings = model->settings;
    // A layout word that cannot be mapped leaves all three layouts of the diagram as they are.
    if (STYLE_LAYOUTS layouts{}; MapStyleLayout(BlockWord(2), layouts)) {
        settings.ifLayout = layouts.ifLayout;
        settings.caseLayout = layouts.caseLayout;
        settings.treeLayout = layouts.treeLayout;
    }
    const uint16_t orientation = BlockWord(4);
    // Values 1 and 3 both become 1; other values are taken over unchanged.
    settings.orientation = orientation == 1 || orientation == 3 ? 1 : orientation;
    ApplyPageLayout();
    ApplyDefaultBoxLook();
    ApplyDefaultLineLook();
    ApplyTitleLook();
}

// Page fill, connectors and border through a copy of the settings, so that
// everything else of them stays; the orientation only for 0 (landscape) or
// 1 (portrait) that differs from the current one.
void STYLE_FILE_READER::ApplyPageLayout()
{
    PAGE_LAYOUT &page = model->pageLayout;
    page.grid.fillColor = MapStyleColor(BlockWord(86));
    PAGE_LAYOUT_SETTINGS settings;
    page.GetSettings(settings);
    settings.connectors.printConnectors = BlockWord(52) != 0;
    settings.border.color = MapStyleColor(BlockWord(40));
    settings.border.width = BlockWord(38);
    settings.border.penStyle = BlockWord(36);
    page.SetSettings(settings);
    const uint16_t wanted = BlockWord(42);
    if (wanted > 1)
        return;
    const int16_t orientation = wanted == 1 ? 1 : 2; // DEVMODE: 1 portrait, 2 landscape
    if (page.GetOrientation() == orientation)
        return;
    page.SetOrientation(orientation);
    const SIZE printable = page.GetPrintableSize();
    // Turning the page swaps its printable sides: 700 by 1000 becomes 1000 by 700. The pair is
    // then converted in place before it is set.
    int32_t swapped[2] = {printable.cy, printable.cx};
    page.FromCanvasUnits(swapped, 2);
    page.SetPrintableSize(SIZE{swapped[0], swapped[1]});
    // The page size must be brought up to date before the page breaks take it over in the next
    // line.
    page.UpdatePageSize();
    model->pageBreaks.SetPageSize(page.GetPageSize());
}

// A 50-byte 16-bit font record over a starting description; its font's
// index in the diagram's font table.
int STYLE_FILE_READER::AddFontRecord(const uint8_t *record, const LOGFONT *start)
{
    // Fields the record does not supply keep the values of the starting description.
    LOGFONT font = *start;
    ByteReader in(record, FONT_SIZE);
    font.lfHeight = in.I16();
    in.Skip(6);
    font.lfWeight = in.I16();
    font.lfItalic = in.U8();
    font.lfUnderline = in.U8();
    font.lfStrikeOut = in.U8();
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    // The name starts at byte 18, and one byte less than the field is copied, so the cleared last
    // byte stays as its end. With a 32-byte field the copy ends at byte 49, inside the 50-byte
    // record.
    std::memcpy(font.lfFaceName, record + 18, sizeof font.lfFaceName - 1);
    const int index = model->fonts.AddFont(&font);
    // A font that cannot be added falls back to index 0, the first font.
    return index < 0 ? 0 : index;
}

void STYLE_FILE_READER::ApplyDefaultBoxLook()
{
    ITEM_ATTRIBUTES &look = model->itemDefaults.boxLook;
    SetBit(look.lineWord, 10, BlockWord(166));
    SetBit(look.lineWord, 11, BlockWord(168));
    look.shadowColor = MapStyleColor(BlockWord(170));
    SetField(look.lineWord, 7, 3, BlockWord(172));
    // Four words in a row fill four bits: 174 goes to bit 12, 176 to bit 13, 178 to bit 14 and 180
    // to bit 15.
    for (int bit = 12; bit <= 15; ++bit)
        SetBit(look.lineWord, bit, BlockWord(174 + 2 * (bit - 12)));
    look.shape = static_cast<uint16_t>(MapElementCode(BlockWord(182)));
    look.fillColor = MapStyleColor(BlockWord(184));
    SetField(look.lineWord, 4, 3, BlockWord(186));
    SetField(look.lineWord, 0, 4, BlockWord(188));
    look.lineColor = MapStyleColor(BlockWord(190));
    look.textColor = MapStyleColor(BlockWord(192));
    LOGFONT start;
    InitDefaultLogFont(&start);
    look.fontIndex = static_cast<uint8_t>(AddFontRecord(block.data() + 194, &start));
    SetField(look.stateWord, 0, 2, MapStyleAlign(BlockWord(248)));
    DIAGRAM_SETTINGS &settings = model->settings;
    // Distances are capped, so 35 in the file becomes 20.
    settings.boxDistanceX = std::min<int>(BlockWord(262), SETTING_LIMIT);
    settings.boxDistanceY = std::min<int>(BlockWord(264), SETTING_LIMIT);
    // The settings' whole fill color list takes the default box's color, so look.fillColor must
    // have been set above.
    for (int16_t &color : settings.boxFillColors)
        color = look.fillColor;
}

void STYLE_FILE_READER::ApplyDefaultLineLook()
{
    LINE_ATTRS &look = model->itemDefaults.lineLook;
    SetField(look.styleWord, 0, 4, BlockWord(420));
    SetField(look.styleWord, 4, 4, BlockWord(422));
    look.lineColor = MapStyleColor(BlockWord(424));
    // One word serves two fields: 0x12 puts 2 in the top four bits of styleWord and 0x12 in the
    // low byte of startWord.
    const uint16_t arrow = BlockWord(426);
    SetField(look.styleWord, 12, 4, arrow & 0xF);
    SetField(look.startWord, 0, 8, arrow & 0xFF);
    SetField(look.endWord, 0, 8, BlockWord(428) & 0xFF);
    look.arrowColor = MapStyleColor(BlockWord(432));
    // The file has a single line distance, which is used for both directions.
    model->settings.lineDistanceX = model->settings.lineDistanceY = std::min<int>(BlockWord(434), SETTING_LIMIT);
    LOGFONT start;
    InitDefaultLogFont(&start);
    look.fontIndex = static_cast<uint8_t>(AddFontRecord(block.data() + 534, &start));
    look.textColor = MapStyleColor(BlockWord(532));
    // Bits 9 and 10 only, so the arrow value stored in bits 0 to 7 of the same word survives.
    SetField(look.startWord, 9, 2, MapStyleAlign(BlockWord(530)));
}

void STYLE_FILE_READER::ApplyTitleLook()
{
    // Only the first title is styled; a diagram without titles is left alone.
    auto *title = static_cast<BOX *>(model->titles.GetHead());
    if (!title)
        return;
    LOGFONT start;
    title->GetLogFont(&start);
    ATTRIBUTE_CHANGES changes;
    // Starting from the title's present attributes makes the three values set below the only ones
    // that can differ: alignment (16), text color (5) and font (4).
    changes.FromAttributes(title->attributes);
    changes.values[16] = MapStyleAlign(BlockWord(456));
    changes.values[5] = MapStyleColor(BlockWord(458));
    changes.values[4] = AddFontRecord(block.data() + 460, &start);
    if (title->attributes.ApplyChanges(changes))
        title->Recalc();
}

// The font table, then the box records (none when the record check fails;
// as many as were read before a short read), then the line records, whose
// short read alone makes the file unusable for the drawing objects.
void STYLE_FILE_READER::ReadRecords()
{
    if (SlotPresent(SLOT_FONTS)) {
        ByteReader fonts = SlotReader(SLOT_FONTS);
        // A font table that is present but cut short ends the reading before any box or line
        // record. An absent one is accepted, and the boxes then keep their fonts.
        if (!fonts.Need(FONT_COUNT * FONT_SIZE)) {
            state = -1;
            return;
        }
        fontTable.assign(fonts.Here(), fonts.Here() + FONT_COUNT * FONT_SIZE);
    }
    ByteReader layout(bytes.data(), bytes.size());
    layout.Seek(SLOT_LAYOUT * 4);
    // Slot 31 holds no offset here: the value -1 says that the box records are of the short form.
    shortRecords = layout.I32() == -1;
    const size_t boxCount = size_t(model->GetCount());
    if (SlotPresent(SLOT_BOXES)) {
        ByteReader in = SlotReader(SLOT_BOXES);
        const uint16_t count = in.U16();
        // When word 6 is 3 the counts must agree: 10 records for 12 boxes are then all ignored.
        // With another value the first 10 boxes get theirs.
        if (!(BlockWord(6) == 3 && count != boxCount))
            for (size_t i = 0; i < std::min<size_t>(count, boxCount); ++i) {
                BOX_RECORD record;
                if (!ReadBoxRecord(in, record))
                    break;
                boxRecords.push_back(record);
            }
    }
    if (SlotPresent(SLOT_LINES)) {
        ByteReader in = SlotReader(SLOT_LINES);
        const uint16_t count = in.U16();
        const size_t lineCount = size_t(model->flowConnections.GetCount());
        // Each line record takes 7 bytes, of which only the second and third are kept.
        for (size_t i = 0; in.Ok() && i < std::min<size_t>(count, lineCount); ++i) {
            in.Skip(1);
            LINE_RECORD_VALUES record;
            record.low = in.U8();
            record.high = in.U8();
            in.Skip(4);
            if (in.Ok())
                lineRecords.push_back(record);
        }
        if (!in.Ok())
            state = -1;
    }
}

bool STYLE_FILE_READER::ReadBoxRecord(ByteReader &in, BOX_RECORD &record) const
{
    const size_t size = shortRecords ? SHORT_BOX_RECORD : LONG_BOX_RECORD;
    // The whole record must be there before its first field is read, so a cut record is refused as
    // a unit.
    if (!in.Need(size))
        return false;
    // Width, height and element code take one byte in a short record and two in a long one. The
    // other fields are alike, so 15 or 18 bytes are consumed.
    record.width = shortRecords ? in.U8() : in.U16();
    record.height = shortRecords ? in.U8() : in.U16();
    record.styleByte = in.U8();
    record.styleBits = in.U8();
    record.elementCode = shortRecords ? in.U8() : in.U16();
    record.colors = in.U16();
    record.moreBits = in.U8();
    record.fontByte = in.U8();
    record.align = in.U16();
    in.Skip(4);
    return in.Ok();
}

// A box without a record of its own (more boxes than records) takes the
// record defaults, as the older program drew it.
void STYLE_FILE_READER::ApplyBoxFormat(BOX *box, int i)
{
    if (!box || i < 0 || state == -1)
        return;
    static const BOX_RECORD defaults;
    const BOX_RECORD &record = size_t(i) < boxRecords.size() ? boxRecords[size_t(i)] : defaults;
    ITEM_ATTRIBUTES &look = box->attributes;
    look.fillColor = MapStyleColor(record.colors & 0xF);
    if (record.elementCode != KEEP_SHAPE)
        look.shape = static_cast<uint16_t>(MapElementCode(record.elementCode));
    look.lineColor = MapStyleColor((record.colors >> 4) & 0xF);
    SetField(look.lineWord, 0, 4, record.styleBits & 0xF);
    SetField(look.lineWord, 4, 3, (record.styleBits >> 4) & 0x7);
    look.shadowColor = MapStyleColor(record.colors >> 12);
    SetBit(look.lineWord, 10, record.fontByte >> 1);
    // moreBits is split: 0xA3 puts its top three bits, 5, in bits 7 to 9 of lineWord, and its low
    // five bits, 00011, set bits 11 and 12 and clear 13 to 15. Bit 10 between them comes from
    // fontByte.
    SetField(look.lineWord, 7, 3, record.moreBits >> 5);
    for (int bit = 0; bit < 5; ++bit)
        SetBit(look.lineWord, 11 + bit, record.moreBits >> bit);
    // A size of 0 becomes 1 and one of 500 becomes 300.
    box->width = std::max(1, Limited(record.width, SIZE_LIMIT));
    box->height = std::max(1, Limited(record.height, SIZE_LIMIT));
    LOGFONT font;
    box->GetLogFont(&font);
    ATTRIBUTE_CHANGES changes;
    // Taken after the direct writes above, so that ApplyChanges does not bring back the old colors
    // and line bits.
    changes.FromAttributes(look);
    changes.values[16] = MapStyleAlign(record.align & 0x3);
    changes.values[5] = MapStyleColor((record.colors >> 8) & 0xF);
    // The upper four bits of fontByte choose the font: 0x32 means font 3, at byte 150 of the
    // table.
    const size_t fontAt = size_t(record.fontByte >> 4) * FONT_SIZE;
    changes.values[4] = fontTable.empty() ? look.fontIndex : AddFontRecord(fontTable.data() + fontAt, &font);
    look.ApplyChanges(changes);
    // Cluster kinds are set for diagram kinds 1 and 3 only, and a choice that maps to a negative
    // number leaves the box's kind alone.
    if (kindIndex == 1 || kindIndex == 3)
        if (const int kind = MapTreeClusterChoice((record.styleByte >> 1) & 0x7); kind >= 0)
            look.SetClusterKind(kind);
    // Comes last because size, font and shape have all been set by now.
    box->Recalc();
}

void STYLE_FILE_READER::ApplyLineFormat(CONNECTION_LINE *line, int i)
{
    if (!line || state == -1 || kindIndex < 1 || kindIndex > 3)
        return;
    // A line without a record gets the values of a default one, and a negative index ends up there
    // too, since the cast makes it huge.
    const LINE_RECORD_VALUES record = size_t(i) < lineRecords.size() ? lineRecords[size_t(i)] : LINE_RECORD_VALUES{};
    LINE_ATTRS &look = line->attrs;
    // Traced with low 0x30 and high 0x25: bit 0x20 is set, so bits 8 to 11 of styleWord become 2;
    // bits 4 to 7 become 3 and bits 0 to 3 become 5.
    if (record.high & 0x20)
        SetField(look.styleWord, 8, 4, 2);
    SetField(look.styleWord, 4, 4, record.low >> 4);
    SetField(look.styleWord, 0, 4, record.high & 0x7);
    // Lines that leave a tree box have bits 10 and 11 of endWord cleared.
    if (const BOX *from = line->GetFromBox(); from && from->attributes.constructType == BOX_TREE)
        look.endWord &= static_cast<uint16_t>(~0x0C00);
}

void STYLE_FILE_READER::ReadDrawingObjects()
{
    // Each slot gets its own reader, so a cut slot does not stop the next ones. Shapes, texts and
    // pictures are appended to the same list in this order.
    if (SlotPresent(SLOT_SHAPES))
        ReadShapeObjects(SlotReader(SLOT_SHAPES));
    if (SlotPresent(SLOT_DRAWN_LINES))
        ReadDrawnLines(SlotReader(SLOT_DRAWN_LINES));
    if (SlotPresent(SLOT_TEXTS))
        ReadFreeTexts(SlotReader(SLOT_TEXTS));
    if (SlotPresent(SLOT_PICTURES))
        ReadPictures(SlotReader(SLOT_PICTURES));
}

// A shape object lies on a page of the page grid, counted row by row.
void STYLE_FILE_READER::ReadShapeObjects(ByteReader in)
{
    const int count = in.U16();
    const PAGE_BREAKS &pages = model->pageBreaks;
    // At least 1, because the page number is divided by it below.
    const int across = std::max(1, pages.pagesAcross);
    for (int k = 0; k < count && in.Ok(); ++k) {
        const int page = in.U16();
        in.Skip(1 + FONT_SIZE);
        // With 3 pages across, page 4 is column 1 of row 1, so an x of 10 on pages 100 wide
        // becomes 110.
        const int x = in.I16() + (page % across) * pages.pageWidth;
        const int y = in.I16() + (page / across) * pages.pageHeight;
        BOX_RECORD record;
        if (!ReadBoxRecord(in, record))
            return;
        const std::string text = ReadCountedText(in);
        // Nothing has been added for this record yet, so a cut one leaves no half-built shape.
        if (!in.Ok())
            return;
        const SIZE size{record.width, record.height};
        auto *shape = new FREE_OBJECT(POINT{x, y}, size);
        shape->attributes.fillColor = MapStyleColor(record.colors & 0xF);
        shape->attributes.lineColor = MapStyleColor((record.colors >> 4) & 0xF);
        SetField(shape->attributes.lineWord, 0, 4, record.styleBits & 0xF);
        SetField(shape->attributes.lineWord, 4, 3, (record.styleBits >> 4) & 0x7);
        model->freeObjects.AddTail(shape);
        if (text.empty())
            continue;
        // The text becomes a second object with the same place and size, appended after its shape.
        auto *label = new FREE_OBJECT(POINT{x, y}, size);
        label->attributes.shape = FREE_OBJECT::TEXT_SHAPE;
        label->attributes.textColor = MapStyleColor((record.colors >> 8) & 0xF);
        label->SetText(JoinPipePieces(text, "\r\n").c_str());
        model->freeObjects.AddTail(label);
    }
}

void STYLE_FILE_READER::ReadDrawnLines(ByteReader in)
{
    const int count = in.U16();
    for (int k = 0; k < count && in.Ok(); ++k) {
        in.Skip(3);
        const uint8_t lowStyle = in.U8(), highStyle = in.U8(), color0 = in.U8();
        const uint8_t second = in.U8(), third = in.U8(), color1 = in.U8();
        const int n = in.U8();
        // All points are checked for at once, 4 bytes each, before the line is built.
        if (!in.Need(size_t(n) * 4))
            return;
        POINT_LIST points; // freed however the line's building ends
        for (int p = 0; p < n; ++p) {
            // x is read in a statement of its own because C++ does not fix the order in which call
            // arguments are evaluated; two reads in one call could swap x and y.
            const int x = in.I16();
            points.AddPoint(x, in.I16());
        }
        auto *line = new CONNECTION_LINE(&points);
        line->kind = ITEM_TOOL_LINE;
        LINE_ATTRS &look = line->attrs;
        SetField(look.styleWord, 0, 4, lowStyle & 0xF);
        SetField(look.styleWord, 4, 4, highStyle & 0xF);
        look.lineColor = MapStyleColor(color0);
        SetField(look.startWord, 0, 8, second);
        SetField(look.endWord, 0, 8, third);
        look.arrowColor = MapStyleColor(color1);
        model->drawingLines.AddTail(line);
    }
}

void STYLE_FILE_READER::ReadFreeTexts(ByteReader in)
{
    const int count = in.U16();
    for (int k = 0; k < count && in.Ok(); ++k) {
        in.Skip(3 + FONT_SIZE);
        const uint8_t color = in.U8();
        // Initializers in one declaration run from left to right, so these reads follow the order
        // in the file.
        const int x = in.I16(), y = in.I16(), width = in.I16(), height = in.I16();
        const std::string text = ReadCountedText(in);
        // An empty text makes no object, but its record has been consumed, so the next one starts
        // at the right byte. After a failed read the loop condition ends the loop.
        if (!in.Ok() || text.empty())
            continue;
        auto *object = new FREE_OBJECT(POINT{x, y}, SIZE{width, height});
        object->attributes.shape = FREE_OBJECT::TEXT_SHAPE;
        object->attributes.textColor = MapStyleColor(color);
        object->SetText(JoinPipePieces(text, "\r\n").c_str());
        model->freeObjects.AddTail(object);
    }
}

// Pictures are Windows metafile records without a placeable header.
void STYLE_FILE_READER::ReadPictures(ByteReader in)
{
    const int count = in.U16();
    for (int k = 0; k < count && in.Ok(); ++k) {
        in.Skip(3);
        const int x = in.I16(), y = in.I16(), width = in.I16(), height = in.I16();
        const uint16_t size = in.U16();
        if (!in.Need(size))
            return;
        const uint8_t *bits = in.Here();
        // Skipped before the picture is tried, so one that is empty or cannot be converted does
        // not shift the records after it.
        in.Skip(size);
        if (!size)
            continue;
        METAFILEPICT picture{MM_ANISOTROPIC, width, height, nullptr};
        HENHMETAFILE metafile = SetWinMetaFileBits(size, bits, nullptr, &picture);
        if (!metafile)
            continue;
        // Only the object's size is limited to 0 to 300; the metafile above was given the recorded
        // extents unchanged.
        auto *object = new FREE_OBJECT(POINT{x, y}, SIZE{Limited(width, SIZE_LIMIT), Limited(height, SIZE_LIMIT)});
        object->SetPicture(OWNED_PICTURE(metafile));
        model->freeObjects.AddTail(object);
    }
}
