// The document window: the MDI child frame of one diagram document. Its
// client is split into the canvas on the left (three quarters of the
// width) and, on the right, the worksheet above the outline; the worksheet
// has no height in diagram mode and the outline none in analysis mode. It
// tells the main frame of activation and mode changes and carries out the
// work other windows post to a document's window.
#pragma once
#include "not_moveable_splitter.h"
#include "platform/ui/mdi_child.h"

class DIAGRAM_APP;
class VANTO_DOC;
class View;

// The outer splitter of a document window: the canvas column keeps three
// quarters of the width as the window gets its size (the toolkit sizes and
// maximises windows after their creation) and later, until the user takes
// hold of the split bar or moves it with Window > Split.
class CANVAS_SPLITTER : public Splitter {
    KV_DECLARE_DYNAMIC(CANVAS_SPLITTER)
public:
    void RecalcLayout() override;

    bool followWidth = true;

protected:
    void OnLButtonDown(UINT flags, POINT point);
    void StopTracking(BOOL accept) override;
    KV_DECLARE_MESSAGE_MAP()
};

class DOC_WINDOW : public MdiChild {
    KV_DECLARE_DYNCREATE(DOC_WINDOW)
public:
    // The views of the two right-hand panes, created with each window; a
    // pane whose class is not set gets an empty placeholder. The outline
    // pane holds the outline view; the worksheet view sets its class
    // before the first document opens.
    static const RuntimeClass *outlineViewClass; // VIEW_KIND_OUTLINE, the lower pane
    static const RuntimeClass *sheetViewClass;   // VIEW_KIND_SHEET, the upper pane

    BOOL OnCreateClient(CREATESTRUCT *cs, CreateContext *context) override;

    VANTO_DOC *GetDiagramDocument();
    CANVAS_SPLITTER &GetOuterSplitter() { return outerSplitter; }
    NOT_MOVEABLE_SPLITTER &GetInnerSplitter() { return innerSplitter; }
    View *GetCanvas() const;        // outer pane (0, 0)
    Window *GetSheetPane() const;   // inner pane (0, 0)
    Window *GetOutlinePane() const; // inner pane (1, 0)

protected:
    // A window of the default size gets the toolkit's default size rather
    // than none.
    BOOL PreCreateWindow(CREATESTRUCT &cs) override;
    void ActivateFrame(int command = -1) override;
    void OnShowWindow(BOOL show, UINT status);
    void OnMDIActivate(BOOL activate, Window *activated, Window *deactivated);
    // The last document window going away in analysis mode takes the frame
    // back to diagram mode (the toolkit sends no deactivation then).
    void OnDestroy();
    LRESULT OnImportFile(WPARAM, LPARAM lParam);
    LRESULT OnOpenProcessFile(WPARAM, LPARAM lParam);
    LRESULT OnSaveToPath(WPARAM wParam, LPARAM);
    LRESULT OnAnalysisMode(WPARAM, LPARAM lParam);
    LRESULT OnRunSimulation(WPARAM, LPARAM);
    // Save, Save As and Save As Template of the window's document
    // (doc_window_file_commands.cpp). Each asks first, when the settings
    // want it, whether to go on with boxes too small for their text.
    void OnFileSave();
    void OnFileSaveAs();
    void OnSaveAsTemplate();
    static std::string ProposedPath(DIAGRAM_APP &app, const VANTO_DOC &document, const char *extension);
    void OnInsertPicture(); // doc_window_picture.cpp
    // FALSE when the user stops the command at that question.
    BOOL ConfirmUnfittedBoxes(VANTO_DOC &document);
    // Zoom In and Out by 10 within 10 to 200 %, Actual Size, Fit in Window.
    void OnZoomCommand(UINT id);
    // The Grid and Page Breaks switches of the diagram's page layout.
    void OnShowSwitch(UINT id);
    void OnUpdateShowSwitch(CmdUI *cmdUI);
    // Window > Split: the bar of the splitter that holds the active view
    // (the outer one for every pane) moves from the keyboard.
    void OnWindowSplit();
    void OnUpdateWindowSplit(CmdUI *cmdUI);
    KV_DECLARE_MESSAGE_MAP()

private:
    // The mode of a document window's document: 0 diagram, 1 analysis, -1
    // without a window or document.
    static int ModeOf(Window *window);

    CANVAS_SPLITTER outerSplitter;        // 1 row x 2 columns
    NOT_MOVEABLE_SPLITTER innerSplitter;  // 2 rows x 1 column, in the outer column 1
    bool maximizeOnShow = false;          // the first document window opens maximised
};
