// Chart on the worksheets: where it goes for a selection, the chart made
// through the control's dialog with an undo step, and the chart kept in
// the document through a save.
#include "common/test_util.h"
#include "document/vanto_doc.h"
#include "outside/workbook/cf1book.h"
#include "platform/ui/message_box.h"
#include "sheet_document_fixture.h"
#include "views/main_ss_view.h"
#include <QApplication>
#include <QDialog>
#include <QTimer>

using namespace kvtest;

namespace {

constexpr UINT CHART = 33025;

TEST(WorksheetChart, PlacedOverTheSelectionOnDataAndPathElseBesideIt)
{
    // A selection is top row, left column, bottom row, right column, counted from 1; a place is
    // left, top, right, bottom as cell edges from 0. Rows 5 to 9 of columns 4 to 5 thus give 3, 4,
    // 5, 9. Beside a selection the chart starts at its lower right corner and is 4 columns by 10
    // rows: 3, 6 to 7, 16.
    struct Case {
        int sheet;
        CellRange selection;
        std::array<double, 4> place;
    } cases[] = {
        {1, {5, 4, 9, 5}, {3, 4, 5, 9}},
        {2, {1, 1, 1, 1}, {0, 0, 1, 1}},
        {3, {4, 2, 6, 3}, {3, 6, 7, 16}},
        {5, {1, 1, 1, 1}, {1, 1, 5, 11}},
        {4, {65536, 256, 65536, 256}, {252, 65526, 256, 65536}}, // kept on the sheet
    };
    for (const Case &c : cases)
        EXPECT_EQ(MAIN_SS_VIEW::ChartPlace(c.sheet, c.selection), c.place) << "sheet " << c.sheet;
}

class WorksheetChartTest : public SheetDocumentTest {
protected:
    // Runs Chart, answering its dialog with OK or Cancel.
    void RunChart(bool ok)
    {
        // The modal dialog holds up SendMessage until it closes, so the answer is queued first and
        // runs inside the dialog's own event loop.
        QTimer::singleShot(0, [ok] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                ok ? dialog->accept() : dialog->reject();
        });
        view->SendMessage(WM_COMMAND, CHART);
    }
};

TEST_F(WorksheetChartTest, ChartMakesAnUndoableChartThatASaveKeeps)
{
    AddCostField();
    doc.analysisMode = 1;
    view->SelectSheet(1);
    Book().Select(5, 4, 9, 4);
    const int depth = view->UndoDepth();
    RunChart(false);
    EXPECT_TRUE(Book().Objects().empty());
    EXPECT_EQ(view->UndoDepth(), depth) << "a cancelled chart leaves no undo step";

    RunChart(true);
    ASSERT_EQ(Book().Objects().size(), 1u);
    // A copy, so it stays valid when the undo below removes the chart.
    const SheetObject chart = Book().Objects().front();
    EXPECT_EQ(chart.kind, OBJECT_CHART);
    const std::array<double, 4> place{chart.x1, chart.y1, chart.x2, chart.y2};
    EXPECT_EQ(place, (std::array<double, 4>{3, 4, 4, 9}));
    // The first point of the first series is the selection's top cell, which ties the chart to the
    // selected data.
    EXPECT_EQ(Book().ChartSeries(static_cast<int>(chart.id)).front().front(), Book().Number(5, 4));
    view->UndoChange();
    EXPECT_TRUE(Book().Objects().empty());
    view->AcceptAllChanges();
    RunChart(true);

    TempFolder folder;
    const std::string path = folder.File("chart.kvm");
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    VANTO_DOC reopened;
    // The document is a local variable, so it must not delete itself when its view closes.
    reopened.autoDelete = FALSE;
    ASSERT_TRUE(reopened.OnOpenDocument(path.c_str()));
    FrameWnd *otherFrame = nullptr;
    MAIN_SS_VIEW *other = OpenSheetView(reopened, otherFrame);
    other->SelectSheet(1);
    ASSERT_EQ(other->Book()->Objects().size(), 1u);
    EXPECT_EQ(other->Book()->Objects().front().y2, 9);
    otherFrame->DestroyWindow();
    PumpWaitingMessages();
}

} // namespace
