/*
 * Maps an object number within a scope to one diagram item and works on that item's text. Text
 * reads, replacements and selections all go through Locate, which turns the number into a list and
 * an item, so CountOf and LocateIn have to agree on order and size. A replacement records undo
 * first, then changes the text and marks the document modified. Showing a hit is left to a display
 * object that is shared by all documents and may be absent.
 */
#include "doc_find_context.h"
#include "find_hit_display.h"
#include "vanto_doc.h"
#include "model/connection_line.h"
#include "model/diagram_title.h"
#include "model/free_object.h"
#include "platform/ui/app.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "settings/preferences.h"
#include <cstdio>

namespace {

constexpr UINT IDS_FIND_CAPTION = 4308;
constexpr UINT IDS_SEARCH_FINISHED = 4309;
constexpr UINT IDS_REPLACEMENTS = 4330, IDS_ONE_REPLACEMENT = 4331;
constexpr UINT IDS_SEARCH_NOT_FOUND = 4310;
constexpr int16_t RESULT_IN_OUTLINE = 1;

// The pointer is not owned and may be null, so each use tests it first.
FIND_HIT_DISPLAY *g_hitDisplay = nullptr;

// Lists other than the boxes are walked by index through their cursor,
// which steps from where it stands: a walk in order costs one step a call.
DIAGRAM_ITEM *ItemAt(OBJ_LIST &list, int i)
{
    return static_cast<DIAGRAM_ITEM *>(list.GoTo(i));
}

std::string TextOf(const char *text)
{
    return text ? text : "";
}

} // namespace

void FIND_HIT_DISPLAY::Install(FIND_HIT_DISPLAY *display)
{
    g_hitDisplay = display;
}

FIND_HIT_DISPLAY *FIND_HIT_DISPLAY::Installed()
{
    return g_hitDisplay;
}

// Needs a document. Notes count every box, with or without notes, so a notes index is also a box
// index; an unknown scope counts 0, which makes LocateIn reject any index for it.
int DOC_FIND_CONTEXT::CountOf(int scope)
{
    DIAGRAM_MODEL &model = document->model;
    switch (scope) {
    case FIND_SCOPE_TITLE: return model.titles.GetCount();
    case FIND_SCOPE_BOX_TEXT:
    case FIND_SCOPE_NOTES: return int(model.Boxes().size());
    case FIND_SCOPE_LINE_TEXT: return model.flowConnections.GetCount();
    case FIND_SCOPE_DRAWING_OBJECTS: return model.freeObjects.GetCount() + model.drawingLines.GetCount();
    default: return 0;
    }
}

int DOC_FIND_CONTEXT::GetObjectCount(int scope)
{
    if (!document)
        return 0;
    if (scope != FIND_SCOPE_ALL)
        return CountOf(scope);
    // A box counts twice, for its text and for its notes: 1 title, 3 boxes, 2 lines and no drawing
    // objects give 1 + 3 + 3 + 2 = 9.
    int total = 0;
    for (int part = FIND_SCOPE_TITLE; part <= FIND_SCOPE_DRAWING_OBJECTS; ++part)
        total += CountOf(part);
    return total;
}

DOC_FIND_CONTEXT::LOCATED DOC_FIND_CONTEXT::LocateIn(int i, int scope)
{
    DIAGRAM_MODEL &model = document->model;
    LOCATED found;
    if (i < 0 || i >= CountOf(scope))
        return found;
    found.scope = scope;
    switch (scope) {
    case FIND_SCOPE_TITLE: found.list = &model.titles; break;
    case FIND_SCOPE_BOX_TEXT:
    case FIND_SCOPE_NOTES:
        found.list = &model;
        found.item = model.Boxes()[size_t(i)];
        return found;
    case FIND_SCOPE_LINE_TEXT: found.list = &model.flowConnections; break;
    default: {
        // Free objects take the low numbers and drawing lines follow: with 4 free objects, index 5
        // becomes index 1 of the lines.
        const int objects = model.freeObjects.GetCount();
        found.list = i < objects ? static_cast<OBJ_LIST *>(&model.freeObjects) : &model.drawingLines;
        if (i >= objects)
            i -= objects;
        break;
    }
    }
    found.item = ItemAt(*found.list, i);
    if (!found.item)
        found.scope = -1;
    return found;
}

// Scope All: the index belongs to the first scope whose running total
// passes it.
DOC_FIND_CONTEXT::LOCATED DOC_FIND_CONTEXT::Locate(int i, int scope)
{
    if (!document || i < 0)
        return {};
    if (scope != FIND_SCOPE_ALL)
        return LocateIn(i, scope);
    // With 2 titles and 3 boxes, index 6 drops to 4 after the titles and to 1 after the box texts,
    // which is the notes of the second box.
    for (int part = FIND_SCOPE_TITLE; part <= FIND_SCOPE_DRAWING_OBJECTS; ++part) {
        const int count = CountOf(part);
        if (i < count)
            return LocateIn(i, part);
        i -= count;
    }
    return {};
}

// Only the pointer of the located kind changes; the other three keep what earlier calls left until
// SelectObjectText clears them.
void DOC_FIND_CONTEXT::Remember(const LOCATED &found)
{
    switch (found.scope) {
    case FIND_SCOPE_TITLE: lastTitle = found.item; break;
    case FIND_SCOPE_BOX_TEXT:
    case FIND_SCOPE_NOTES: lastBox = found.item; break;
    case FIND_SCOPE_LINE_TEXT: lastLine = found.item; break;
    case FIND_SCOPE_DRAWING_OBJECTS:
        if (found.item->kind == ITEM_FREE_OBJECT)
            lastFreeObject = found.item;
        else
            lastLine = found.item;
        break;
    default: break;
    }
}

// An index out of range gives an empty string, the same as an object without text, so the count,
// not the text, marks the end of a walk.
std::string DOC_FIND_CONTEXT::GetObjectText(int i, int scope)
{
    const LOCATED found = Locate(i, scope);
    if (!found.item)
        return {};
    Remember(found);
    if (found.scope == FIND_SCOPE_NOTES)
        return TextOf(static_cast<BOX *>(found.item)->GetNotes());
    return TextOf(found.item->GetText());
}

// The object is made current (so that it alone is selected in its list)
// before the step is recorded: a list's text step records its selected
// items. A box's notes are not in its text records, so their change is
// recorded by a snapshot of the canvas.
void DOC_FIND_CONTEXT::RecordUndo(const LOCATED &found)
{
    if (batch)
        return;
    if (!found.item->selected)
        document->currentObject.Set(0, found.item);
    if (found.scope == FIND_SCOPE_NOTES)
        document->SaveUndoCanvas();
    else
        document->RecordUndoStep(found.list, UNDO_TEXT_CHANGED);
}

// Returns the number of texts replaced, 1 or 0. Undo is recorded before the change so that the
// step holds the old text.
int DOC_FIND_CONTEXT::SetObjectText(int i, int scope, const std::string &text)
{
    const LOCATED found = Locate(i, scope);
    if (!found.item)
        return 0;
    Remember(found);
    RecordUndo(found);
    DIAGRAM_ITEM *item = found.item;
    switch (found.scope) {
    case FIND_SCOPE_NOTES: static_cast<BOX *>(item)->SetNotes(text.c_str()); break;
    case FIND_SCOPE_LINE_TEXT:
        item->SetText(text.c_str());
        item->SetTextParsed(text.c_str());
        break;
    default: item->SetText(text.c_str()); break;
    }
    item->Invalidate();
    // Titles and boxes are looked up in the outline by themselves, a line by the box it leads to;
    // a line without such a box and drawing objects leave the outline alone.
    if (found.scope == FIND_SCOPE_TITLE || found.scope == FIND_SCOPE_BOX_TEXT || found.scope == FIND_SCOPE_NOTES)
        document->model.outline.SelectObjectLine(item);
    else if (found.scope == FIND_SCOPE_LINE_TEXT)
        // A branch's line text is also the head of its box's outline line.
        if (BOX *branch = static_cast<CONNECTION_LINE *>(item)->GetToBox())
            document->model.outline.SelectObjectLine(branch);
    document->SetModified();
    ShowChangedObject(found.scope, item);
    return 1;
}

void DOC_FIND_CONTEXT::ShowChangedObject(int scope, void *object)
{
    // The pointer must have been a DIAGRAM_ITEM pointer when it became void; the cast cannot check
    // or adjust it.
    auto *item = static_cast<DIAGRAM_ITEM *>(object);
    if (!document || !item)
        return;
    if (!item->selected)
        document->currentObject.Set(0, item);
    if (GetProgramPreferences().general.scope == RESULT_IN_OUTLINE)
        document->UpdateAllViews(nullptr);
    else if (scope == FIND_SCOPE_NOTES)
        if (FIND_HIT_DISPLAY *display = FIND_HIT_DISPLAY::Installed())
            display->ShowChangedNotes(*document, item);
}

void DOC_FIND_CONTEXT::CloseBoxInformation()
{
    if (FIND_HIT_DISPLAY *display = FIND_HIT_DISPLAY::Installed())
        display->CloseBoxInformation();
}

void DOC_FIND_CONTEXT::SelectObjectText(int i, int scope, int start, int length)
{
    resultPreference = GetProgramPreferences().general.scope;
    // Cleared and not set again by Remember, so pointers from an earlier search do not outlive
    // this selection.
    lastTitle = lastBox = lastLine = lastFreeObject = nullptr;
    const LOCATED found = Locate(i, scope);
    if (!found.item)
        return;
    if (!found.item->selected)
        document->currentObject.Set(0, found.item);
    if (resultPreference != RESULT_IN_OUTLINE)
        if (FIND_HIT_DISPLAY *display = FIND_HIT_DISPLAY::Installed())
            display->ShowHit(*document, found.scope, found.item, start, length);
    document->UpdateAllViews(nullptr);
}

void DOC_FIND_CONTEXT::EndOfSearch()
{
    ShowEnd(IsFound() ? LoadResourceString(IDS_SEARCH_FINISHED) : LoadResourceString(IDS_SEARCH_NOT_FOUND));
}

// Replace All ends with the count of what it replaced.
void DOC_FIND_CONTEXT::EndOfReplaceAll(int replaced)
{
    // The resource string serves as the format for the number, and 0 takes the plural form. The
    // buffer cuts the line at 63 characters.
    std::string count = LoadResourceString(replaced == 1 ? IDS_ONE_REPLACEMENT : IDS_REPLACEMENTS);
    char text[64];
    std::snprintf(text, sizeof text, count.c_str(), replaced);
    ShowEnd(LoadResourceString(IDS_SEARCH_FINISHED) + "\n" + text);
}

// The end of a search is news, not a fault: an information icon.
void DOC_FIND_CONTEXT::ShowEnd(const std::string &message)
{
    // EndOfSearch has already picked its message from the found flag, so the flag is reset only
    // after this.
    ShowMessageBox(GetMainWnd(), message, LoadResourceString(IDS_FIND_CAPTION).c_str(), MB_OK | MB_ICONINFORMATION);
    ResetFound();
    CloseBoxInformation();
}

void DOC_FIND_CONTEXT::EndTextEditing()
{
    if (!document)
        return;
    if (FIND_HIT_DISPLAY *display = FIND_HIT_DISPLAY::Installed())
        display->EndTextEditing(*document);
    CloseBoxInformation();
    document->UpdateAllViews(nullptr);
}
