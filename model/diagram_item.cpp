/*
 * Gives diagram items their way to the surrounding diagram, their drawing colours and the
 * rewriting of their connection text. An item stores no pointer to its diagram: GetDiagram asks
 * the owning list each time, so an item outside such a list has none. The destructor and the check
 * for printing without colour both rest on this lookup.
 */
#include "diagram_item.h"
#include "page_layout.h"
#include "platform/gdi/color_palette.h"
#include "diagram_model.h"
#include "document_link.h"
#include "shapes/draw_globals.h"
#include "item_text_parser.h"
#include "obj_list.h"

DIAGRAM_ITEM::~DIAGRAM_ITEM()
{
    // The diagram is reached through the owning list, so both calls must come before Unlink. After
    // it GetDiagram would give null, and glue links could go on naming a dead item.
    if (DIAGRAM_MODEL *diagram = GetDiagram()) {
        diagram->RemoveGlueLinksOf(this);
        diagram->TellItemDeleted(this);
    }
    Unlink();
}

bool DIAGRAM_ITEM::HasText() const
{
    switch (kind) {
    case ITEM_BOX:
    case ITEM_CONNECTION:
    case ITEM_TITLE:
    case ITEM_ROW_LABEL_LEFT:
    case ITEM_ROW_LABEL_RIGHT:
    case ITEM_COLUMN_LABEL_TOP:
    case ITEM_COLUMN_LABEL_BOTTOM:
        return true;
    case ITEM_FREE_OBJECT:
        return GetText() != nullptr;
    default:
        return false;
    }
}

void DIAGRAM_ITEM::Select(int flag)
{
    selected = static_cast<uint8_t>(flag);
    Invalidate();
}

OBJ_LIST *DIAGRAM_ITEM::GetList() const
{
    LINKED_LIST *owner = GetOwner();
    // The cast holds only for a list that reports LIST_KIND; an item in another kind of linked
    // list counts as having no list.
    return owner && owner->ListKind() == OBJ_LIST::LIST_KIND ? static_cast<OBJ_LIST *>(owner) : nullptr;
}

DIAGRAM_MODEL *DIAGRAM_ITEM::GetDiagram() const
{
    OBJ_LIST *list = GetList();
    return list ? list->diagram : nullptr;
}

bool DIAGRAM_ITEM::IsPrintingWithoutColor() const
{
    if (g_drawTarget != DRAW_PRINT)
        return false;
    const DIAGRAM_MODEL *diagram = GetDiagram();
    return diagram && diagram->pageLayout.settings.scaling.colorPrinting == 0;
}

// Every lookup reads an index outside the palette as entry 0.
COLORREF DIAGRAM_ITEM::FrameColor(int index) const
{
    return IsPrintingWithoutColor() ? COLOR_PALETTE[COLOR_BLACK] : PaletteColor(index);
}

COLORREF DIAGRAM_ITEM::PenColor(int index) const
{
    return IsPrintingWithoutColor() ? COLOR_PALETTE[COLOR_BLACK] : PaletteColor(index);
}

COLORREF DIAGRAM_ITEM::FillColor(int index) const
{
    return IsPrintingWithoutColor() ? COLOR_PALETTE[COLOR_WHITE] : PaletteColor(index);
}

COLORREF DIAGRAM_ITEM::TextColor(int index) const
{
    if (!GetList() || IsPrintingWithoutColor())
        return COLOR_PALETTE[COLOR_BLACK];
    return PaletteColor(index);
}

void DIAGRAM_ITEM::ReplaceText(const char *newText)
{
    const std::string current = GetText() ? GetText() : "";
    ITEM_TEXT_PARSER parser;
    parser.Parse(current);
    const std::string &working = parser.GetWorkingText();
    // What precedes the working text: blanks and a leading comment.
    const std::string trimmed = current.substr(0, current.find_last_not_of(" \t\r\n") + 1);
    std::string prefix;
    if (trimmed.size() >= working.size() && trimmed.ends_with(working))
        prefix = trimmed.substr(0, trimmed.size() - working.size());
    // The 2 counts the parentheses. With the text "(2) Check" and newText "3", the connection text
    // "2" makes the cut 1 + 2 characters long, which leaves " Check" and gives "(3) Check".
    const std::string rest =
        parser.HasConnectionText() ? working.substr(parser.GetConnectionText().size() + 2) : working;
    const std::string result = prefix + "(" + (newText ? newText : "") + ")" + rest;
    SetText(result.c_str());
}
