// The "Content" page of the Box Properties window (template 107): which
// items a box shows under its text, and in what order. "List of Items:"
// holds what is not shown (and always "New Line", which may be added any
// number of times); "Show in Box:" holds the shown items in order. Each
// entry carries its item code.
#pragma once
#include "box_property_page.h"
#include "platform/ui/controls.h"

class SHOW_ITEMS_PAGE : public BOX_PROPERTY_PAGE {
    KV_DECLARE_DYNAMIC(SHOW_ITEMS_PAGE)
public:
    static constexpr UINT IDD = 107;
    static constexpr int IDC_SHOWN = 600, IDC_AVAILABLE = 601, IDC_ADD = 602, IDC_REMOVE = 603, IDC_UP = 604,
                         IDC_DOWN = 605, IDC_FIELD_NAMES = 240;
    static constexpr int CODE_NEW_LINE = 5;

    SHOW_ITEMS_PAGE(Window *parent, BOX_PROPERTY_VALUES *values);

    void InitPage() override;
    void DoDataExchange(DataExchange *dx) override;
    void SetValues() override;
    void GetValues() override;

    void Add();
    void Remove();
    void Move(int step); // -1 up, 1 down
    ListBox &GetShownList() { return *shown; }
    ListBox &GetAvailableList() { return *available; }

    int32_t showFieldNames = 1;

protected:
    void OnAdd() { Add(); }
    void OnRemove() { Remove(); }
    void OnUp() { Move(-1); }
    void OnDown() { Move(1); }
    void OnSelectionChange() { UpdateButtons(); }
    KV_DECLARE_MESSAGE_MAP()

private:
    // Every item in "List of Items:", none shown.
    void Fill();
    void UpdateButtons();
    // Inserts the entry after the list's selection (at the end, or at the
    // top for first, when nothing is selected); its index.
    static int InsertAfterSelection(ListBox &list, const std::string &text, DWORD_PTR code, bool first);
    // Deletes the entry and selects the one now at its place, or the one before.
    static void DeleteAndReselect(ListBox &list, int index);

    ListBox *shown = nullptr, *available = nullptr; // the template's lists
};
