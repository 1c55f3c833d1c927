// The Diagrammer (template 134, TOOL_ID 340): a tool window from which new
// items are dragged onto the canvas or the outline. Its four image tabs
// hold the page of single box shapes and the If, Case and Tree template
// pages; the count under them says how many boxes, steps, choices or
// branches a drop makes, kept per tab.
//
// A page arms a drag when an item of it is pressed; the window then has
// the mouse. After 100 ms of movement with a button down the drag image
// follows the mouse and the cursor shows whether the item under it takes
// the drop (Shift: as a sibling, Ctrl over the canvas: at the point). The
// release posts the drop to the window under the mouse.
#pragma once
#include "spiner.h"
#include "tab_dialog.h"
#include "views/drop_target.h"
#include <cstdint>

class DIAGRAMMER_SHAPE_PAGE;

class DIAGRAMMER_DLG : public TAB_DIALOG {
    KV_DECLARE_DYNAMIC(DIAGRAMMER_DLG)
public:
    static constexpr UINT IDD = 134;
    static constexpr int TOOL_ID = 340;
    static constexpr int IDC_COUNT = 260, IDC_COUNT_LABEL = 1001;
    static constexpr UINT IDB_TABS = 250;
    static constexpr int TAB_SHAPES = 0, TAB_IF = 1, TAB_CASE = 2, TAB_TREE = 3, TAB_COUNT = 4;
    static constexpr DWORD ARM_DELAY = 100; // ms a button is held before the drag shows

    DIAGRAMMER_DLG();

    void CreatePages() override;
    void SelectPage(int index) override;
    void DoDataExchange(DataExchange *dx) override;
    BOOL PreTranslateMessage(MSG *msg) override;
    void OnCancel() override;

    // Ends a drag in any state: the page's button is released, the image
    // and the capture go.
    void EndDrag();

    bool IsArmed() const { return armed != 0; }
    bool IsDragging() const { return dragging != 0; }
    bool IsDropAllowed() const { return dropAllowed != 0; }
    HCURSOR GetDragCursor() const { return dragCursor; }
    int32_t GetTabCount(int tab) const { return tabCounts[tab]; }

    int32_t currentCount = 1; // the spinner's value

protected:
    LRESULT OnArmDrag(WPARAM wParam, LPARAM lParam);
    void OnMouseMove(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    void OnRButtonUp(UINT flags, POINT point);
    LRESULT OnDrop(WPARAM wParam, LPARAM lParam);
    LRESULT OnFlowOrTree(WPARAM wParam, LPARAM);
    LRESULT OnRefreshFromSelection(WPARAM wParam, LPARAM);
    KV_DECLARE_MESSAGE_MAP()

private:
    void UpdateDragCursor();
    void Release(WPARAM keyFlags, POINT client);
    DIAGRAMMER_SHAPE_PAGE *ShapePage() const;

    SPINER spinner{IDC_COUNT, &currentCount, 0, 100, 0, 1};
    bool spinnerReady = false;
    DROP_TARGET dropTarget;      // the window under the mouse at the last release
    HIMAGELIST dragImages = nullptr;
    int dragIndex = 0;
    int32_t dragging = 0;
    int32_t armed = 0;
    DWORD armTime = 0;
    int32_t tabCounts[TAB_COUNT] = {1, 1, 3, 3};
    int32_t shiftDown = 0, ctrlDown = 0;
    int32_t leftDown = 1;
    int32_t dropAllowed = 0;
    int32_t flowOrTree = 0;      // the shape page's choice: 0 flow steps, 1 Tree boxes
    POINT dropPoint{0, 0};       // screen point of the last drop
    HCURSOR dragCursor = nullptr;
};
