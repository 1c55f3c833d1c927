// The line editor: the edit control that shows and edits one outline line
// in the outline view. It turns keys into outline operations (committing
// the text, splitting and joining lines, indenting, moving between lines,
// selecting several lines) and forwards the outline's menu commands.
#pragma once
#include "platform/ui/controls.h"
#include <string>

class MULTI_EDIT_VIEW;
class Menu;
class OUTLINE_ITEM;

class OUTLINE_ITEM_EDIT : public Edit {
    KV_DECLARE_DYNAMIC(OUTLINE_ITEM_EDIT)
public:
    static constexpr int FIRST_ID = 625; // control id of edit window 0

    explicit OUTLINE_ITEM_EDIT(MULTI_EDIT_VIEW *ownerView) : view(ownerView) {}

    // A hidden child of the view with the control id 625 + index.
    BOOL CreateEdit(int index);
    int Index() const { return GetDlgCtrlID() - FIRST_ID; }
    void ApplyColors();
    OUTLINE_ITEM *GetLine() const { return line; }
    std::string GetText() const;

    // With a line: its text, shown. Without: a single blank.
    void Bind(OUTLINE_ITEM *newLine);
    void Unbind();
    // Commits the window text to the line when it was modified; answers
    // the line's macro request.
    int StoreText();
    // Commits on leaving: an undo record of the texts first, and the
    // rebuild asked for when the outline needs one.
    void Commit();
    // Typing in the line that no commit has taken yet, which the editor's
    // own undo can take back.
    bool HasUncommittedTyping();
    void SaveCaret();
    void ShowSelected();
    void Unhighlight();
    bool HasSelection() const;
    bool HasPartialSelection() const;
    void SelectCoreText();
    void ScrollCaretIntoView();
    void ForwardCommand(UINT id);
    // Paste as Text: the clipboard's text goes into the line as it stands.
    void PasteAsText();
    int GetSelStart() const;
    int GetCaretRow();

protected:
    void OnSetFocus(Window *old);
    void OnKillFocus(Window *next);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnChar(UINT key, UINT repeat, UINT flags);
    void OnLButtonDown(UINT flags, POINT point);
    void OnLButtonDblClk(UINT flags, POINT point);
    void OnMouseMove(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    void OnRButtonDown(UINT flags, POINT point);
    void OnContextMenu(Window *window, POINT point);
    void OnInitMenuPopup(Menu *popup, UINT index, BOOL systemMenu);
    void OnChange();
    LRESULT OnDropItem(WPARAM wParam, LPARAM lParam);
    LRESULT OnAcceptsDrop(WPARAM wParam, LPARAM lParam);
    LRESULT OnLineAtPoint(WPARAM wParam, LPARAM lParam);
    void OnForwardedCommand(UINT id);
    void OnPasteAsText();

    KV_DECLARE_MESSAGE_MAP()

private:
    // A key typed before the pane's pending layout ran waits for it: the
    // layout runs and the key goes on to the window with the focus then.
    // True when the key went elsewhere.
    bool PassedOnAfterLayout(UINT message, UINT key);
    // Before a commit of the typing: its undo step (see the source).
    void SaveUndoForTyping();
    // The next commit starts a step of its own.
    void EndTyping();
    void NewLine();
    static int MacroKindOf(OUTLINE_ITEM *committed, int request);
    // Backspace after its default handling; false when it was ordinary
    // editing.
    bool ApplyBackspace(int start, bool hadSelection, bool wasEmpty);
    void DeleteKey();
    // After a character changed the text: a change of the row count
    // commits the text and lays the lines out again.
    void AfterCharacter(int rowsBefore);
    // To the window above or below (a line beyond the shown ones when there
    // is none); caret -1 keeps the column, -2 goes to the end.
    void MoveToNeighbour(bool up, bool extend, int caret);
    void TabKey(bool shift);
    void DeleteThisLine(bool previousBecomesCurrent);
    // A drag selection beyond the window: the windows whose rows meet the
    // band between the window and the point are selected whole.
    void DragAcross(POINT point);
    void EndDragAcross();

    MULTI_EDIT_VIEW *view;
    OUTLINE_ITEM *line = nullptr;
    DWORD lastDoubleClick = 0;
    OUTLINE_ITEM_EDIT *dragEnd = nullptr; // where a drag selection across windows ends
    bool binding = false;
};
