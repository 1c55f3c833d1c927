#include "diagram_properties_dlg.h"
#include "diagram_properties_page.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"

KV_IMPLEMENT_DYNAMIC(DIAGRAM_PROPERTIES_DLG, TAB_DIALOG)

KV_BEGIN_MESSAGE_MAP(DIAGRAM_PROPERTIES_DLG, TAB_DIALOG)
    MapMessage(WMU_REFRESH_FROM_SELECTION, &DIAGRAM_PROPERTIES_DLG::OnRefreshFromSelection),
KV_END_MESSAGE_MAP()

DIAGRAM_PROPERTIES_DLG::DIAGRAM_PROPERTIES_DLG()
{
    toolId = TOOL_ID;
    pageCount = 1;
}

DIAGRAM_PROPERTIES_PAGE *DIAGRAM_PROPERTIES_DLG::GetPropertiesPage() const
{
    return static_cast<DIAGRAM_PROPERTIES_PAGE *>(GetPage(0));
}

void DIAGRAM_PROPERTIES_DLG::CreatePages()
{
    auto page = std::make_unique<DIAGRAM_PROPERTIES_PAGE>(this);
    if (!page->Create(DIAGRAM_PROPERTIES_PAGE::IDD, this))
        return;
    pages[0] = std::move(page);
    PostMessage(WMU_REFRESH_FROM_SELECTION, 1);
}

void DIAGRAM_PROPERTIES_DLG::LoadSets(VANTO_DOC &document)
{
    attrSet.CopyFrom(document.model.settings);
    pairSet.CopyFrom(document.model.pageLayout.grid);
    loadedFrom = &document;
    if (DIAGRAM_PROPERTIES_PAGE *page = GetPropertiesPage()) {
        page->LoadFromSets();
        page->ShowValues();
        page->SyncSpinners(0);
        page->Invalidate(TRUE);
    }
}

// The modified state is cleared only when the page changes state or takes
// new values, so that a selection change keeps what the user has not
// applied yet.
void DIAGRAM_PROPERTIES_DLG::SetPageEnabled(bool enable)
{
    EnablePages(pageCount, enable);
    enabledState = enable ? 1 : 0;
}

LRESULT DIAGRAM_PROPERTIES_DLG::OnRefreshFromSelection(WPARAM wParam, LPARAM)
{
    VANTO_DOC *document = GetActiveDocument();
    if (!document || document->analysisMode) {
        if (enabledState != 0)
            SetPageEnabled(false);
        return 0;
    }
    // Without changes of the user's, the page follows the document (after
    // an undo, for instance); with them, only another document or an
    // explicit request replaces them.
    const bool reload = wParam != 0 || document != loadedFrom || !modified;
    if (reload || enabledState != 1)
        SetPageEnabled(true);
    if (reload)
        LoadSets(*document);
    return 0;
}

// Only what the page edits goes to the document, so that what other
// windows changed in the settings since the last refresh is kept. A
// distance typed outside its range is refused and nothing is applied.
void DIAGRAM_PROPERTIES_DLG::Apply()
{
    DIAGRAM_PROPERTIES_PAGE *page = GetPropertiesPage();
    if (page && !page->SyncSpinners(1))
        return;
    TAB_DIALOG::Apply();
    VANTO_DOC *document = GetActiveDocument();
    if (!document || !page)
        return;
    page->SaveValues();
    page->StoreToSets();
    DIAGRAM_ATTR_SET edited;
    edited.MarkAllUnchanged();
    edited.orientation = attrSet.orientation;
    for (int i = 1; i < DIAGRAM_ATTR_SET::INT_COUNT; ++i)
        edited.ints[i] = attrSet.ints[i];
    edited.words[DIAGRAM_ATTR_SET::WORD_AUTOMATIC_PAGING] =
        attrSet.words[DIAGRAM_ATTR_SET::WORD_AUTOMATIC_PAGING];
    document->ApplyDiagramProperties(&edited, &pairSet);
    LoadSets(*document);
}
