// The connection line object: construction, state, moves and text.
#include "connection_line.h"
#include "box.h"
#include "canvas_link.h"
#include "connection_list.h"
#include "delimited_text.h"
#include "fixed_pool.h"
#include "item_text_parser.h"
#include "line_label.h"
#include "point_list.h"
#include "undo_record.h"
#include "diagram_model.h"
#include "settings/outline_prefs.h"
#include <string_view>

// A branch box's text, what it was read with (the comment symbols decide
// where a connection text may stand, the code page where characters start)
// and the connection text it gave.
struct CONNECTION_LINE::BRANCH_TEXT_READ {
    std::string text, commentStart, commentEnd;
    TEXT_CODE_PAGE codePage;
    bool hasConnectionText = false;
    std::string connectionText;

    // The text alone is not enough, because the same text can give another connection text under
    // other comment symbols or another code page.
    bool Matches(std::string_view boxText, const OUTLINE_PREFS &prefs) const
    {
        return text == boxText && commentStart == prefs.commentStart && commentEnd == prefs.commentEnd &&
               codePage.maxCharSize == g_textCodePage.maxCharSize && codePage.isLeadByte == g_textCodePage.isLeadByte;
    }
};

static constexpr POINT UNSET{-1, -1};

// The boxes are stored directly, not through SetBoxes, as a new line is in no list that would have
// to index it again.
CONNECTION_LINE::CONNECTION_LINE(BOX *from, BOX *to) : CONNECTION_LINE()
{
    fromBox = from;
    toBox = to;
}

CONNECTION_LINE::CONNECTION_LINE(POINT_LIST *chain, bool freeChain)
    : DIAGRAM_ITEM(ITEM_CONNECTION), control{UNSET, UNSET, UNSET, UNSET}
{
    ResetRoute();
    if (!chain)
        return;
    // The points are copied by value, so emptying the chain afterwards does not touch the line.
    for (ROUTE_POINT *p : Elements<ROUTE_POINT>(*chain))
        points.push_back({p->x, p->y});
    if (freeChain)
        chain->RemoveAll();
}

// The copy starts with text stamp 0 and default flags, so it shares no branch text read with the
// original and makes its own on first use.
CONNECTION_LINE::CONNECTION_LINE(const CONNECTION_LINE &other)
    : DIAGRAM_ITEM(other.kind), attrs(other.attrs), points(other.points),
      control{other.control[0], other.control[1], other.control[2], other.control[3]}, bendA(other.bendA),
      bendB(other.bendB)
{
}

CONNECTION_LINE::~CONNECTION_LINE()
{
    // Reads are keyed by the line's address, so the entry must go before the address can serve
    // another line. A stamp of 0 spares the lookup for lines that never read a branch text.
    if (branchTextStamp != 0)
        BranchTextReads().erase(this);
}

std::unordered_map<const CONNECTION_LINE *, CONNECTION_LINE::BRANCH_TEXT_READ> &CONNECTION_LINE::BranchTextReads()
{
    // Never destroyed: lines of a diagram that outlives it still leave it.
    static auto *reads = new std::unordered_map<const CONNECTION_LINE *, BRANCH_TEXT_READ>;
    return *reads;
}

POINT CONNECTION_LINE::GetCenter() const
{
    return points.empty() ? POINT{} : points.front();
}

const char *CONNECTION_LINE::GetText() const
{
    return label ? label->GetText() : nullptr;
}

void CONNECTION_LINE::SetBoxes(BOX *from, BOX *to)
{
    fromBox = from;
    toBox = to;
    // A line may also sit in a list of another kind or in none; the cast then gives null and there
    // is no index to refresh.
    if (auto *list = dynamic_cast<CONNECTION_LIST *>(GetList()))
        list->BoxesChanged();
}

void CONNECTION_LINE::SetPointCount(int n)
{
    // Replaces the whole array: points held before are lost even when the count grows. A negative
    // count empties it.
    points.assign(n > 0 ? static_cast<size_t>(n) : 0, POINT{});
}

bool CONNECTION_LINE::GetPointAt(int i, POINT &pt) const
{
    if (i < 0 || i >= GetPointCount())
        return false;
    pt = points[size_t(i)];
    return true;
}

bool CONNECTION_LINE::SetPointAt(int i, POINT pt)
{
    if (i < 0 || i >= GetPointCount())
        return false;
    points[size_t(i)] = pt;
    return true;
}

void CONNECTION_LINE::SetControlPoints(const POINT *four)
{
    if (four)
        std::copy(four, four + 4, control);
}

void CONNECTION_LINE::ResetRoute()
{
    attrs.SetStartFitted(false);
    bendA = bendB = {};
}

void CONNECTION_LINE::SetVisible(bool on)
{
    DIAGRAM_MODEL *diagram = GetDiagram();
    if (diagram) {
        // SaveUndo is given a list, not a line, so this line is marked selected for the call and
        // its own mark is put back after. It must run before the attributes change, or the step
        // would hold the new look.
        const uint8_t wasSelected = selected;
        selected = 1;
        diagram->SaveUndo(GetList(), UNDO_LOOK);
        selected = wasSelected;
    }
    attrs.SetVisible(on);
    attrs.SetShownByUser(on);
    if (diagram && diagram->canvas) {
        diagram->canvas->InvalidateRect(nullptr, TRUE);
        diagram->canvas->UpdateWindow();
    }
}

// Moves a point by (dx, dy).
static void Offset(POINT &p, int dx, int dy)
{
    p.x += dx;
    p.y += dy;
}

void CONNECTION_LINE::OffsetBy(int dx, int dy)
{
    DropLabelLines();
    OffsetPoints(dx, dy);
}

void CONNECTION_LINE::OffsetWithLabel(int dx, int dy)
{
    OffsetPoints(dx, dy);
    // The qualified name bypasses virtual dispatch, so the plain SIZED_ITEM move runs whatever
    // LINE_LABEL defines itself.
    if (label)
        label->SIZED_ITEM::OffsetBy(dx, dy);
}

void CONNECTION_LINE::OffsetPoints(int dx, int dy)
{
    // Without points nothing moves, not even the control points.
    if (points.empty())
        return;
    // A manual route keeps its points where they are; its bends and control points still move.
    if (!attrs.IsManualRoute())
        for (POINT &p : points)
            Offset(p, dx, dy);
    if (HasRecordedBends()) {
        Offset(bendA, dx, dy);
        Offset(bendB, dx, dy);
    }
    for (POINT &p : control)
        Offset(p, dx, dy);
}

void CONNECTION_LINE::MoveTo(int x, int y)
{
    DropLabelLines();
    // Turned into a relative move: with the first point at (100, 50), MoveTo(130, 40) calls
    // OffsetBy(30, -10).
    if (!points.empty())
        OffsetBy(x - points.front().x, y - points.front().y);
}

void CONNECTION_LINE::ShiftBeyond(int x, int y, int dx, int dy)
{
    if (points.empty())
        return;
    // The test is strict and made for each point and axis separately. With x = 400 and dx = 50, a
    // point at 400 stays and one at 401 goes to 451, so a segment across the limit stretches.
    auto shift = [&](POINT &p) {
        if (dx != 0 && p.x > x)
            p.x += dx;
        if (dy != 0 && p.y > y)
            p.y += dy;
    };
    for (POINT &p : points)
        shift(p);
    for (POINT &p : control)
        shift(p);
    if (HasRecordedBends()) {
        shift(bendA);
        shift(bendB);
    }
}

void CONNECTION_LINE::Mirror(int axis, int width, int height)
{
    // With width 1000, x = 300 becomes 700, and mirroring again restores it. An axis other than 0
    // or 1 changes nothing.
    auto mirror = [&](POINT &p) {
        if (axis == 0)
            p.x = width - p.x;
        else if (axis == 1)
            p.y = height - p.y;
    };
    for (POINT &p : points)
        mirror(p);
    for (POINT &p : control)
        mirror(p);
    // Remembered bends stay on the route they were taken from.
    if (HasRecordedBends()) {
        mirror(bendA);
        mirror(bendB);
    }
}

void CONNECTION_LINE::Transpose()
{
    for (POINT &p : points)
        std::swap(p.x, p.y);
    for (POINT &p : control)
        std::swap(p.x, p.y);
    if (HasRecordedBends()) {
        std::swap(bendA.x, bendA.y);
        std::swap(bendB.x, bendB.y);
    }
}

void CONNECTION_LINE::SetEndsFromBoxes()
{
    // A line read with a box index that named nothing keeps its ends.
    if (fromBox)
        control[0] = {fromBox->x, fromBox->y};
    if (toBox)
        control[3] = {toBox->x, toBox->y};
}

bool CONNECTION_LINE::IsGotoLine() const
{
    const DIAGRAM_MODEL *diagram = GetDiagram();
    // Membership in the diagram's goto list decides, not a mark on the line, so a line outside any
    // diagram is not a goto line.
    return diagram && GetList() == &diagram->gotoConnections;
}

int CONNECTION_LINE::IndexInList() const
{
    auto *list = dynamic_cast<CONNECTION_LIST *>(GetList());
    return list ? list->PositionOf(this) : 0;
}

Font *CONNECTION_LINE::GetFont() const
{
    DIAGRAM_MODEL *diagram = GetDiagram();
    return diagram ? diagram->fonts.GetFont(attrs.fontIndex) : nullptr;
}

void CONNECTION_LINE::GetLogFont(LOGFONT *logFont) const
{
    if (!logFont)
        return;
    DIAGRAM_MODEL *diagram = GetDiagram();
    FONT_ENTRY *const *entries = diagram ? diagram->fonts.GetArray() : nullptr;
    if (!entries) {
        *logFont = LOGFONT{};
        return;
    }
    // An index past the font table falls back to entry 0: with 5 fonts, index 7 reads entry 0.
    const int count = diagram->fonts.GetArrayCount();
    *logFont = entries[attrs.fontIndex < count ? attrs.fontIndex : 0]->GetLogFont();
}

// ---- text ----------------------------------------------------------------

void CONNECTION_LINE::SetText(const char *text)
{
    // BRANCH_HAS_TEXT stays set, so the next TakeTextFromBranchBox finds that the label lacks the
    // text and fills it again from the kept read.
    if (!text) {
        label.reset();
        flags &= static_cast<uint8_t>(~(LABEL_MEASURED | LABEL_HOLDS_BRANCH_TEXT));
        return;
    }
    EnsureLabel();
    label->SetText(text);
}

void CONNECTION_LINE::EnsureLabel()
{
    if (!label)
        label = std::make_unique<LINE_LABEL>(this);
}

void CONNECTION_LINE::DropLabelLines()
{
    if (!(flags & LABEL_MEASURED))
        return;
    flags &= static_cast<uint8_t>(~LABEL_MEASURED);
    if (label)
        label->DropLines();
}

static bool IsBranchChild(const BOX *box)
{
    return box && box->attributes.IsBranchChild();
}

void CONNECTION_LINE::SetTextParsed(const char *text)
{
    if (IsGotoLine() || !IsBranchChild(toBox))
        return;
    // The text goes into the box, not the label; the label follows at the next
    // TakeTextFromBranchBox.
    toBox->ReplaceText(text);
    // FIXME: the outline view redraws the box's line once the view exists;
    // the line reads its text from the box.
}

// The generation of the symbols and code page that branch texts are read
// with: it changes whenever they differ from those of the call before, so
// that a line that read its text in this generation read it as now.
static uint32_t ReadingGeneration(const OUTLINE_PREFS &prefs)
{
    static std::string commentStart, commentEnd;
    static TEXT_CODE_PAGE codePage{};
    static uint32_t generation = 0;
    // Generation 0 is never handed out, so it can mark a line that has not read yet. Changing a
    // symbol and changing it back counts twice: generation 1 becomes 3, although the symbols are
    // the same again.
    if (generation == 0 || commentStart != prefs.commentStart || commentEnd != prefs.commentEnd ||
        codePage.maxCharSize != g_textCodePage.maxCharSize || codePage.isLeadByte != g_textCodePage.isLeadByte) {
        commentStart = prefs.commentStart;
        commentEnd = prefs.commentEnd;
        codePage = g_textCodePage;
        ++generation;
    }
    return generation;
}

// Tries the cheapest way first: equal stamp and generation settle it without touching the text,
// then a comparison with the kept read spares the parse, and only a real difference runs the
// parser.
void CONNECTION_LINE::TakeTextFromBranchBox()
{
    if (!IsBranchChild(toBox))
        return;
    const OUTLINE_PREFS &prefs = GetOutlinePrefs();
    const uint32_t generation = ReadingGeneration(prefs);
    const bool sameRead = branchTextStamp != 0 && branchTextStamp == toBox->GetTextStamp() &&
                          branchTextGeneration == generation;
    if (sameRead && !(flags & BRANCH_HAS_TEXT))
        return;
    if (sameRead && (flags & LABEL_HOLDS_BRANCH_TEXT)) {
        DropLabelLines(); // as setting the same text again would
        return;
    }
    const std::string_view boxText = toBox->GetText() ? toBox->GetText() : "";
    BRANCH_TEXT_READ &read = BranchTextReads()[this];
    // With stamp 0 the entry was only just created, and its empty fields must not pass for a
    // finished read of an empty text.
    if (branchTextStamp == 0 || !read.Matches(boxText, prefs)) {
        ITEM_TEXT_PARSER parser;
        parser.Parse(boxText);
        read = BRANCH_TEXT_READ{std::string(boxText), prefs.commentStart, prefs.commentEnd, g_textCodePage,
                                parser.HasConnectionText() != 0, parser.GetConnectionText()};
    }
    // Stored even when the kept read matched, so that the next call takes the short way out.
    branchTextStamp = toBox->GetTextStamp();
    branchTextGeneration = generation;
    flags &= static_cast<uint8_t>(~BRANCH_HAS_TEXT);
    if (!read.hasConnectionText)
        return;
    // The flags are raised after SetText, because setting a text can clear the mark that the label
    // holds the branch text.
    SetText(read.connectionText.c_str());
    flags |= BRANCH_HAS_TEXT | LABEL_HOLDS_BRANCH_TEXT;
}

OBJ_LIST *CONNECTION_LINE::SyncOutlineText()
{
    if (IsGotoLine()) {
        // IsGotoLine has already established that the diagram is not null.
        GetDiagram()->outline.UpdateGotoItemText(this);
        return nullptr;
    }
    return GetList();
}

void *CONNECTION_LINE::operator new(size_t size)
{
    return FIXED_POOL<CONNECTION_LINE>::Take(size);
}

// The destructor is virtual, so the size given here is that of the object's real class, even when
// it is deleted through a base pointer.
void CONNECTION_LINE::operator delete(void *block, size_t size)
{
    FIXED_POOL<CONNECTION_LINE>::Give(block, size);
}
