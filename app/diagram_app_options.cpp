// The Options commands: the Options dialog at one of its pages, then the
// refresh of what its changes touch.
#include "diagram_app.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/view.h"

namespace {

constexpr UINT ID_OPTIONS_OUTLINE = 32894, ID_OPTIONS_DIRECTORIES = 32895, ID_OPTIONS_DATA_DIALOGS = 32896;
// The tool windows that re-read their colours and fonts: Box Information,
// Connections, Probabilities & Groups.
constexpr int32_t SETTINGS_WINDOWS[] = {346, 348, 366};

int StartPageOf(UINT command)
{
    switch (command) {
    case ID_OPTIONS_OUTLINE: return 2;
    case ID_OPTIONS_DIRECTORIES: return 1;
    case ID_OPTIONS_DATA_DIALOGS: return 3;
    default: return 0;
    }
}

} // namespace

void DIAGRAM_APP::OnOptions(UINT command)
{
    if (!settings.EditPreferences(StartPageOf(command)))
        return;
    ReloadShapePalettes(); // when the shapes folder changed
    Window *main = GetMainWnd();
    VANTO_DOC *active = nullptr;
    if (main)
        main->SendMessage(WMU_GET_ACTIVE_DOCUMENT, 0, reinterpret_cast<LPARAM>(&active));
    if (!active)
        return;
    active->SetModified();
    settings.changed = 1;
    for (int32_t id : SETTINGS_WINDOWS)
        if (Window *window = FindToolWindow(id))
            window->SendMessage(WMU_SETTINGS_CHANGED);
    main->SendMessage(WMU_PREFERENCES_CHANGED);
    // Every refresh the change asks for, even when another kind was the
    // last one classified.
    const bool outlineDisplay = settings.Changed(CHANGE_OUTLINE_DISPLAY);
    for (DocTemplate *docTemplate : GetDocTemplates())
        for (Document *document : docTemplate->GetDocuments()) {
            auto *diagram = dynamic_cast<VANTO_DOC *>(document);
            if (!diagram)
                continue;
            if (View *sheet = diagram->FindView(VIEW_KIND_SHEET))
                sheet->Invalidate(TRUE);
            diagram->UpdateAllViews(nullptr);
            if (View *outline = outlineDisplay ? diagram->FindView(VIEW_KIND_OUTLINE) : nullptr)
                outline->SendMessage(WMU_OUTLINE_FONT_CHANGED);
        }
}
