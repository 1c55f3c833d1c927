/*
 * Adds a chart object over the rectangle given to the constructor and sets it to bar or line.
 */
#include "chart_dialog.h"
#include "outside/workbook/cf1book.h"
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

ChartDialog::ChartDialog(CF1Book &book, double x1, double y1, double x2, double y2, QWidget *parent)
    : BookDialog(book, "Chart", parent), x1(x1), y1(y1), x2(x2), y2(y2)
{
    auto *group = new QGroupBox("Chart type", this);
    auto *layout = new QVBoxLayout(group);
    choices[CHART_BAR] = new QRadioButton("&Bar", group);
    choices[CHART_LINE] = new QRadioButton("&Line", group);
    // The chart type constants index this array of two, so they must be 0 and 1.
    for (QRadioButton *choice : choices)
        layout->addWidget(choice);
    choices[CHART_BAR]->setChecked(true);
    Body()->addWidget(group);
}

void ChartDialog::Apply()
{
    const int id = book.AddObject(OBJECT_CHART, x1, y1, x2, y2);
    book.SetChartType(id, choices[CHART_LINE]->isChecked() ? CHART_LINE : CHART_BAR);
    // Set last, so ChartId still gives 0 if either call throws.
    chartId = id;
}
