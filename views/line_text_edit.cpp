// The line editor: line labels and free text objects, in the object's own
// font, sized to the text as it is typed. An empty free text becomes
// "Free Text", so that the object stays visible and selectable.
#include "inplace_edit.h"
#include "diagram_view.h"
#include "document/vanto_doc.h"
#include "model/connection_line.h"
#include "model/free_object.h"
#include "model/line_label.h"
#include "model/undo_record.h"
#include "platform/gdi/device_context.h"
#include "platform/win_math.h"
#include "platform/gdi/font.h"
#include <algorithm>

namespace {

// Also a marker: ApplyText compares the edited text with it, so a free text left at this wording
// is handled as if nothing had been typed.
constexpr const char *FREE_TEXT = "Free Text"; // string 255
constexpr const char *LINE_TEXT = "Line Text"; // string 232

// A Windows edit control breaks lines at "\r\n", while the text passed in is expected to hold bare
// "\n": "a\nb" becomes "a\r\nb". A '\r' already present is copied as it is, so text must not go
// through here twice.
std::string ForControl(const std::string &text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// True for an empty string as well. Only spaces count as blank, so a tab or a line break makes the
// text count as typed.
bool IsBlank(const std::string &text)
{
    return text.find_first_not_of(' ') == std::string::npos;
}

} // namespace

// Gives the text to start editing with, and for a free object without text it also changes the
// object, not just the editor.
std::string LINE_TEXT_EDIT::TextFor(DIAGRAM_ITEM *item)
{
    const char *text = item->GetText();
    if (text && *text)
        return ForControl(text);
    if (item->kind == ITEM_FREE_OBJECT) {
        // ObjectFont gives a free object's font only while GetText is not null, so the object gets
        // a space here while the editor shows the placeholder. ApplyText replaces the space later.
        item->SetText(" ");
        return FREE_TEXT;
    }
    return LINE_TEXT;
}

// A label has no font of its own here and borrows its line's. Null means that callers measure with
// the device context's default font, and PrepareFont then leaves the control's font alone.
Font *LINE_TEXT_EDIT::ObjectFont() const
{
    if (!object)
        return nullptr;
    if (object->kind == ITEM_LINE_LABEL) {
        const auto *label = static_cast<const LINE_LABEL *>(object);
        return label->line ? label->line->GetFont() : nullptr;
    }
    if (object->kind == ITEM_FREE_OBJECT && object->GetText())
        return static_cast<const FREE_OBJECT *>(object)->GetFont();
    return nullptr;
}

void LINE_TEXT_EDIT::PrepareFont()
{
    Font *font = ObjectFont();
    DeviceContext dc;
    dc.CreateCompatibleDC(nullptr);
    Font *previous = font ? dc.SelectObject(font) : nullptr;
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    // The height of one line with its leading, at least 1 even if the metrics could not be read
    // and stayed zero.
    lineHeight = std::max<int>(1, metrics.tmHeight + metrics.tmExternalLeading);
    // The earlier font goes back in before the context ends, so that the object's font is not left
    // selected in it.
    if (font)
        dc.SelectObject(previous);
    if (font)
        SetFont(font, TRUE);
}

// The font comes first, then the position: Resize keeps the top-left corner the window already
// has, so MoveWindow must have placed it before. The editor counts as active only once all of this
// is done.
void LINE_TEXT_EDIT::Show()
{
    PrepareFont();
    editorRect = EditorRect(object);
    MoveWindow(&editorRect, TRUE);
    Resize();
    SetFocus();
    Resize();
    SelectAllText();
    active = 1;
}

void LINE_TEXT_EDIT::Hide()
{
    active = 0;
    view->Invalidate();
}

// The text's extent in the object's font, from the editor's top-left
// corner, kept within the canvas's client area.
void LINE_TEXT_EDIT::Resize()
{
    if (GetLineCount() <= 0)
        return;
    // An emptied editor is measured as if it held a short word, so it keeps a usable width and
    // height.
    std::string text = ControlText();
    if (text.empty())
        text = "QWERTY";
    DeviceContext dc;
    dc.CreateCompatibleDC(nullptr);
    Font *font = ObjectFont();
    Font *previous = font ? dc.SelectObject(font) : nullptr;
    RECT extent{0, 0, 0, 0};
    // DT_CALCRECT only measures and draws nothing. Without word wrapping the width is that of the
    // longest line, and lines end only at the text's own breaks.
    dc.DrawText(text.c_str(), -1, &extent, DT_CALCRECT);
    if (font)
        dc.SelectObject(previous);
    RECT now{};
    GetWindowRect(&now);
    view->ScreenToClient(&now);
    RECT client{};
    view->GetClientRect(&client);
    // With the left edge at 100, text 60 wide, margins of 2 each and a border of 2, the right edge
    // comes to 166; a client area 150 wide then cuts it to 150. The top-left corner does not move.
    RECT r{now.left, now.top, now.left + extent.right - extent.left + leftMargin + rightMargin + borderWidth,
           now.top + extent.bottom - extent.top + borderHeight};
    r.right = std::min(r.right, client.right);
    r.bottom = std::min(r.bottom, client.bottom);
    MoveWindow(&r, TRUE);
}

// Returns true only when the text was written to the object; false means that nothing in the
// diagram changed.
bool LINE_TEXT_EDIT::ApplyText()
{
    if (!object)
        return false;
    // The object may have left the diagram while the editor was open, so membership is checked
    // before the pointer is followed, and a stale pointer is dropped.
    if (!view->HoldsItem(object)) {
        object = nullptr;
        return false;
    }
    DIAGRAM_MODEL *diagram = view->GetDiagram();
    VANTO_DOC *document = view->GetDiagramDocument();
    std::string text = ControlText();
    if (object->kind == ITEM_FREE_OBJECT) {
        auto *free = static_cast<FREE_OBJECT *>(object);
        // A placeholder is written even if the user typed nothing, because TextFor may have left a
        // single space in the object. Other text is written only when the control reports a
        // change.
        const bool placeholder = text.empty() || IsBlank(text) || text == FREE_TEXT;
        if (placeholder)
            text = FREE_TEXT;
        else if (!GetModify())
            return false;
        // Recording and the undo step come before SetText, while the object still holds its old
        // text.
        MakeRecorded(free);
        if (diagram && free->GetList())
            diagram->SaveUndo(free->GetList(), UNDO_TEXT_CHANGED);
        // Invalidated before and after the change: FitRectToText may alter the rectangle, and both
        // the old and the new area need painting.
        free->Invalidate();
        free->SetText(text.c_str());
        DeviceContext dc;
        dc.CreateCompatibleDC(nullptr);
        free->FitRectToText(dc);
        free->Invalidate();
        SetModify(FALSE);
        if (document) {
            document->UpdateExtent();
            document->UpdateAllViews(nullptr);
            document->SetModified();
        }
        return true;
    }
    if (object->kind != ITEM_LINE_LABEL || !GetModify())
        return false;
    auto *label = static_cast<LINE_LABEL *>(object);
    CONNECTION_LINE *line = label->line;
    MakeRecorded(line);
    if (diagram && line && line->GetList())
        diagram->SaveUndo(line->GetList(), UNDO_TEXT_CHANGED);
    if (line)
        line->Invalidate();
    label->SetText(text.c_str());
    if (line) {
        line->SetTextParsed(text.c_str());
        if (line->IsGotoLine())
            line->SyncOutlineText();
        line->Invalidate();
    }
    SetModify(FALSE);
    if (document)
        document->SetModified();
    // The label is measured and placed again when drawn, so where it will
    // reach is not known here: the canvas paints afresh.
    view->RepaintAll();
    return true;
}
