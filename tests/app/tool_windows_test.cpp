// The application's tool windows: Format, Diagram opens the Diagram
// Properties window once, the frame's selection notice refreshes it, and it
// leaves the list when it closes.
#include "canvas_fixture.h"
#include "dialogs/diagram_properties_dlg.h"
#include "dialogs/diagram_properties_page.h"
#include "document/wmu_messages.h"

namespace {

constexpr UINT ID_DIAGRAM_PROPERTIES = 32793;

TEST_F(CanvasTest, FormatDiagramOpensOneDiagramPropertiesWindow)
{
    OpenSample();
    Window *main = app->GetMainWnd();
    main->SendMessage(WM_COMMAND, ID_DIAGRAM_PROPERTIES);
    PumpWaitingMessages();
    auto *properties = dynamic_cast<DIAGRAM_PROPERTIES_DLG *>(app->FindToolWindow(343));
    ASSERT_NE(properties, nullptr);
    EXPECT_TRUE(properties->IsWindowVisible());
    EXPECT_EQ(properties->GetOwner(), main);
    const int open = app->toolWindows.GetCount();
    main->SendMessage(WM_COMMAND, ID_DIAGRAM_PROPERTIES);
    EXPECT_EQ(app->toolWindows.GetCount(), open);

    // The document's orientation changes elsewhere: the frame's notice
    // shows it in the window.
    document->model.settings.orientation = 2;
    main->SendMessage(WMU_SELECTION_CHANGED);
    EXPECT_EQ(properties->GetPropertiesPage()->IsDlgButtonChecked(202), BST_CHECKED);

    properties->SendMessage(WM_CLOSE);
    EXPECT_EQ(app->FindToolWindow(343), nullptr);
}

} // namespace
