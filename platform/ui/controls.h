// The standard and common controls: windows that answer the control
// messages (BM_, EM_, CB_, LB_, SBM_, UDM_, TCM_, PBM_) and tell their
// parent what the user did with WM_COMMAND notifications (BN_CLICKED,
// EN_CHANGE, CBN_SELCHANGE, ...) or WM_NOTIFY (UDN_DELTAPOS, TCN_SELCHANGE).
// The member functions send the same messages, so a control subclassed by
// a program behaves the same whichever way it is driven.
#pragma once
#include "control_messages.h"
#include "control_styles.h"
#include "owner_draw.h"
#include "window.h"
#include <functional>
#include <string>

// The base of the controls: text through WM_SETTEXT/WM_GETTEXT, focus
// notifications, and the notification of the parent.
class Control : public Window {
    KV_DECLARE_DYNAMIC(Control)
public:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Sends WM_COMMAND (id, code) to the parent.
    void NotifyParent(UINT code);
    // WM_NOTIFY to the parent; its result.
    LRESULT NotifyParent(UINT code, NMHDR *header);
    // Owner drawing, reflected from the owner's WM_DRAWITEM, WM_MEASUREITEM
    // and WM_COMPAREITEM when the owner leaves them to the default handling.
    // By default nothing is drawn, nothing measured and items compare equal.
    virtual void DrawItem(DRAWITEMSTRUCT *item);
    virtual void MeasureItem(MEASUREITEMSTRUCT *item);
    virtual int CompareItem(COMPAREITEMSTRUCT *item);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result) override;

protected:
    bool PaintsItself() const override;
    // The control's text in its widget, and back.
    virtual void ApplyText(const std::string &text);
    virtual std::string ReadText() const;
    // The notification codes for gaining and losing the focus (0: none).
    virtual UINT SetFocusCode() const { return 0; }
    virtual UINT KillFocusCode() const { return 0; }
};

class Static : public Control {
    KV_DECLARE_DYNAMIC(Static)
public:
    BOOL Create(const char *text, DWORD style, const RECT &rect, Window *parent, UINT id = 0xFFFF);
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    QWidget *CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget) override;
    void ApplyText(const std::string &text) override;
};

class Button : public Control {
    KV_DECLARE_DYNAMIC(Button)
public:
    BOOL Create(const char *text, DWORD style, const RECT &rect, Window *parent, UINT id);
    int GetCheck() const;
    void SetCheck(int check);
    UINT GetState() const;
    void SetState(BOOL highlight);
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT style, BOOL redraw = TRUE);
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // A click by the user: the check follows the button's kind, then BN_CLICKED.
    void Clicked();

protected:
    QWidget *CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget) override;
    void ApplyText(const std::string &text) override;
    UINT SetFocusCode() const override;
    UINT KillFocusCode() const override;

private:
    int check = BST_UNCHECKED;
    void ShowCheck();
};

class Edit : public Control {
    KV_DECLARE_DYNAMIC(Edit)
public:
    BOOL Create(DWORD style, const RECT &rect, Window *parent, UINT id);
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void GetSel(int &start, int &end) const;
    void ReplaceSel(const char *text, BOOL canUndo = FALSE);
    void LimitText(int maximum = 0);
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    BOOL GetModify() const;
    void SetModify(BOOL modified = TRUE);
    int GetLineCount() const;
    // A multi-line edit whose default handling of WM_CHAR and WM_KEYDOWN
    // changes the text and caret at once, as the system's edit control does,
    // so that a handler sees a key's effect after Default().
    void SetKeysApplied(bool on) { keysApplied = on; }
    // The text and background colours (what a parent's answer to
    // WM_CTLCOLOREDIT gives the system's control).
    void SetColors(COLORREF text, COLORREF background);
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // --- Layer internals
    void UserEdited();

protected:
    QWidget *CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget) override;
    void ApplyText(const std::string &text) override;
    std::string ReadText() const override;
    UINT SetFocusCode() const override { return EN_SETFOCUS; }
    UINT KillFocusCode() const override { return EN_KILLFOCUS; }

private:
    bool ApplyChar(UINT character);
    bool ApplyKey(UINT key);

    bool multiLine = false;
    bool modified = false;
    bool settingText = false;
    bool keysApplied = false;
};

class ComboBox : public Control {
    KV_DECLARE_DYNAMIC(ComboBox)
public:
    BOOL Create(DWORD style, const RECT &rect, Window *parent, UINT id);
    int AddString(const char *text);
    int InsertString(int index, const char *text);
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetLBText(int index, char *buffer) const;
    void GetLBText(int index, std::string &text) const;
    int GetLBTextLen(int index) const;
    int FindString(int start, const char *text) const;
    int FindStringExact(int start, const char *text) const;
    int SelectString(int start, const char *text);
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    int SetDroppedWidth(UINT width);
    int GetDroppedWidth() const;
    // The width, in pixels, at which the box shows the text whole in its
    // field beside its frame and drop button, in its font (the toolkit's
    // measure: its buttons are wider than the system's).
    int GetFittingWidth(const char *text) const;
    BOOL LimitText(int maximum);
    void ShowDropDown(BOOL show = TRUE);
    BOOL GetDroppedState() const;
    // index -1: the selection field.
    int SetItemHeight(int index, UINT height);
    int GetItemHeight(int index) const;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // --- Layer internals: owner drawing (CBS_OWNERDRAWFIXED, CBS_OWNERDRAWVARIABLE).
    bool OwnerDrawn() const { return GetStyle() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE); }
    // Asks the owner for the heights not measured yet.
    void EnsureMeasured();

protected:
    QWidget *CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget) override;
    void ApplyText(const std::string &text) override;
    std::string ReadText() const override;
    UINT SetFocusCode() const override { return CBN_SETFOCUS; }
    UINT KillFocusCode() const override { return CBN_KILLFOCUS; }

private:
    // What the control keeps lives in its widget or its style, so that a
    // program's object that subclasses the control finds it there.
    bool VariableHeight() const { return GetStyle() & CBS_OWNERDRAWVARIABLE; }
    // Owner-drawn lists without CBS_HASSTRINGS keep item data instead of texts.
    bool HasStrings() const { return !OwnerDrawn() || (GetStyle() & CBS_HASSTRINGS); }
    int InsertItem(int index, bool append, LPARAM value);
    int Find(int start, LPARAM value, bool exact) const;
    LRESULT ItemHeight(int index) const;
    void SetHeight(int index, int height);
};

class ListBox : public Control {
    KV_DECLARE_DYNAMIC(ListBox)
public:
    BOOL Create(DWORD style, const RECT &rect, Window *parent, UINT id);
    int AddString(const char *text);
    int InsertString(int index, const char *text);
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetSel(int index) const;
    int SetSel(int index, BOOL select = TRUE);
    int GetSelCount() const;
    int GetText(int index, char *buffer) const;
    void GetText(int index, std::string &text) const;
    int GetTextLen(int index) const;
    int FindString(int start, const char *text) const;
    int FindStringExact(int start, const char *text) const;
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    int GetTopIndex() const;
    int SetTopIndex(int index);
    int SetItemHeight(int index, UINT height);
    int GetItemHeight(int index) const;
    int GetItemRect(int index, RECT *rect) const;
    // The background while the list is disabled (what a parent's answer to
    // WM_CTLCOLORLISTBOX for a disabled list gives the system's control).
    void SetDisabledBackground(COLORREF background);
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    QWidget *CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget) override;
    UINT SetFocusCode() const override;
    UINT KillFocusCode() const override;

private:
    // What the control keeps lives in its widget or its style, so that a
    // program's object that subclasses the control finds it there.
    bool OwnerDrawn() const { return GetStyle() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE); }
    bool VariableHeight() const { return GetStyle() & LBS_OWNERDRAWVARIABLE; }
    // Owner-drawn lists without LBS_HASSTRINGS keep item data instead of texts.
    bool HasStrings() const { return !OwnerDrawn() || (GetStyle() & LBS_HASSTRINGS); }
    int InsertItem(int index, bool append, LPARAM value);
    int Find(int start, LPARAM value, bool exact) const;
    void EnsureMeasured();
    LRESULT ItemHeight(int index);
    LRESULT CopyText(int index, LPARAM buffer) const;
};

class ScrollBar : public Control {
    KV_DECLARE_DYNAMIC(ScrollBar)
public:
    BOOL Create(DWORD style, const RECT &rect, Window *parent, UINT id);
    int GetScrollPos() const;
    int SetScrollPos(int position, BOOL redraw = TRUE);
    void GetScrollRange(int *minimum, int *maximum) const;
    void SetScrollRange(int minimum, int maximum, BOOL redraw = TRUE);
    BOOL SetScrollInfo(const SCROLLINFO *info, BOOL redraw = TRUE);
    BOOL GetScrollInfo(SCROLLINFO *info, UINT mask = SIF_ALL) const;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    QWidget *CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget) override;

private:
    void Show();
    SCROLLINFO info;
    bool vertical = false;
};

// The up-down control: arrows that move a position within a range, shown
// in its buddy (the control before it, with UDS_AUTOBUDDY).
class SpinButton : public Control {
    KV_DECLARE_DYNAMIC(SpinButton)
public:
    BOOL Create(DWORD style, const RECT &rect, Window *parent, UINT id);
    void SetRange(int lower, int upper);
    void SetRange32(int lower, int upper);
    void GetRange(int &lower, int &upper) const;
    int SetPos(int position);
    int GetPos() const; // the position (LOWORD) and an error flag (HIWORD) when the buddy's text is no number
    int SetPos32(int position);
    int GetPos32(BOOL *error = nullptr) const;
    Window *SetBuddy(Window *buddy);
    Window *GetBuddy() const;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // An arrow was clicked: +1 toward the upper limit, -1 toward the lower.
    void Step(int direction);

protected:
    QWidget *CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget) override;

private:
    void ShowInBuddy();
    void AttachToBuddy();
    int lower = 100; // the control's own default range: 100 down to 0
    int upper = 0;
    int position = 0;
    HWND buddy = nullptr;
    int base = 10;
};

class TabCtrl : public Control {
    KV_DECLARE_DYNAMIC(TabCtrl)
public:
    BOOL Create(DWORD style, const RECT &rect, Window *parent, UINT id);
    int InsertItem(int index, const char *text);
    int InsertItem(int index, const TCITEM *item);
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    BOOL GetItem(int index, TCITEM *item) const;
    BOOL SetItem(int index, const TCITEM *item);
    BOOL GetItemRect(int index, RECT *rect) const;
    // larger FALSE: the display area inside a window rectangle; TRUE: the reverse.
    void AdjustRect(BOOL larger, RECT *rect) const;
    // The images tabs show (TCIF_IMAGE); the previous list.
    HIMAGELIST SetImageList(HIMAGELIST list);
    HIMAGELIST GetImageList() const;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // --- Layer internals: the user picked a tab.
    bool UserSelecting(int index);
    void UserSelected();

protected:
    QWidget *CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget) override;
};

class ProgressCtrl : public Control {
    KV_DECLARE_DYNAMIC(ProgressCtrl)
public:
    BOOL Create(DWORD style, const RECT &rect, Window *parent, UINT id);
    void SetRange(int lower, int upper);
    int SetPos(int position);
    int GetPos() const;
    int OffsetPos(int delta);
    int SetStep(int step);
    int StepIt();
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    QWidget *CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget) override;

private:
    int step = 10;
};

// Window classes for CONTROL statements of dialog templates: a class name
// (exact spelling) and a factory of the window object, which the dialog
// creates with the template's style and deletes with the dialog.
using ControlFactory = std::function<Window *()>;
void RegisterControlClass(const std::string &className, ControlFactory factory);
// The control object for a template's class name: the standard classes,
// the registered ones, and a plain window for any other.
Window *CreateControlObject(const std::string &className);
