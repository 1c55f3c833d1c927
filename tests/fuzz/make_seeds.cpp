// Writes the generated seeds of the fuzz corpora with the program's own
// writers: documents, undo snapshots, outline sections, metafiles, a
// registry hive, workbook blocks and text, shape palettes. Run by hand
// when a format changes; the files it writes are kept in the tree:
//     kv_fuzz_seeds tests/fuzz/corpus
#include "common/outline_text.h"
#include "common/process_file_builder.h"
#include "document/outline_text_export.h"
#include "document/vanto_doc.h"
#include "layout/layout_engine.h"
#include "model/box.h"
#include "model/connection_line.h"
#include "model/deploy_fixture.h"
#include "model/diagram_title.h"
#include "model/free_object.h"
#include "model/glue_link.h"
#include "model/program_shapes.h"
#include "model/vt_oleclt_item.h"
#include "outside/workbook/cf1book.h"
#include "platform/archive.h"
#include "platform/compound_file.h"
#include "platform/config_files.h"
#include "platform/mem_file.h"
#include "platform/metafile/byte_io.h"
#include "platform/metafile/enh_metafile_dc.h"
#include "platform/metafile/win_metafile_dc.h"
#include "platform/metafile_drawings.h"
#include "platform/registry.h"
#include "querywizard/database_open.h"
#include "querywizard/kmq_image.h"
#include "querywizard/query_file.h"
#include "platform/ui/message_box.h"
#include "shapes/shape_file.h"
#include "shapes/picture_area.h"
#include "shapes/shape_globals.h"
#include "shapes/shape_library.h"
#include "tools/palette_builder.h"
#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using Bytes = std::vector<uint8_t>;
// Set once by main from the command line, before a seed function runs; Put builds its paths from
// it.
std::string g_root;

// Writes one seed to the folder named after its fuzz target: Put("kvp", "seed-boxes-only.kvp",
// ...) gives <corpus>/kvp/seed-boxes-only.kvp. The folder is made when needed, and an older seed
// of that name is truncated first, so no tail of a longer one stays.
void Put(const std::string &target, const std::string &name, const Bytes &bytes)
{
    std::filesystem::create_directories(g_root + "/" + target);
    std::ofstream out(g_root + "/" + target + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

// A file that cannot be opened gives an empty result, not an error, so an empty seed points to a
// write that did not happen.
Bytes ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Records a single ellipse and returns the finished metafile as plain bytes. The recorder gives up
// the picture on Close, and the unique_ptr frees it once the bytes are returned.
Bytes EllipseBits()
{
    EnhMetaFileDC recorder;
    recorder.Ellipse(0, 0, 100, 50);
    std::unique_ptr<EnhMetaFile> picture(recorder.Close());
    return picture->Bits();
}

// Makes a new metafile handle on each call, so the free picture and the embedded item of the rich
// diagram do not share one.
OWNED_PICTURE EllipsePicture()
{
    const Bytes bits = EllipseBits();
    return OWNED_PICTURE(SetEnhMetaFileBits(UINT(bits.size()), bits.data()));
}

// Finds the first box whose whole text matches, or null. Callers use the result directly, so a
// name passed here must change together with the outline text it comes from.
BOX *BoxOf(DIAGRAM_MODEL &model, const std::string &text)
{
    for (BOX *box : model.Boxes())
        if (box->GetText() && text == box->GetText())
            return box;
    return nullptr;
}

// The order matters: the lines are filled in, goto lines matched with their labels, the box tree
// made from the lines, and the model rebuilt from that. Boxes can be looked up with BoxOf only
// afterwards. Callers add the default fonts first.
void TypeOutline(DIAGRAM_MODEL &model, const std::string &text)
{
    kvtest::FillOutline(model.outline, text);
    model.outline.SyncGotoLines();
    model.outline.BuildTree();
    model.Rebuild(0);
}

// Something in every section the program writes, and an embedded item.
void BuildRichDiagram(DIAGRAM_MODEL &model)
{
    model.fonts.AddDefaultFonts();
    // Two blanks make one level. The lines "(again) >L0000" and "-L0000" share a label, which puts
    // a goto and its target into the outline.
    TypeOutline(model, "Plan\nStart\n  Check?\n    (Yes) Ship\n    (No) Hold\n  Close\n  (again) >L0000\n"
                       "  Pack\n  -L0000\n  Done\n");
    auto *title = new DIAGRAM_TITLE("Plan");
    model.titles.AddTail(title);
    // Ties the first outline line, "Plan", to the title of the same text, so that the outline
    // holds a link to something other than a box.
    model.outline.FirstLine()->Link(title);
    CONNECTION_LINE *flow = model.flowConnections.AddLine(BoxOf(model, "Start"), BoxOf(model, "Check?"));
    // The path is given by hand: two points, straight down from y 20 to y 60.
    flow->points = {{10, 20}, {10, 60}};
    flow->SetText("go");
    auto *picture = new FREE_OBJECT(POINT{300, 40}, SIZE{100, 50});
    picture->SetPicture(EllipsePicture());
    model.freeObjects.AddTail(picture);
    auto *text = new FREE_OBJECT("A note");
    text->attributes.shape = FREE_OBJECT::TEXT_SHAPE;
    model.freeObjects.AddTail(text);
    // The link joins a box and the free picture made above. Both ends are set before the offset is
    // updated, so that it is taken with the two in place.
    auto *glue = new GLUE_LINK;
    glue->SetBox(BoxOf(model, "(Yes) Ship"));
    glue->SetObject(picture);
    glue->UpdateOffset();
    model.glueLinks.AddTail(glue);
    // The same class as the flow line above, but of another kind and kept in another list, so both
    // lists have a record in the file.
    auto *tool = new CONNECTION_LINE;
    tool->kind = ITEM_TOOL_LINE;
    tool->points = {{0, 0}, {50, 50}, {90, 10}};
    model.drawingLines.AddTail(tool);
    kvtest::AddTable(model, {0, 400, 300, 700});
    // The item gets its stored data, a picture and one storage stream before it is moved into the
    // free object; after the move this pointer is null.
    auto item = std::make_unique<VT_OLECLT_ITEM>();
    item->storedData = {1, 2, 3};
    item->SetPicture(EllipsePicture());
    item->storage.SetStream("\1Ole", {9, 8, 7});
    auto *embedded = new FREE_OBJECT(std::move(item));
    embedded->SetRect({20, 30, 120, 90});
    model.freeObjects2.AddTail(embedded);
    model.pageLayout.settings.scaling.pagesAcross = 2;
    model.workbookBlock = {8, 0, 0, 0, 11, 0, 0, 0, 22, 0, 0, 0};
}

// Saving takes a path, so the document goes through a file in the temporary folder and is read
// back. A second save under the same name replaces the first.
Bytes SaveDocument(VANTO_DOC &document, const std::string &folder, const char *name)
{
    const std::string path = folder + "/" + name;
    document.OnSaveDocument(path.c_str());
    return ReadAll(path);
}

// Takes the "Contents" stream out of a saved document, so that a seed can start with the program's
// own records instead of the compound file around them.
Bytes ContentsOf(const Bytes &compound, const std::string &folder)
{
    const std::string path = folder + "/contents.kvm";
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // it is opened again below.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(compound.data()),
                                                std::streamsize(compound.size()));
    return CompoundFile::Open(path).Root().GetStream("Contents");
}

// Feeds six targets from a few documents: document, undo, page_grid, marlox, outline and
// outline_text. The rich and flowchart documents are reused down to the end, so a change to either
// alters seeds of several targets.
void DocumentSeeds(const std::string &folder)
{
    VANTO_DOC rich;
    BuildRichDiagram(rich.model);
    const Bytes richFile = SaveDocument(rich, folder, "rich.kvm");
    Put("document", "seed-rich.kvm", richFile);
    Bytes contents = ContentsOf(richFile, folder);
    Put("document", "seed-rich-contents.bin", contents);
    // Version 6265: the settings of old files, boxes moved back where they were.
    contents[0] = 0x79, contents[1] = 0x18;
    // The version is the first two bytes, low byte first: 0x79 + 0x18 * 256 = 121 + 6144 = 6265.
    // The rest of the stream stays as the current writer laid it out.
    Put("document", "seed-rich-6265.bin", contents);

    VANTO_DOC flowchart;
    flowchart.model.fonts.AddDefaultFonts();
    // The four backslashes in the source put two at the end of the line "Which way?".
    TypeOutline(flowchart.model, "Orders\n  Take the order\n  In stock?\n    (Yes) Ship it\n    (No) Reorder\n"
                                 "  Which way?\\\\\n    (Post) Post it\n    (Van) Drive it\n  Send the invoice\n");
    Put("document", "seed-flowchart.bin", ContentsOf(SaveDocument(flowchart, folder, "flow.kvm"), folder));

    // The lower limit: no outline, no boxes, and not even the default fonts added.
    VANTO_DOC empty;
    Put("document", "seed-empty.bin", ContentsOf(SaveDocument(empty, folder, "empty.kvm"), folder));

    // Undo snapshots of the rich diagram, each after the byte of its kind.
    const int kinds[] = {0, 1, 2};
    for (int kind : kinds) {
        MemFile file;
        {
            // The archive is closed and gone before the bytes of the memory file are taken; the
            // other archives here keep to the same order.
            Archive ar(file, Archive::store);
            if (kind == 0)
                rich.model.WriteUndoFull(ar);
            else if (kind == 1)
                rich.model.WriteUndoCanvas(ar);
            else
                rich.model.WriteUndoDeployment(ar);
            ar.Close();
        }
        // The braces matter: they make one byte holding the kind. With parentheses, kind 2 would
        // give two zero bytes.
        Bytes snapshot{uint8_t(kind)};
        snapshot.insert(snapshot.end(), file.Data().begin(), file.Data().end());
        Put("undo", "seed-" + std::string(kind == 0 ? "full" : kind == 1 ? "canvas" : "deployment") + ".bin",
            snapshot);
    }
    // The page grid's walks: the documents above, and one of four pages.
    Put("page_grid", "seed-rich.kvm", richFile);
    Put("page_grid", "seed-flowchart.bin", ContentsOf(SaveDocument(flowchart, folder, "flow.kvm"), folder));
    VANTO_DOC paged;
    paged.model.fonts.AddDefaultFonts();
    TypeOutline(paged.model, "Wide\nFirst\nSecond\nThird\n");
    // The box exists only after TypeOutline. It is moved to 2000, 1500, and the extent passed to
    // UpdatePageCounts, 2100 by 1600, reaches past that point.
    BoxOf(paged.model, "Third")->x = 2000;
    BoxOf(paged.model, "Third")->y = 1500;
    paged.model.pageBreaks.UpdatePageCounts(2100, 1600);
    Put("page_grid", "seed-four-pages.bin", ContentsOf(SaveDocument(paged, folder, "paged.kvm"), folder));
    // The converter's text sources, as the outline's text export writes them.
    for (VANTO_DOC *document : {&rich, &flowchart}) {
        // The marlox target reads its first byte as the source's format: 'x' means a workbook,
        // anything else text. The "t" picks text and is cut off before the conversion.
        const std::string text = "t" + OutlineExportText(document->model.outline);
        Put("marlox", document == &rich ? "seed-rich.txt" : "seed-flowchart.txt", Bytes(text.begin(), text.end()));
    }
    for (VANTO_DOC *document : {&rich, &flowchart}) {
        MemFile file;
        {
            Archive ar(file, Archive::store);
            // Renumbering comes first, so the outline list is written with the numbers of the
            // model as it now stands.
            document->model.Renumber();
            document->model.outline.WriteOutlineList(ar);
            ar.Close();
        }
        Put("outline", document == &rich ? "seed-rich.bin" : "seed-flowchart.bin", file.Data());
        // The same bytes serve two targets.
        Put("outline_text", document == &rich ? "seed-rich.bin" : "seed-flowchart.bin", file.Data());
    }
}

// Records each test drawing twice, so seed-3.emf and seed-3.wmf show the same drawing in two
// formats. Numbers follow the order of the list, starting at 1: a drawing put in the middle
// renames the seeds after it.
void MetafileSeeds()
{
    int n = 0;
    for (const metafile_test::NamedDrawing &drawing : metafile_test::Drawings()) {
        ++n;
        {
            EnhMetaFileDC recorder;
            drawing.draw(recorder);
            std::unique_ptr<EnhMetaFile> picture(recorder.Close());
            Put("emf", "seed-" + std::to_string(n) + ".emf", picture->Bits());
        }
        {
            MetaFileDC recorder;
            drawing.draw(recorder);
            std::unique_ptr<MetaFile> picture(recorder.Close());
            Put("wmf", "seed-" + std::to_string(n) + ".wmf", picture->Bits());
        }
    }
}

void RegistrySeeds()
{
    // Starts from an empty registry so that the hive holds just the values set below; the reset at
    // the end keeps them from the seeds made later.
    ResetRegistryState();
    HKEY key = nullptr;
    RegCreateKey(HKEY_CURRENT_USER, "Software\\Kestrova\\Dorvin\\Settings", &key);
    const char text[] = "C:\\Diagrams\\plan.kvm";
    // The size is that of the array, with its closing zero: 20 characters and the zero make 21
    // bytes.
    RegSetValueEx(key, "Last File", 0, REG_SZ, reinterpret_cast<const BYTE *>(text), sizeof text);
    const DWORD zoom = 75;
    RegSetValueEx(key, "Zoom", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&zoom), sizeof zoom);
    // Holds a byte above 0x7F and ends in a zero, so the value cannot pass for text.
    const BYTE blob[] = {1, 2, 0xFF, 0};
    RegSetValueEx(key, "Placement", 0, REG_BINARY, blob, sizeof blob);
    const char odd[] = "caf\xE9\n";
    // A null name sets the key's default value. Its text has a byte outside ASCII and a line
    // break, which a hive kept as text has to write in some special way.
    RegSetValueEx(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE *>(odd), sizeof odd);
    RegSetValueEx(key, "Expand", 0, 2, reinterpret_cast<const BYTE *>(text), sizeof text); // REG_EXPAND_SZ
    // The flush brings the values to disk, where user.reg is read just below.
    RegFlushKey(key);
    RegCloseKey(key);
    Put("registry", "seed-hive.reg", ReadAll(GetConfigFolder() + "/user.reg"));
    ResetRegistryState();
}

void WorkbookSeeds(const std::string &folder)
{
    CF1Book book;
    book.SetSheetCount(2);
    book.SetSheetName(2, "Data");
    book.SetNumber(1, 1, 10);
    book.SetText(2, 1, "abc");
    book.SetEntry(3, 1, "2024-03-05");
    // Rows come before columns, both from 1, so this is cell A4, just below the range it sums.
    // Data!$B$2 is the cell set on the next line: sheet 2, row 2, column 2, holding 4.
    book.SetFormula(4, 1, "SUM(A1:A3)*Data!$B$2");
    book.SetNumberOnSheet(2, 2, 2, 4);
    book.SetDefinedName("Rate", "Data!$B$2");
    // The number format and font calls below take no range; they act on this selection, A1 to A4.
    book.Select(1, 1, 4, 1);
    book.SetNumberFormat("0.00");
    book.SetFont("Arial", 12, true, false, false, false, 0xFF);
    book.SetColWidth(1, 1, 1500);
    book.SetRowHidden(7, true);
    Put("workbook", "seed-book.vts", book.WriteToBlock());
    // The same book again as text, through a file because WriteFile takes a path.
    book.WriteFile(folder + "/book.txt", WB_FILE_TEXT);
    Put("tsv", "seed-book.txt", ReadAll(folder + "/book.txt"));
}

// Builds three shapes, each with a builder in a block of its own, so one builder is gone before
// the next begins.
void PaletteSeeds(const std::string &folder)
{
    SHAPE_LIBRARY library;
    {
        ShapeBuilder shape(library.shapes);
        shape.Rect(0, 0, 96, 48);
        shape.TextRect(4, 4, 92, 44);
    }
    {
        ShapeBuilder shape(library.shapes);
        AREA_OBJECT *a = shape.Ellipse(0, 0, 60, 48);
        AREA_OBJECT *b = shape.RoundRect(36, 0, 96, 48);
        // Joins the two areas into their union. They overlap from x 36 to x 60, so the result is
        // one region from 0 to 96.
        shape.Join(RGN_OR, a, b);
        shape.Polyline({{0, 24}, {96, 24}});
        shape.Bezier({{0, 0}, {30, 48}, {60, 0}, {96, 48}});
        shape.TextArea({{48, 0}, {96, 24}, {48, 48}, {0, 24}});
    }
    {
        ShapeBuilder shape(library.shapes, true);
        shape.Polygon(Star(24, 24, 24, 10, 5, 90));
        shape.TextRect(12, 12, 36, 36);
        shape.Shape().Areas().AddTail(new PICTURE_AREA(RECT{4, 4, 44, 44}, EllipseBits()));
    }
    // The numbers are the shapes' places in the library, in the order built above; a fourth shape
    // would need a 3 here to be in the palette.
    AddPalette(library.palettes, "Mine", {0, 1, 2});
    MemFile file;
    {
        Archive ar(file, Archive::store);
        WriteShapeFile(ar, library);
        ar.Close();
    }
    Put("palette", "seed-kinds.shp", file.Data());
    Put("gorva_palette", "seed-kinds.shp", file.Data());
    (void)folder;
}

// Process files: raw tables (a byte count and the bytes), boxes, lines, a
// title and a line text, in the layout the process-file import reads.
Bytes ProcessFile(const std::vector<std::pair<int, Bytes>> &sections)
{
    return kvtest::ProcessFile(sections);
}

using kvtest::Look;

void ProcessFileSeeds()
{
    ByteWriter raw;
    // The count must equal the number of bytes that follow, here the six letters.
    raw.I32(6);
    for (uint8_t c : {'a', 'b', 'c', 'd', 'e', 'f'})
        raw.U8(c);
    ByteWriter boxes;
    // The record count comes first and must match the loop below; the same holds for the lines,
    // title and line text.
    boxes.I16(3);
    for (int i = 0; i < 3; ++i) {
        boxes.I32(0);
        boxes.I16(60);
        boxes.I16(30);
        boxes.U16(uint16_t(i + 1));
        Look(boxes, uint16_t(i), 2);
    }
    ByteWriter lines;
    lines.I16(2);
    // Two records with the ends 0 to 1 and 1 to 2, which chain the three boxes.
    for (const auto &[from, to] : {std::pair{0, 1}, std::pair{1, 2}}) {
        lines.U16(uint16_t(from));
        lines.U16(uint16_t(to));
        lines.Zeros(2);
        lines.U8(3);
        lines.U8(0);
        lines.U8(0x30);
        lines.Zeros(3);
        lines.U16(2);
        lines.Zeros(8);
    }
    ByteWriter title;
    title.I16(1);
    title.Zeros(8);
    title.U16(4);
    Look(title, 7, 0);
    ByteWriter lineText;
    lineText.I16(1);
    lineText.Zeros(4 + 4 + 2 + 3);
    lineText.U16(5);
    lineText.U16(0);
    lineText.U16(1);
    // Each pair is a section number and its bytes. The same raw table fills sections 1, 2 and 11.
    Put("kvp", "seed-three-boxes.kvp",
        ProcessFile({{1, raw.Bytes()}, {2, raw.Bytes()}, {7, lineText.Bytes()}, {8, title.Bytes()},
                     {5, boxes.Bytes()}, {6, lines.Bytes()}, {11, raw.Bytes()}}));
    // Leaves out lines, title and line text, so the import also starts from a file without those
    // sections.
    Put("kvp", "seed-boxes-only.kvp", ProcessFile({{1, raw.Bytes()}, {5, boxes.Bytes()}}));
}

// A query of two tables, joins, criteria and variable names, read from its
// bytes as laid out and written by the library.
void QueryFileSeeds(const std::string &folder)
{
    const std::string read = folder + "/small.kmq", written = folder + "/written.kmq";
    const std::vector<uint8_t> image = qwtest::SmallQueryImage().data;
    std::ofstream(read, std::ios::binary).write(reinterpret_cast<const char *>(image.data()),
                                                std::streamsize(image.size()));
    // Reading and writing again makes the seed the library's own output, not the hand-made image.
    // The stream above is already closed, so the file is complete when read.
    WriteQueryFile(*ReadQueryFile(read), written);
    Put("query_file", "seed-two-tables.kmq", ReadAll(written));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kv_fuzz_seeds <corpus folder>\n");
        return 2;
    }
    g_root = argv[1];
    // Not const, because mkdtemp puts the folder's real name over the six X's in place.
    std::string folder = (std::filesystem::temp_directory_path() / "kv-seeds-XXXXXX").string();
    if (!mkdtemp(folder.data()))
        return 1;
    // These settings must stand before QApplication is made, as Qt chooses its platform then;
    // "offscreen" lets the tool run without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    // Keeps the registry's files in the temporary folder, so the resets and values of
    // RegistrySeeds stay away from the user's own settings.
    setenv("KV_CONFIG_DIR", (folder + "/config").c_str(), 1);
    QApplication app(argc, argv);
    // Answers message boxes with OK, as nobody is there to click.
    SetMessageBoxScript([](const MessageBoxRequest &) { return IDOK; });
    InstallLayoutEngine();
    // The layout engine and the program's shapes are in place before the first document is built.
    LoadProgramShapes(std::string(KV_FUZZ_PROGRAM_DIR) + "/shapes");
    DocumentSeeds(folder);
    MetafileSeeds();
    RegistrySeeds();
    WorkbookSeeds(folder);
    PaletteSeeds(folder);
    QueryFileSeeds(folder);
    ProcessFileSeeds();
    // The documents are local to the seed functions and gone by now, so none outlives the shapes.
    FreeProgramShapes();
    std::filesystem::remove_all(folder);
    return 0;
}
