/*
 * Opens the page through the shared opener and turns its code into a dialog result.
 */
#include "html_preview_dlg.h"
#include "html_page_opener.h"
#include "platform/ui/window_styles.h"

INT_PTR HTML_PREVIEW_DLG::DoModal()
{
    const int result = HTML_PAGE_OPENER::Open(address);
    if (result > 32)
        return IDOK;
    HTML_PAGE_OPENER::ShowError(result, address);
    return IDABORT;
}
