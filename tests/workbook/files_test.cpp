// Workbook files: our own file, tab-separated text, HTML, .xls read and
// .xlsx write and read. The .xls fixture is a minimal BIFF8 workbook in a compound
// file, built here byte by byte.
#include "outside/workbook/cf1book.h"
#include "common/stored_zip.h"
#include "outside/workbook/xls_book.h"
#include "common/test_util.h"
#include <gtest/gtest.h>
#include <zlib.h>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// ---- a minimal .xls ----

struct Bytes {
    // The index where the next byte will land equals v.size(), which WorkbookStream uses to
    // remember a place it must fill in later.
    std::vector<uint8_t> v;
    void U8(int x) { v.push_back(static_cast<uint8_t>(x)); }
    // Low byte goes first, as both BIFF and compound files want it: 0x0600 is stored as 00 06.
    void U16(int x) { U8(x & 0xFF), U8((x >> 8) & 0xFF); }
    void U32(uint32_t x) { U16(static_cast<int>(x & 0xFFFF)), U16(static_cast<int>(x >> 16)); }
    // Copies the bit pattern with memcpy, since reading a double through an integer pointer is
    // undefined in C++. The low half goes first: 2.5 has the bits 0x4004000000000000 and is stored
    // as 00 00 00 00 00 00 04 40.
    void F64(double d)
    {
        uint64_t bits;
        std::memcpy(&bits, &d, 8);
        U32(static_cast<uint32_t>(bits)), U32(static_cast<uint32_t>(bits >> 32));
    }
    // The length counts the body without the four bytes of type and length, so an empty body still
    // makes a four-byte record. It is cut to 16 bits, so a body has to stay below 65536 bytes.
    void Record(int type, const Bytes &body) { U16(type), U16(static_cast<int>(body.v.size())), v.insert(v.end(), body.v.begin(), body.v.end()); }
};

// The kind tells the workbook globals (0x0005) from a worksheet (0x0010). The body is 16 bytes for
// both.
Bytes Bof(int kind)
{
    Bytes b;
    b.U16(0x0600), b.U16(kind), b.U16(0x0DBB), b.U16(0x07CC), b.U32(0), b.U32(6);
    return b;
}

// One cell format of 20 bytes, the size BIFF8 expects. A change in the number of fields would
// shift what a reader finds in the record.
Bytes Xf()
{
    Bytes b;
    b.U16(0), b.U16(0), b.U16(0x0001), b.U8(0x20), b.U8(0), b.U8(0), b.U8(0), b.U32(0), b.U32(0), b.U16(0x20C0);
    return b;
}

// The Workbook stream: sheet "Costs" with A1 "Item", B1 "Price", A2 "Pen", B2 2.5, B3 42.
std::vector<uint8_t> WorkbookStream()
{
    // Globals and sheet are built apart because the globals hold the sheet's offset in the stream,
    // which is known only once the globals are complete.
    Bytes globals;
    globals.Record(0x0809, Bof(0x0005));
    Bytes font;
    font.U16(200), font.U16(0), font.U16(0x7FFF), font.U16(400), font.U16(0), font.U8(0), font.U8(0), font.U8(0), font.U8(0);
    // The name's character count, then a flag of 0 for one byte per character. The 5 must agree
    // with the length of "Arial" below.
    font.U8(5), font.U8(0);
    for (char ch : std::string("Arial"))
        font.U8(ch);
    for (int i = 0; i < 5; ++i)
        globals.Record(0x0031, font);
    // The cells below name format 15, the last of these sixteen, so fewer records would leave them
    // pointing at nothing.
    for (int i = 0; i < 16; ++i)
        globals.Record(0x00E0, Xf());
    Bytes sst;
    const char *strings[] = {"Item", "Price", "Pen"};
    // First how often strings are used, then how many different ones follow. Both are 3, as each
    // string serves one cell. Cells refer to them by position, so the order of the array matters.
    sst.U32(3), sst.U32(3);
    for (const char *s : strings) {
        // A 16-bit length and a flag of 0 for one byte per character come before the text: "Item"
        // becomes 04 00 00 49 74 65 6D.
        sst.U16(static_cast<int>(std::strlen(s))), sst.U8(0);
        for (const char *p = s; *p; ++p)
            sst.U8(*p);
    }
    globals.Record(0x00FC, sst);
    // Taken before the record is appended, so it is the place of the record's own header.
    const size_t boundSheetAt = globals.v.size();
    Bytes bound;
    // The first four bytes stand in for the sheet's offset and are overwritten at the end. The 5
    // is the length of the name "Costs".
    bound.U32(0), bound.U8(0), bound.U8(0), bound.U8(5), bound.U8(0);
    for (char ch : std::string("Costs"))
        bound.U8(ch);
    globals.Record(0x0085, bound);
    globals.Record(0x000A, Bytes{});

    Bytes sheet;
    sheet.Record(0x0809, Bof(0x0010));
    Bytes dim;
    // First row and the row after the last, then the same for columns: 0 to 3 and 0 to 2 cover
    // A1:B3.
    dim.U32(0), dim.U32(3), dim.U16(0), dim.U16(2), dim.U16(0);
    sheet.Record(0x0200, dim);
    // Row and column count from 0 here, while the book's own methods count from 1. The text itself
    // stays in the shared table: label(1, 0, 2) puts string 2, "Pen", into A2.
    const auto label = [&](int r, int c, uint32_t index) {
        Bytes b;
        b.U16(r), b.U16(c), b.U16(15), b.U32(index);
        sheet.Record(0x00FD, b);
    };
    const auto number = [&](int r, int c, double d) {
        Bytes b;
        b.U16(r), b.U16(c), b.U16(15), b.F64(d);
        sheet.Record(0x0203, b);
    };
    label(0, 0, 0), label(0, 1, 1), label(1, 0, 2), number(1, 1, 2.5), number(2, 1, 42);
    sheet.Record(0x000A, Bytes{});

    std::vector<uint8_t> stream = globals.v;
    // The sheet is appended right behind the globals, so their size is where its first record
    // starts. With these records that is 583.
    const uint32_t sheetOffset = static_cast<uint32_t>(stream.size());
    // The four bytes after the record's type and length hold the offset, low byte first: 583 is
    // 0x247 and becomes 47 02 00 00. Patching in place leaves the length of the globals, and so
    // the offset itself, unchanged.
    for (int i = 0; i < 4; ++i)
        stream[boundSheetAt + 4 + static_cast<size_t>(i)] = static_cast<uint8_t>(sheetOffset >> (8 * i));
    stream.insert(stream.end(), sheet.v.begin(), sheet.v.end());
    return stream;
}

// A version-3 compound file: header, one FAT sector, the stream in regular
// sectors (padded to 4096 bytes so no mini stream is needed), one directory sector.
std::vector<uint8_t> CompoundFile(std::vector<uint8_t> stream)
{
    // The 703 bytes of the fixture count as 4096, since smaller streams would be looked up in the
    // mini stream. Rounded up to whole sectors that makes 8 sectors of 512 bytes.
    const uint32_t streamSize = static_cast<uint32_t>(std::max<size_t>(stream.size(), 4096));
    stream.resize((streamSize + 511) / 512 * 512, 0);
    const uint32_t streamSectors = static_cast<uint32_t>(stream.size() / 512);
    // Sector numbers start after the header: 0 is the FAT, 1 to 8 the stream, and the directory
    // follows as 9. The one FAT sector has room for 128 entries, so a stream may take at most 126
    // sectors.
    const uint32_t dirSector = 1 + streamSectors;
    Bytes h;
    const uint8_t sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    for (uint8_t b : sig)
        h.U8(b);
    for (int i = 0; i < 16; ++i)
        h.U8(0);
    // The 9 and the 6 are powers of two: sectors of 512 bytes and mini sectors of 64.
    h.U16(0x003E), h.U16(3), h.U16(0xFFFE), h.U16(9), h.U16(6);
    for (int i = 0; i < 6; ++i)
        h.U8(0);
    // One FAT sector, the directory's place, the 4096-byte limit for the mini stream, and
    // 0xFFFFFFFE (end of chain) where a mini FAT or further DIFAT sectors would start, as there
    // are none.
    h.U32(0), h.U32(1), h.U32(dirSector), h.U32(0), h.U32(4096), h.U32(0xFFFFFFFE), h.U32(0), h.U32(0xFFFFFFFE), h.U32(0);
    h.U32(0); // DIFAT[0]: the FAT is sector 0
    // Marks the other 108 places as free and brings the header to exactly 512 bytes. A different
    // count would move every sector behind it.
    for (int i = 1; i < 109; ++i)
        h.U32(0xFFFFFFFF);
    Bytes fat;
    // Entry 0 describes the FAT's own sector and carries the mark for that, not a link.
    fat.U32(0xFFFFFFFD);
    // Each entry names the sector that follows it in the stream: 1 leads to 2 and so on to 8,
    // which ends the chain.
    for (uint32_t s = 1; s <= streamSectors; ++s)
        fat.U32(s == streamSectors ? 0xFFFFFFFE : s + 1);
    // The directory is a chain of a single sector, so its entry is an end mark straight away.
    fat.U32(0xFFFFFFFE);
    // Ten entries are in use here, and the remaining 118 are marked free so that the table fills
    // its sector.
    while (fat.v.size() < 512)
        fat.U32(0xFFFFFFFF);
    Bytes dir;
    // Each call adds 128 bytes, so four calls make one directory sector. The siblings are set to
    // none, and the child is the index of another entry.
    const auto entry = [&](const std::string &name, int type, uint32_t child, uint32_t start, uint32_t size) {
        // The name takes 32 UTF-16 units, padded with zeros. It may have 31 characters at most, so
        // that a terminating zero remains.
        for (size_t i = 0; i < 32; ++i)
            dir.U16(i < name.size() ? name[i] : 0);
        // The length is in bytes and includes the terminating zero: "Workbook" gives (8 + 1) * 2 =
        // 18. An unused entry has 0.
        dir.U16(name.empty() ? 0 : static_cast<int>(name.size() + 1) * 2), dir.U8(type), dir.U8(1);
        dir.U32(0xFFFFFFFF), dir.U32(0xFFFFFFFF), dir.U32(child);
        for (int i = 0; i < 16 + 4 + 16; ++i)
            dir.U8(0);
        dir.U32(start), dir.U32(size), dir.U32(0);
    };
    // The root points to entry 1 as its child, which is how the stream is found. Its start is an
    // end mark because there is no mini stream.
    entry("Root Entry", 5, 1, 0xFFFFFFFE, 0);
    entry("Workbook", 2, 0xFFFFFFFF, 1, streamSize);
    // Two unused entries fill the sector up to 4 * 128 = 512 bytes.
    entry("", 0, 0xFFFFFFFF, 0xFFFFFFFF, 0);
    entry("", 0, 0xFFFFFFFF, 0xFFFFFFFF, 0);
    // The order of these pieces must match the sector numbers given in the header, the FAT and the
    // directory.
    std::vector<uint8_t> file = h.v;
    file.insert(file.end(), fat.v.begin(), fat.v.end());
    file.insert(file.end(), stream.begin(), stream.end());
    file.insert(file.end(), dir.v.begin(), dir.v.end());
    return file;
}

// ---- reading a member of a zip file ----

uint32_t Le(const std::vector<uint8_t> &z, size_t at, int n)
{
    // Reads n bytes, at most 4, with the low byte first. The at() call throws std::out_of_range
    // past the end, so a bad offset fails the test instead of reading foreign memory.
    uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v |= static_cast<uint32_t>(z.at(at + static_cast<size_t>(i))) << (8 * i);
    return v;
}

// The member's text, or "" when the zip has no such member.
std::string ZipMember(const std::vector<uint8_t> &z, const std::string &name)
{
    // The end record is 22 bytes long when the archive has no comment, so the search starts there
    // and walks back over a comment if there is one.
    size_t eocd = z.size() - 22;
    while (eocd > 0 && Le(z, eocd, 4) != 0x06054b50)
        --eocd;
    // From here at walks the central directory, whose start and number of entries are in the end
    // record.
    size_t at = Le(z, eocd + 16, 4);
    for (uint32_t i = 0, n = Le(z, eocd + 10, 2); i < n; ++i) {
        // The sizes come from the central directory because a local header may leave them 0 when
        // the writer streamed its data.
        const uint32_t method = Le(z, at + 10, 2), packed = Le(z, at + 20, 4), size = Le(z, at + 24, 4);
        const uint32_t nameLen = Le(z, at + 28, 2), extra = Le(z, at + 30, 2), comment = Le(z, at + 32, 2);
        const uint32_t local = Le(z, at + 42, 4);
        const std::string member(z.begin() + static_cast<long>(at + 46), z.begin() + static_cast<long>(at + 46 + nameLen));
        if (member == name) {
            // The local header repeats the name and has an extra field of its own, which may
            // differ in length from the central one. The data's start therefore needs the local
            // lengths.
            const size_t data = local + 30 + Le(z, local + 26, 2) + Le(z, local + 28, 2);
            std::string out(size, '\0');
            if (method == 0)
                return std::string(z.begin() + static_cast<long>(data), z.begin() + static_cast<long>(data + size));
            // The zeroed structure makes zlib use its default allocator. A negative window size of
            // -15 means raw deflate data, as zip members carry no zlib header.
            z_stream s = {};
            inflateInit2(&s, -15);
            s.next_in = const_cast<Bytef *>(z.data() + data);
            s.avail_in = packed;
            s.next_out = reinterpret_cast<Bytef *>(out.data());
            s.avail_out = size;
            // The output buffer has the member's full size, so a single call can finish the
            // stream.
            inflate(&s, Z_FINISH);
            inflateEnd(&s);
            return out;
        }
        // An entry is 46 fixed bytes followed by name, extra field and comment. Leaving one out
        // would put the next round in the middle of an entry.
        at += 46 + nameLen + extra + comment;
    }
    return "";
}

// A workbook package as another program writes it: one sheet named in
// workbook.xml and found through its relationship, shared strings with
// runs, the given sheetData.
std::vector<uint8_t> XlsxPackage(const std::string &sheetData)
{
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // The sheet is not called sheet1.xml and its target is an absolute path, so a reader must
    // follow rId7 to find it. Shared string 1 is "In" plus "k", with a phonetic "x" that is not
    // part of the text. The sheet data goes in as it is, so callers must pass escaped, well-formed
    // XML that uses the string indexes 0 and 1.
    return kvtest::StoredZip({
        {"xl/workbook.xml", "<?xml version=\"1.0\"?><workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel +
                                "\"><sheets><sheet name=\"Costs\" sheetId=\"1\" r:id=\"rId7\"/></sheets>"
                                "<definedNames><definedName name=\"Total\">Costs!$B$1:$B$3</definedName>"
                                "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">Costs!$A$1</definedName>"
                                "</definedNames></workbook>"},
        {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"rId7\" Target=\"/xl/worksheets/costs.xml\"/>"
                                       "</Relationships>"},
        {"xl/sharedStrings.xml", "<sst xmlns=\"" + main + "\"><si><t>Pen</t></si><si><r><t>In</t></r><r><t>k</t></r>"
                                 "<rPh><t>x</t></rPh></si></sst>"},
        {"xl/worksheets/costs.xml", "<worksheet xmlns=\"" + main + "\"><sheetData>" + sheetData + "</sheetData></worksheet>"},
    });
}

std::string FileText(const std::string &path)
{
    // Bytes become characters one for one, so the tests compare separators and line ends exactly.
    const std::vector<uint8_t> bytes = kvtest::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// The fixture's cells count from 0 and appear here counted from 1, so number(2, 1, 42) is read as
// row 3, column 2. That cell also sets the last used row.
TEST(Files, ReadsAnXlsWorkbook)
{
    kvtest::TempFolder dir;
    kvtest::WriteBytes(dir.File("costs.xls"), CompoundFile(WorkbookStream()));
    CF1Book b;
    EXPECT_EQ(b.ReadFile(dir.File("costs.xls"), WB_FILE_EXCEL), WB_FILE_EXCEL);
    EXPECT_EQ(b.SheetName(1), "Costs");
    EXPECT_EQ(b.Text(1, 1), "Item");
    EXPECT_EQ(b.Text(2, 1), "Pen");
    EXPECT_EQ(b.Number(2, 2), 2.5);
    EXPECT_EQ(b.Number(3, 2), 42);
    EXPECT_EQ(b.LastUsedRow(), 3);
}

TEST(Files, RefusesWhatItCannotRead)
{
    kvtest::TempFolder dir;
    std::vector<uint8_t> broken = CompoundFile(WorkbookStream());
    // Leaves the 512-byte header and 488 bytes of the FAT. The stream and the directory that the
    // header points to are gone.
    broken.resize(1000);
    kvtest::WriteBytes(dir.File("broken.xls"), broken);
    kvtest::WriteBytes(dir.File("plain.bin"), {1, 2, 3});
    CF1Book b;
    // A mark to check after the failed reads: a refused file must not clear or half fill the book.
    b.SetText(1, 1, "kept");
    EXPECT_THROW(b.ReadFile(dir.File("broken.xls"), WB_FILE_EXCEL), WorkbookError);
    EXPECT_THROW(b.ReadFile(dir.File("plain.bin"), WB_FILE_AUTO), WorkbookError);
    EXPECT_THROW(b.ReadFile(dir.File("missing.vts"), WB_FILE_NATIVE), WorkbookError);
    EXPECT_EQ(b.Text(1, 1), "kept");
    // A named pipe is refused unread, by each reader: opening it would wait for good.
    const kvtest::NamedPipes pipes(dir, {"pipe.xls", "pipe.xlsx", "pipe.txt"});
    for (const std::string &pipe : pipes.Paths())
        EXPECT_THROW(b.ReadFile(pipe, pipe.ends_with(".txt") ? WB_FILE_TEXT : WB_FILE_AUTO), WorkbookError) << pipe;
    // Called directly, the two package readers report XlsxError, while ReadFile reports
    // WorkbookError for the same pipes.
    EXPECT_THROW(ReadXlsBook(pipes.Paths()[0], 100, 100, 4), XlsxError);
    EXPECT_THROW(ReadXlsxPackage(pipes.Paths()[1], 100, 100, 4, 1 << 20), XlsxError);
    EXPECT_EQ(b.Text(1, 1), "kept");
}

TEST(Files, WritesAnXlsxWorkbook)
{
    kvtest::TempFolder dir;
    CF1Book b;
    // The colon and both slashes each become an underscore, so the name is written as
    // "C__reports_box data.xls".
    b.SetSheetName(1, "C:/reports/box data.xls"); // a report names its sheet after the file
    b.SetText(1, 1, "LINE #");
    b.SetNumber(2, 1, 42);
    b.SetFormula(3, 1, "A2*2");
    b.WriteFile(dir.File("out.xlsx"), WB_FILE_EXCEL);
    const std::vector<uint8_t> zip = kvtest::ReadBytes(dir.File("out.xlsx"));
    const std::string sheet = ZipMember(zip, "xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find("<c r=\"A2\" s=\"1\"><v>42</v></c>"), std::string::npos) << sheet;
    // The formula is stored together with its result, 42 * 2 = 84.
    EXPECT_NE(sheet.find("<f>A2*2</f><v>84</v>"), std::string::npos) << sheet;
    EXPECT_NE(ZipMember(zip, "xl/sharedStrings.xml").find("LINE #"), std::string::npos);
    EXPECT_NE(ZipMember(zip, "xl/workbook.xml").find("name=\"C__reports_box data.xls\""), std::string::npos);
}

// A chart goes into the .xlsx file as a chart of its kind over its data.
TEST(Files, XlsxWorkbooksCarryCharts)
{
    kvtest::TempFolder dir;
    CF1Book b;
    b.SetSheetName(1, "Data");
    b.SetNumber(2, 2, 4);
    b.SetNumber(3, 2, 6);
    // The selection has to come before the charts, as the first one takes its data from it. Rows
    // come first here: rows 2 to 3 of column 2 are B2:B3.
    b.Select(2, 2, 3, 2);
    // Columns come first here and count from 0, unlike Select: the corner 3, 1 is D2. No type is
    // set, and the test expects a bar chart.
    b.AddObject(OBJECT_CHART, 3, 1, 7, 11);
    // The value AddObject returns names the new chart for SetChartType. As the second chart added
    // it ends up in chart2.xml.
    b.SetChartType(b.AddObject(OBJECT_CHART, 0, 12, 2, 20), CHART_LINE);
    b.WriteFile(dir.File("chart.xlsx"), WB_FILE_EXCEL);
    const std::vector<uint8_t> zip = kvtest::ReadBytes(dir.File("chart.xlsx"));
    const std::string bars = ZipMember(zip, "xl/charts/chart1.xml");
    EXPECT_NE(bars.find("<c:barChart>"), std::string::npos) << bars;
    EXPECT_NE(bars.find("Data!$B$2:$B$3"), std::string::npos) << bars;
    EXPECT_NE(ZipMember(zip, "xl/charts/chart2.xml").find("<c:lineChart>"), std::string::npos);
    // Anchored where the chart stands: from D2.
    const std::string drawing = ZipMember(zip, "xl/drawings/drawing1.xml");
    EXPECT_NE(drawing.find("<xdr:from><xdr:col>3</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row>"), std::string::npos) << drawing;
}

// What the .xlsx writer writes reads back with every sheet, value, formula
// and name; a damaged package is refused and the book keeps what it held.
TEST(Files, XlsxWorkbooksComeBack)
{
    kvtest::TempFolder dir;
    CF1Book b;
    b.SetSheetCount(2);
    b.SetSheetName(1, "Data");
    b.SetSheetName(2, "Work sheet");
    b.SetText(1, 1, "Cost \xE9"); // Windows-1252 e acute
    b.SetNumber(2, 2, 4.25);
    b.SetNumber(3, 2, -6);
    b.SetEntry(4, 2, "TRUE");
    // The formula uses the name Costs before it is defined two calls later, so defining the name
    // must bring the cell up to date: 4.25 - 6 = -1.75.
    b.SetFormula(5, 2, "SUM(Costs)");
    b.SetFormula(6, 2, "IF(B4,'Work sheet'!A1&\"x\",\"no\")");
    b.SetDefinedName("Costs", "Data!$B$2:$B$3");
    b.SetDefinedName("Kestrova", "Data!$A$1:$B$6");
    // The cell calls work on the current sheet, so the next two fill "Work sheet" until sheet 1 is
    // chosen again.
    b.SetCurrentSheet(2);
    b.SetText(1, 1, "w");
    b.SetFormula(2, 3, "Data!B2*2");
    b.SetCurrentSheet(1);
    b.WriteFile(dir.File("book.xlsx"), WB_FILE_EXCEL_BOOK);

    CF1Book back;
    // The result tells what the file turned out to be: asked for WB_FILE_EXCEL, the reader reports
    // WB_FILE_EXCEL_BOOK.
    ASSERT_EQ(back.ReadFile(dir.File("book.xlsx"), WB_FILE_EXCEL), WB_FILE_EXCEL_BOOK);
    ASSERT_EQ(back.SheetCount(), 2);
    EXPECT_EQ(back.SheetName(2), "Work sheet");
    EXPECT_EQ(back.DefinedNames(), b.DefinedNames());
    for (const std::string &name : b.DefinedNames())
        EXPECT_EQ(back.DefinedName(name), b.DefinedName(name)) << name;
    for (int sheet = 1; sheet <= 2; ++sheet) {
        b.SetCurrentSheet(sheet);
        back.SetCurrentSheet(sheet);
        // The used areas are compared first, because the loops run over the area of b and would
        // miss extra cells in the book read back.
        EXPECT_EQ(back.LastUsedRow(), b.LastUsedRow());
        EXPECT_EQ(back.LastUsedCol(), b.LastUsedCol());
        for (int row = 1; row <= b.LastUsedRow(); ++row)
            for (int col = 1; col <= b.LastUsedCol(); ++col) {
                EXPECT_EQ(back.Entry(row, col), b.Entry(row, col)) << sheet << ":" << row << "," << col;
                EXPECT_EQ(back.Text(row, col), b.Text(row, col)) << sheet << ":" << row << "," << col;
                EXPECT_EQ(back.CellType(row, col), b.CellType(row, col)) << sheet << ":" << row << "," << col;
            }
    }
    back.SetCurrentSheet(1);
    EXPECT_EQ(back.Text(5, 2), "-1.75");
    // B4 is TRUE, so the formula joins the "w" of the other sheet with "x".
    EXPECT_EQ(back.Text(6, 2), "wx");

    // Cut short.
    std::vector<uint8_t> bytes = kvtest::ReadBytes(dir.File("book.xlsx"));
    // A zip file has its directory at the end, so cutting off the second half removes it.
    bytes.resize(bytes.size() / 2);
    kvtest::WriteBytes(dir.File("cut.xlsx"), bytes);
    EXPECT_THROW(back.ReadFile(dir.File("cut.xlsx"), WB_FILE_AUTO), WorkbookError);
    EXPECT_EQ(back.Text(1, 1), "Cost \xE9");
}

// Packages of other writers: shared strings with runs, inline strings,
// logicals and errors, a shared formula whose copies move their references,
// cells without a reference; a sheet past the limits and a shared string
// that is not there are refused.
TEST(Files, XlsxWorkbooksOfOtherWriters)
{
    kvtest::TempFolder dir;
    // The cells of row 3 carry no reference and take the next column each: "Cap" in A3, then B3 up
    // to the empty F3. The copies of shared formula 0 have no text and get it from C1, moved down
    // by their distance.
    kvtest::WriteBytes(dir.File("costs.xlsx"),
                       XlsxPackage("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>2.5</v></c>"
                                   "<c r=\"C1\"><f t=\"shared\" ref=\"C1:C3\" si=\"0\">B1*2</f><v>5</v></c></row>"
                                   "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c><c r=\"B2\"><v>4</v></c>"
                                   "<c r=\"C2\"><f t=\"shared\" si=\"0\"/><v>8</v></c></row>"
                                   "<row r=\"3\"><c t=\"inlineStr\"><is><t>Cap</t></is></c><c><v>1</v></c>"
                                   "<c><f t=\"shared\" si=\"0\"/><v>2</v></c><c t=\"b\"><v>1</v></c><c t=\"e\"><v>#N/A</v></c>"
                                   "<c s=\"3\"/></row>"
                                   "<row r=\"5\"><c r=\"B5\"><f>SUM(Total)</f><v>7.5</v></c></row>"));
    CF1Book b;
    ASSERT_EQ(b.ReadFile(dir.File("costs.xlsx"), WB_FILE_AUTO), WB_FILE_EXCEL_BOOK);
    EXPECT_EQ(b.SheetName(1), "Costs");
    EXPECT_EQ(b.Text(1, 1), "Pen");
    EXPECT_EQ(b.Text(2, 1), "Ink");
    EXPECT_EQ(b.Text(3, 1), "Cap");
    EXPECT_EQ(b.Formula(2, 3), "B2*2");
    EXPECT_EQ(b.Formula(3, 3), "B3*2");
    EXPECT_EQ(b.Number(3, 3), 2);
    EXPECT_EQ(b.Text(3, 4), "TRUE");
    EXPECT_EQ(b.Text(3, 5), "#N/A");
    EXPECT_EQ(b.CellType(3, 6), b.CellType(9, 9)); // a formatted empty cell stays empty
    // The built-in print area of the package is not listed among the names.
    EXPECT_EQ(b.DefinedNames(), std::vector<std::string>{"Total"});
    // Total is B1:B3, so the sum is 2.5 + 4 + 1.
    EXPECT_EQ(b.Number(5, 2), 7.5);

    // Column IW is number 257 (9 * 26 + 23) and row 70000 is too far down. The package has strings
    // 0 and 1, so index 2 is missing, and "1A" is not a cell reference.
    for (const char *bad : {"<row r=\"1\"><c r=\"IW1\"><v>1</v></c></row>", "<row r=\"70000\"><c><v>1</v></c></row>",
                            "<row><c t=\"s\"><v>2</v></c></row>", "<row><c r=\"1A\"><v>1</v></c></row>"}) {
        kvtest::WriteBytes(dir.File("bad.xlsx"), XlsxPackage(bad));
        EXPECT_THROW(b.ReadFile(dir.File("bad.xlsx"), WB_FILE_AUTO), WorkbookError) << bad;
        EXPECT_EQ(b.Text(1, 1), "Pen") << bad;
    }
}

// A text of the code page keeps its bytes (its punctuation too); a cell
// the code page cannot hold refuses the file, saying where, and the book
// stays as it was rather than take "?" in its place.
TEST(Files, XlsxTextsAreKeptWholeOrRefused)
{
    kvtest::TempFolder dir;
    kvtest::WriteBytes(dir.File("kept.xlsx"), XlsxPackage("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>"
                                                          "Pay €5 – “now”…</t></is></c></row>"));
    CF1Book b;
    ASSERT_EQ(b.ReadFile(dir.File("kept.xlsx"), WB_FILE_AUTO), WB_FILE_EXCEL_BOOK);
    // The literal is split after \x80 because a hex escape takes in all hex digits that follow,
    // and the 5 would become part of it.
    EXPECT_EQ(b.Text(1, 1), "Pay \x80" "5 \x96 \x93now\x94\x85");
    kvtest::WriteBytes(dir.File("tokyo.xlsx"), XlsxPackage("<row r=\"2\"><c r=\"B2\" t=\"inlineStr\"><is><t>"
                                                           "Tokyo 東京 café</t></is></c></row>"));
    // Caught by hand and not with EXPECT_THROW, since the message is checked as well. Reaching
    // ADD_FAILURE means the file was accepted.
    try {
        b.ReadFile(dir.File("tokyo.xlsx"), WB_FILE_AUTO);
        ADD_FAILURE() << "read";
    } catch (const WorkbookError &error) {
        EXPECT_NE(std::string(error.what()).find("Sheet 1, cell B2"), std::string::npos) << error.what();
        // The full stop closes the list right after the two characters, so the é of the same cell,
        // which the code page has, is not reported.
        EXPECT_NE(std::string(error.what()).find("U+6771 U+4EAC."), std::string::npos) << error.what();
    }
    EXPECT_EQ(b.Text(1, 1), "Pay \x80" "5 \x96 \x93now\x94\x85");
    EXPECT_EQ(b.Text(2, 2), "");
}

// What a reader that does not calculate sees: text, logical and error
// results are stored with their formulas, not 0; an error constant comes
// back as that error. A formula calling a function this program lacks
// keeps the value its file stores (one without a value stays #NAME?).
TEST(Files, XlsxValuesNeedNoRecalculation)
{
    kvtest::TempFolder dir;
    CF1Book b;
    b.SetNumber(1, 1, 10);
    // The model counts sheets from 0 but rows and columns from 1, so this is A2 of the first
    // sheet.
    b.Model().SetConstant(0, 2, 1, CellValue::Error(ErrorCode::NA));
    b.SetFormula(2, 2, "ISNA(A2)");
    b.SetFormula(3, 1, "IF(A1>5,\"big\",\"small\")");
    b.SetFormula(4, 1, "MID(\"abcdef\",2,3)");
    b.SetFormula(5, 1, "1/0");
    b.SetFormula(6, 1, "A1>5");
    b.SetFormula(7, 1, "A1*2");
    b.WriteFile(dir.File("values.xlsx"), WB_FILE_EXCEL_BOOK);
    const std::string sheet = ZipMember(kvtest::ReadBytes(dir.File("values.xlsx")), "xl/worksheets/sheet1.xml");
    // An error constant is written as a formula of just that error, and the > inside a formula is
    // escaped.
    for (const char *stored : {"<f>#N/A</f><v>#N/A</v>", "<f>ISNA(A2)</f><v>TRUE</v>", "<f>IF(A1&gt;5,\"big\",\"small\")</f><v>big</v>",
                               "<f>MID(\"abcdef\",2,3)</f><v>bcd</v>", "<f>1/0</f><v>#DIV/0!</v>", "<f>A1&gt;5</f><v>TRUE</v>",
                               "<f>A1*2</f><v>20</v>"})
        EXPECT_NE(sheet.find(stored), std::string::npos) << stored << "\n" << sheet;

    CF1Book back;
    ASSERT_EQ(back.ReadFile(dir.File("values.xlsx"), WB_FILE_EXCEL), WB_FILE_EXCEL_BOOK);
    // The formula #N/A written for the constant is turned back into a constant on reading, so the
    // cell has no formula.
    EXPECT_EQ(back.Formula(2, 1), "");
    EXPECT_EQ(back.Text(2, 1), "#N/A");
    EXPECT_EQ(back.Text(2, 2), "TRUE");
    for (int row = 3; row <= 7; ++row)
        EXPECT_EQ(back.Text(row, 1), b.Text(row, 1)) << row;

    kvtest::WriteBytes(dir.File("newer.xlsx"),
                       XlsxPackage("<row r=\"1\"><c r=\"A1\" t=\"str\"><f>_xlfn.CONCAT(\"a\",\"b\")</f><v>ab</v></c>"
                                   "<c r=\"B1\" t=\"b\"><f>_xlfn.XOR(TRUE,FALSE)</f><v>1</v></c>"
                                   "<c r=\"C1\"><f>1+_xlfn.IFS(TRUE,2)</f><v>3</v></c>"
                                   "<c r=\"D1\"><f>_xlfn.CONCAT(\"a\")</f></c>"
                                   "<c r=\"E1\" t=\"e\"><f>_xlfn.IFS(FALSE,1)</f><v>#N/A</v></c></row>"));
    CF1Book newer;
    ASSERT_EQ(newer.ReadFile(dir.File("newer.xlsx"), WB_FILE_AUTO), WB_FILE_EXCEL_BOOK);
    // D1 has no stored value and shows #NAME?. E1 shows its stored #N/A, and C1 keeps 3 although
    // just a part of its formula is unknown.
    const char *shown[] = {"ab", "TRUE", "3", "#NAME?", "#N/A"};
    for (int col = 1; col <= 5; ++col)
        EXPECT_EQ(newer.Text(1, col), shown[col - 1]) << col;
    EXPECT_EQ(newer.Formula(1, 4), "_XLFN.CONCAT(\"a\")");

    // Copied by its entry (Import from File does so) the constant stays an error.
    CF1Book typed;
    typed.SetEntry(1, 1, back.Entry(2, 1));
    // The apostrophe makes the entry plain text, so ISNA is FALSE for it although both cells look
    // alike.
    typed.SetEntry(2, 1, "'#N/A");
    typed.SetFormula(1, 2, "ISNA(A1)");
    typed.SetFormula(2, 2, "ISNA(A2)");
    EXPECT_EQ(typed.Text(1, 2), "TRUE");
    EXPECT_EQ(typed.Text(2, 2), "FALSE");
}

TEST(Files, NativeTextAndHtml)
{
    kvtest::TempFolder dir;
    CF1Book b;
    b.SetText(1, 1, "a<b>");
    b.SetNumber(1, 2, 1.5);
    b.SetText(2, 1, "x");
    b.SetFormula(2, 2, "B1*2");

    b.WriteFile(dir.File("book.vts"), WB_FILE_NATIVE);
    EXPECT_EQ(kvtest::ReadBytes(dir.File("book.vts")), b.WriteToBlock());
    CF1Book c;
    EXPECT_EQ(c.ReadFile(dir.File("book.vts"), WB_FILE_AUTO), WB_FILE_NATIVE);
    EXPECT_EQ(c.Number(2, 2), 3);

    b.WriteRange(dir.File("range.txt"), WB_FILE_TEXT, 1, 1, 2, 2);
    // Tabs separate the cells, each row ends with a newline, and the formula appears as its value
    // 3. Nothing is escaped, unlike in the HTML below.
    EXPECT_EQ(FileText(dir.File("range.txt")), "a<b>\t1.5\nx\t3\n");
    CF1Book d;
    // WB_FILE_TEXT_IMPORT is a way to read, and the format reported back is WB_FILE_TEXT.
    EXPECT_EQ(d.ReadFile(dir.File("range.txt"), WB_FILE_TEXT_IMPORT), WB_FILE_TEXT);
    EXPECT_EQ(d.Number(2, 2), 3);
    EXPECT_EQ(d.Text(1, 1), "a<b>");

    b.WriteFile(dir.File("sheet.html"), WB_FILE_HTML);
    const std::string html = FileText(dir.File("sheet.html"));
    EXPECT_NE(html.find("<td>a&lt;b&gt;</td><td align=\"right\">1.5</td>"), std::string::npos) << html;
}

// Every writer replaces a file only by a complete new one that keeps the old
// file's permissions, and leaves nothing else in the folder.
TEST(Files, WritersReplaceAFileWhenCompleteAndKeepItsMode)
{
    kvtest::TempFolder dir;
    CF1Book b;
    b.SetText(1, 1, "new");
    // With this mask a newly created file would typically get 0644, so finding 0640 below shows
    // that the mode came from the old file. The mask belongs to the whole process and is put back
    // after the loop.
    const mode_t savedMask = ::umask(022);
    const std::pair<const char *, int> files[] = {
        {"book.vts", WB_FILE_NATIVE}, {"sheet.txt", WB_FILE_TEXT}, {"sheet.html", WB_FILE_HTML}, {"book.xlsx", WB_FILE_EXCEL}};
    for (const auto &[name, type] : files) {
        const std::string path = dir.File(name);
        kvtest::WriteBytes(path, {'o', 'l', 'd'});
        ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
        b.WriteFile(path, type);
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u) << name;
        // The old file had three bytes, so a larger size shows that it was replaced.
        EXPECT_GT(info.st_size, 3) << name;
    }
    ::umask(savedMask);
    // Four files were written, and a temporary file left behind would make the count higher.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 4);

    // A write that fails half way leaves the old file as it was.
    for (int row = 1; row <= 200; ++row)
        b.SetText(row, 1, std::string(40, 'x'));
    const std::string path = dir.File("sheet.txt");
    const std::vector<uint8_t> old = kvtest::ReadBytes(path);
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding the size limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with an error that the writer can report.
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The 200 rows need about 8200 bytes, so the write fails after it has begun. Lowering just the
    // soft limit allows the test to raise it again.
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_THROW(b.WriteFile(path, WB_FILE_TEXT), WorkbookError);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);
    EXPECT_EQ(kvtest::ReadBytes(path), old);
    // The unfinished new file must be gone as well.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 4);
}

} // namespace
