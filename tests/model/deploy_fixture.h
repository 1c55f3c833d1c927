// A deployment table in a diagram, made as the insert command makes it:
// bound, appended, sized to its rectangle, its labels and lines built, the
// edge lines and strip sizes set.
#pragma once
#include "model/diagram_model.h"
#include "model/connection_line.h"
#include "model/deploy_table_list.h"
#include <string>
#include <vector>

namespace kvtest {

inline DEPLOY_TABLE *AddTable(DIAGRAM_MODEL &model, RECT rect, int rows = 3, int columns = 3)
{
    DEPLOY_TABLE_SETTINGS settings;
    settings.rows = rows;
    settings.columns = columns;
    auto *table = new DEPLOY_TABLE({rect.left, rect.top}, {rect.right - rect.left, rect.bottom - rect.top}, settings);
    table->Bind(&model);
    model.deployTables.AddTail(table);
    table->FitSizesToRect(table->OuterRect());
    table->BuildLabelsAndLines();
    table->UpdateEdgeLines();
    table->RestoreStripSizes();
    return table;
}

inline std::vector<std::string> Texts(LANE_LABEL_LIST &list)
{
    std::vector<std::string> texts;
    for (LANE_LABEL *label : Elements<LANE_LABEL>(list))
        texts.push_back(label->GetText() ? label->GetText() : "");
    return texts;
}

inline std::vector<RECT> Rects(LANE_LABEL_LIST &list)
{
    std::vector<RECT> rects;
    for (LANE_LABEL *label : Elements<LANE_LABEL>(list))
        rects.push_back(label->GetRect());
    return rects;
}

// The y of every horizontal grid line, the x of every vertical one.
inline std::vector<int> LineOffsets(CONNECTION_LIST &lines, bool horizontal)
{
    std::vector<int> at;
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(lines))
        at.push_back(horizontal ? line->points[0].y : line->points[0].x);
    return at;
}

} // namespace kvtest
