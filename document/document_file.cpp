/*
 * Saves a diagram model as a table of offsets followed by sections, and loads it back by seeking
 * to each offset. SectionWriter fills the table while the sections go out, so the table is written
 * once as a placeholder and again at the end. SectionReader jumps to the sections, which lets
 * loading follow its own order: objects first, then tree and outline. Both count offsets from the
 * archive position at the start, so the data may lie inside a larger file. While loading, the
 * file's version is held in a global that the reading code consults.
 */
#include "document_file.h"
#include "model/sheet_link.h"
#include "model/diagram_model.h"
#include "doc_file_header.h"
#include "model/doc_file_version.h"
#include "model/connection_list.h"
#include "model/deploy_table_list.h"
#include "model/font_table.h"
#include "model/free_object_list.h"
#include "model/glue_list.h"
#include "model/marker_display.h"
#include "model/page_breaks.h"
#include "model/path_list.h"
#include "model/title_list.h"
#include "platform/archive.h"
#include "platform/file.h"
#include "platform/code_page.h"
#include "platform/metafile/byte_io.h"
#include <array>
#include <limits>

namespace {

constexpr int32_t TREE_END = -332;
constexpr int32_t VERSION_SETTINGS_FIELDS = 6266; // settings 108 to 117; boxes placed as stored
constexpr int32_t VERSION_SEMICOLON_FLAG = 6268;
constexpr int32_t VERSION_DROPPED_WORKBOOK = 6270;

// Must match the order of the Write calls in WriteDiagramSections and WriteObjectSections.
// SeekToEnd walks it backwards to find where the data stops, so a section missing here or out of
// place would leave the archive at the wrong position.
constexpr std::array WRITE_ORDER = {
    SECTION_BOXES,         SECTION_FLOW,          SECTION_GOTO,         SECTION_TITLES,        SECTION_TOOL_LINES,
    SECTION_SETTINGS,      SECTION_FONTS,         SECTION_BOX_TREE,     SECTION_SAVED_PATHS,   SECTION_OUTLINE,
    SECTION_PAGE_BREAKS,   SECTION_ITEM_DEFAULTS, SECTION_MARKER_DISPLAY, SECTION_PAGE_LAYOUT, SECTION_CODE_PAGE,
    SECTION_PREVIEW,       SECTION_FREE_OBJECTS,  SECTION_DEPLOY_TABLES, SECTION_GLUE_LINKS,   SECTION_CUSTOM_COLORS,
    SECTION_WORKBOOK,      SECTION_QUERIES,
};

[[noreturn]] void Refuse()
{
    throw ArchiveException(ArchiveException::badIndex);
}

// Holds a file's version as the reading version for one read, and gives
// DOC_FILE_VERSION back on every way out.
class ReadingVersionScope {
public:
    // The version is a global and the destructor sets the constant, not the earlier value, so two
    // of these scopes must not overlap.
    explicit ReadingVersionScope(int32_t version) { g_readingVersion = version; }
    ~ReadingVersionScope() { g_readingVersion = DOC_FILE_VERSION; }
    ReadingVersionScope(const ReadingVersionScope &) = delete;
    ReadingVersionScope &operator=(const ReadingVersionScope &) = delete;
};

// Each section starts on a flushed archive, so that its offset is the
// stream's own position; a writer that wrote nothing leaves its slot -1.
class SectionWriter {
public:
    // The base is the position at construction, so the writer has to be made before the table is
    // written.
    SectionWriter(Archive &archive, DOC_FILE_HEADER &fileHeader)
        : ar(archive), header(fileHeader), base(archive.GetPosition())
    {
    }

    template <typename WriteFn>
    void Write(DOC_SECTION section, WriteFn write)
    {
        ar.Flush();
        const uint64_t start = ar.GetPosition();
        // A slot is an int32, so a section may start at most 2147483647 bytes after the base; its
        // length is not limited by this.
        if (start - base > uint64_t(std::numeric_limits<int32_t>::max()))
            throw ArchiveException(ArchiveException::genericException);
        write();
        ar.Flush();
        // With the base at 1000, a first section right after the table starts at 1512 and gets
        // offset 512, the smallest one SeekTo accepts.
        if (ar.GetPosition() > start)
            header.slots[section] = static_cast<int32_t>(start - base);
    }

    uint64_t Base() const { return base; }

private:
    Archive &ar;
    DOC_FILE_HEADER &header;
    uint64_t base;
};

// Seeks to each present section and remembers where the section's reader
// stopped.
class SectionReader {
public:
    SectionReader(Archive &archive, const DOC_FILE_HEADER &fileHeader, uint64_t dataStart)
        : ar(archive), header(fileHeader), base(dataStart), length(archive.GetFile().GetLength())
    {
        ends.fill(-1);
    }

    bool Has(DOC_SECTION section) const { return header.slots[section] >= 0; }

    template <typename ReadFn>
    void Read(DOC_SECTION section, ReadFn read)
    {
        if (!SeekTo(section))
            return;
        read();
        // Recorded for SeekToEnd, which cannot work out a section's length from the table.
        ends[section] = int64_t(ar.GetPosition());
    }

    // To the end of the last section in write order that the file holds;
    // the template preview is never read, so its length is taken here.
    void SeekToEnd()
    {
        // Runs after the other sections have been read, since it relies on their recorded ends. If
        // slots 12, 28, 26, 21 and 18 are -1 and 19 is set, it stops at the end of the free
        // objects. With no section at all the archive stays where it is.
        for (auto it = WRITE_ORDER.rbegin(); it != WRITE_ORDER.rend(); ++it) {
            if (!Has(*it))
                continue;
            if (*it == SECTION_PREVIEW)
                Read(SECTION_PREVIEW, [this] { SkipPreview(); });
            ar.Seek(ends[*it]);
            return;
        }
    }

private:
    // Offsets lie after the section table and inside the data.
    bool SeekTo(DOC_SECTION section)
    {
        // Any negative offset means absent. With the base at 1000 and a file of 5000 bytes,
        // offsets 512 to 3999 are accepted; 300 would point into the table and 4000 to the end of
        // the file.
        const int32_t offset = header.slots[section];
        if (offset < 0)
            return false;
        if (offset < DOC_FILE_HEADER::SIZE || base + uint64_t(offset) >= length)
            Refuse();
        ar.Seek(int64_t(base + uint64_t(offset)));
        return true;
    }

    void SkipPreview()
    {
        int32_t size = 0;
        ar >> size;
        // Checked before the seek, because a negative size would move backwards from the current
        // position.
        if (size < 0)
            Refuse();
        ar.CheckRemaining(uint64_t(size));
        ar.Seek(int64_t(size), FileBase::current);
    }

    Archive &ar;
    const DOC_FILE_HEADER &header;
    uint64_t base;
    uint64_t length;
    std::array<int64_t, DOC_FILE_HEADER::SECTION_COUNT + 1> ends;
};

// Section 12: int32 n, then the block of n + 4 bytes that begins with n.
void WriteWorkbookBlock(Archive &ar, const std::vector<uint8_t> &block)
{
    // The caller makes sure that the block is longer than 4 bytes. A block of 104 bytes is written
    // as 100 and then its 104 bytes, 108 in all.
    ar << static_cast<int32_t>(block.size() - 4);
    ar.Write(block.data(), block.size());
}

// False when the block's length is damaged (negative, past the end of the
// file, or not the one the block begins with): the block is left out, and
// the rest of the document is still read. Where the section ends is then
// unknown, so the reading stops at the end of the file: what may follow the
// last section (the embedded items) is not read from a wrong place.
bool ReadWorkbookBlock(Archive &ar, std::vector<uint8_t> &block)
{
    int32_t n = 0;
    ar >> n;
    // Zero stands for no workbook, not for damage, and leaves the caller's block alone.
    if (n == 0)
        return true;
    std::vector<uint8_t> read;
    // Widened to 64 bits before adding 4, so a length near the int32 limit cannot overflow; n =
    // 100 needs 104 more bytes.
    if (n > 0 && ar.Remaining() >= uint64_t(n) + 4) {
        read.resize(size_t(n) + 4);
        ar.Read(read.data(), read.size());
    }
    if (read.empty() || ByteReader(read.data(), read.size()).I32() != n) {
        ar.Seek(0, FileBase::end);
        return false;
    }
    block = std::move(read);
    return true;
}

void WriteBytes(Archive &ar, const SectionBytes &bytes)
{
    ar.Write(bytes.data(), bytes.size());
}

// Lists are skipped when empty, which keeps their slots at -1; the other sections, from settings
// to code page, always go to the writer.
void WriteDiagramSections(SectionWriter &out, Archive &ar, DIAGRAM_MODEL &model)
{
    if (model.GetCount() > 0)
        out.Write(SECTION_BOXES, [&] { model.Write(ar); });
    if (model.flowConnections.GetCount() > 0)
        out.Write(SECTION_FLOW, [&] { WriteConnectionList(ar, model.flowConnections); });
    if (model.gotoConnections.GetCount() > 0)
        out.Write(SECTION_GOTO, [&] { WriteConnectionList(ar, model.gotoConnections); });
    if (model.titles.GetCount() > 0)
        out.Write(SECTION_TITLES, [&] { WriteTitles(ar, model.titles); });
    if (model.drawingLines.GetCount() > 0)
        out.Write(SECTION_TOOL_LINES, [&] { WriteConnectionList(ar, model.drawingLines); });
    out.Write(SECTION_SETTINGS, [&] { WriteDiagramSettings(ar, model.settings); });
    out.Write(SECTION_FONTS, [&] { WriteFontTable(ar, model.fonts); });
    out.Write(SECTION_BOX_TREE, [&] {
        WriteBoxTree(ar, &model.treeRoot);
        ar << TREE_END;
    });
    if (model.paths.GetCount() > 0)
        out.Write(SECTION_SAVED_PATHS, [&] { WritePathList(ar, model.paths); });
    out.Write(SECTION_OUTLINE, [&] { model.outline.WriteOutlineList(ar); });
    out.Write(SECTION_PAGE_BREAKS, [&] { WritePageBreaks(ar, model.pageBreaks); });
    out.Write(SECTION_ITEM_DEFAULTS, [&] { WriteItemDefaults(ar, model.itemDefaults); });
    out.Write(SECTION_MARKER_DISPLAY, [&] { WriteMarkerDisplay(ar, model.markerDisplay); });
    out.Write(SECTION_PAGE_LAYOUT, [&] { model.pageLayout.Write(ar); });
    out.Write(SECTION_CODE_PAGE, [&] {
        // The code page is that of the machine doing the saving and replaces the one the model got
        // from its file.
        model.codePage = static_cast<int32_t>(GetACP());
        ar << model.codePage;
    });
}

// The template preview is written once, while saving as a template.
void WriteObjectSections(SectionWriter &out, Archive &ar, DIAGRAM_MODEL &model)
{
    if (model.savingTemplate && !model.templatePreview.empty()) {
        out.Write(SECTION_PREVIEW, [&] {
            ar << static_cast<int32_t>(model.templatePreview.size());
            WriteBytes(ar, model.templatePreview);
        });
        model.templatePreview.clear();
    }
    if (model.freeObjects.GetCount() > 0)
        out.Write(SECTION_FREE_OBJECTS, [&] { WriteFreeObjects(ar, model.freeObjects); });
    if (model.deployTables.GetCount() > 0)
        out.Write(SECTION_DEPLOY_TABLES, [&] { WriteDeployTables(ar, model.deployTables); });
    if (model.glueLinks.GetCount() > 0)
        out.Write(SECTION_GLUE_LINKS, [&] { WriteGlueLinks(ar, model.glueLinks); });
    out.Write(SECTION_CUSTOM_COLORS, [&] { model.WriteCustomColors(ar); });
    // Without a worksheet view the block read from the file is written back.
    if (model.sheet)
        model.sheet->SaveWorkbookToMemory();
    // Four bytes or fewer hold no more than a length, so no section is written; the test also
    // keeps the size minus 4 above zero.
    if (model.workbookBlock.size() > 4)
        out.Write(SECTION_WORKBOOK, [&] { WriteWorkbookBlock(ar, model.workbookBlock); });
    if (!model.queries.IsEmpty())
        out.Write(SECTION_QUERIES, [&] { WriteQueryList(ar, model.queries); });
}

void ReadSettings(Archive &ar, DIAGRAM_SETTINGS &settings)
{
    ReadDiagramSettings(ar, settings);
    // Versions below 6266 get fixed values for these three fields, whatever ReadDiagramSettings
    // left in them, before Validate runs.
    if (g_readingVersion < VERSION_SETTINGS_FIELDS) {
        settings.spareDistance = 0;
        settings.firstLevelTop = 0;
        settings.zoom = 50;
    }
    settings.Validate();
}

// Without an outline section the outline is made from the diagram.
void ReadOutline(SectionReader &in, Archive &ar, DIAGRAM_MODEL &model)
{
    // Either way ReadObjectSections has already read the boxes and titles; the default outline
    // needs the diagram in place, and RelinkItems comes after the list it works on.
    if (!in.Has(SECTION_OUTLINE)) {
        model.outline.BuildDefaultOutline();
        return;
    }
    in.Read(SECTION_OUTLINE, [&] { model.outline.ReadOutlineList(ar); });
    model.outline.RelinkItems();
}

void ReadObjectSections(SectionReader &in, Archive &ar, DIAGRAM_MODEL &model)
{
    in.Read(SECTION_BOXES, [&] { model.Read(ar); });
    in.Read(SECTION_FLOW, [&] { ReadConnectionList(ar, model.flowConnections, ITEM_CONNECTION); });
    in.Read(SECTION_GOTO, [&] { ReadConnectionList(ar, model.gotoConnections, ITEM_CONNECTION); });
    in.Read(SECTION_TITLES, [&] { ReadTitles(ar, model.titles); });
    in.Read(SECTION_TOOL_LINES, [&] { ReadConnectionList(ar, model.drawingLines, ITEM_TOOL_LINE); });
    in.Read(SECTION_FREE_OBJECTS, [&] { ReadFreeObjects(ar, model.freeObjects); });
    in.Read(SECTION_GLUE_LINKS, [&] { ReadGlueLinks(ar, model.glueLinks); });
    in.Read(SECTION_CUSTOM_COLORS, [&] { model.ReadCustomColors(ar); });
    in.Read(SECTION_DEPLOY_TABLES, [&] { ReadDeployTables(ar, model.deployTables); });
}

void ReadDiagramSections(SectionReader &in, Archive &ar, DIAGRAM_MODEL &model)
{
    in.Read(SECTION_SETTINGS, [&] { ReadSettings(ar, model.settings); });
    in.Read(SECTION_FONTS, [&] { ReadFontTable(ar, model.fonts); });
    in.Read(SECTION_BOX_TREE, [&] { model.ReadBoxTree(ar); });
    in.Read(SECTION_SAVED_PATHS, [&] { ReadPathList(ar, model.paths); });
    ReadOutline(in, ar, model);
    in.Read(SECTION_PAGE_BREAKS, [&] { ReadPageBreaks(ar, model.pageBreaks); });
    in.Read(SECTION_ITEM_DEFAULTS, [&] { ReadItemDefaults(ar, model.itemDefaults); });
    in.Read(SECTION_MARKER_DISPLAY, [&] { ReadMarkerDisplay(ar, model.markerDisplay); });
    in.Read(SECTION_PAGE_LAYOUT, [&] { model.pageLayout.Read(ar); });
    in.Read(SECTION_CODE_PAGE, [&] { ar >> model.codePage; });
    in.Read(SECTION_WORKBOOK, [&] {
        model.workbookDamaged = !ReadWorkbookBlock(ar, model.workbookBlock);
        // The block of a 6270 file is read and then freed rather than skipped, so that the
        // section's end is still recorded for SeekToEnd.
        if (g_readingVersion == VERSION_DROPPED_WORKBOOK)
            model.FreeWorkbookBlob();
    });
    in.Read(SECTION_QUERIES, [&] { ReadQueryList(ar, model.queries); });
}

} // namespace

Archive &WriteDocumentFile(Archive &ar, DIAGRAM_MODEL &model)
{
    DOC_FILE_HEADER header;
    header.slots[0] = DOC_FILE_VERSION;
    SectionWriter out(ar, header);
    header.Write(ar);
    model.Renumber();
    WriteDiagramSections(out, ar, model);
    WriteObjectSections(out, ar, model);
    ar.Flush();
    // The end is kept so that, after the finished table overwrites the first one, the archive
    // stands behind the last section and a caller can append. The archive has to be seekable.
    const uint64_t end = ar.GetPosition();
    ar.Seek(int64_t(out.Base()));
    header.Write(ar);
    ar.Seek(int64_t(end));
    return ar;
}

Archive &ReadDocumentFile(Archive &ar, DIAGRAM_MODEL &model)
{
    // Set first so that an exception from a section leaves it at -1.
    model.loadStatus = -1;
    model.workbookDamaged = false;
    const uint64_t base = ar.GetPosition();
    DOC_FILE_HEADER header;
    try {
        header.Read(ar);
    } catch (const ArchiveException &) {
        return ar;
    }
    const ReadingVersionScope version(header.Version());
    if (!header.HasReadableVersion())
        return ar;
    // A file without section 28 has no data query.
    model.queries.DeleteAll();
    model.queries.SetRunningNumber(0);
    SectionReader in(ar, header, base);
    ReadObjectSections(in, ar, model);
    ReadDiagramSections(in, ar, model);
    // Version -1 is below both limits, so it gets the treatment of the oldest files, like 6260 to
    // 6265.
    if (g_readingVersion < VERSION_SETTINGS_FIELDS)
        model.SaveOldPositions();
    if (g_readingVersion < VERSION_SEMICOLON_FLAG)
        model.markerDisplay.hideSemicolons = 0;
    // Still able to throw on a damaged preview, so the status turns to 0 only afterwards.
    in.SeekToEnd();
    model.loadStatus = 0;
    return ar;
}

bool ReadWorkbookOnly(Archive &ar, std::vector<uint8_t> &block)
{
    const uint64_t base = ar.GetPosition();
    DOC_FILE_HEADER header;
    header.Read(ar);
    const ReadingVersionScope version(header.Version());
    SectionReader in(ar, header, base);
    std::vector<uint8_t> read;
    // The result can be ignored: a damaged or zero length leaves the local buffer empty, and the
    // caller's block is replaced only on success.
    in.Read(SECTION_WORKBOOK, [&] { ReadWorkbookBlock(ar, read); });
    if (read.empty() || g_readingVersion == VERSION_DROPPED_WORKBOOK)
        return false;
    block = std::move(read);
    return true;
}

bool ReadWorkbookOnly(Archive &ar, DIAGRAM_MODEL &model)
{
    return ReadWorkbookOnly(ar, model.workbookBlock);
}

std::vector<uint8_t> ReadWorkbookBlockOfFile(const std::string &path)
{
    File file;
    if (path.empty() || !file.Open(path, File::modeRead))
        return {};
    std::vector<uint8_t> block;
    try {
        // Declared inside the try block, so the archive is destroyed before the file it reads
        // from.
        Archive ar(file, Archive::load);
        ReadWorkbookOnly(ar, block);
    } catch (const std::exception &) {
        block.clear(); // a damaged file gives no workbook
    }
    return block;
}
