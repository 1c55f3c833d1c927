// The program's customizable toolbars: a toolbar that remembers every button
// it may show (its resource's, then those appended from a sub-bar for its
// drop-down button), keeps its layout under the toolbar-state key as
// "-CustBar-<bar number>" (bar number = id - 59395, 0 for the Standard bar),
// and remembers whether it was visible when its group was last hidden.
// FIXME: the customisation notifications (hot item, drop-down, adjusting,
// dragging), the bars' context menu and the Customize command come with the
// customizable toolbars; here is what the main frame builds its bars with.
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

    // The toolbar hovered over or right-clicked last, program-wide.
    static CUSTOM_TOOLBAR *lastToolbar;

protected:
    KV_DECLARE_MESSAGE_MAP()
};
