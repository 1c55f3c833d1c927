// The box editor: boxes, titles and lane labels. It shows the text the box
// displays, grows by whole lines around the box when the text needs more,
// and stores through the item's parsing setter with one undo step.
#include "inplace_edit.h"
#include "diagram_view.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/item_text_parser.h"
#include "model/undo_record.h"
#include "platform/gdi/device_context.h"
#include "platform/win_math.h"
#include "platform/gdi/font.h"
#include <algorithm>

std::string BOX_TEXT_EDIT::TextFor(DIAGRAM_ITEM *item)
{
    const char *text = item->GetText();
    if (!text || !*text)
        return {};
    ITEM_TEXT_PARSER parser;
    parser.Parse(text);
    std::string shown = parser.GetDisplayText();
    // The control shows line breaks as the system's edit control does.
    std::string out;
    for (char c : shown) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

void BOX_TEXT_EDIT::PrepareFont()
{
    DeviceContext dc;
    dc.CreateCompatibleDC(nullptr);
    Font *font = GetFont();
    Font *previous = font ? dc.SelectObject(font) : nullptr;
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    lineHeight = std::max<int>(1, metrics.tmHeight + metrics.tmExternalLeading);
    if (font)
        dc.SelectObject(previous);
}

void BOX_TEXT_EDIT::Show()
{
    active = 1;
    PrepareFont();
    editorRect = EditorRect(object);
    MoveWindow(&editorRect, TRUE);
    SetFocus();
    const int fit = (editorRect.bottom - editorRect.top) / lineHeight;
    lineCount = fit;
    if (GetLineCount() > fit)
        Resize();
    lineCount = GetLineCount();
    SelectAllText();
}

void BOX_TEXT_EDIT::Hide()
{
    active = 0;
    Invalidate();
    UpdateWindow();
}

// The editor grows around the box by the lines the text has beyond those
// the box holds, but never past the canvas's height less one line.
void BOX_TEXT_EDIT::Resize()
{
    int lines = GetLineCount();
    if (lines <= 0)
        return;
    const int fit = (editorRect.bottom - editorRect.top) / lineHeight;
    if (lines <= fit) {
        MoveWindow(&editorRect, TRUE);
        return;
    }
    RECT client{};
    view->GetClientRect(&client);
    const int maximum = client.bottom / lineHeight - 1;
    if (lines > maximum && fit < maximum)
        lines = maximum;
    RECT r = editorRect;
    const int grow = ((lines - fit) * lineHeight) / 2;
    InflateRect(&r, 0, grow);
    if (r.top < 0)
        OffsetRect(&r, 0, -r.top);
    if (r.bottom > client.bottom)
        OffsetRect(&r, 0, client.bottom - r.bottom);
    MoveWindow(&r, TRUE);
}

void BOX_TEXT_EDIT::OnTextChanged()
{
    const int lines = GetLineCount();
    if (lines != lineCount) {
        lineCount = lines;
        Resize();
    }
    if (object && object->kind == ITEM_BOX) {
        if (DIAGRAM_MODEL *diagram = view->GetDiagram())
            diagram->commandFlags.Set(COMMAND_FLAGS::TEXT_CHANGED, 1);
        static_cast<BOX *>(object)->attributes.flagWord &= uint16_t(~0x0004); // no longer a new item
    }
}

bool BOX_TEXT_EDIT::ApplyText()
{
    if (!object || !GetModify())
        return false;
    if (!view->HoldsItem(object)) {
        object = nullptr;
        return false;
    }
    const std::string text = ControlText();
    DIAGRAM_MODEL *diagram = view->GetDiagram();
    MakeRecorded(object);
    if (diagram && object->GetList())
        diagram->SaveUndo(object->GetList(), UNDO_TEXT_CHANGED);
    object->Invalidate();
    object->SetTextParsed(text.c_str());
    object->Invalidate();
    SetModify(FALSE);
    if (VANTO_DOC *document = view->GetDiagramDocument())
        document->SetModified();
    return true;
}
