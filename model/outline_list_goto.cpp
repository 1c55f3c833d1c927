// Goto and label lines: a goto line (">" and a label) stands for a goto
// connection from the box above it to the box below the label line ("-"
// and the label) that it names.
#include "diagram_model.h"
#include "model/box.h"
#include "model/connection_line.h"
#include "model/item_text_parser.h"
#include "outline_list.h"
#include "outline_view_link.h"
#include <algorithm>
#include <climits>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

// What SyncGotoLines finds in one pass over the lines, so that each goto
// line is connected without walks of its own. Places in vectors, not maps
// keyed by line, so that no lookup probes a table.
struct OUTLINE_LIST::GOTO_LOOKUP {
    struct GOTO_LINE {
        OUTLINE_ITEM *line;
        BOX *above; // the box of the nearest box line above
    };
    std::vector<GOTO_LINE> gotoLines;                    // in line order
    std::unordered_map<std::string, size_t> labels;      // label name: its first label line's place in boxBelow
    std::vector<BOX *> boxBelow;                         // per label line: the box of the nearest box line after
};

namespace {

// The line's connection goes, and the line keeps no link.
void DropConnection(OUTLINE_ITEM *line)
{
    CONNECTION_LINE *connection = line->GetConnection();
    if (!connection)
        return;
    line->DropLink();
    if (auto *list = dynamic_cast<CONNECTION_LIST *>(connection->GetList()))
        list->DeleteLine(connection);
    else
        delete connection;
}

BOX *BoxOf(const OUTLINE_ITEM *line)
{
    return line ? line->GetBox() : nullptr;
}

// What the parser reads of a goto or label line.
struct GOTO_TEXT_READ {
    int lineClass = LINE_CLASS_EMPTY;
    std::string gotoTarget;
    std::string labelName;
    std::string connectionText;
};

GOTO_TEXT_READ ReadGotoText(const char *text)
{
    ITEM_TEXT_PARSER parser;
    parser.Parse(text ? text : "");
    return {parser.GetLineClass(), parser.GetGotoTarget(), parser.GetLabelName(), parser.GetConnectionText()};
}

// The readings of the goto and label lines by their texts, kept from sync
// to sync while the parse settings stay, so that a rebuild parses only the
// lines whose texts are new. Bounded: past the limit it starts afresh.
class GOTO_TEXT_READS {
public:
    void Begin()
    {
        std::string key = ITEM_TEXT_PARSER::SettingsKey();
        if (key != settingsKey || reads.size() > LIMIT) {
            reads.clear();
            settingsKey = std::move(key);
        }
    }
    const GOTO_TEXT_READ &Read(const char *text)
    {
        const std::string_view key = text ? text : "";
        auto found = reads.find(key);
        if (found == reads.end())
            found = reads.emplace(std::string(key), ReadGotoText(text)).first;
        return found->second;
    }

private:
    static constexpr size_t LIMIT = 1 << 17;
    struct HASH {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    std::string settingsKey;
    std::unordered_map<std::string, GOTO_TEXT_READ, HASH, std::equal_to<>> reads;
};

thread_local GOTO_TEXT_READS t_gotoTextReads;

} // namespace

CONNECTION_LINE *OUTLINE_ITEM::GetConnection() const
{
    return linkedKind == ITEM_CONNECTION ? static_cast<CONNECTION_LINE *>(linked) : nullptr;
}

void OUTLINE_ITEM::DeleteLinkedConnection()
{
    DropConnection(this);
}

int OUTLINE_LIST::ApplyGotoOrLabel(OUTLINE_ITEM *line, ITEM_TEXT_PARSER &parser)
{
    if (parser.GetLineClass() == LINE_CLASS_GOTO) {
        line->lineType = OUTLINE_GOTO;
        return CreateGotoConnection(line);
    }
    if (parser.GetLineClass() == LINE_CLASS_LABEL)
        line->lineType = OUTLINE_LABEL;
    return 0;
}

int OUTLINE_LIST::CreateGotoConnection(OUTLINE_ITEM *line)
{
    return line ? CreateGotoConnection(line, BoxOf(line->PrevBoxLine()), nullptr) : 0;
}

// 0 without a box above (from) or without the label line; 1 otherwise,
// with the connection made or kept when the label line has a box line
// after it.
int OUTLINE_LIST::CreateGotoConnection(OUTLINE_ITEM *line, BOX *from, const GOTO_LOOKUP *lookup)
{
    // A sync reads through the kept readings (it began them).
    const GOTO_TEXT_READ fresh = lookup ? GOTO_TEXT_READ{} : ReadGotoText(line->GetText());
    const GOTO_TEXT_READ &read = lookup ? t_gotoTextReads.Read(line->GetText()) : fresh;
    bool labelFound = false;
    BOX *to = nullptr;
    if (from && diagram) {
        if (lookup) {
            const auto found = lookup->labels.find(read.gotoTarget);
            labelFound = found != lookup->labels.end();
            to = labelFound ? lookup->boxBelow[found->second] : nullptr;
        } else if (OUTLINE_ITEM *label = FindLabelLine(read.gotoTarget)) {
            labelFound = true;
            to = BoxOf(label->NextBoxLine());
        }
    }
    if (!to) {
        DropConnection(line);
        return labelFound ? 1 : 0;
    }
    CONNECTION_LINE *connection = line->GetConnection();
    if (!connection || connection->GetFromBox() != from || connection->GetToBox() != to) {
        DropConnection(line);
        connection = diagram->gotoConnections.AddLine(from, to);
        line->Link(connection);
    }
    const std::string &text = read.connectionText;
    const char *current = connection->GetText();
    if (text.empty() ? current != nullptr : (!current || text != current))
        connection->SetText(text.empty() ? nullptr : text.c_str());
    return 1;
}

// One pass down the lines finds each goto line's box above, each label's
// first line and each label line's box below: the label lines wait for the
// next box line.
void OUTLINE_LIST::FillGotoLookup(GOTO_LOOKUP &lookup)
{
    BOX *above = nullptr;
    size_t waitingFrom = 0; // label lines from this place on have no box line after them yet
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(*this)) {
        BOX *box = line->GetBox();
        if (box) {
            std::fill(lookup.boxBelow.begin() + std::ptrdiff_t(waitingFrom), lookup.boxBelow.end(), box);
            waitingFrom = lookup.boxBelow.size();
        }
        if (line->lineType == OUTLINE_GOTO) {
            lookup.gotoLines.push_back({line, above});
        } else if (line->lineType == OUTLINE_LABEL) {
            const GOTO_TEXT_READ &read = t_gotoTextReads.Read(line->GetText());
            if (read.lineClass == LINE_CLASS_LABEL)
                lookup.labels.emplace(read.labelName, lookup.boxBelow.size());
            lookup.boxBelow.push_back(nullptr);
        }
        if (box)
            above = box;
    }
}

void OUTLINE_LIST::SyncGotoLines()
{
    if (!diagram)
        return;
    for (CONNECTION_LINE *connection : Elements<CONNECTION_LINE>(diagram->gotoConnections))
        connection->flags &= static_cast<uint8_t>(~CONNECTION_LINE::KEEP_MARK);
    t_gotoTextReads.Begin();
    GOTO_LOOKUP lookup;
    FillGotoLookup(lookup);
    for (const GOTO_LOOKUP::GOTO_LINE &gotoLine : lookup.gotoLines) {
        CreateGotoConnection(gotoLine.line, gotoLine.above, &lookup);
        if (CONNECTION_LINE *connection = gotoLine.line->GetConnection())
            connection->flags |= CONNECTION_LINE::KEEP_MARK;
    }
    diagram->gotoConnections.DeleteUnmarked();
}

// The number of a label "L..." after its leading "L"s: -1 for "0000" (which
// counts as 0 in use), else its decimal value (0 when there is none), kept
// below the largest int.
static long long LabelNumber(const std::string &name)
{
    const size_t digits = std::min(name.find_first_not_of('L'), name.size());
    const std::string rest = name.substr(digits);
    if (rest == "0000")
        return -1;
    long long value = 0;
    bool negative = false;
    size_t at = 0;
    if (at < rest.size() && (rest[at] == '-' || rest[at] == '+'))
        negative = rest[at++] == '-';
    for (; at < rest.size() && rest[at] >= '0' && rest[at] <= '9' && value < INT_MAX; ++at)
        value = value * 10 + (rest[at] - '0');
    return std::min<long long>(negative ? -value : value, INT_MAX - 1);
}

// "L" and four digits, one above the highest label number in use; labels
// that do not begin with "L" do not count.
std::string OUTLINE_LIST::NextGotoLabel()
{
    long long next = 0;
    ITEM_TEXT_PARSER parser;
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(*this)) {
        if (line->lineType != OUTLINE_LABEL)
            continue;
        parser.Parse(line->GetText());
        const std::string &name = parser.GetLabelName();
        if (parser.GetLineClass() != LINE_CLASS_LABEL || name.empty() || name[0] != 'L')
            continue;
        const long long number = LabelNumber(name);
        if (number < 0)
            next = std::max(next, 1LL);
        else if (number != 0 && number >= next)
            next = number + 1;
    }
    char label[16];
    std::snprintf(label, sizeof label, "L%04d", int(next));
    return label;
}

// The line of a box without moving the cursor.
static OUTLINE_ITEM *LineOfBox(const OUTLINE_LIST *outline, const BOX *box)
{
    OUTLINE_ITEM *line = box ? box->outlineLine : nullptr;
    return line && line->GetOwner() == outline && line->IsLinked() ? line : nullptr;
}

// The goto line goes right after the from-box's line, the label line right
// before the to-box's line; a box without a line gets no line of the pair.
// A connection with a text keeps it in front of the goto.
void OUTLINE_LIST::AddGotoItems(CONNECTION_LINE *connection, const std::string &label)
{
    if (!connection)
        return;
    if (OUTLINE_ITEM *fromLine = LineOfBox(this, connection->GetFromBox())) {
        auto *line = new OUTLINE_ITEM(connection);
        const char *text = connection->GetText();
        std::string gotoText;
        if (text && *text)
            gotoText.append("(").append(text).append(")");
        gotoText.append(">").append(label);
        line->SetText(gotoText.c_str());
        line->level = fromLine->level;
        fromLine->InsertAfter(line);
    }
    if (OUTLINE_ITEM *toLine = LineOfBox(this, connection->GetToBox())) {
        auto *line = new OUTLINE_ITEM;
        line->SetText(std::string("-").append(label).c_str());
        line->lineType = OUTLINE_LABEL;
        line->level = toLine->level;
        if (OUTLINE_ITEM *previous = toLine->PrevLine())
            previous->InsertAfter(line);
        else
            AddHead(line);
    }
    needsRebuild = 1;
}

void OUTLINE_LIST::AddGotoItems(CONNECTION_LINE *connection)
{
    AddGotoItems(connection, NextGotoLabel());
}

void OUTLINE_LIST::AddGotoItemsForAll()
{
    if (!diagram)
        return;
    std::string label = NextGotoLabel();
    int number = std::stoi(label.substr(1));
    for (CONNECTION_LINE *connection : Elements<CONNECTION_LINE>(diagram->gotoConnections)) {
        char text[16];
        std::snprintf(text, sizeof text, "L%04d", number++);
        AddGotoItems(connection, text);
    }
}

// After the connection's text was edited on the canvas.
void OUTLINE_LIST::UpdateGotoItemText(CONNECTION_LINE *connection)
{
    OUTLINE_ITEM *line = FindGotoLine(connection);
    if (!line)
        return;
    ITEM_TEXT_PARSER parser;
    parser.Parse(line->GetText());
    const char *text = connection->GetText();
    std::string gotoText = "(";
    gotoText.append(text ? text : "").append(")").append(parser.GetDisplayText());
    line->SetText(gotoText.c_str());
    if (view)
        view->RefreshLine(line);
}

void OUTLINE_LIST::ForgetConnectionsOfBox(const BOX *box)
{
    if (!box)
        return;
    if (diagram && diagram->gotoConnections.LinesStartingAt(box).empty() &&
        diagram->gotoConnections.LinesEndingAt(box).empty())
        return;
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(*this)) {
        const CONNECTION_LINE *connection = line->GetConnection();
        if (connection && (connection->GetFromBox() == box || connection->GetToBox() == box))
            line->DropLink();
    }
}

void OUTLINE_LIST::ForgetObject(DIAGRAM_ITEM *object)
{
    if (!object)
        return;
    if (auto *box = dynamic_cast<BOX *>(object)) {
        if (OUTLINE_ITEM *line = box->outlineLine)
            line->DropLink();
        ForgetConnectionsOfBox(box);
        return;
    }
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(*this))
        if (line->GetLinked() == object)
            line->DropLink();
}
