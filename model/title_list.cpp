/*
 * Holds the diagram's titles and moves them to and from the archive. Editing and drawing go
 * through First and do nothing on an empty list, while writing and reading run over all titles
 * present.
 */
#include "title_list.h"
#include "diagram_title.h"
#include "diagram_model.h"
#include "shapes/draw_globals.h"
#include "platform/archive.h"
#include "undo_record.h"
#include <memory>

TITLE_LIST::TITLE_LIST(DIAGRAM_MODEL *owningDiagram)
{
    diagram = owningDiagram;
}

TITLE_LIST::~TITLE_LIST()
{
    DeleteAll();
}

DIAGRAM_TITLE *TITLE_LIST::First() const
{
    return static_cast<DIAGRAM_TITLE *>(GetHead());
}

void TITLE_LIST::DrawLayer(DeviceContext &dc)
{
    if (DIAGRAM_TITLE *title = First(); title && title->layer == g_drawLayer)
        title->Draw(dc);
}

void TITLE_LIST::MoveSelection(int dx, int dy, int mode, DIAGRAM_ITEM *)
{
    DIAGRAM_TITLE *title = First();
    if (!title)
        return;
    // The undo step is saved before the move, while the title still has its old position.
    if (diagram)
        diagram->SaveUndo(this, UNDO_POSITIONS);
    title->MoveWithBranch(dx, dy, mode);
}

void TITLE_LIST::SetSelectionSize(SIZE size, int)
{
    DIAGRAM_TITLE *title = First();
    if (!title)
        return;
    if (diagram)
        diagram->SaveUndo(this, UNDO_SIZES);
    // The size comes in full but a title stores halves, so 201 becomes 100.
    title->width = size.cx / 2;
    title->height = size.cy / 2;
    title->Recalc();
}

void WriteTitles(Archive &ar, TITLE_LIST &titles)
{
    const std::span<BOX *const> all = titles.Boxes();
    if (all.empty())
        return;
    ar << int32_t(all.size());
    for (BOX *title : all)
        WriteBoxRecord(ar, *title);
}

void ReadTitles(Archive &ar, TITLE_LIST &titles)
{
    int32_t unused = 0;
    ar >> unused;
    if (titles.IsEmpty()) {
        // The title joins the list only after its record is read; if reading throws, the pointer
        // frees it.
        auto title = std::make_unique<DIAGRAM_TITLE>();
        ReadBoxRecord(ar, *title);
        titles.AddTail(title.release());
        return;
    }
    for (BOX *title : titles.Boxes())
        ReadBoxRecord(ar, *title);
}
