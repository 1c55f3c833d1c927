/*
 * Fills a small private diagram from a selection, a branch or another program's text, and carries
 * it to and from the system clipboard. The public copy methods and PasteTextAsOutline go through
 * Reset, so the holder has one piece at a time and an unsuitable selection leaves it empty.
 * MakeOutlineText, MakeTableText and MakePicture derive text and picture from the piece, so they
 * must run after the copy and before PutOnClipboard, which offers whatever is there. Pack and
 * Unpack turn the piece into checksummed bytes and back.
 */
#include "diagram_clipboard.h"
#include "document_file.h"
#include "model/box.h"
#include "model/box_text_fitter.h"
#include "model/deploy_table_list.h"
#include "model/document_box_defaults.h"
#include "model/item_text_parser.h"
#include "model/lane_label.h"
#include "model/connection_line.h"
#include "model/diagram_model.h"
#include "model/free_object.h"
#include "platform/archive.h"
#include "platform/exceptions.h"
#include "platform/mem_file.h"
#include "platform/metafile/enh_metafile.h"
#include "platform/metafile/enh_metafile_dc.h"
#include "platform/ui/clipboard.h"
#include "shapes/draw_globals.h"
#include <algorithm>
#include <climits>
#include <cctype>
#include <cstring>
#include <unordered_map>

namespace {

constexpr char PACK_MAGIC[8] = {'K', 'V', 'P', 'I', 'E', 'C', 'E', 0};
constexpr uint32_t PACK_VERSION = 1;
// Twenty bytes: the magic at 0, the version at 8, the payload length at 12 and the checksum at 16.
// Unpack reads at these same offsets.
constexpr size_t PACK_HEADER = 8 + 4 + 4 + 4;

uint32_t Fnv1a(std::span<const uint8_t> bytes)
{
    uint32_t hash = 2166136261u;
    for (uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 16777619u;
    }
    return hash;
}

// Lowest byte first whatever the machine's own order, so 0x01020304 is stored as 04 03 02 01 and
// GetU32 reads it back alike.
void PutU32(std::vector<uint8_t> &out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

uint32_t GetU32(const uint8_t *in)
{
    return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
}

// A piece always starts with its title line, as every outline does.
void AddTitleLine(DIAGRAM_MODEL &piece)
{
    auto *title = new OUTLINE_ITEM;
    title->lineType = OUTLINE_TITLE;
    piece.outline.AddTail(title);
}

} // namespace

DIAGRAM_CLIPBOARD::DIAGRAM_CLIPBOARD()
{
    ResetPiece();
}

DIAGRAM_CLIPBOARD::~DIAGRAM_CLIPBOARD() = default;

// The constructor runs this too, so the other methods may use the piece without a null test. The
// picture and text are left to Reset.
void DIAGRAM_CLIPBOARD::ResetPiece()
{
    sourceRows.clear();
    carriesDataRows = false;
    piece = std::make_unique<DIAGRAM_MODEL>();
    AddTitleLine(*piece);
}

void DIAGRAM_CLIPBOARD::Reset()
{
    ResetPiece();
    picture.clear();
    text.clear();
}

bool DIAGRAM_CLIPBOARD::IsEmpty() const
{
    // The title line counts as one, hence a count of 1 still means that nothing was copied.
    return piece->outline.GetCount() <= 1 && piece->freeObjects.GetCount() == 0 &&
           piece->drawingLines.GetCount() == 0 && piece->deployTables.GetCount() == 0;
}

std::vector<OUTLINE_ITEM *> DIAGRAM_CLIPBOARD::Lines() const
{
    std::vector<OUTLINE_ITEM *> lines;
    const OUTLINE_ITEM *first = piece->outline.FirstLine();
    for (OUTLINE_ITEM *line = first ? first->NextLine() : nullptr; line; line = line->NextLine())
        lines.push_back(line);
    return lines;
}

// Adds a source row only for a line that has a box, so sourceRows runs parallel to the copied
// boxes and not to the copied lines. Returns null for a line without a box.
BOX *DIAGRAM_CLIPBOARD::CopyBoxOf(const OUTLINE_ITEM &line, OUTLINE_ITEM &copy)
{
    BOX *box = line.GetLinked() && line.GetLinked()->kind == ITEM_BOX ? line.GetBox() : nullptr;
    if (!box)
        return nullptr;
    auto *boxCopy = new BOX(*box);
    sourceRows.push_back(box->sheetRow);
    boxCopy->x = box->x; // the picture shows the piece where it stands
    boxCopy->y = box->y;
    piece->AddBox(boxCopy);
    copy.Link(boxCopy);
    return boxCopy;
}

// A selected line starts a run; the hidden lines after a copied line go
// with it; a visible unselected line ends the run.
void DIAGRAM_CLIPBOARD::CopyOutlineLines(DIAGRAM_MODEL &model)
{
    std::vector<OUTLINE_ITEM *> lines;
    bool inRun = false;
    const OUTLINE_ITEM *first = model.outline.FirstLine();
    // With A selected, B hidden, C visible but unselected and D hidden, A and B are copied. C ends
    // the run, and D, being hidden, does not start a new one.
    for (OUTLINE_ITEM *line = first ? first->NextLine() : nullptr; line; line = line->NextLine()) {
        if (line->selected)
            inRun = true;
        else if (line->visible)
            inRun = false;
        if (inRun)
            lines.push_back(line);
    }
    CopyLines(model, lines, true);
}

void DIAGRAM_CLIPBOARD::CopyBranchLines(DIAGRAM_MODEL &model, OUTLINE_ITEM *head)
{
    std::vector<OUTLINE_ITEM *> lines;
    // For a head at level 1 followed by levels 2, 3, 1 and 2, the first three lines are taken. The
    // second level 1 ends the branch, even though a deeper line follows.
    for (OUTLINE_ITEM *line = head; line && (line == head || line->level > head->level); line = line->NextLine())
        lines.push_back(line);
    CopyLines(model, lines, false);
}

// The lines must not belong to this holder's own piece, because Reset deletes that before they are
// read. The map from source box to copy lets the second loop rebuild each connection between the
// copies.
void DIAGRAM_CLIPBOARD::CopyLines(DIAGRAM_MODEL &model, const std::vector<OUTLINE_ITEM *> &lines, bool selectedOnly)
{
    Reset();
    std::unordered_map<const BOX *, BOX *> copies;
    for (OUTLINE_ITEM *line : lines) {
        auto *copy = new OUTLINE_ITEM(*line);
        copy->SetText(line->GetText());
        piece->outline.AddTail(copy);
        if (BOX *boxCopy = CopyBoxOf(*line, *copy))
            copies[line->GetBox()] = boxCopy;
    }
    if (copies.empty())
        return;
    CopyFonts(model);
    for (CONNECTION_LINE *line : LIST_ELEMENTS<CONNECTION_LINE>(model.flowConnections)) {
        auto from = copies.find(line->GetFromBox());
        auto to = copies.find(line->GetToBox());
        if (from == copies.end() || to == copies.end())
            continue;
        // A box folded under a selected line is copied with it, but its connections come along
        // only if that box is marked selected itself.
        if (selectedOnly && (!line->GetFromBox()->selected || !line->GetToBox()->selected))
            continue;
        if (CONNECTION_LINE *added = piece->flowConnections.AddLine(from->second, to->second)) {
            added->attrs = line->attrs;
            if (const char *lineText = line->GetText())
                added->SetText(lineText);
        }
    }
}

void DIAGRAM_CLIPBOARD::CopyFreeObject(FREE_OBJECT_LIST &list)
{
    Reset();
    auto *object = static_cast<FREE_OBJECT *>(list.FirstSelected());
    if (object && !object->GetOleItem())
        piece->freeObjects.AddTail(new FREE_OBJECT(*object));
}

void DIAGRAM_CLIPBOARD::CopyToolLine(CONNECTION_LIST &list)
{
    Reset();
    if (auto *line = static_cast<CONNECTION_LINE *>(list.FirstSelected()))
        piece->drawingLines.AddTail(new CONNECTION_LINE(*line));
}

void DIAGRAM_CLIPBOARD::CopyDeployTable(DIAGRAM_MODEL &model)
{
    Reset();
    auto *table = static_cast<DEPLOY_TABLE *>(model.deployTables.FirstSelected());
    if (!table)
        return;
    CopyFonts(model);
    piece->deployTables.AddTail(new DEPLOY_TABLE(*table));
    piece->deployTables.AttachAll();
}

// Reads the held piece rather than the document, so it has to follow CopyDeployTable. A label
// without text still gives an empty line, which keeps the later labels in their places.
void DIAGRAM_CLIPBOARD::MakeTableText()
{
    text.clear();
    DEPLOY_TABLE *table = piece->deployTables.First();
    if (!table)
        return;
    for (LANE_LABEL_LIST *labels : {&table->topLabels, &table->leftLabels, &table->bottomLabels, &table->rightLabels})
        for (BOX *label : labels->Boxes()) {
            if (const char *labelText = label->GetText())
                text += labelText;
            text += "\r\n";
        }
}

void DIAGRAM_CLIPBOARD::PasteTextAsOutline(const std::string &clipboardText, int baseLevel, bool tree,
                                           const DIAGRAM_MODEL *document)
{
    Reset();
    if (clipboardText.empty())
        return;
    // The loop finds a line by its closing newline, so a last line without one would be lost.
    // "a\nb" becomes "a\nb\n" and gives two lines; text already ending in a newline gets no extra
    // empty line.
    const std::string all = clipboardText.back() == '\n' ? clipboardText : clipboardText + "\n";
    for (size_t start = 0, end; (end = all.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string_view line = std::string_view(all).substr(start, end - start);
        // Also removes the "\r" of a "\r\n" ending. A line of nothing but tabs becomes empty here
        // and so lands on the base level.
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
            line.remove_suffix(1);
        AddTextLine(line, baseLevel, tree);
    }
    for (OUTLINE_ITEM *line : Lines())
        if (BOX *box = line->GetBox())
            ApplyDocumentBoxDefaults(box, STYLE_DERIVED, document);
}

// A box line gets a box of the type its end marker gives (a Tree box under
// a Tree box), its branch mark from a connection text.
void DIAGRAM_CLIPBOARD::AddTextLine(std::string_view line, int baseLevel, bool tree)
{
    // Only leading tabs count as depth; other white space after them is dropped. With base level
    // 2, two tabs before "Step" give level 4 and the text "Step".
    size_t tabs = 0;
    while (tabs < line.size() && line[tabs] == '\t')
        ++tabs;
    size_t first = tabs;
    while (first < line.size() && std::isspace(static_cast<unsigned char>(line[first])))
        ++first;
    const std::string lineText(line.substr(first));
    ITEM_TEXT_PARSER parser;
    parser.Parse(lineText);
    auto *item = new OUTLINE_ITEM;
    item->level = baseLevel + int(tabs);
    const int lineClass = parser.GetLineClass();
    item->lineType = lineClass == LINE_CLASS_PLAIN && !lineText.empty() ? OUTLINE_BOX
                     : lineClass == LINE_CLASS_GOTO                     ? OUTLINE_GOTO
                     : lineClass == LINE_CLASS_LABEL                    ? OUTLINE_LABEL
                     : lineClass == LINE_CLASS_COMMENT                  ? OUTLINE_COMMENT
                                                                        : OUTLINE_TEXT;
    piece->outline.AddTail(item);
    // A line that is not a box line keeps its text itself; for a box line the text goes into the
    // box, which is then linked to the line.
    if (item->lineType != OUTLINE_BOX) {
        item->SetText(lineText.c_str());
        return;
    }
    const int type = parser.GetBoxTypeFromMarker();
    auto *box = new BOX;
    // A loop marker yields an If box and a missing marker, reported as a negative type, a flow
    // step. The tree flag overrides either result.
    const int boxType = type == BOX_LOOP ? BOX_IF : type < 0 ? BOX_FLOW_STEP : type;
    box->attributes.constructType = uint8_t(tree ? BOX_TREE : boxType);
    ITEM_ATTRIBUTES::SetBit(box->attributes.flagWord, 10, parser.HasConnectionText() != 0);
    box->SetText(lineText.c_str());
    piece->AddBox(box);
    item->Link(box);
}

// Other programs get the boxes' texts as an outline of their own: the
// tabs count the levels below the piece's top lines, and a top line's
// branch text, which belongs to the branch it was copied from, stays out.
void DIAGRAM_CLIPBOARD::MakeOutlineText()
{
    text.clear();
    const std::vector<OUTLINE_ITEM *> lines = Lines();
    // The shallowest level becomes depth 0, with negative levels counted as 0. Levels 2, 3, 2 give
    // top 2 and so 0, 1 and 0 tabs. Without lines neither loop runs further, so INT_MAX is never
    // used as a level.
    int top = INT_MAX;
    for (const OUTLINE_ITEM *line : lines)
        top = std::min(top, std::max(0, int(line->level)));
    for (const OUTLINE_ITEM *line : lines) {
        const int depth = std::max(0, int(line->level)) - top;
        text.append(size_t(depth), '\t');
        if (depth == 0 && line->GetBox()) {
            ITEM_TEXT_PARSER parser;
            parser.Parse(line->GetText());
            text += parser.WithoutConnectionText(line->GetText());
        } else {
            text += line->GetText();
        }
        text += "\r\n";
    }
}

// The boxes' font numbers name the fonts of the diagram they came from.
void DIAGRAM_CLIPBOARD::CopyFonts(DIAGRAM_MODEL &model)
{
    // Emptying the table first keeps earlier entries from shifting the numbers that the copied
    // boxes carry.
    piece->fonts.DeleteAll();
    FONT_ENTRY *const *fonts = model.fonts.GetArray();
    for (int i = 0; i < model.fonts.GetArrayCount(); ++i) {
        const LOGFONT logFont = fonts[i]->GetLogFont();
        piece->fonts.AddFont(&logFont);
    }
}

void DIAGRAM_CLIPBOARD::MakePicture()
{
    picture.clear();
    // The draw target is shared by the program, so it is put back afterwards. DrawPicture returns
    // early in several places; setting and restoring the target out here covers each of those
    // returns.
    const int target = g_drawTarget;
    g_drawTarget = DRAW_METAFILE;
    DrawPicture();
    g_drawTarget = target;
}

// Copied boxes carry no laid-out text: lay it out as the canvas would
// before it paints them, or the picture shows empty shapes.
void DIAGRAM_CLIPBOARD::FitBoxTexts()
{
    DeviceContext dc;
    dc.CreateCompatibleDC(nullptr);
    for (BOX *box : piece->Boxes())
        if (box->textLines.empty())
            BOX_TEXT_FITTER(dc, *box).Fit();
}

void DIAGRAM_CLIPBOARD::DrawPicture()
{
    FitBoxTexts();
    EnhMetaFileDC *dc = CreateEnhMetaFile(nullptr, nullptr, nullptr, "Kestrova\0Diagram piece\0");
    if (!dc)
        return;
    // Later drawing covers earlier drawing in a metafile, so connections lie over boxes, and free
    // objects, drawing-tool lines and tables follow on top in that order.
    piece->DrawBoxes(*dc);
    for (CONNECTION_LINE *line : LIST_ELEMENTS<CONNECTION_LINE>(piece->flowConnections))
        line->Draw(*dc);
    for (DIAGRAM_ITEM *object : LIST_ELEMENTS<DIAGRAM_ITEM>(piece->freeObjects))
        object->Draw(*dc);
    for (CONNECTION_LINE *line : LIST_ELEMENTS<CONNECTION_LINE>(piece->drawingLines))
        line->Draw(*dc);
    for (DIAGRAM_ITEM *table : LIST_ELEMENTS<DIAGRAM_ITEM>(piece->deployTables))
        table->Draw(*dc);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    if (!metafile)
        return;
    const ENHMETAHEADER &header = metafile->Header();
    // An enhanced metafile holds at least a header and an end record. Only a third record shows
    // that something was recorded; otherwise the picture stays empty and is not offered.
    if (header.nRecords > 2)
        picture = metafile->Bits();
    DeleteEnhMetaFile(metafile);
}

bool DIAGRAM_CLIPBOARD::PutOnClipboard(UINT privateFormat)
{
    if (!OpenClipboard())
        return false;
    if (!EmptyClipboard()) {
        CloseClipboard();
        return false;
    }
    const std::vector<uint8_t> packed = Pack();
    // Kept so that Unpack can tell this holder's own bytes from those of another window or
    // process.
    lastPack = packed;
    SetClipboardData(privateFormat, packed.data(), packed.size());
    if (!text.empty())
        SetClipboardData(CF_TEXT, text.data(), text.size());
    // Only a failed picture turns the result false; having no picture to offer counts as success.
    bool pictureSet = true;
    if (!picture.empty())
        pictureSet = SetClipboardData(CF_ENHMETAFILE, picture.data(), picture.size());
    CloseClipboard();
    return pictureSet;
}

std::vector<uint8_t> DIAGRAM_CLIPBOARD::Pack()
{
    MemFile file;
    {
        // The inner block ends the archive before Detach takes the bytes, so nothing it might
        // still buffer is left out of the payload.
        Archive ar(file, Archive::store);
        WriteDocumentFile(ar, *piece);
    }
    const std::vector<uint8_t> payload = file.Detach();
    std::vector<uint8_t> out(PACK_MAGIC, PACK_MAGIC + 8);
    PutU32(out, PACK_VERSION);
    PutU32(out, uint32_t(payload.size()));
    PutU32(out, Fnv1a(payload));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

bool DIAGRAM_CLIPBOARD::Unpack(std::span<const uint8_t> bytes)
{
    // The size test comes first because the magic and the three numbers are read straight from the
    // bytes.
    if (bytes.size() < PACK_HEADER || std::memcmp(bytes.data(), PACK_MAGIC, 8) != 0)
        return false;
    const uint32_t version = GetU32(bytes.data() + 8);
    const uint32_t length = GetU32(bytes.data() + 12);
    const std::span<const uint8_t> payload = bytes.subspan(PACK_HEADER);
    // The length must match exactly: a 100-byte payload makes a 120-byte pack, and 119 or 121
    // bytes are refused.
    if (version != PACK_VERSION || length != payload.size() || Fnv1a(payload) != GetU32(bytes.data() + 16))
        return false;
    // Reading goes into a separate model, which replaces the piece only after every test has
    // passed, so a failure halfway leaves the held piece whole.
    auto read = std::make_unique<DIAGRAM_MODEL>();
    try {
        MemFile file(std::vector<uint8_t>(payload.begin(), payload.end()));
        Archive ar(file, Archive::load);
        ReadDocumentFile(ar, *read);
    } catch (const std::exception &) {
        return false;
    }
    // Lines skips the first line as the title, so a piece without one is refused.
    if (read->loadStatus != 0 || !read->outline.FirstLine())
        return false;
    piece = std::move(read);
    // The hidden workbook's rows belong to this holder's own last piece only.
    carriesDataRows = carriesDataRows && std::equal(bytes.begin(), bytes.end(), lastPack.begin(), lastPack.end());
    return true;
}
