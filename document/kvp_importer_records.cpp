// The process file's records into the diagram. Every count is checked
// against the bytes left; a record naming a box that is not there is
// skipped.
#include "kvp_importer.h"
#include "older_format_maps.h"
#include "model/box.h"
#include "model/connection_line.h"
#include "model/diagram_model.h"
#include "model/diagram_title.h"
#include "model/outline_item.h"
#include "platform/metafile/byte_io.h"
#include <algorithm>

namespace {

// Decodes the title, box, connection and connection-text sections of the process file into the
// model. Boxes are read before connections, because connection records name their ends by position
// in the model's box list, and connection texts come last since they look up lines already added.
// Texts are not stored in the records: each holds a row number that TextOfRow resolves, giving an
// empty string for row 0 or an unreadable table. When diagramPresent is set, boxes and lines
// already in the model are restyled instead of created.
constexpr int SECTION_BOXES = 5, SECTION_LINES = 6, SECTION_LINE_TEXTS = 7, SECTION_TITLES = 8;
constexpr size_t LOOK_SIZE = 17;
constexpr size_t BOX_RECORD = 4 + 2 + 2 + 2 + LOOK_SIZE;
constexpr size_t TITLE_RECORD = 4 + 4 + 2 + LOOK_SIZE;
// The smallest connection record, 14 bytes, has an empty point list; each point adds 4 bytes.
constexpr size_t LINE_RECORD_MIN = 2 + 2 + 8 + 2;
constexpr size_t LINE_TEXT_RECORD = 4 + 4 + 2 + 3 + 2 + 2 + 2;

// A count of records of at least minSize bytes: 0 or less is none; false
// when the bytes left cannot hold them.
bool ReadCount(ByteReader &in, size_t minSize, int &count)
{
    // A negative count becomes 0, so the size_t conversion below cannot turn it into a huge
    // number.
    count = std::max(0, int(in.I16()));
    // Dividing the bytes left avoids an overflowing multiplication: with 60 bytes left and 27-byte
    // box records, a count of 2 passes and 3 fails.
    return in.Ok() && size_t(count) <= in.Remaining() / minSize;
}

void ApplyLook(ITEM_ATTRIBUTES &attributes, const uint8_t *look)
{
    // The shape code is stored low byte first, so bytes 0x02, 0x01 give 0x0102. Only the first
    // three of the look's 17 bytes are used.
    attributes.shape = static_cast<uint16_t>(MapElementCode(look[0] | look[1] << 8));
    attributes.fillColor = MapStyleColor(look[2]);
}

// The position in this list is the box number that connection records use, so it must be taken
// after ReadBoxes has added its boxes.
std::vector<BOX *> BoxesOf(DIAGRAM_MODEL &model)
{
    std::vector<BOX *> boxes;
    for (BOX *box : Elements<BOX>(model))
        boxes.push_back(box);
    return boxes;
}

} // namespace

bool KVP_IMPORTER::ReadTitles()
{
    ByteReader in;
    if (!Section(SECTION_TITLES, in))
        return true;
    int count = 0;
    if (!ReadCount(in, TITLE_RECORD, count))
        return false;
    for (int k = 0; k < count; ++k) {
        in.Skip(8);
        const std::string text = TextOfRow(in.U16());
        if (!in.Need(LOOK_SIZE))
            return false;
        // Every record writes to the head title, which is created only if the list is empty; with
        // several records the last one's text and look remain.
        auto *title = static_cast<BOX *>(model->titles.GetHead());
        if (!title) {
            auto *made = new DIAGRAM_TITLE;
            model->titles.AddTail(made);
            made->PlaceDefault();
            title = made;
        }
        title->SetText(text.c_str());
        ApplyLook(title->attributes, in.Here());
        in.Skip(LOOK_SIZE);
    }
    return in.Ok();
}

// With the older diagram present, record i gives its look and size to box
// i; otherwise it makes a box and its outline line.
bool KVP_IMPORTER::ReadBoxes()
{
    ByteReader in;
    // Unlike the other sections, a missing box section fails the import.
    if (!Section(SECTION_BOXES, in))
        return false;
    int count = 0;
    if (!ReadCount(in, BOX_RECORD, count))
        return false;
    const std::vector<BOX *> existing = diagramPresent ? BoxesOf(*model) : std::vector<BOX *>();
    for (int i = 0; i < count; ++i) {
        in.Skip(4);
        const int halfWidth = in.I16(), halfHeight = in.I16();
        const int row = in.U16();
        if (!in.Need(LOOK_SIZE))
            return false;
        BOX *box = nullptr;
        if (diagramPresent) {
            // A record beyond the existing boxes gets null, yet its bytes are still skipped so
            // that the next record starts in the right place.
            box = size_t(i) < existing.size() ? existing[size_t(i)] : nullptr;
        } else {
            box = new BOX(TextOfRow(row).c_str());
            model->AddBox(box);
            model->outline.AddTail(new OUTLINE_ITEM(box));
        }
        if (box) {
            // Zero or negative sizes become 1.
            box->width = std::clamp(halfWidth, 1, 32000);
            box->height = std::clamp(halfHeight, 1, 32000);
            ApplyLook(box->attributes, in.Here());
        }
        in.Skip(LOOK_SIZE);
    }
    processBoxCount = count;
    return in.Ok();
}

bool KVP_IMPORTER::ReadConnections()
{
    ByteReader in;
    if (!Section(SECTION_LINES, in))
        return true;
    int count = 0;
    if (!ReadCount(in, LINE_RECORD_MIN, count))
        return false;
    if (diagramPresent)
        count = model->flowConnections.GetCount() + model->gotoConnections.GetCount();
    const std::vector<BOX *> boxes = BoxesOf(*model);
    for (int k = 0; k < count; ++k) {
        const size_t from = in.U16(), to = in.U16();
        if (!in.Need(8))
            return false;
        const uint8_t color = in.Here()[2], style = in.Here()[4];
        in.Skip(8);
        const size_t points = in.U16();
        in.Skip(points * 4);
        if (!in.Ok())
            return false;
        // Checked only after the whole record, points included, has been consumed, so skipping it
        // leaves the reader at the next one.
        if (from >= boxes.size() || to >= boxes.size())
            continue;
        CONNECTION_LINE *line = nullptr;
        if (diagramPresent) {
            // A connection of the older diagram may be held as a flow line or a goto; the flow
            // line takes precedence.
            line = model->flowConnections.Find(boxes[from], boxes[to]);
            if (!line)
                line = model->gotoConnections.Find(boxes[from], boxes[to]);
        } else {
            line = model->flowConnections.AddLine(boxes[from], boxes[to]);
        }
        if (!line)
            continue;
        line->attrs.lineColor = MapStyleColor(color);
        // Only bits 4 to 7 come from the file: a styleWord of 0x1234 with style 0xAB becomes
        // 0x12A4.
        line->attrs.styleWord = static_cast<uint16_t>((line->attrs.styleWord & ~0x00F0) | (style & 0xF0));
    }
    return true;
}

bool KVP_IMPORTER::ReadConnectionTexts()
{
    ByteReader in;
    if (!Section(SECTION_LINE_TEXTS, in))
        return true;
    int count = 0;
    if (!ReadCount(in, LINE_TEXT_RECORD, count))
        return false;
    const std::vector<BOX *> boxes = BoxesOf(*model);
    for (int k = 0; k < count; ++k) {
        in.Skip(4 + 4 + 2 + 3);
        const int row = in.U16();
        const size_t from = in.U16(), to = in.U16();
        if (!in.Ok())
            return false;
        if (from >= boxes.size() || to >= boxes.size())
            continue;
        if (CONNECTION_LINE *line = model->flowConnections.Find(boxes[from], boxes[to]))
            line->SetText(TextOfRow(row).c_str());
    }
    return true;
}

// Without the older diagram every box is a flow step: the first at level
// 0, the others one level below it.
void KVP_IMPORTER::MakeFlowSteps()
{
    // Types are set before BuildTree runs below, as are the levels.
    for (BOX *box : Elements<BOX>(*model))
        box->attributes.constructType = BOX_FLOW_STEP;
    bool first = true;
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(model->outline))
        if (line->lineType == OUTLINE_BOX) {
            line->level = first ? 0 : 2;
            first = false;
        }
    model->outline.SyncGotoLines();
    model->outline.BuildTree();
}
