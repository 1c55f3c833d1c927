// Insert Picture: the file dialog over the picture folder, then the
// document makes the picture's object in the middle of the canvas window.
#include "doc_window.h"
#include "diagram_app.h"
#include "dialogs/preview_file_dialog.h"
#include "document/vanto_doc.h"
#include "platform/ui/resources.h"
#include "platform/ui/view.h"

namespace {

constexpr UINT IDS_WMF_TYPE = 249, IDS_EMF_TYPE = 250;
constexpr const char *IMAGE_TYPES = "Images (*.bmp;*.png;*.jpg)|*.bmp;*.png;*.jpg;*.jpeg|";

} // namespace

void DOC_WINDOW::OnInsertPicture()
{
    DIAGRAM_APP *app = GetDiagramApp();
    VANTO_DOC *document = GetDiagramDocument();
    if (!document || !app)
        return;
    const std::string filter = LoadResourceString(IDS_EMF_TYPE) + LoadResourceString(IDS_WMF_TYPE) + IMAGE_TYPES + "|";
    PREVIEW_FILE_DIALOG dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter.c_str(),
                               app->GetMainWnd());
    if (const std::string *folder = app->settings.GetDirectory(DIR_CLIP_ART))
        dialog.initialFolder = *folder;
    if (dialog.DoModal() != IDOK)
        return;
    // Half the canvas window's size, taken as canvas units.
    RECT client{};
    if (View *canvas = document->FindView(VIEW_KIND_CANVAS))
        canvas->GetClientRect(&client);
    document->InsertPicture(dialog.GetPathName(), POINT{client.right / 2, client.bottom / 2});
}
