// The Diagram Properties window over the active document: it shows the
// document's settings, lays the diagram out again on Apply as one undo
// step, refuses distances out of range and follows the document.
#include "dialog_fixture.h"
#include "document/sample_diagram.h"
#include "dialogs/diagram_properties_dlg.h"
#include "dialogs/diagram_properties_page.h"
#include "dialogs/dialog_ids.h"
#include "document/wmu_messages.h"
#include "dialogs/color_grid_popup.h"
#include "model/box.h"
#include "platform/gdi/color_palette.h"
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

using namespace kvtest;

namespace {

class DiagramPropertiesTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        TypeDiagram(document);
        frame.document = &document;
        window = new DIAGRAM_PROPERTIES_DLG;
        ASSERT_TRUE(window->Create(DIAGRAM_PROPERTIES_DLG::IDD, &frame));
        toolWindows.Add(window, DIAGRAM_PROPERTIES_DLG::TOOL_ID);
        Pump();
        page = window->GetPropertiesPage();
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override
    {
        DialogTest::TearDown();
        frame.document = nullptr;
    }
    void Click(int id)
    {
        page->SendDlgItemMessage(id, BM_CLICK);
        Pump();
    }
    void Apply()
    {
        window->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_APPLY, BN_CLICKED),
                            reinterpret_cast<LPARAM>(window->GetDlgItem(IDC_APPLY)->GetSafeHwnd()));
        Pump();
    }
    std::string Field(int id)
    {
        std::string text;
        page->GetDlgItemText(id, text);
        return text;
    }
    BOX *Box(int i) { return document.model.Boxes()[static_cast<size_t>(i)]; }

    VANTO_DOC document;
    DIAGRAM_PROPERTIES_DLG *window = nullptr;
    DIAGRAM_PROPERTIES_PAGE *page = nullptr;
};

TEST_F(DiagramPropertiesTest, ShowsTheActiveDocumentsSettings)
{
    int32_t id = 0;
    window->SendMessage(WMU_GET_TOOL_ID, 0, reinterpret_cast<LPARAM>(&id));
    EXPECT_EQ(id, 343);
    EXPECT_EQ(TextOf(window), "Diagram Properties");
    EXPECT_EQ(page->IsDlgButtonChecked(200), BST_CHECKED);
    EXPECT_EQ(Field(250), "0.24\""); // 23 canvas units between boxes
    EXPECT_EQ(Field(252), "0.14\""); // 13 between lines
    EXPECT_EQ(page->IsDlgButtonChecked(240), BST_UNCHECKED);
    EXPECT_FALSE(window->GetDlgItem(IDC_APPLY)->IsWindowEnabled());
}

// A new orientation offered and applied: the diagram is laid out left to
// right as one undo step, which Undo takes back; the window follows.
TEST_F(DiagramPropertiesTest, ANewOrientationLaysTheDiagramOutAgain)
{
    const int steps = document.undoSteps.GetCount();
    Click(203); // "Left": the flow runs from the left
    EXPECT_TRUE(window->GetDlgItem(IDC_APPLY)->IsWindowEnabled());
    Apply();
    EXPECT_EQ(document.model.settings.orientation, 3);
    EXPECT_LT(Box(0)->GetRect().right, Box(1)->GetRect().left);
    EXPECT_EQ(document.undoSteps.GetCount(), steps + 1);
    EXPECT_FALSE(window->GetDlgItem(IDC_APPLY)->IsWindowEnabled());
    EXPECT_EQ(TextOf(window->GetDlgItem(IDCANCEL)), "Close");

    document.OnEditUndo();
    EXPECT_EQ(document.model.settings.orientation, 0);
    EXPECT_LT(Box(0)->GetRect().bottom, Box(1)->GetRect().top);
    window->SendMessage(WMU_REFRESH_FROM_SELECTION);
    EXPECT_EQ(page->IsDlgButtonChecked(200), BST_CHECKED);
}

// A distance typed out of its range is refused: nothing is applied and the
// window keeps its change. A distance in range counts as a change.
TEST_F(DiagramPropertiesTest, ADistanceOutOfRangeIsRefused)
{
    page->SetDlgItemText(252, "2");
    Pump();
    EXPECT_TRUE(window->IsModified()) << "typing in a distance is a change";
    const int steps = document.undoSteps.GetCount();
    Apply();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "The value must be between 0.02\" and 0.14\".");
    EXPECT_EQ(document.model.settings.lineDistanceX, 13);
    EXPECT_EQ(document.undoSteps.GetCount(), steps);
    EXPECT_TRUE(window->IsModified());

    page->SetDlgItemText(252, "0.1");
    Apply();
    EXPECT_EQ(document.model.settings.lineDistanceX, 10);
    EXPECT_EQ(Field(252), "0.10\"");
}

// What the page does not edit is left as the document has it, even when it
// changed after the window loaded its values.
TEST_F(DiagramPropertiesTest, ApplyKeepsWhatThePageDoesNotEdit)
{
    Click(201);
    document.model.settings.treeCount = 7;
    document.model.settings.boxShapes[2] = 9;
    Apply();
    EXPECT_EQ(document.model.settings.orientation, 1);
    EXPECT_EQ(document.model.settings.treeCount, 7);
    EXPECT_EQ(document.model.settings.boxShapes[2], 9);
}

// Without an active document, or in analysis mode, the page is disabled
// and Apply does nothing.
TEST_F(DiagramPropertiesTest, FollowsTheActiveDocument)
{
    document.analysisMode = 1;
    window->SendMessage(WMU_REFRESH_FROM_SELECTION, 1);
    EXPECT_FALSE(page->GetDlgItem(203)->IsWindowEnabled());
    document.analysisMode = 0;
    window->SendMessage(WMU_REFRESH_FROM_SELECTION);
    EXPECT_TRUE(page->GetDlgItem(203)->IsWindowEnabled());

    Click(202);
    frame.document = nullptr;
    window->SendMessage(WMU_REFRESH_FROM_SELECTION);
    EXPECT_FALSE(page->GetDlgItem(203)->IsWindowEnabled());
    Apply();
    EXPECT_EQ(document.model.settings.orientation, 0);

    // Another document: the window shows that one's settings.
    VANTO_DOC other;
    other.model.settings.orientation = 2;
    frame.document = &other;
    window->SendMessage(WMU_REFRESH_FROM_SELECTION);
    EXPECT_EQ(page->IsDlgButtonChecked(202), BST_CHECKED);
    frame.document = &document;
    window->SendMessage(WMU_REFRESH_FROM_SELECTION);
    EXPECT_EQ(page->IsDlgButtonChecked(200), BST_CHECKED);
}

// The background: a colour picked in the grid and a pattern picked with the
// keyboard reach the window's sets, the samples follow the colour, and
// Apply gives the page its new background as one undo step, which Undo
// takes back.
TEST_F(DiagramPropertiesTest, TheBackgroundColourAndPatternAreApplied)
{
    COLOR_BUTTON *button = page->GetColorButton(0);
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->GetDlgCtrlID(), 270);
    button->SendMessage(BM_CLICK);
    COLOR_GRID_POPUP *popup = button->GetPopup();
    ASSERT_TRUE(popup && popup->IsWindowVisible());
    const RECT cell = popup->CellRect(12); // RGB(0, 0, 255)
    const QPoint at((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), QPointF(popup->ClientWidget()->mapToGlobal(at)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(popup->ClientWidget(), &release);
    Pump();
    EXPECT_EQ(window->pairSet.first, 28);
    EXPECT_TRUE(window->IsModified());

    // The closed list shows the chosen sample in the new colour.
    COLOR_INDEX_COMBO &combo = page->GetPatternCombo();
    EXPECT_EQ(combo.GetCount(), 7);
    EXPECT_EQ(combo.GetCurSel(), 0);
    const QImage solid = combo.Widget()->grab().toImage();
    EXPECT_EQ(solid.pixelColor(8, solid.height() / 2), QColor(0, 0, 255));
    for (int i = 0; i < 5; ++i) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(combo.Widget(), &down);
    }
    Pump();
    EXPECT_EQ(window->pairSet.second, 5); // the cross hatch

    const int steps = document.undoSteps.GetCount();
    Apply();
    EXPECT_EQ(document.model.pageLayout.grid.fillColor, 28);
    EXPECT_EQ(document.model.pageLayout.grid.fillPattern, 5);
    EXPECT_EQ(document.undoSteps.GetCount(), steps + 1);
    EXPECT_FALSE(window->IsModified());

    // Undo brings the old background back, though the snapshot holds no page.
    document.OnEditUndo();
    EXPECT_EQ(document.model.pageLayout.grid.fillColor, 47);
    EXPECT_EQ(document.model.pageLayout.grid.fillPattern, 0);
    EXPECT_EQ(document.undoSteps.GetCount(), steps);

    // Another document's background: the window shows it.
    VANTO_DOC other;
    other.model.pageLayout.grid.fillColor = 9;
    other.model.pageLayout.grid.fillPattern = 2;
    frame.document = &other;
    window->SendMessage(WMU_REFRESH_FROM_SELECTION);
    EXPECT_EQ(combo.GetCurSel(), 2);
    const QImage face = page->GetColorButton(0)->Widget()->grab().toImage();
    EXPECT_EQ(face.pixelColor(8, face.height() / 2), QColor(255, 255, 0)); // entry 9
    frame.document = &document;
}

// A disabled list draws its samples in grey on light grey.
TEST_F(DiagramPropertiesTest, ADisabledPatternListIsGrey)
{
    COLOR_INDEX_COMBO &combo = page->GetPatternCombo();
    window->pairSet.first = 28;
    combo.EnableWindow(FALSE);
    const QImage image = combo.Widget()->grab().toImage();
    EXPECT_EQ(image.pixelColor(8, image.height() / 2), QColor(128, 128, 128));
}

} // namespace
