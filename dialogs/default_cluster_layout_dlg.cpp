/*
 * Keeps a layout and a box count for each tab in a private copy of the attribute set. The layouts
 * stay in the picker pages until Apply collects them. The count has a single spinner shared by the
 * tabs, so SelectPage stores the old tab's number before it shows the new one's.
 */
#include "default_cluster_layout_dlg.h"
#include "dialog_ids.h"
#include "layout_picker_page.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/system_metrics.h"

KV_IMPLEMENT_DYNAMIC(DEFAULT_CLUSTER_LAYOUT_DLG, TAB_DIALOG)

namespace {

constexpr int TAB_COUNT = 3;
constexpr int IMAGE_SIZE = 20;

} // namespace

DEFAULT_CLUSTER_LAYOUT_DLG::DEFAULT_CLUSTER_LAYOUT_DLG(Window *parent) : TAB_DIALOG(IDD, parent)
{
    toolId = TOOL_ID;
    pageCount = TAB_COUNT;
}

int DEFAULT_CLUSTER_LAYOUT_DLG::FamilyOfTab(int tab)
{
    static constexpr int families[] = {LAYOUT_BUTTON_BAR::FAMILY_IF, LAYOUT_BUTTON_BAR::FAMILY_CASE,
                                       LAYOUT_BUTTON_BAR::FAMILY_TREE};
    // A tab outside 0 to 2 gets the first family instead of reading past the array.
    return families[tab >= 0 && tab < TAB_COUNT ? tab : 0];
}

int DEFAULT_CLUSTER_LAYOUT_DLG::LayoutWordOfTab(int tab)
{
    // Relies on the three layout words lying side by side in tab order: tab 2, the tree, is
    // WORD_IF_LAYOUT + 2. The count words follow the same rule.
    return DIAGRAM_ATTR_SET::WORD_IF_LAYOUT + tab;
}

int DEFAULT_CLUSTER_LAYOUT_DLG::CountWordOfTab(int tab)
{
    return DIAGRAM_ATTR_SET::WORD_IF_COUNT + tab;
}

LAYOUT_PICKER_PAGE *DEFAULT_CLUSTER_LAYOUT_DLG::GetPicker(int tab) const
{
    return static_cast<LAYOUT_PICKER_PAGE *>(GetPage(tab));
}

void DEFAULT_CLUSTER_LAYOUT_DLG::SetAttributes(const DIAGRAM_ATTR_SET &set)
{
    attributes = set;
    count = attributes.words[DIAGRAM_ATTR_SET::WORD_IF_COUNT];
}

void DEFAULT_CLUSTER_LAYOUT_DLG::DoDataExchange(DataExchange *dx)
{
    TAB_DIALOG::DoDataExchange(dx);
    // Data exchange runs more than once, so the spinner is attached only while it has no window.
    if (!spinner.GetSafeHwnd() && GetDlgItem(IDC_COUNT))
        ExchangeControl(dx, IDC_COUNT, spinner);
}

// Each family's picker shows its default layout; the tabs show pictures.
void DEFAULT_CLUSTER_LAYOUT_DLG::CreatePages()
{
    tabImages.Create(IDB_TABS, IMAGE_SIZE, 0, GetSysColor(COLOR_WINDOW));
    InsertImageTabs(TAB_COUNT);
    for (int tab = 0; tab < TAB_COUNT; ++tab) {
        auto page = std::make_unique<LAYOUT_PICKER_PAGE>(IDD_PAGE, this, FamilyOfTab(tab));
        if (!page->Create(IDD_PAGE, this))
            continue;
        page->SelectLayout(attributes.words[LayoutWordOfTab(tab)]);
        pages[static_cast<size_t>(tab)] = std::move(page);
    }
    spinner.Init();
    // Set only after Init: until then SelectPage must not commit the spinner or send it messages.
    spinnerReady = true;
}

// The count of the tab left is kept; the new tab's count is shown.
void DEFAULT_CLUSTER_LAYOUT_DLG::SelectPage(int index)
{
    if (spinnerReady) {
        // Commit comes first because it brings the typed number into count, which is then stored
        // under the tab still current.
        spinner.Commit();
        attributes.words[CountWordOfTab(currentPage)] = static_cast<int16_t>(count);
    }
    TAB_DIALOG::SelectPage(index);
    count = attributes.words[CountWordOfTab(index)];
    if (spinnerReady)
        spinner.SendMessage(WMU_SPINNER_SET, static_cast<WPARAM>(count));
}

// A picker without a chosen layout leaves its family's default as it was.
void DEFAULT_CLUSTER_LAYOUT_DLG::Apply()
{
    TAB_DIALOG::Apply();
    // Selecting the current page again changes no tab but stores its count, which otherwise
    // happens only on leaving a tab.
    SelectPage(currentPage);
    for (int tab = 0; tab < TAB_COUNT; ++tab) {
        // Stays -1 when there is no page or the picker writes nothing, and the test below then
        // skips the store.
        int32_t layout = -1;
        if (LAYOUT_PICKER_PAGE *page = GetPicker(tab))
            page->SendMessage(WMU_GET_LAYOUT_CHOICE, 0, reinterpret_cast<LPARAM>(&layout));
        if (layout >= 0)
            attributes.words[LayoutWordOfTab(tab)] = static_cast<int16_t>(layout);
    }
}
