// The in-place text editors of the canvas: a multi-line edit control laid
// over a diagram item, holding its text. Enter (without Shift) or a loss of
// focus stores the text into the item, Esc leaves the item as it was; both
// end through WMU_EDIT_TEXT with wParam 0. While an editor is open the main
// frame's accelerators are off, so that Del and Ctrl+C reach the control.
//
// BOX_TEXT_EDIT (boxes, titles, lane labels) grows by lines around the
// item; LINE_TEXT_EDIT (line labels, free text) fits the text's extent in
// the item's own font.
#pragma once
#include "platform/ui/controls.h"

class DIAGRAM_ITEM;
class DIAGRAM_VIEW;

class INPLACE_EDIT : public Edit {
    KV_DECLARE_DYNAMIC(INPLACE_EDIT)
public:
    explicit INPLACE_EDIT(DIAGRAM_VIEW *owner) : view(owner) {}

    // A hidden child of the canvas with the control id.
    BOOL CreateEditor(UINT id, DWORD extraStyle);
    virtual void Resize() = 0;
    virtual void Cancel();
    virtual void Commit();
    // Stores the text into the object; true when it was stored.
    virtual bool ApplyText() = 0;
    virtual void PrepareFont() = 0;
    void SwitchAccelerators(int show);
    void SetHold(int value) { hold = value; }
    BOOL PreTranslateMessage(MSG *msg) override;

    DIAGRAM_ITEM *GetObject() const { return object; }
    bool IsActive() const { return active != 0; }
    // The text of the control, "\r\n" turned into "\n".
    std::string ControlText() const;

protected:
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnChar(UINT key, UINT repeat, UINT flags);
    void OnKillFocus(Window *next);
    LRESULT OnEditText(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetSelection(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnHoldFocus(WPARAM wParam, LPARAM lParam);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result) override;
    // The text the control shows for the object; the box editor and the line
    // editor differ.
    virtual std::string TextFor(DIAGRAM_ITEM *item) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void OnTextChanged() {}
    // The item's rectangle in client coordinates, unscaled around its centre
    // at zooms other than 100.
    RECT EditorRect(DIAGRAM_ITEM *item) const;
    void SelectAllText();
    void MakeRecorded(DIAGRAM_ITEM *item);
    KV_DECLARE_MESSAGE_MAP()

    int active = 0;
    RECT editorRect{};
    int lineHeight = 16;
    int leftMargin = 1, rightMargin = 1;
    int borderWidth = 4, borderHeight = 4;
    int lineCount = 0;
    int hold = 0;
    HACCEL savedAccelerators = nullptr;
    bool acceleratorsSaved = false;
    DIAGRAM_VIEW *view;
    DIAGRAM_ITEM *object = nullptr;
};

class BOX_TEXT_EDIT : public INPLACE_EDIT {
public:
    static constexpr UINT ID = 337;
    using INPLACE_EDIT::INPLACE_EDIT;
    void Resize() override;
    bool ApplyText() override;
    void PrepareFont() override;

protected:
    std::string TextFor(DIAGRAM_ITEM *item) override;
    void Show() override;
    void Hide() override;
    void OnTextChanged() override;
};

class LINE_TEXT_EDIT : public INPLACE_EDIT {
public:
    static constexpr UINT ID = 338;
    using INPLACE_EDIT::INPLACE_EDIT;
    void Resize() override;
    bool ApplyText() override;
    void PrepareFont() override;

protected:
    std::string TextFor(DIAGRAM_ITEM *item) override;
    void Show() override;
    void Hide() override;
    void OnTextChanged() override { Resize(); }

private:
    Font *ObjectFont() const;
};
