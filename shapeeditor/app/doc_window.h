// The palette window: the MDI child of one palette document, split into the
// palette tree (a third of the width) and the palette view. It fills the
// MDI frame's client area without ever being maximised (so shape editors
// beside it keep their own sizes), takes its title from the tree's selected
// item, and stays open until the program ends.
#pragma once
#include "platform/ui/mdi_child.h"
#include "platform/ui/splitter.h"

class CmdUI;
class DIAGRAM_VIEW;
class TREE_VIEW;

class DOC_WINDOW : public MdiChild {
    KV_DECLARE_DYNCREATE(DOC_WINDOW)
public:
    BOOL OnCreateClient(CREATESTRUCT *cs, CreateContext *context) override;
    // The title is the tree's, not the document's.
    void OnUpdateFrameTitle(BOOL) override {}

    TREE_VIEW *GetTree() const;
    DIAGRAM_VIEW *GetPaletteView() const;
    // Shown normally over the whole client area of the MDI frame.
    void FillClientArea();

protected:
    int OnCreate(CREATESTRUCT *cs);
    void OnSysCommand(UINT command, LPARAM lParam);
    void OnClose() {}
    // Window > Split: the bar between the tree and the palette view moves
    // from the keyboard.
    void OnWindowSplit();
    void OnUpdateWindowSplit(CmdUI *cmdUI);
    KV_DECLARE_MESSAGE_MAP()

private:
    Splitter splitter; // one row, two columns
};
