// File section 25 of the outline, relinking the lines read to the diagram's
// objects, and the outline built from a diagram stored without one.
#include "diagram_model.h"
#include "model/box.h"
#include "model/box_node.h"
#include "model/connection_line.h"
#include "model/diagram_title.h"
#include "outline_list.h"
#include "platform/archive.h"
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace {

// Type, level, visible, id and length: the least a stored line takes.
constexpr size_t MIN_LINE_RECORD = 1 + 4 + 1 + 4 + 4;
// The deepest level a stored line may have: far beyond any outline a
// person builds, and it bounds the indent that the text export, the copy
// and the outline view make of a line.
constexpr int32_t MAX_LEVEL = 1000;

DIAGRAM_ITEM *FirstTitle(DIAGRAM_MODEL *diagram)
{
    return diagram->titles.First();
}

} // namespace

void OUTLINE_LIST::WriteOutlineItem(Archive &ar, OUTLINE_ITEM &line, int32_t id)
{
    const char *text = line.GetText();
    const size_t length = std::strlen(text);
    ar << line.lineType << line.level << line.visible << id << int32_t(length);
    if (length > 0)
        ar.Write(text, length + 1);
}

// A box line stores its box's index, a goto line its connection's position
// in the goto connections; every other line -1.
void OUTLINE_LIST::WriteOutlineList(Archive &ar)
{
    std::vector<OUTLINE_ITEM *> lines;
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(*this))
        lines.push_back(line);
    if (lines.empty())
        return;
    std::unordered_map<const CONNECTION_LINE *, int32_t> gotoPositions;
    if (diagram) {
        CONNECTION_LINE *const *gotos = diagram->gotoConnections.GetArray();
        const int count = diagram->gotoConnections.GetArrayCount();
        for (int i = 0; i < count; ++i)
            gotoPositions.emplace(gotos[i], i);
    }
    ar << int32_t(lines.size());
    for (OUTLINE_ITEM *line : lines) {
        int32_t id = -1;
        if (const BOX *box = line->GetBox())
            id = box->index;
        if (const CONNECTION_LINE *connection = line->GetConnection()) {
            const auto found = gotoPositions.find(connection);
            id = found == gotoPositions.end() ? -1 : found->second;
        }
        WriteOutlineItem(ar, *line, id);
    }
}

// A type outside the six, a level outside what an outline holds, or a
// length below zero or beyond the data, is damage.
void OUTLINE_LIST::ReadOutlineItem(Archive &ar, OUTLINE_ITEM &line)
{
    uint8_t type = 0, visible = 1;
    int32_t level = 0, id = -1, length = 0;
    ar >> type >> level >> visible >> id >> length;
    if (type < OUTLINE_TEXT || type > OUTLINE_COMMENT || level < 0 || level > MAX_LEVEL || length < 0)
        throw ArchiveException(ArchiveException::badIndex);
    std::string text;
    if (length > 0) {
        ar.CheckRemaining(uint64_t(length) + 1);
        text.resize(size_t(length) + 1);
        ar.Read(text.data(), text.size());
        text.resize(std::strlen(text.c_str()));
    }
    line.lineType = type;
    line.level = level;
    line.visible = visible;
    line.lineNumber = id;
    line.SetText(text.c_str());
}

void OUTLINE_LIST::ReadOutlineList(Archive &ar)
{
    const int32_t count = ar.ReadElementCount(MIN_LINE_RECORD);
    std::vector<std::unique_ptr<OUTLINE_ITEM>> read;
    read.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        read.push_back(std::make_unique<OUTLINE_ITEM>());
        ReadOutlineItem(ar, *read.back());
    }
    for (std::unique_ptr<OUTLINE_ITEM> &line : read)
        AddTail(line.release());
}

// Ids that name nothing, and a box or connection that an earlier line took
// already, leave the line without a link.
void OUTLINE_LIST::RelinkItems()
{
    OUTLINE_ITEM *first = FirstLine();
    if (!first || !diagram)
        return;
    first->Link(FirstTitle(diagram));
    const std::span<BOX *const> boxes = diagram->Boxes();
    CONNECTION_LINE *const *gotos = diagram->gotoConnections.GetArray();
    const int gotoCount = diagram->gotoConnections.GetArrayCount();
    std::unordered_set<const DIAGRAM_ITEM *> taken;
    for (OUTLINE_ITEM *line = first->NextLine(); line; line = line->NextLine()) {
        const int32_t id = line->lineNumber;
        DIAGRAM_ITEM *object = nullptr;
        if (line->lineType == OUTLINE_BOX && id >= 0 && size_t(id) < boxes.size())
            object = boxes[size_t(id)];
        else if (line->lineType == OUTLINE_GOTO && id >= 0 && id < gotoCount)
            object = gotos[id];
        if (object && taken.insert(object).second)
            line->Link(object);
    }
    needsRebuild = 1;
}

void OUTLINE_LIST::BuildDefaultOutline()
{
    if (!diagram)
        return;
    auto *title = new OUTLINE_ITEM(FirstTitle(diagram));
    title->lineType = OUTLINE_TITLE;
    AddTail(title);
    diagram->treeRoot.AdjustClusterStyles();
    diagram->treeRoot.BuildOutlineItems();
    diagram->flowConnections.RefreshBranchBoxTexts();
    AddGotoItemsForAll();
}
