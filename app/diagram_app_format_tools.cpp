// The commands that open the line and drawing object property windows.
#include "diagram_app.h"
#include "dialogs/drawing_box_properties_dlg.h"
#include "dialogs/drawing_line_properties_dlg.h"
#include "dialogs/line_properties_dlg.h"
#include "document/wmu_messages.h"

namespace {

// One window per TOOL_ID: a second command leaves the open one as it is.
// The window fills itself from the current object once the menu has closed.
template <typename WINDOW>
void OpenFormatWindow(DIAGRAM_APP &app)
{
    if (app.FindToolWindow(WINDOW::TOOL_ID))
        return;
    Window *main = app.GetMainWnd();
    auto *window = new WINDOW;
    if (!window->Create(WINDOW::IDD, main)) {
        delete window;
        return;
    }
    window->SetOwner(main);
    window->ShowWindow(SW_SHOW);
    app.AddToolWindow(window, WINDOW::TOOL_ID);
    if (main)
        main->PostMessage(WMU_SELECTION_CHANGED);
}

} // namespace

void DIAGRAM_APP::OnLineProperties()
{
    OpenFormatWindow<LINE_PROPERTIES_DLG>(*this);
}

void DIAGRAM_APP::OnDrawingBoxProperties()
{
    OpenFormatWindow<DRAWING_BOX_PROPERTIES_DLG>(*this);
}

void DIAGRAM_APP::OnDrawingLineProperties()
{
    OpenFormatWindow<DRAWING_LINE_PROPERTIES_DLG>(*this);
}
