/*
 * Serves a client's calls on one diagram document from a single fixed table. A row pairs a
 * published name and signature with a small function; Methods hands out the names and signatures,
 * and Invoke finds the function by the same numbering, unpacks the arguments and runs it on this
 * object. The methods below work mainly on the document's current object or on outline positions,
 * so a client usually selects first and then reads or edits. Methods that edit the model directly
 * also mark the document modified, while menu rows leave that to the command's handler.
 */
#include "doc_automation.h"
#include "diagram_command_ids.h"
#include "vanto_doc.h"
#include "model/box.h"
#include "model/box_node.h"
#include "model/connection_line.h"
#include "model/diagram_title.h"
#include "model/line_label.h"
#include "model/outline_item.h"
#include "platform/gdi/color_palette.h"
#include "platform/ui/app.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/window.h"
#include "settings/app_settings.h"
#include "settings/preferences.h"
#include <functional>

namespace {

using Args = std::vector<AutoValue>;
using A = DOC_AUTOMATION;
// P marks a string argument that is a file or folder path; S is plain text.
constexpr AUTO_TYPE L = AUTO_TYPE::LONG, B = AUTO_TYPE::BOOL, S = AUTO_TYPE::STRING, P = AUTO_TYPE::PATH,
                    N = AUTO_TYPE::NONE;

// One row of the table. The length of params is also the number of arguments Invoke insists on, so
// run may index its arguments up to that length without a check of its own: a row that reads v[3]
// must declare four parameters.
struct Entry {
    const char *name;
    std::vector<AUTO_TYPE> params;
    AUTO_TYPE result;
    std::function<AutoValue(A &, const Args &)> run;
};

// Carries LONG and BOOL results alike; the row's result type tells the client which one it is.
AutoValue Number(int32_t n)
{
    return AutoValue{n, {}, {}};
}

AutoValue Text(std::string text)
{
    return AutoValue{0, std::move(text), {}};
}

// A save without a result: a refused path or a failed write is the
// caller's error, not silence.
AutoValue Saved(bool saved, const std::string &path)
{
    AutoValue value;
    // Only a refused save fills in failure. After a good one the value goes back as it was made,
    // since the rows that use this declare no result.
    if (!saved)
        value.failure = "\"" + path + "\" was not saved: give the full path of a file of a type Dorvin "
                        "writes, in a folder that exists.";
    return value;
}

// A method that sends a menu command.
Entry Menu(const char *name, unsigned id)
{
    // The id is copied into the function, so rows may share a command: Expand and
    // ExpandSelectedBranch send the same one.
    return {name, {}, N, [id](A &a, const Args &) {
                a.MenuCommand(id);
                return AutoValue{};
            }};
}

// A method without arguments or result.
Entry Plain(const char *name, void (A::*method)())
{
    // The row keeps a pointer to the method and no object. Invoke supplies the object at each
    // call, which lets one static table serve every document.
    return {name, {}, N, [method](A &a, const Args &) {
                (a.*method)();
                return AutoValue{};
            }};
}

Entry Long0(const char *name, int32_t (A::*method)())
{
    return {name, {}, L, [method](A &a, const Args &) { return Number((a.*method)()); }};
}

// The type is only published. LONG and BOOL arguments both arrive in number, so SetVisible (B) and
// SetColor (L) go through the same call.
Entry Set1(const char *name, AUTO_TYPE type, void (A::*method)(int32_t))
{
    return {name, {type}, N, [method](A &a, const Args &v) {
                (a.*method)(v[0].number);
                return AutoValue{};
            }};
}

Entry Set2(const char *name, void (A::*method)(int32_t, int32_t))
{
    return {name, {L, L}, N, [method](A &a, const Args &v) {
                (a.*method)(v[0].number, v[1].number);
                return AutoValue{};
            }};
}

Entry String1(const char *name, AUTO_TYPE type, void (A::*method)(const std::string &))
{
    return {name, {type}, N, [method](A &a, const Args &v) {
                (a.*method)(v[0].text);
                return AutoValue{};
            }};
}

// The table in dispatch-id order: an entry's id is its place, from 1.
const std::vector<Entry> &Table()
{
    // Built at the first call and kept until the program ends. A row put in or taken out above
    // others shifts their ids: CutSelection is the 11th row and so has id 11. New rows therefore
    // belong at the end. A method offered under two names takes two rows and has two ids.
    static const std::vector<Entry> table = {
        Menu("CreateFlowHead", ID_NEW_START_FLOW),
        Menu("CreateTreeHead", ID_NEW_START_TREE),
        Menu("CreateNewItem", ID_NEW_ITEM),
        Menu("CreateTree", ID_TREE_MACRO),
        Menu("CreateIF", ID_IF_MACRO),
        Menu("CreateCase", ID_CASE_MACRO),
        Menu("SelectParent", ID_TREE_PARENT),
        Menu("SelectFirstChild", ID_TREE_FIRST_CHILD),
        Menu("SelectPrevSibling", ID_TREE_PREV_SIBLING),
        Menu("SelectNextSibling", ID_TREE_NEXT_SIBLING),
        Plain("CutSelection", &A::CutSelection),
        Menu("CopySelection", 57634),
        Menu("PasteSelection", 32803),
        Menu("Expand", 32785),
        Menu("ExpandSelectedBranch", 32785),
        Menu("ExpandAll", 32789),
        Menu("ExpandAllBranches", 32789),
        Menu("Collapse", 32786),
        Menu("CollapseSelectedBranch", 32786),
        Menu("SetOrientUP", 32823),
        Menu("SetOrientLEFT", 32826),
        Menu("SetOrientRIGHT", 32824),
        Menu("SetOrientDOWN", 32825),
        Plain("ShowViews", &A::ShowViews),
        Long0("GetBoxID", &A::GetBoxID),
        Long0("GetSelectedBoxID", &A::GetBoxID),
        {"ConnectBoxes", {L, L}, B, [](A &a, const Args &v) { return Number(a.ConnectBoxes(v[0].number, v[1].number)); }},
        Set2("MoveBox", &A::MoveBox),
        Long0("GetBoxPosX", &A::GetBoxPosX),
        Long0("GetSelectedBoxPosX", &A::GetBoxPosX),
        Long0("GetBoxPosY", &A::GetBoxPosY),
        Long0("GetSelectedBoxPosY", &A::GetBoxPosY),
        Set1("SelectBoxByID", L, &A::SelectBoxByID),
        Set1("SetSelectBoxByID", L, &A::SelectBoxByID),
        Set1("AssignShapeToBox", L, &A::AssignShapeToBox),
        {"FileSaveAs", {P}, N, [](A &a, const Args &v) { return Saved(a.FileSaveAs(v[0].text, 0), v[0].text); }},
        {"FileSaveAsEx", {P}, N, [](A &a, const Args &v) { return Saved(a.FileSaveAsEx(v[0].text), v[0].text); }},
        Plain("ExitApp", &A::ExitApp),
        {"SetGoToLineTextFirst", {L, L, L, S}, N, [](A &a, const Args &v) {
             a.SetGoToLineText(v[0].number, v[1].number, v[3].text, true);
             return AutoValue{};
         }},
        {"SetGoToLineTextNext", {L, L, L, S}, N, [](A &a, const Args &v) {
             a.SetGoToLineText(v[0].number, v[1].number, v[3].text, false);
             return AutoValue{};
         }},
        String1("SetDiagramTitle", S, &A::SetDiagramTitle),
        String1("SetDocTitle", S, &A::SetDiagramTitle),
        Set2("SetBoxSize", &A::SetBoxSize),
        Set2("SetSelectedBoxSize", &A::SetBoxSize),
        Plain("AppSetFocus", &A::AppSetFocus),
        Plain("RebuildDiagram", &A::RebuildDiagram),
        Set1("SetRebuildOnOff", L, &A::SetRebuildOnOff),
        Set1("SetDrawOnOff", L, &A::SetDrawOnOff),
        Set1("SetDiagramCenteringOnOff", L, &A::SetDiagramCenteringOnOff),
        {"SetLineStyle", {L}, B, [](A &a, const Args &v) { return Number(a.SetLineStyle(v[0].number)); }},
        Set2("SetBoxPosition", &A::SetBoxPosition),
        Plain("StartBoxPositionTransfer", &A::StartBoxPositionTransfer),
        Plain("EndBoxPositionTransfer", &A::EndBoxPositionTransfer),
        {"OpenDoc", {P}, B, [](A &a, const Args &v) { return Number(a.OpenDoc(v[0].text)); }},
        Plain("NewDoc", &A::NewDoc),
        Set1("SetVisible", B, &A::SetVisible),
        {"Import", {P}, L, [](A &a, const Args &v) { return Number(a.Import(v[0].text)); }},
        Long0("PrintOutline", &A::PrintOutline),
        {"PrintDiagram", {B}, L, [](A &a, const Args &v) { return Number(a.PrintDiagram(v[0].number)); }},
        Plain("UnselectAll", &A::UnselectAll),
        Set2("AdjustBox", &A::AdjustBox),
        Set1("AdjustText", L, &A::AdjustText),
        Plain("Close", &A::Close),
        Set1("SetColor", L, &A::SetColor),
        Set1("SetFontColor", L, &A::SetFontColor),
        {"SetLineType", {L}, B, [](A &a, const Args &v) { return Number(a.SetLineType(v[0].number)); }},
        {"SelectLine", {L, L}, L, [](A &a, const Args &v) { return Number(a.SelectLine(v[0].number, v[1].number)); }},
        {"SetText", {S}, B, [](A &a, const Args &v) { return Number(a.SetText(v[0].text)); }},
        {"SetSelectedBoxText", {S}, B, [](A &a, const Args &v) { return Number(a.SetText(v[0].text)); }},
        {"GetText", {}, S, [](A &a, const Args &) { return Text(a.GetText()); }},
        {"GetSelectedBoxText", {}, S, [](A &a, const Args &) { return Text(a.GetText()); }},
        {"SaveAsHTML", {P, B, B, B, L, L}, B, [](A &a, const Args &v) {
             return Number(a.SaveAsHTML(v[0].text, v[1].number, v[2].number, v[3].number, v[4].number, v[5].number));
         }},
        {"GetBoxTextByID", {L}, S, [](A &a, const Args &v) { return Text(a.GetBoxTextByID(v[0].number)); }},
        Plain("SelectAllBoxes", &A::SelectAllBoxes),
        Plain("ClearAll", &A::ClearAll),
        Set1("SetPagination", B, &A::SetPagination),
        {"SaveAsGraphics", {P, B}, N, [](A &a, const Args &v) {
             // The path is passed twice, once to the save and once for the message if it fails.
             return Saved(a.SaveAsGraphics(v[0].text, v[1].number), v[0].text);
         }},
        Set1("ChangeArtist", L, &A::ChangeArtist),
    };
    return table;
}

} // namespace

const std::vector<DispatchMethod> &DOC_AUTOMATION::Methods() const
{
    // Filled once from Table, so the published ids and the rows Invoke runs cannot drift apart.
    static const std::vector<DispatchMethod> methods = [] {
        std::vector<DispatchMethod> list;
        int id = 1;
        for (const Entry &entry : Table())
            list.push_back({entry.name, id++, entry.params, entry.result});
        return list;
    }();
    return methods;
}

AutoValue DOC_AUTOMATION::Invoke(int dispid, const std::vector<AutoValue> &args)
{
    const std::vector<Entry> &table = Table();
    // The range tests must come before the argument count, which already reads the row: with id 0
    // the index would wrap round to a huge number. An unknown id or a wrong count answers an empty
    // value and runs nothing.
    if (dispid < 1 || dispid > int(table.size()) || args.size() != table[size_t(dispid - 1)].params.size())
        return {};
    // Ids count from 1 and rows from 0, so id 11 runs row 10.
    return table[size_t(dispid - 1)].run(*this, args);
}

// --- Helpers

BOX *DOC_AUTOMATION::CurrentBox() const
{
    return document.GetCurrentBox();
}

// Walks from the first line, one step per position, so the cost grows with the position. In an
// outline of three lines, position 2 gives the last line, and position 3 steps past it and gives
// null.
OUTLINE_ITEM *DOC_AUTOMATION::LineAt(int32_t position) const
{
    if (position < 0)
        return nullptr;
    OUTLINE_ITEM *line = document.model.outline.FirstLine();
    for (int32_t i = 0; line && i < position; ++i)
        line = line->NextLine();
    return line;
}

// Takes null, so that a failed LineAt can be passed straight in.
DIAGRAM_ITEM *DOC_AUTOMATION::ObjectOf(OUTLINE_ITEM *line) const
{
    return line ? line->GetLinked() : nullptr;
}

void DOC_AUTOMATION::Repaint()
{
    document.Repaint();
}

// Colours are stored as palette indexes, so only an exact match counts; there is no search for the
// nearest colour. Of equal entries the first wins.
int DOC_AUTOMATION::PaletteIndexOf(int32_t rgb)
{
    for (int i = 0; i < COLOR_COUNT; ++i)
        if (PaletteColor(i) == COLORREF(rgb))
            return i;
    return -1;
}

void DOC_AUTOMATION::MenuCommand(unsigned id)
{
    // Sent, not posted: the command has been handled when this returns, and the client's next call
    // sees its effect. Without a main window nothing happens.
    if (App *app = GetApp())
        if (Window *main = app->GetMainWnd())
            main->SendMessage(WM_COMMAND, WPARAM(id), 0);
}

void DOC_AUTOMATION::CutSelection()
{
    // Goes straight to this document, unlike CopySelection and PasteSelection, which pass through
    // the main window.
    document.OnEditCut();
}

// --- Reading the current box

int32_t DOC_AUTOMATION::GetBoxID()
{
    const BOX *box = CurrentBox();
    // This test is needed before the search: a line without a box gives null and would match a
    // null current box.
    if (!box)
        return -1;
    int32_t position = 0;
    // Lines without a box are counted too. If the second of three lines has no box and the third
    // holds the current one, the answer is 2.
    for (OUTLINE_ITEM *line = document.model.outline.FirstLine(); line; line = line->NextLine(), ++position)
        if (line->GetBox() == box)
            return position;
    return -1;
}

int32_t DOC_AUTOMATION::GetBoxPosX()
{
    const BOX *box = CurrentBox();
    // The position is the box's centre. A current box that no outline line leads to answers -1 as
    // well, because GetBoxID does not find it.
    return GetBoxID() < 0 || !box ? -1 : box->GetCenter().x;
}

int32_t DOC_AUTOMATION::GetBoxPosY()
{
    const BOX *box = CurrentBox();
    return GetBoxID() < 0 || !box ? -1 : box->GetCenter().y;
}

std::string DOC_AUTOMATION::GetText()
{
    DIAGRAM_ITEM *current = document.currentObject.Get();
    if (!current)
        return {};
    if (current->kind == ITEM_CONNECTION) {
        const LINE_LABEL *label = static_cast<CONNECTION_LINE *>(current)->GetLabel();
        // Both the label and its text may be null, and a std::string must not be made from a null
        // pointer.
        return label && label->GetText() ? label->GetText() : "";
    }
    if (current->kind == ITEM_BOX || current->kind == ITEM_OUTLINE_LINE) {
        const char *text = current->GetText();
        return text ? text : "";
    }
    return {};
}

// Reads a box by position and leaves the selection alone. A bad position, a line without a box and
// a box without text all give an empty string.
std::string DOC_AUTOMATION::GetBoxTextByID(int32_t position)
{
    const OUTLINE_ITEM *line = LineAt(position);
    const BOX *box = line ? line->GetBox() : nullptr;
    const char *text = box ? box->GetText() : nullptr;
    return text ? text : "";
}

// --- Selecting

void DOC_AUTOMATION::SelectBoxByID(int32_t position)
{
    // A position that names nothing keeps the present selection instead of clearing it.
    if (DIAGRAM_ITEM *object = ObjectOf(LineAt(position)))
        document.currentObject.Set(0, object);
}

void DOC_AUTOMATION::UnselectAll()
{
    document.currentObject.Set(0, nullptr);
}

void DOC_AUTOMATION::SelectAllBoxes()
{
    document.SelectEveryBox();
    Repaint();
}

void DOC_AUTOMATION::ClearAll()
{
    SelectAllBoxes();
    // The delete works on the current object, so the selecting has to come first. If that left no
    // current box, there is nothing to delete.
    if (document.GetCurrentBox())
        document.DeleteCurrent();
}

// Answers 0 for no connection between the two boxes, 1 for a flow connection and 2 for a goto.
int32_t DOC_AUTOMATION::SelectLine(int32_t from, int32_t to)
{
    OUTLINE_ITEM *a = LineAt(from), *b = LineAt(to);
    if (!a || !b)
        return 0;
    BOX *first = a->GetBox(), *second = b->GetBox();
    if (!first || !second)
        return 0;
    int32_t result = 0;
    if (CONNECTION_LINE *flow = document.model.flowConnections.Find(first, second)) {
        document.currentObject.Set(0, flow);
        result = 1;
    }
    // Looked up even after a flow connection was found: when both exist, the goto ends up as the
    // current object and the answer is 2.
    if (CONNECTION_LINE *jump = document.model.gotoConnections.Find(first, second)) {
        document.currentObject.Set(0, jump);
        result = 2;
    }
    Repaint();
    return result;
}

// --- Editing

int32_t DOC_AUTOMATION::SetText(const std::string &text)
{
    // Takes the same three kinds of object that GetText reads; for others it answers 0 and the
    // document stays unmodified.
    DIAGRAM_ITEM *current = document.currentObject.Get();
    if (!current ||
        (current->kind != ITEM_CONNECTION && current->kind != ITEM_BOX && current->kind != ITEM_OUTLINE_LINE))
        return 0;
    current->SetText(text.c_str());
    document.SetModified();
    Repaint();
    return 1;
}

void DOC_AUTOMATION::AssignShapeToBox(int32_t shape)
{
    BOX *box = CurrentBox();
    if (!box)
        return;
    box->SetShape(shape);
    document.SetModified();
    Repaint();
}

void DOC_AUTOMATION::SetBoxSize(int32_t halfWidth, int32_t halfHeight)
{
    if (halfWidth <= 0 || halfHeight <= 0)
        return;
    // The document counts as modified only if the model reports a resized box.
    if (document.model.ResetSelectionSize(SIZE{halfWidth, halfHeight}) > 0)
        document.SetModified();
    Repaint();
}

void DOC_AUTOMATION::MoveBox(int32_t dx, int32_t dy)
{
    BOX *box = CurrentBox();
    if (!box)
        return;
    // A box whose tree node has children moves with mode 2; one without children, or without a
    // tree node, with mode 1.
    const int mode = box->treeNode && box->treeNode->GetChildCount() > 0 ? 2 : 1;
    document.model.MoveSelection(dx, dy, mode, box);
    document.SetModified();
    // This also switches rebuilding and drawing back on, so a client that had turned them off must
    // do so again after a move.
    RebuildDiagram();
}

void DOC_AUTOMATION::SetColor(int32_t rgb)
{
    const int index = PaletteIndexOf(rgb);
    DIAGRAM_ITEM *current = document.currentObject.Get();
    if (index < 0 || !current)
        return;
    // The kind decides both the cast and the attribute: the line colour of a connection, the fill
    // of a box, and for an outline line the fill of its box, if it has one. The index fits a byte
    // because -1 was turned away above.
    auto colour = [&](DIAGRAM_ITEM *item) {
        if (item->kind == ITEM_CONNECTION)
            static_cast<CONNECTION_LINE *>(item)->attrs.lineColor = uint8_t(index);
        else if (item->kind == ITEM_BOX)
            static_cast<BOX *>(item)->attributes.fillColor = uint8_t(index);
        else if (item->kind == ITEM_OUTLINE_LINE && static_cast<OUTLINE_ITEM *>(item)->GetBox())
            static_cast<OUTLINE_ITEM *>(item)->GetBox()->attributes.fillColor = uint8_t(index);
    };
    // Only the list that holds the current object is walked. With boxes A and C selected and B
    // current, all three are coloured, while a selected object in another list keeps its colour.
    // An object in no list is coloured alone.
    if (OBJ_LIST *list = current->GetList()) {
        for (DIAGRAM_ITEM *item : LIST_ELEMENTS<DIAGRAM_ITEM>(*list))
            if (item->selected || item == current)
                colour(item);
    } else {
        colour(current);
    }
    document.SetModified();
    Repaint();
}

// Colours the current object alone, not the other selected ones as SetColor does. Kinds other than
// connections and boxes return before the document is marked modified.
void DOC_AUTOMATION::SetFontColor(int32_t rgb)
{
    const int index = PaletteIndexOf(rgb);
    DIAGRAM_ITEM *current = document.currentObject.Get();
    if (index < 0 || !current)
        return;
    if (current->kind == ITEM_CONNECTION)
        static_cast<CONNECTION_LINE *>(current)->attrs.textColor = uint8_t(index);
    else if (current->kind == ITEM_BOX)
        static_cast<BOX *>(current)->attributes.textColor = uint8_t(index);
    else
        return;
    document.SetModified();
    Repaint();
}

int32_t DOC_AUTOMATION::SetLineStyle(int32_t style)
{
    DIAGRAM_ITEM *current = document.currentObject.Get();
    if (!current || current->kind != ITEM_CONNECTION)
        return 0;
    // Only the low four bits are used, so 18 (0x12) sets style 2.
    static_cast<CONNECTION_LINE *>(current)->attrs.SetPenStyle(style & 0xF);
    document.SetModified();
    Repaint();
    return 1;
}

int32_t DOC_AUTOMATION::SetLineType(int32_t type)
{
    DIAGRAM_ITEM *current = document.currentObject.Get();
    if (!current || current->kind != ITEM_CONNECTION)
        return 0;
    // Cut to four bits in the same way as the pen style.
    static_cast<CONNECTION_LINE *>(current)->attrs.SetLineType(type & 0xF);
    document.SetModified();
    Repaint();
    return 1;
}

// The fit commands for every box are run without their warning.
void DOC_AUTOMATION::AdjustBox(int32_t how, int32_t mode)
{
    // Mode 1 leads to commands 32842 to 32844 and mode 2 to 32839 to 32841. The ranges touch, so
    // the limit on how matters: mode 1 with 4 would give 32845, which is AdjustText's first
    // command.
    if (how < 1 || how > 3 || (mode != 1 && mode != 2))
        return;
    bool selectedOne = false;
    // In mode 2 the command runs only if some box is unfitted; otherwise a beep is the whole
    // answer. The call needs selectedOne, but its value is not used here.
    if (mode == 2 && !document.model.AnyUnfittedBox(selectedOne)) {
        MessageBeep(0);
        return;
    }
    // A reference into the program's own preferences, so the change below applies everywhere until
    // the kept value is put back. The command has to run between the two.
    int32_t &dontShow = GetProgramPreferences().warnings[3];
    const int32_t kept = dontShow;
    dontShow = 1;
    document.OnFitCommand(UINT((mode == 1 ? 32841 : 32838) + how));
    dontShow = kept;
}

void DOC_AUTOMATION::AdjustText(int32_t how)
{
    if (how < 1 || how > 3)
        return;
    int32_t &dontShow = GetProgramPreferences().warnings[3];
    const int32_t kept = dontShow;
    dontShow = 1;
    // Runs commands 32845 to 32847, with the warning preference set and restored as in AdjustBox.
    document.OnFitCommand(UINT(32844 + how));
    dontShow = kept;
}

int32_t DOC_AUTOMATION::ConnectBoxes(int32_t from, int32_t to)
{
    OUTLINE_ITEM *a = LineAt(from), *b = LineAt(to);
    if (!a || !b)
        return 0;
    DIAGRAM_ITEM *first = ObjectOf(a), *second = ObjectOf(b);
    if (!first || !second)
        return 0;
    // Clearing first keeps earlier selections out of the connection. The second object is then
    // added with TOGGLE, so that the first stays selected beside it when the connect command runs.
    document.currentObject.Set(0, nullptr);
    document.currentObject.Set(0, first);
    document.currentObject.Set(CURRENT_OBJECT::TOGGLE, second);
    document.OnConnect(ID_CONNECT_RIGHT_ANGLED);
    Repaint();
    // 1 means that both positions named an object and the command was run; the command's own
    // outcome is not looked at.
    return 1;
}

// Box numbers, not outline positions; the list's search cursor carries
// Next on from where the last search stopped.
void DOC_AUTOMATION::SetGoToLineText(int32_t from, int32_t to, const std::string &text, bool first)
{
    const auto boxes = document.model.Boxes();
    if (from < 0 || to < 0 || from >= int32_t(boxes.size()) || to >= int32_t(boxes.size()))
        return;
    document.model.Renumber();
    BOX *start = boxes[size_t(from)], *target = boxes[size_t(to)];
    CONNECTION_LIST &gotos = document.model.gotoConnections;
    // Lines from the start box that lead elsewhere are passed over. If its gotos lead to T, U and
    // T, a First call for T labels the first line, and a Next call skips U and labels the third. A
    // Next call thus relies on the search before it.
    CONNECTION_LINE *line = first ? gotos.FindFirstFrom(start) : gotos.FindNextFrom(start);
    while (line && line->GetToBox() != target)
        line = gotos.FindNextFrom(start);
    if (line) {
        line->SetText(text.c_str());
        document.SetModified();
    }
    Repaint();
}

void DOC_AUTOMATION::SetDiagramTitle(const std::string &text)
{
    // Only the first title is changed; a diagram without one gets none.
    DIAGRAM_TITLE *title = document.model.titles.First();
    if (!title)
        return;
    title->SetText(text.c_str());
    document.SetModified();
    Repaint();
}
