// The in-place editor of an item's label in list views and tree views: an
// edit control over the label that ends with Enter (accepted), Escape
// (cancelled) or the loss of the focus (accepted), and takes every key
// itself so that the dialog around it does not act on Enter or Escape.
#pragma once
#include "controls.h"
#include <functional>

class LabelEdit : public Edit {
public:
    // Called once, when editing ends.
    std::function<void(bool accepted)> ended;

    BOOL Start(Window *control, const RECT &rect, const std::string &text);
    // Ends editing as the user would (TVM_ENDEDITLABELNOW, a new edit).
    void Finish(bool accepted);

protected:
    LRESULT OnGetDlgCode(WPARAM, LPARAM);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKillFocus(Window *next);

    KV_DECLARE_MESSAGE_MAP()

private:
    bool done = false;
};
