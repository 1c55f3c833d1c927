/*
 * Holds the shapes and palettes of one file in step with their thumbnails and with the editors
 * open on them. Opening and merging read into a scratch library first, and only a complete read
 * goes on to change the document. A shape's number, its index in the list and its thumbnail's
 * position are meant to be equal, which is why shapes are appended together with their thumbnails.
 * Layout and filter go together: ShowPalette sets which thumbnails are visible and then gives them
 * places in the grid. The editor records follow the frames, which report saves, new indexes and
 * closing back to the document.
 */
#include "vanto_doc.h"
#include "gorva_messages.h"
#include "tree_view.h"
#include "platform/archive.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/file_replace.h"
#include "platform/mem_file.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/message_box.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"
#include "platform/ui/window_messages.h"
#include "shapes/shape_file.h"
#include <algorithm>

KV_IMPLEMENT_DYNCREATE(VANTO_DOC, Document)

KV_BEGIN_MESSAGE_MAP(VANTO_DOC, Document)
KV_END_MESSAGE_MAP()

bool VANTO_DOC::authoring = false;

VANTO_DOC::VANTO_DOC() = default;

// A new shape no editor took is the document's to free.
VANTO_DOC::~VANTO_DOC()
{
    // The pointer is null unless a new shape is still waiting for its editor, and deleting null
    // does nothing.
    delete pendingShape;
    clipboard.Empty();
}

BOOL VANTO_DOC::OnNewDocument()
{
    return Document::OnNewDocument();
}

namespace {

// Moves the links themselves from head to tail, so the order is kept and nothing is copied. The
// source ends up empty and no longer holds what the target now has.
void MoveAll(LINKED_LIST &from, LINKED_LIST &to)
{
    while (LIST_LINK *link = from.GetHead()) {
        from.Remove(link);
        to.AddTail(link);
    }
}

} // namespace

// Read into a scratch library first: the document changes only when the
// whole file was read.
bool VANTO_DOC::ReadFile(const char *path, SHAPE_LIBRARY &into)
{
    File file;
    // A file that cannot be opened gives a plain false, while one that opens but cannot be read
    // whole throws. Callers show a message only for the exception.
    if (!file.Open(path, File::modeRead))
        return false;
    Archive archive(file, Archive::load);
    if (!ReadShapeFile(archive, into))
        throw ArchiveException(ArchiveException::genericException);
    archive.Close();
    return true;
}

BOOL VANTO_DOC::OnOpenDocument(const char *path)
{
    SHAPE_LIBRARY read;
    try {
        if (!ReadFile(path, read))
            return FALSE;
    } catch (const std::exception &error) {
        ReportSaveLoadException(path, &error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    // From here on the old contents are gone, so this must stay after the read has succeeded.
    DeleteContents();
    MoveAll(read.shapes, library.shapes);
    MoveAll(read.palettes, library.palettes);
    // The thumbnails are made in list order, so that thumbnail i shows shape i.
    for (int i = 0; i < ShapeCount(); ++i)
        AppendThumbnail(i);
    LayoutThumbnails();
    SetModifiedFlag(FALSE);
    return TRUE;
}

// The palette is written whole in memory, then put in the file's place in
// one step; a file replaced keeps its permissions, so the palette the
// drawing programs read stays readable to them.
BOOL VANTO_DOC::OnSaveDocument(const char *path)
{
    try {
        MemFile bytes;
        Archive archive(bytes, Archive::store);
        Serialize(archive);
        // Closing the archive flushes what it still buffers into memory; detaching the bytes
        // earlier could lose the end of the file.
        archive.Close();
        SaveFileSafely(path, bytes.Detach());
    } catch (const std::exception &error) {
        ReportSaveLoadException(path, &error, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    // Reached only after the file was replaced, so a failed save leaves the document marked as
    // modified.
    SetModifiedFlag(FALSE);
    return TRUE;
}

void VANTO_DOC::Serialize(Archive &archive)
{
    if (archive.IsStoring()) {
        if (!WriteShapeFile(archive, library))
            throw ArchiveException(ArchiveException::genericException);
    } else if (!ReadShapeFile(archive, library)) {
        throw ArchiveException(ArchiveException::genericException);
    }
}

void VANTO_DOC::DeleteContents()
{
    // The clipboard was built on the thumbnail list, so it is emptied before the thumbnails are
    // deleted; the filter is dropped before them too.
    clipboard.Empty();
    thumbnails.ClearFilter();
    thumbnails.DeleteAll();
    library.shapes.DeleteAll();
    library.palettes.DeleteAll();
}

// Every failed save gets the same short message whatever the cause; failed loads are left to the
// base class.
void VANTO_DOC::ReportSaveLoadException(const char *path, const std::exception *error, BOOL saving, UINT defaultId)
{
    if (saving)
        AppMessageBox("Failed to save document.", MB_ICONEXCLAMATION);
    else
        Document::ReportSaveLoadException(path, error, saving, defaultId);
}

BOOL VANTO_DOC::SaveModified()
{
    // Each editor is brought to the front before it asks, so the user sees which shape is meant.
    // One Cancel stops everything and all editors stay open, though shapes saved by earlier
    // answers remain saved.
    for (size_t i = 0; i < editors.size(); ++i) {
        Window *frame = editors[i].frame;
        if (auto *editorFrame = dynamic_cast<FrameWnd *>(frame))
            editorFrame->ActivateFrame();
        if (frame->SendMessage(WMU_QUERY_SAVE_SHAPE, 0, 0) == IDCANCEL)
            return FALSE;
    }
    const BOOL result = Document::SaveModified();
    if (!editors.empty() && result) {
        // WM_CLOSE makes a frame call EditorClosed, which erases its record, so the loop runs over
        // a copy of the frames. No second question appears, because Yes and No both cleared the
        // editor's modified flag.
        std::vector<Window *> frames;
        for (const EDITOR_RECORD &record : editors)
            frames.push_back(record.frame);
        for (Window *frame : frames)
            frame->SendMessage(WM_CLOSE, 0, 0);
    }
    return result;
}

void VANTO_DOC::OnCloseDocument()
{
    std::vector<Window *> frames;
    for (const EDITOR_RECORD &record : editors)
        frames.push_back(record.frame);
    // The records go first, so nothing the frames do while being destroyed can disturb a loop over
    // them. DestroyWindow skips the save question that WM_CLOSE would ask.
    editors.clear();
    for (Window *frame : frames)
        if (IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
    Document::OnCloseDocument();
}

bool VANTO_DOC::MergePaletteFile(const char *path)
{
    mergeLibrary.shapes.DeleteAll();
    mergeLibrary.palettes.DeleteAll();
    try {
        if (!ReadFile(path, mergeLibrary))
            return false;
    } catch (const std::exception &error) {
        mergeLibrary.shapes.DeleteAll();
        mergeLibrary.palettes.DeleteAll();
        Document::ReportSaveLoadException(path, &error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return false;
    }
    // Both counts are taken before anything is appended: first is where the merged shapes will
    // start, and mergedCount limits which palette indexes are valid.
    const int first = ShapeCount();
    const int mergedCount = mergeLibrary.shapes.GetArrayCount();
    // Shapes come before palettes, because the merged palettes refer to shapes by their new
    // indexes.
    MergeShapes(first);
    LayoutThumbnails();
    MergePalettes(first, mergedCount);
    mergeLibrary.shapes.DeleteAll();
    mergeLibrary.palettes.DeleteAll();
    SetModifiedFlag();
    UpdateAllViews(nullptr);
    return true;
}

void VANTO_DOC::MergeShapes(int first)
{
    // Copies are appended, so the scratch library keeps its own shapes and can be emptied
    // afterwards.
    int index = first;
    for (SHAPE *source : Elements<SHAPE>(mergeLibrary.shapes)) {
        SHAPE *copy = CopyShapeWithTextAreas(*source);
        copy->flags = source->flags;
        copy->number = index++;
        AppendShape(copy);
    }
}

// A merged palette joins the document's palette of the same name (exactly)
// or comes as a new one. Indexes that name no shape of the merged file
// would name another shape here: they are left out.
void VANTO_DOC::MergePalettes(int first, int mergedCount)
{
    // Two palettes of the same new name in the merged file end up as one, since the second finds
    // the first already in the document's list.
    for (PALETTE *source : Elements<PALETTE>(mergeLibrary.palettes)) {
        PALETTE *target = nullptr;
        for (PALETTE *palette : Elements<PALETTE>(library.palettes))
            if (palette->name == source->name) {
                target = palette;
                break;
            }
        const bool found = target != nullptr;
        if (!found) {
            target = new PALETTE;
            target->name = source->name;
            target->number = library.palettes.GetCount() + 1;
        }
        // With 10 shapes in the document and 4 in the merged file, index 2 becomes 12, while index
        // 5 is left out.
        for (int32_t index : source->indexes)
            if (index >= 0 && index < mergedCount)
                target->indexes.push_back(first + index);
        // A palette that was found already has its tree item, so only a new one is added to the
        // list and the tree.
        if (!found) {
            library.palettes.AddTail(target);
            if (auto *tree = dynamic_cast<TREE_VIEW *>(GetTreePane()))
                tree->AddPaletteItem(target->name ? target->name->c_str() : "", target->number);
        }
    }
}

int VANTO_DOC::NewShape(bool square)
{
    // The index is a forecast: the shape is not in the list yet, and a second new shape made
    // before the first is saved gets the same one.
    const int index = ShapeCount();
    auto *shape = new SHAPE;
    shape->number = index;
    shape->square = square ? 1 : 0;
    delete pendingShape;
    pendingShape = shape;
    return index;
}

void VANTO_DOC::AppendThumbnail(int index)
{
    auto *thumbnail = new THUMBNAIL;
    thumbnail->shapeNumber = index;
    // The count is read before the thumbnail is added, so it equals the position the thumbnail
    // gets.
    thumbnail->position = thumbnails.GetCount();
    thumbnails.AddTail(thumbnail);
}

void VANTO_DOC::AppendShape(SHAPE *shape)
{
    // The number must be set before the shape joins the list, while the count still equals its
    // future index.
    shape->number = ShapeCount();
    library.shapes.AddTail(shape);
    AppendThumbnail(shape->number);
}

namespace {

POINT GridPoint(int k)
{
    // Item 6 falls in column 2 of row 1, at x = 96 + 2 * 144 = 384 and y = 48 + 72 = 120.
    return {VANTO_DOC::GRID_LEFT + VANTO_DOC::GRID_DX * (k % VANTO_DOC::GRID_COLUMNS),
            VANTO_DOC::GRID_TOP + VANTO_DOC::GRID_DY * (k / VANTO_DOC::GRID_COLUMNS)};
}

} // namespace

void VANTO_DOC::LayoutThumbnails()
{
    int k = 0;
    for (THUMBNAIL *item : Elements<THUMBNAIL>(thumbnails)) {
        const POINT at = GridPoint(k++);
        item->x = at.x;
        item->y = at.y;
    }
}

void VANTO_DOC::LayoutThumbnailSubset(const std::vector<int32_t> &positions)
{
    int k = 0;
    // A position with no thumbnail is skipped without using up a grid cell, so the shown ones
    // close up. Thumbnails not named keep their old coordinates.
    for (int32_t position : positions)
        if (THUMBNAIL *item = thumbnails.GetAt(position)) {
            const POINT at = GridPoint(k++);
            item->x = at.x;
            item->y = at.y;
        }
}

void VANTO_DOC::ShowPalette(int position)
{
    // Any position that names no palette, not just -1, falls back to showing all shapes.
    PALETTE *palette = position >= 0 ? GetPalette(position) : nullptr;
    if (!palette) {
        thumbnails.ClearFilter();
        LayoutThumbnails();
        return;
    }
    thumbnails.SetFilter(palette->indexes);
    LayoutThumbnailSubset(palette->indexes);
}

SIZE VANTO_DOC::ScrollSize()
{
    const int n = thumbnails.GetCount();
    if (n == 0)
        return {0, 0};
    // Ten thumbnails give 10 / 4 = 2, so the height is 2 * 72 + 96 = 240.
    return {624, (n / GRID_COLUMNS) * GRID_DY + 96};
}

SIZE VANTO_DOC::PrintSize()
{
    const std::vector<THUMBNAIL *> shown = thumbnails.Visible();
    if (shown.empty())
        return {0, 0};
    LONG right = 0, bottom = 0;
    for (const THUMBNAIL *item : shown) {
        const RECT r = item->GetRect();
        right = std::max(right, r.right);
        bottom = std::max(bottom, r.bottom);
    }
    // A right edge of 500 gives 548 and the width stays 624; a right edge of 600 gives 648.
    return {std::max<LONG>(624, right + GRID_TOP), bottom + GRID_TOP};
}

View *VANTO_DOC::FindPane(int kind)
{
    for (View *view : GetViews()) {
        // A view that does not handle the message leaves the answer at 0, so it cannot pass for a
        // pane of another kind.
        int answer = 0;
        view->SendMessage(WMU_QUERY_PANE_KIND, 0, reinterpret_cast<LPARAM>(&answer));
        if (answer == kind)
            return view;
    }
    return nullptr;
}

EDITOR_RECORD *VANTO_DOC::FindEditor(int index)
{
    // The result points into the vector and is good only until an editor is added or removed.
    for (EDITOR_RECORD &record : editors)
        if (record.index == index)
            return &record;
    return nullptr;
}

void VANTO_DOC::AddEditor(Window *frame, int index)
{
    editors.push_back({frame, index});
}

void VANTO_DOC::AddThumbnail(int shapeNumber)
{
    AppendThumbnail(shapeNumber);
    // The full layout moves every thumbnail, so with a filter on, the shown ones must be put back
    // in the leading cells.
    LayoutThumbnails();
    if (thumbnails.IsFiltered())
        LayoutThumbnailSubset(thumbnails.Filter());
}

void VANTO_DOC::ShapesSaved()
{
    UpdateAllViews(nullptr);
    SetModifiedFlag();
}

void VANTO_DOC::EditorIndexChanged(HWND editorFrame, int index)
{
    // Keeps FindEditor right after a new shape was saved under an index other than the one it was
    // opened with.
    for (EDITOR_RECORD &record : editors)
        if (record.frame && record.frame->GetSafeHwnd() == editorFrame)
            record.index = index;
}

void VANTO_DOC::EditorClosed(HWND editorFrame)
{
    // The frame is matched by its window handle, so this has to be called before the window is
    // destroyed. Records without a frame are cleared out as well.
    std::erase_if(editors, [editorFrame](const EDITOR_RECORD &record) {
        return !record.frame || record.frame->GetSafeHwnd() == editorFrame;
    });
}

void VANTO_DOC::RemoveEditor(Window *frame)
{
    std::erase_if(editors, [frame](const EDITOR_RECORD &record) { return record.frame == frame; });
}
