// Pasting and inserting a piece of a diagram: the lines of another outline
// (a piece held for the clipboard or built from a template) go in after the
// cursor line, with copies of their boxes and of the flow connections
// between those boxes.
#include "outline_list.h"
#include "diagram_model.h"
#include "model/box.h"
#include "model/connection_line.h"
#include "model/diagram_title.h"
#include <unordered_map>

namespace {

// The box a line of the piece stands for, or null.
BOX *PieceBox(const OUTLINE_ITEM *line)
{
    return line->GetLinked() && line->GetLinked()->kind == ITEM_BOX ? line->GetBox() : nullptr;
}

} // namespace

int OUTLINE_LIST::InsertItemsOf(DIAGRAM_MODEL &piece, bool mergeFirst)
{
    if (!diagram || &piece == diagram)
        return 0;
    DIAGRAM_MODEL &target = *diagram;
    int next = target.GetCount();
    std::unordered_map<const BOX *, BOX *> copies; // piece box -> diagram box
    OUTLINE_ITEM *cursor = GetCursorItem();
    int inserted = 0;
    bool merging = mergeFirst;
    const OUTLINE_ITEM *first = piece.outline.FirstLine();
    for (OUTLINE_ITEM *line = first ? first->NextLine() : nullptr; line; line = line->NextLine()) {
        BOX *pieceBox = PieceBox(line);
        if (merging) {
            merging = false;
            BOX *cursorBox = cursor ? cursor->GetBox() : nullptr;
            if (target.GetCount() > 0 && cursorBox && target.IndexOf(cursorBox) >= 0) {
                if (pieceBox)
                    copies[pieceBox] = cursorBox;
                continue;
            }
        }
        auto *copy = new OUTLINE_ITEM(*line);
        if (cursor) {
            Seek(cursor);
            InsertAtCursor(copy, false);
        } else {
            AddTail(copy);
        }
        cursor = copy;
        ++inserted;
        if (pieceBox) {
            auto *box = new BOX(*pieceBox);
            target.AddBox(box);
            if (box->treeNode)
                box->treeNode->SetExpandState(1);
            copy->Link(box);
            copies[pieceBox] = box;
            ++next;
        } else if (line->IsTitleLinked() && target.titles.First()) {
            target.titles.First()->SetText(line->GetText());
            copy->Link(target.titles.First());
        }
    }
    Seek(cursor);
    for (CONNECTION_LINE *line : LIST_ELEMENTS<CONNECTION_LINE>(piece.flowConnections)) {
        auto from = copies.find(line->GetFromBox());
        auto to = copies.find(line->GetToBox());
        if (from == copies.end() || to == copies.end())
            continue;
        if (CONNECTION_LINE *added = target.flowConnections.AddLine(from->second, to->second)) {
            added->attrs = line->attrs;
            if (const char *text = line->GetText())
                added->SetText(text);
        }
    }
    needsRebuild = 1;
    return inserted;
}
