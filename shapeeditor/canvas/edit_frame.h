// The editing window of one shape: an MDI child titled "SHAPE#%d" whose
// only child is the drawing canvas EDIT_WIN. It carries the editor's
// commands (draw tools, joins, stacking, the parts clipboard), saves the
// shape back into the palette document and asks before a modified shape
// is closed.
//
// The palette document opens it with EDIT_FRAME::Open and keeps the
// returned frame's window in its editor list; WMU_QUERY_SAVE_SHAPE asks
// the save question, WM_CLOSE closes it.
#pragma once
#include "palette_doc_link.h"
#include "platform/ui/mdi_child.h"
#include <memory>

class CmdUI;
class EDIT_WIN;
class MdiFrame;
class SHAPE;

class EDIT_FRAME : public MdiChild {
    KV_DECLARE_DYNAMIC(EDIT_FRAME)
public:
    // Makes and shows the editing window of shape `index` of the document in
    // the MDI frame (the application's main window when null) and gives it
    // the shape to edit, in editor units (EditorCopy), which it owns from now
    // on. isNew marks the document's new shape, not in its shape list yet.
    // Null when the window cannot be made.
    static EDIT_FRAME *Open(PaletteDocLink *doc, int index, bool isNew, std::unique_ptr<SHAPE> shape,
                            MdiFrame *parent = nullptr);
    // The editor's copy of a shape: text areas copied and shown, every
    // coordinate multiplied by 6.
    static std::unique_ptr<SHAPE> EditorCopy(SHAPE &source);

    EDIT_FRAME(PaletteDocLink *doc, int index, bool isNew, bool square);
    ~EDIT_FRAME() override;

    EDIT_WIN *GetCanvas() const { return canvas.get(); }
    int GetShapeIndex() const { return shapeIndex; }
    bool IsNewShape() const { return newFlag; }
    bool IsModified() const;

    // Save (57603): the shape goes into the document, appended when new,
    // else in place of the shape at the index.
    void SaveShape();
    // The save question; IDYES, IDNO or IDCANCEL.
    int QuerySaveShape();

    // --- Handlers
    int OnCreate(CREATESTRUCT *cs);
    void OnClose();
    BOOL OnEraseBkgnd(DeviceContext *dc);
    LRESULT OnQuerySaveShape(WPARAM, LPARAM);
    void OnTool(UINT id);
    void OnJoin(UINT id);
    void OnBreak();
    void OnStacking(UINT id);
    void OnCopy();
    void OnCut();
    void OnPaste();
    void OnDelete();
    void OnSelectAll() {}
    void OnUpdateAlways(CmdUI *cmdUI);
    void OnUpdateJoin(CmdUI *cmdUI);
    void OnUpdateBreak(CmdUI *cmdUI);
    void OnUpdateStacking(CmdUI *cmdUI);

protected:
    BOOL PreCreateWindow(CREATESTRUCT &cs) override;
    KV_DECLARE_MESSAGE_MAP()

private:
    void SetTitle();
    std::unique_ptr<SHAPE> SavedCopy() const;
    void ReplaceShapeAt(SHAPE_LIST &list, std::unique_ptr<SHAPE> copy);
    void FitToCanvas();

    PaletteDocLink *doc;
    int shapeIndex;
    bool newFlag;
    bool square;
    std::unique_ptr<EDIT_WIN> canvas;
    std::unique_ptr<SHAPE> pendingShape; // until the canvas takes it
};
