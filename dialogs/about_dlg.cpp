/*
 * Puts the product name and file version into the About box; if no version data loads, the
 * template's text stays.
 */
#include "about_dlg.h"
#include "platform/ui/version_info.h"

BOOL ABOUT_DLG::OnInitDialog()
{
    Dialog::OnInitDialog();
    VersionInfo version;
    if (LoadVersionInfo(version)) {
        const std::string text = version.Value("ProductName") + " " + version.Value("FileVersion");
        SetDlgItemText(IDC_VERSION_BLOCK, text.c_str());
    }
    return TRUE;
}
