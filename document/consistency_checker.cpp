/*
 * Checks a diagram's outline and connections for doubtful structure and keeps the findings as
 * lines of text. The work is done on construction: one walk over the outline numbers its lines
 * from 0 and indexes boxes, labels and gotos, then the checks read that index and the model's
 * connection lists. Each check gathers its messages and hands them to Add, which files them under
 * a heading in a section. The index must be complete before a check runs, since messages report
 * positions from that walk. ReportText later joins the stored sections without going back to the
 * model.
 */
#include "consistency_checker.h"
#include "model/attachment_list.h"
#include "model/box.h"
#include "model/connection_line.h"
#include "model/diagram_model.h"
#include "model/item_text_parser.h"
#include "model/outline_item.h"
#include "platform/ui/resources.h"
#include "settings/outline_prefs.h"
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <glob.h>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr unsigned IDS_NO_WARNINGS = 4701;
constexpr unsigned IDS_GOTO_HEADING = 4702, IDS_GOTO_NO_LABEL = 4703, IDS_LABEL_NO_GOTO = 4704,
                   IDS_DUPLICATE_LABELS = 4705, IDS_REDUNDANT_GOTO = 4706, IDS_DUPLICATE_GOTO = 4707,
                   IDS_GOTO_IN_TREE = 4708;
constexpr unsigned IDS_LOGIC_HEADING = 4709, IDS_SINGLE_IF = 4710, IDS_SINGLE_CASE = 4711, IDS_TWO_CASE = 4712,
                   IDS_FLOW_AND_TREE = 4713, IDS_DISCONNECTED = 4714, IDS_SEVERAL_STARTS = 4715,
                   IDS_INEFFICIENT_STARTS = 4716;
constexpr unsigned IDS_SYNTAX_HEADING = 4717, IDS_COMMENT_OPEN = 4718, IDS_SELECTION_OPEN = 4719;
constexpr unsigned IDS_ATTACHMENT_HEADING = 4723, IDS_ATTACHMENT_MISSING = 4724;

// The message of the string table with its numbers (and text) put in.
template <class... Args>
std::string Message(unsigned id, Args... args)
{
    // The pattern is a printf format loaded at run time, so its specifiers must fit the arguments
    // in number, order and type; the compiler cannot check this.
    const std::string pattern = LoadResourceString(id);
    // The first call only measures. The second needs one byte more for the closing zero, which
    // resize then cuts off; an empty or failed result gives back the raw pattern.
    const int size = std::snprintf(nullptr, 0, pattern.c_str(), args...);
    if (size <= 0)
        return pattern;
    std::string text(size_t(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern.c_str(), args...);
    text.resize(size_t(size));
    return text;
}

bool Contains(std::string_view text, const std::string &symbol)
{
    // An empty symbol counts as absent; without this test find would report it in every text.
    return !symbol.empty() && text.find(symbol) != std::string_view::npos;
}

// A file or folder matches the path (wildcards allowed).
bool PathExists(const std::string &path)
{
    glob_t found{};
    // GLOB_NOSORT skips sorting, as only the number of matches matters. An error result counts as
    // no match.
    const int result = glob(path.c_str(), GLOB_NOSORT, nullptr, &found);
    const bool exists = result == 0 && found.gl_pathc > 0;
    globfree(&found);
    return exists;
}

bool IsTree(const BOX *box)
{
    return box && box->attributes.constructType == BOX_TREE;
}

} // namespace

CONSISTENCY_CHECKER::CONSISTENCY_CHECKER(DIAGRAM_MODEL &diagram, const OUTLINE_PREFS &symbols) : model(diagram)
{
    IndexOutline();
    CheckGotosAndLabels();
    CheckLogic();
    CheckSyntax(symbols);
    CheckAttachments();
}

void CONSISTENCY_CHECKER::IndexOutline()
{
    // The position is the line's index in lines, taken before the push, so the first line is 0.
    for (auto *line = model.outline.FirstLine(); line; line = line->NextLine()) {
        const int position = int(lines.size());
        lines.push_back(line);
        // try_emplace keeps the first line on which a box appears; later lines with the same box
        // do not move it.
        if (line->lineType == OUTLINE_BOX)
            if (BOX *box = line->GetBox())
                boxLine.try_emplace(box, position);
        if (line->lineType != OUTLINE_LABEL && line->lineType != OUTLINE_GOTO)
            continue;
        ITEM_TEXT_PARSER parser;
        parser.Parse(line->GetText());
        // labelLines and labelNames grow together, as do gotoLines and gotoTargets, so one index
        // serves both vectors of a pair. Both hold ascending positions.
        if (line->lineType == OUTLINE_LABEL) {
            labelLines.push_back(position);
            labelNames.push_back(parser.GetLabelName());
        } else {
            gotoLines.push_back(position);
            gotoTargets.push_back(parser.GetGotoTarget());
        }
    }
}

int CONSISTENCY_CHECKER::PositionOf(const BOX *box) const
{
    const auto found = boxLine.find(box);
    // A box without an outline line gets lines.size(), one past the last valid position, so the
    // result must not index lines unchecked.
    return found == boxLine.end() ? int(lines.size()) : found->second;
}

// The section gets its heading first, then the messages, or the single "no warnings" text when
// there are none. found is taken by value so that this text can be put into it.
void CONSISTENCY_CHECKER::Add(SECTION section, unsigned textId, std::vector<std::string> found)
{
    std::vector<std::string> &out = sections[size_t(section)];
    out.push_back(LoadResourceString(textId));
    if (found.empty())
        found.push_back(LoadResourceString(IDS_NO_WARNINGS));
    out.insert(out.end(), found.begin(), found.end());
}

void CONSISTENCY_CHECKER::CheckGotoConnections(std::vector<std::string> &out)
{
    CONNECTION_LIST &gotos = model.gotoConnections;
    // Three separate passes keep the messages grouped by kind: gotos between two tree boxes, gotos
    // that repeat a flow connection, then repeated gotos.
    for (auto *line = static_cast<CONNECTION_LINE *>(gotos.GetHead()); line;
         line = static_cast<CONNECTION_LINE *>(line->GetNext()))
        if (IsTree(line->GetFromBox()) && IsTree(line->GetToBox()))
            out.push_back(Message(IDS_GOTO_IN_TREE, PositionOf(line->GetFromBox()), PositionOf(line->GetToBox())));
    for (auto *line = static_cast<CONNECTION_LINE *>(gotos.GetHead()); line;
         line = static_cast<CONNECTION_LINE *>(line->GetNext())) {
        BOX *from = line->GetFromBox();
        // FindNextFrom is given only the box, so the place in the search is kept outside this
        // loop; starting another search on the flow list in the body could disturb it.
        for (CONNECTION_LINE *flow = model.flowConnections.FindFirstFrom(from); flow;
             flow = model.flowConnections.FindNextFrom(from))
            if (flow->GetToBox() == line->GetToBox())
                out.push_back(Message(IDS_REDUNDANT_GOTO, PositionOf(from), PositionOf(line->GetToBox())));
    }
    // Every repeat of an earlier goto's boxes, wherever it stands in the list.
    std::set<std::pair<const BOX *, const BOX *>> seen;
    for (auto *line = static_cast<CONNECTION_LINE *>(gotos.GetHead()); line;
         line = static_cast<CONNECTION_LINE *>(line->GetNext()))
        if (!seen.emplace(line->GetFromBox(), line->GetToBox()).second)
            out.push_back(Message(IDS_DUPLICATE_GOTO, PositionOf(line->GetFromBox()), PositionOf(line->GetToBox())));
}

void CONSISTENCY_CHECKER::CheckLabelLines(std::vector<std::string> &out)
{
    if (labelLines.empty() && gotoLines.empty())
        return;
    // Sets make each lookup independent of the number of lines. Names are compared exactly,
    // including case.
    const std::unordered_set<std::string> names(labelNames.begin(), labelNames.end());
    const std::unordered_set<std::string> targets(gotoTargets.begin(), gotoTargets.end());
    for (size_t i = 0; i < gotoLines.size(); ++i)
        if (!names.count(gotoTargets[i]))
            out.push_back(Message(IDS_GOTO_NO_LABEL, gotoLines[i]));
    for (size_t i = 0; i < labelLines.size(); ++i)
        if (!targets.count(labelNames[i]))
            out.push_back(Message(IDS_LABEL_NO_GOTO, labelLines[i]));
    // Every repeat of a name, with the line of its previous use.
    std::unordered_map<std::string, int> lastLine;
    for (size_t i = 0; i < labelLines.size(); ++i) {
        const auto [previous, first] = lastLine.try_emplace(labelNames[i], labelLines[i]);
        if (!first) {
            out.push_back(Message(IDS_DUPLICATE_LABELS, previous->second, labelLines[i]));
            previous->second = labelLines[i];
        }
    }
}

void CONSISTENCY_CHECKER::CheckGotosAndLabels()
{
    std::vector<std::string> found;
    CheckGotoConnections(found);
    CheckLabelLines(found);
    Add(GOTO_AND_LABEL, IDS_GOTO_HEADING, std::move(found));
}

// Adds messages about single boxes to out and gathers facts about the whole diagram in the other
// parameters. These are only raised here, so the caller must start them at false and 0.
void CONSISTENCY_CHECKER::CheckBranchCounts(std::vector<std::string> &out, bool &tree, bool &flow, int &starts,
                                            bool &disconnected)
{
    CONNECTION_LIST &flows = model.flowConnections, &gotos = model.gotoConnections;
    for (BOX *box : model.Boxes()) {
        (IsTree(box) ? tree : flow) = true;
        const bool outFlow = flows.FindFirstFrom(box), inFlow = flows.FindFirstTo(box);
        const bool outGoto = gotos.FindFirstFrom(box), inGoto = gotos.FindFirstTo(box);
        // A start is a box that neither a flow nor a goto enters. A box without connections is
        // therefore counted as a start as well as disconnected.
        if (!inFlow && !inGoto)
            ++starts;
        if (!outFlow && !inFlow && !outGoto && !inGoto)
            disconnected = true;
        const int type = box->attributes.constructType;
        if (type != BOX_IF && type != BOX_CASE)
            continue;
        // Only flow connections count as branches, not gotos. An IF or CASE box with no branch
        // gets no message here.
        int branches = 0;
        for (CONNECTION_LINE *line = flows.FindFirstFrom(box); line; line = flows.FindNextFrom(box))
            ++branches;
        if (type == BOX_IF && branches == 1)
            out.push_back(Message(IDS_SINGLE_IF, PositionOf(box)));
        else if (type == BOX_CASE && branches == 1)
            out.push_back(Message(IDS_SINGLE_CASE, PositionOf(box)));
        else if (type == BOX_CASE && branches == 2)
            out.push_back(Message(IDS_TWO_CASE, PositionOf(box)));
    }
}

// A goto line directly followed by its own label splits the flow: when
// neither the box before the goto nor the box after the label is entered
// by a flow connection, the diagram starts twice for nothing. A pair
// without a box on either side is passed over.
void CONSISTENCY_CHECKER::CheckDiagramStarts(std::vector<std::string> &out)
{
    const int count = int(lines.size());
    // boxAbove[i] is the nearest box before line i, and boxBelow[i] the nearest at or after it.
    // The extra slot leaves boxAbove[0] and boxBelow[count] null, so the loops need no special
    // case at the ends.
    std::vector<BOX *> boxAbove(size_t(count) + 1, nullptr), boxBelow(size_t(count) + 1, nullptr);
    for (int i = 0; i < count; ++i)
        boxAbove[size_t(i) + 1] = lines[size_t(i)]->GetBox() ? lines[size_t(i)]->GetBox() : boxAbove[size_t(i)];
    for (int i = count - 1; i >= 0; --i)
        boxBelow[size_t(i)] = lines[size_t(i)]->GetBox() ? lines[size_t(i)]->GetBox() : boxBelow[size_t(i) + 1];
    // Maps a label's line to its index in labelNames, so the line after a goto can be looked up
    // directly.
    std::unordered_map<int, size_t> labelAt;
    for (size_t l = 0; l < labelLines.size(); ++l)
        labelAt.emplace(labelLines[l], l);
    for (size_t g = 0; g < gotoLines.size(); ++g) {
        const int gotoLine = gotoLines[g];
        const auto label = labelAt.find(gotoLine + 1);
        if (label == labelAt.end() || labelNames[label->second] != gotoTargets[g])
            continue;
        BOX *above = boxAbove[size_t(gotoLine)];
        BOX *below = boxBelow[size_t(gotoLine) + 2 <= size_t(count) ? size_t(gotoLine) + 2 : size_t(count)];
        if (!above || !below)
            continue;
        if (!model.flowConnections.FindFirstTo(above) && !model.flowConnections.FindFirstTo(below))
            out.push_back(Message(IDS_INEFFICIENT_STARTS, gotoLine, gotoLine + 1));
    }
}

void CONSISTENCY_CHECKER::CheckLogic()
{
    std::vector<std::string> found;
    bool tree = false, flow = false, disconnected = false;
    int starts = 0;
    // Must run before the tests below, which read what it gathers. Its messages come one for each
    // box concerned, while those below appear at most once for the diagram.
    CheckBranchCounts(found, tree, flow, starts, disconnected);
    if (tree && flow)
        found.push_back(LoadResourceString(IDS_FLOW_AND_TREE));
    if (disconnected)
        found.push_back(LoadResourceString(IDS_DISCONNECTED));
    if (starts > 1)
        found.push_back(LoadResourceString(IDS_SEVERAL_STARTS));
    CheckDiagramStarts(found);
    Add(LOGIC, IDS_LOGIC_HEADING, std::move(found));
}

void CONSISTENCY_CHECKER::CheckSyntax(const OUTLINE_PREFS &symbols)
{
    std::vector<std::string> found;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view text = lines[i]->GetText();
        // Each line is judged alone and only by presence: a message is due when exactly one of the
        // two symbols occurs. With both symbols empty the test never fires.
        if (Contains(text, symbols.commentStart) != Contains(text, symbols.commentEnd))
            found.push_back(Message(IDS_COMMENT_OPEN, int(i)));
        if (Contains(text, symbols.textSelectStart) != Contains(text, symbols.textSelEnd))
            found.push_back(Message(IDS_SELECTION_OPEN, int(i)));
    }
    Add(SYNTAX, IDS_SYNTAX_HEADING, std::move(found));
}

bool CONSISTENCY_CHECKER::IsWebAddress(std::string_view path)
{
    // The leading :: reaches the global function; without it the member would call itself without
    // end.
    return ::IsWebAddress(path) != 0;
}

// Splits at ";" and cuts each entry at its first "&&&". "a.txt&&&x;;b.txt" gives "a.txt" and
// "b.txt": the empty middle entry is dropped. Without "&&&", find returns npos and the whole entry
// is kept.
std::vector<std::string> CONSISTENCY_CHECKER::AttachmentPaths(std::string_view attachments)
{
    std::vector<std::string> paths;
    size_t from = 0;
    while (from < attachments.size()) {
        size_t end = attachments.find(';', from);
        if (end == std::string_view::npos)
            end = attachments.size();
        std::string_view entry = attachments.substr(from, end - from);
        entry = entry.substr(0, entry.find("&&&"));
        if (!entry.empty())
            paths.emplace_back(entry);
        // Steps over the separator. After the last entry this passes the end of the text and stops
        // the loop.
        from = end + 1;
    }
    return paths;
}

// Paths written on other systems join folders with "\"; they are looked for
// with "/". A path that cannot be searched for counts as missing.
void CONSISTENCY_CHECKER::CheckAttachments()
{
    std::vector<std::string> found;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Only box lines are looked at, so a box that other kinds of line also refer to is not
        // reported for those.
        const BOX *box = lines[i]->lineType == OUTLINE_BOX ? lines[i]->GetBox() : nullptr;
        if (!box || !box->GetAttachments())
            continue;
        for (const std::string &path : AttachmentPaths(box->GetAttachments())) {
            if (IsWebAddress(path))
                continue;
            // The separators are changed in a copy, so the message shows the path as it is stored
            // in the box.
            std::string local = path;
            std::replace(local.begin(), local.end(), '\\', '/');
            if (!PathExists(local))
                found.push_back(Message(IDS_ATTACHMENT_MISSING, int(i), path.c_str()));
        }
    }
    Add(ATTACHMENT, IDS_ATTACHMENT_HEADING, std::move(found));
}

// Lines end in CR LF, and a blank line follows each section, including the last.
std::string CONSISTENCY_CHECKER::ReportText() const
{
    std::string text;
    for (const auto &section : sections) {
        for (const std::string &line : section)
            text += line + "\r\n";
        text += "\r\n";
    }
    return text;
}
