/*
 * Runs one shape page over a private copy of the default attributes: loaded into the page before
 * its window is created, stored back by Apply.
 */
#include "default_box_shapes_dlg.h"
#include "shape_palette_page.h"

KV_IMPLEMENT_DYNAMIC(DEFAULT_BOX_SHAPES_DLG, TAB_DIALOG)

DEFAULT_BOX_SHAPES_DLG::DEFAULT_BOX_SHAPES_DLG(Window *parent) : TAB_DIALOG(IDD, parent)
{
    toolId = TOOL_ID;
    pageCount = 1;
}

SHAPE_PALETTE_PAGE *DEFAULT_BOX_SHAPES_DLG::GetShapePage() const
{
    return static_cast<SHAPE_PALETTE_PAGE *>(GetPage(0));
}

void DEFAULT_BOX_SHAPES_DLG::CreatePages()
{
    auto page = std::make_unique<SHAPE_PALETTE_PAGE>(this, nullptr, SHAPE_PALETTE_PAGE::IDD_DEFAULTS);
    page->LoadDefaults(attributes);
    // On failure the page is destroyed and slot 0 stays empty, so Apply leaves the attributes
    // unchanged.
    if (page->Create(SHAPE_PALETTE_PAGE::IDD_DEFAULTS, this))
        pages[0] = std::move(page);
}

void DEFAULT_BOX_SHAPES_DLG::Apply()
{
    TAB_DIALOG::Apply();
    if (SHAPE_PALETTE_PAGE *page = GetShapePage())
        page->StoreDefaults(attributes);
}
