// The program's customizable toolbars: a toolbar that remembers every button
// it may show (its resource's, then those appended from a sub-bar for its
// drop-down button), keeps its layout under the toolbar-state key as
// "-CustBar-<bar number>" (bar number = id - 59395, 0 for the Standard bar),
// and remembers whether it was visible when its group was last hidden.
// The toolbar control's notifications come back reflected: the customisation
// dialog is offered the resource's buttons and the layout is saved at its
// start and end and after a drag; a right click shows the bars' menu; a
// drop-down button opens its sub-bar, or the Artist menu.
#pragma once
#include "platform/ui/tool_bar.h"
#include <string>
#include <vector>

class CUSTOM_TOOLBAR : public ToolBar {
public:
    static constexpr UINT FIRST_BAR_NUMBER_ID = 59395;

    ~CUSTOM_TOOLBAR() override;
    // Customize (33035): the toolbar's customisation dialog, where allowed.
    void OnCustomize();

    // Stores the control's button count as the resource button count.
    void GetButtonCount();
    // Records the full button list and removes the buttons past the resource's.
    virtual void InitButtons();
    // Rebuilds the bar from the layout saved in the registry, when there is one.
    void ApplySavedLayout();
    BOOL ReadSavedLayout();
    // 1: saves the control's state under the bar's value name; 0: restores it.
    virtual void SaveRestoreState(BOOL save);
    virtual BOOL CanCustomize();
    virtual void PickButton(UINT command);
    SIZE CalcDynamicLayout(int length, DWORD mode) override;

    void SetDropDown(UINT command);
    void SetButtonData(UINT command, DWORD_PTR data);
    // Appends another bar's full list, its image numbers moved behind this
    // bar's images (whose bitmap the caller adds afterwards).
    void AppendButtons(const std::vector<TBBUTTON> &others);
    int IndexOfCommand(UINT command) const; // in the full list, or -1
    int CommandWithData(DWORD_PTR data) const;
    void ReplaceDropDownCommand(UINT picked, UINT shown);
    void RememberVisibility();

    // Opens the sub-bar of that id under the button of the command.
    void ShowDropDownBar(UINT command, UINT barId);
    // Where a drop-down bar of that rectangle goes: moved back inside the
    // work area with a margin of 10 wherever it would pass its edges.
    static RECT PlaceInWorkArea(RECT rect, const RECT &workArea);

    // The bar number in the value name.
    int BarNumber() const;
    std::string ValueName() const;

    int32_t resourceButtonCount = 0;
    std::string valueNamePrefix;          // "-CustBar-" (string 339)
    std::vector<TBBUTTON> fullButtons;    // every button the bar knows
    int32_t buttonsRecorded = 0;
    std::vector<TBBUTTON> savedLayout;    // the order read from the registry (commands only)
    int32_t savedLayoutRead = 0;
    int32_t rememberedVisible = 0;        // visible when its group was last hidden

    // The toolbar hovered over or right-clicked last, program-wide, and the
    // rectangle of its hovered button in its client coordinates.
    static CUSTOM_TOOLBAR *lastToolbar;
    static RECT hotRect;

protected:
    // Reflected notifications of the toolbar control (custom_toolbar_notify.cpp).
    void OnHotItemChange(NMHDR *header, LRESULT *result);
    void OnDropDown(NMHDR *header, LRESULT *result);
    void OnGetButtonInfo(NMHDR *header, LRESULT *result);
    void OnBeginAdjust(NMHDR *header, LRESULT *result);
    void OnEndAdjust(NMHDR *header, LRESULT *result);
    void OnReset(NMHDR *header, LRESULT *result);
    virtual void OnQueryDelete(NMHDR *header, LRESULT *result);
    void OnQueryInsert(NMHDR *header, LRESULT *result);
    void OnToolbarChange(NMHDR *header, LRESULT *result);
    void OnBeginDrag(NMHDR *header, LRESULT *result);
    void OnEndDrag(NMHDR *header, LRESULT *result);
    void OnCustomHelp(NMHDR *header, LRESULT *result);
    virtual void OnContextMenu(Window *window, POINT point);
    void OnKillFocus(Window *next);
    void ShowArtistMenu();
    void RecalcFrameLayout();
    KV_DECLARE_MESSAGE_MAP()
};
