// The outline pane of a document window: the document's outline as a
// column of line editors, one per shown line, indented by level, with the
// line-number and box-id columns, the expand marks and the connectors from
// a head's line to its children's lines. It turns the outline into the box
// tree when the user changed it and hands the rebuild on to the canvas, and
// it carries the outline commands Promote, Demote, Move Up, Move Down,
// Expand and Collapse.
// It prints and previews the outline as text through a print view
// (print_view.h).
// It takes palette drops: the line under the drop point is the target.
//
// Sources: multi_edit_view.cpp (messages, layout, painting),
// multi_edit_view_commands.cpp (outline commands, scrolling, the mouse),
// multi_edit_view_clipboard.cpp (Cut, Copy, Paste on the line editors).
#pragma once
#include "model/outline_view_link.h"
#include "platform/gdi/font.h"
#include "platform/ui/scroll_view.h"
#include <memory>
#include <string>
#include <vector>

class CmdUI;
class Menu;
class DIAGRAM_MODEL;
class OUTLINE_ITEM;
class OUTLINE_ITEM_EDIT;
class OUTLINE_LIST;
class UNDO_STEP;
class VANTO_DOC;

class MULTI_EDIT_VIEW : public ScrollView {
    KV_DECLARE_DYNCREATE(MULTI_EDIT_VIEW)
public:
    static constexpr int VIEW_KIND = 3;   // VIEW_KIND_OUTLINE
    static constexpr int INDENT = 20;     // pixels per level, and before level 0
    static constexpr int MIN_EDIT_WIDTH = 80; // a deeply indented line scrolls across to keep this

    MULTI_EDIT_VIEW();
    ~MULTI_EDIT_VIEW() override;

    void OnDraw(DeviceContext *dc) override;
    void OnInitialUpdate() override;
    // The vertical scroll position counts lines, not pixels: drawing keeps
    // the client's own coordinates.
    void OnPrepareDC(DeviceContext *dc, PrintInfo *info = nullptr) override;

    // Places the edit windows on the shown lines from the scroll position.
    void LayoutEdits();
    void RefreshLine(OUTLINE_ITEM *line);
    void RemoveLine(OUTLINE_ITEM *line);
    void DropLineEditors();
    OUTLINE_ITEM_EDIT *FindEditForItem(const OUTLINE_ITEM *line) const;
    void ScrollToLine(int lineNumber, BOOL repaint);
    void GoToLine(int lineNumber);
    void RefreshSelectionMarks();
    // Page Up, Page Down, Home and End (with Ctrl) scroll the view.
    void ScrollByKey(UINT key);
    // Promote 32780, Demote 32781, Move Up 32783, Move Down 32784,
    // Expand 32785, Collapse 32786.
    void OnOutlineCommand(UINT id);
    // Stores the current edit index and caret and has the lines laid out
    // again (WMU_EDIT_TEXT is posted).
    void RefreshView(int index, int caret);
    // The line becomes the current line, selected; without Shift or Ctrl in
    // the key flags every other line is deselected first.
    void MakeCurrent(OUTLINE_ITEM *line, UINT keyFlags);
    OUTLINE_ITEM *GetCurrentLine() const { return currentLine; }
    // The current line, or the line of the current edit window.
    OUTLINE_ITEM *LineOfCommand() const;
    // The line editor the edit commands act on: the one with the focus, or
    // the current one while the view has it; null without a line.
    OUTLINE_ITEM_EDIT *EditForCommand() const;
    // Lines of a text after the current line (see the source).
    void PasteLines(const std::string &text);
    // Turns the outline into the box tree and has the canvas rebuild.
    LRESULT OnOutlineChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnCommitTyping(WPARAM wParam, LPARAM lParam);
    // Measures the lines and lays the windows out again (WMU_EDIT_TEXT).
    LRESULT OnRecalcLines(WPARAM wParam = 0, LPARAM lParam = 0);

    VANTO_DOC *GetDoc() const;
    DIAGRAM_MODEL *GetModel() const;
    OUTLINE_LIST *GetOutline() const;
    OUTLINE_ITEM_EDIT *GetEdit(int index) const;
    int GetEditsInUse() const { return editsInUse; }
    int GetLineHeight() const { return lineHeight; }
    int GetFirstShownLine() const { return firstShownLine; }
    Font *GetTextFont() { return &textFont; }
    // The edit window with the focus commits its text as on leaving it.
    // True when the focused line editor held typing to commit.
    bool CommitFocusedEdit();
    // The pane scrolls across far enough for the line's window.
    void WidenFor(const OUTLINE_ITEM &line);
    // The line editor with the focus, or null.
    OUTLINE_ITEM_EDIT *FocusedEdit() const;
    // How many lines are selected, counting up to two.
    int CountSelectedLines() const;
    // Whether the view is its frame's active view.
    bool IsActiveView() const;
    // Whether the view or one of its edit windows has the keyboard focus.
    bool HasFocusInside() const;
    // Whether a layout of the lines was asked for and has not run yet.
    bool LayoutPending() const { return ownLayoutsWaiting > staleLayouts; }
    // Runs the layouts asked for now; the requests still queued are dropped
    // when they come.
    void CatchUpLayout();
    // The caret of the current edit window lies the pixels below the pane:
    // the view scrolls down by as many lines as it takes.
    void ScrollDownToCaret(int pixels);

    int currentEdit = 0;   // index of the current edit window
    int caretPosition = 0; // restored by the next layout
    // The undo step the typing in a line recorded, while that step is the
    // document's last (OUTLINE_ITEM_EDIT::SaveUndoForTyping).
    struct TypingStep {
        const OUTLINE_ITEM *line = nullptr;
        const UNDO_STEP *step = nullptr;
        uint64_t generation = 0;
    };
    TypingStep typing;
    // The line Enter split off last, while it stays the current line:
    // Backspace at its start joins it to the line above again.
    const OUTLINE_ITEM *splitOffLine = nullptr;

    // The pane's context menu (the line editors' too), its Launch submenu
    // filled with the current box's attachments; false when it does not load.
    bool LoadContextMenu(Menu &menu);

protected:
    int OnCreate(CREATESTRUCT *cs);
    void OnDestroy();
    BOOL OnEraseBkgnd(DeviceContext *dc);
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(Window *old);
    void OnLButtonDown(UINT flags, POINT point);
    void OnRButtonDown(UINT flags, POINT point);
    void OnContextMenu(Window *window, POINT point);
    LRESULT OnGetViewKind(WPARAM wParam, LPARAM lParam);
    LRESULT OnBoxesAdded(WPARAM wParam, LPARAM lParam);
    LRESULT OnDropItem(WPARAM wParam, LPARAM lParam);
    LRESULT OnFontChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnAcceptsDrop(WPARAM wParam, LPARAM lParam);
    LRESULT OnLineAtPoint(WPARAM wParam, LPARAM lParam);
    void OnOutlineCommandRange(UINT id);
    void EditSelection(UINT message, void (VANTO_DOC::*onLines)());
    void OnEditCut();
    void OnEditCopy();
    void OnEditDelete();
    void OnEditPaste();
    void OnPasteAsText();
    // Undo takes back a line's uncommitted typing in its editor first.
    void OnEditUndo();
    void OnUpdateEditUndo(CmdUI *cmdUI);
    void OnUpdateCutCopy(CmdUI *cmdUI);
    bool HasTextSelection() const;
    void OnUpdatePaste(CmdUI *cmdUI);
    // Print (57607) and Print Preview (57609) of the outline through a text
    // print view; Print Direct (57608, the toolbar's) prints the diagram.
    void OnPrintOutline(UINT id);

    KV_DECLARE_MESSAGE_MAP()

private:
    class Link;

    // The view's own WMU_EDIT_TEXT requests (lParam OWN_LAYOUT) still
    // queued, and how many of them a layout run ahead of them made stale.
    static constexpr LPARAM OWN_LAYOUT = 1;
    int ownLayoutsWaiting = 0;
    int staleLayouts = 0;
    void PostOwnLayout();

    void MakeFonts();
    // The height DrawText gives the text wrapped at the width (a blank for
    // an empty one).
    int MeasureText(DeviceContext &dc, const char *text, int width) const;
    // Where the line's window starts, unscrolled, and how wide it is.
    int EditLeft(const OUTLINE_ITEM &line) const;
    int EditWidth(const OUTLINE_ITEM &line, int clientWidth) const;
    // Moves the window to its line's place at the height; answers its height.
    int PlaceEdit(OUTLINE_ITEM_EDIT &edit, int y, int clientWidth);
    int NumberColumnWidth(DeviceContext &dc);
    int BoxIdColumnWidth(DeviceContext &dc);
    OUTLINE_ITEM_EDIT *NextEdit(int index);
    void ShowCurrentEdit(bool takeFocus);
    // The document's current object as a line: itself, or the line of a box.
    OUTLINE_ITEM *DocumentCurrentLine() const;
    void DrawConnectors(DeviceContext &dc);
    void DrawExpandMarks(DeviceContext &dc);
    void DrawNumbers(DeviceContext &dc);
    // The edit window whose row holds the client point, or null.
    OUTLINE_ITEM_EDIT *EditAtRow(POINT point) const;
    OUTLINE_ITEM_EDIT *ClickTarget(POINT point, bool &atEnd) const;
    OUTLINE_ITEM_EDIT *FocusClickTarget(POINT point, bool &atEnd);
    bool InExpandMark(const OUTLINE_ITEM_EDIT &edit, POINT point) const;
    void ToggleExpansion(OUTLINE_ITEM *line);
    void ShiftSelectedLevels(int delta);
    void MoveBlock(bool up);

    std::unique_ptr<Link> link;
    std::vector<std::unique_ptr<OUTLINE_ITEM_EDIT>> edits; // the edit-window list; index = id - 625
    Font textFont;
    Font numberFont;
    int firstShownLine = 0;
    int lineHeight = 16;
    int editsInUse = 0;
    int numberWidth = 0;
    int boxIdWidth = 0;
    OUTLINE_ITEM *currentLine = nullptr; // forgotten when the line goes
};
