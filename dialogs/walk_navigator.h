// The Walk Navigator (template 227, TOOL_ID 368, modeless): during a walk
// it shows the box reached last and lists the boxes the walk can go on
// to, so that the walk goes on without the canvas. Every refresh reads the
// active document's walk afresh; the window keeps no state of it. Before
// the walk's first step it offers the boxes where paths start.
#pragma once
#include "tab_dialog.h"
#include <string>

class BOX;
class VANTO_DOC;

class WALK_NAVIGATOR : public TAB_DIALOG {
    KV_DECLARE_DYNAMIC(WALK_NAVIGATOR)
public:
    static constexpr UINT IDD = 227;
    static constexpr int TOOL_ID = 368;
    static constexpr int IDC_CURRENT = 1000, IDC_CHOICES = 1001, IDC_NEXT_STEP = 1002, IDC_UNDO_STEP = 1003;
    // The pictures of Next Step and Undo Step; the disabled ones 1000 higher.
    static constexpr UINT IDB_NEXT_STEP = 2060, IDB_UNDO_STEP = 2061, DISABLED_PICTURE_OFFSET = 1000;

    WALK_NAVIGATOR();

    BOOL OnInitDialog() override;
    // The list's entries: a label and the box it leads to.
    int GetChoiceCount() const;
    BOX *GetChoice(int index) const;
    std::string GetChoiceText(int index) const;
    bool IsNavigatorEnabled() const { return navigatorEnabled; }

    // The document whose walk is shown: the active one in analysis mode
    // with a walk on the Path sheet, else null.
    static VANTO_DOC *WalkingDocument();
    // The label of a choice: the to-box's display text, after the line's
    // text in parentheses when the line has one (or the box has no text).
    static std::string ChoiceLabel(const char *lineText, const BOX &to);

protected:
    LRESULT OnRefresh(WPARAM, LPARAM);
    void OnNextStep();
    void OnChoiceChanged();
    void OnUndoStep();
    KV_DECLARE_MESSAGE_MAP()

private:
    void Disable();
    void FillChoices(VANTO_DOC &document);
    void AddChoice(const std::string &label, BOX *box);
    void EnableControls(bool enable, bool canStep, bool canUndo);

    std::string emptyText; // shown while the navigator is disabled
    bool navigatorEnabled = false;
};
