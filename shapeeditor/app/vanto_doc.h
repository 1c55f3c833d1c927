// The palette document of the shape editor: the shapes and palettes of one
// palette file, one thumbnail per shape (thumbnail i shows shape i), the
// shape editors open on its shapes, the palette view's pick selection and
// shape clipboard, and the palette tree's palette clipboard.
//
// The edits of the palette view and the tree live here (palette_edits.cpp,
// palette_tree_edits.cpp) so that the views only translate the user's
// gestures into them.
#pragma once
#include "palette_clipboard.h"
#include "thumbnail.h"
#include "shapeeditor/canvas/palette_doc_link.h"
#include "platform/ui/document.h"
#include "shapes/shape_library.h"
#include <memory>
#include <string>
#include <vector>

class View;
class Window;

// One open shape editor: its frame window and the index of its shape.
struct EDITOR_RECORD {
    Window *frame = nullptr;
    int index = 0;
};

class VANTO_DOC : public Document, public PaletteDocLink {
    KV_DECLARE_DYNCREATE(VANTO_DOC)
public:
    // The thumbnail grid: four to a row, 144 apart, rows 72 apart.
    static constexpr int GRID_LEFT = 96, GRID_TOP = 48, GRID_DX = 144, GRID_DY = 72, GRID_COLUMNS = 4;

    // Authoring mode ("-sys"): delivered shapes may be deleted and the
    // palette view takes its authoring keys and reorders by dragging.
    static bool authoring;

    VANTO_DOC();
    ~VANTO_DOC() override;

    // --- The file
    BOOL OnNewDocument() override;
    // False, with the document as it was, when the file cannot be read
    // whole; a damaged file is reported.
    BOOL OnOpenDocument(const char *path) override;
    // Written beside the old file, which is replaced only when the new one
    // is complete; on failure "Failed to save document." and still modified.
    BOOL OnSaveDocument(const char *path) override;
    void Serialize(Archive &archive) override;
    void DeleteContents() override;
    void ReportSaveLoadException(const char *path, const std::exception *error, BOOL saving, UINT defaultId) override;
    // The open shape editors' save questions first, then the document's.
    BOOL SaveModified() override;
    // Editors still open on the document's shapes go with it, unasked.
    void OnCloseDocument() override;
    // Appends the shapes and palettes of another palette file; false, with
    // nothing changed, when it cannot be read whole.
    bool MergePaletteFile(const char *path);

    // --- Shapes and thumbnails
    // Makes the pending new shape (one not taken by an editor goes); the
    // index it will get.
    int NewShape(bool square);
    // Appends the shape and its thumbnail; the shape's number becomes its index.
    void AppendShape(SHAPE *shape);
    int ShapeCount() { return library.shapes.GetArrayCount(); }
    void LayoutThumbnails();
    void LayoutThumbnailSubset(const std::vector<int32_t> &positions);
    // The filter of the palette shown: all shapes for -1.
    void ShowPalette(int position);
    SIZE ScrollSize();
    // The area the shown thumbnails take on paper: the grid's width (or
    // more for a widened thumbnail) and down to the last shown row, with the
    // grid's top gap below it; 0 by 0 when nothing is shown.
    SIZE PrintSize();

    // --- Views
    View *FindPane(int kind);
    View *GetTreePane() { return FindPane(2); }

    // --- Edits of the palette view (palette_edits.cpp)
    // A click on a thumbnail (null: on empty space) with its key flags:
    // picks it, adds it with Shift, or with Shift takes a selected one out.
    void ClickThumbnail(THUMBNAIL *hit, UINT flags);
    void SelectAllThumbnails();
    // Copy, the delete step (with the palette shown, -1 for all shapes), paste.
    void CopySelection();
    bool DeleteSelection(int shownPalette);
    void PasteShapes();
    // Adds the selected shapes to the palette at that position; false when
    // nothing was added.
    bool AddSelectionToPalette(int position);
    // Moves the shape at a in front of the shape at b (authoring).
    bool MoveShape(int a, int b);
    // Sets or clears the editable mark of the selected shapes (authoring).
    void MarkSelectionEditable(bool editable);
    // True when no shape editor is open: shapes may be deleted or moved.
    bool ShapesMayMove();

    // --- Edits of the palette tree (palette_tree_edits.cpp); positions in the palette list
    PALETTE *GetPalette(int position) { return library.palettes.GetAt(position); }
    int PaletteCount() { return library.palettes.GetCount(); }
    PALETTE *InsertPalette();          // "New Palette", the next free number
    void CopyPalette(int position);    // into the palette clipboard
    PALETTE *PastePalette();           // null with an empty clipboard
    bool DeletePalette(int position);  // numbers above it fall by one
    bool RenamePalette(int position, const char *name);

    // --- Shape editors
    SHAPE_LIST &GetShapeList() override { return library.shapes; }
    // A shape an editor saved was appended: its thumbnail, all laid out.
    void AddThumbnail(int shapeNumber) override;
    void ShapesSaved() override;
    void EditorIndexChanged(HWND editorFrame, int index) override;
    void EditorClosed(HWND editorFrame) override;
    EDITOR_RECORD *FindEditor(int index);
    void AddEditor(Window *frame, int index);
    void RemoveEditor(Window *frame);

    THUMBNAIL_LIST thumbnails;
    SHAPE_LIBRARY library;
    SHAPE_LIBRARY mergeLibrary;
    SHAPE *pendingShape = nullptr; // until the editor opened on it takes it
    std::vector<EDITOR_RECORD> editors;
    PALETTE_CLIPBOARD clipboard{thumbnails};
    std::unique_ptr<PALETTE> paletteClipboard;

protected:
    KV_DECLARE_MESSAGE_MAP()

private:
    void AppendThumbnail(int index);
    // Reads a palette file into the library; false when it cannot be opened.
    static bool ReadFile(const char *path, SHAPE_LIBRARY &into);
    void MergeShapes(int first);
    void MergePalettes(int first, int mergedCount);
    void RemoveShapes(const std::vector<int> &indexes);
};
