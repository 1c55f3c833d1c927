// The closing label pass: every label is placed beside its line's end, as
// the line's look says. A shown text whose spot is taken by a shown box or
// by the text of a line placed before it, or that lies over a shown line or
// against an arrowhead, moves along its line to the nearest free spot. The
// texts are measured here, once, so that drawing keeps where they were put.
#include "label_line_room.h"
#include "layout_engine.h"
#include "line_prefetch.h"
#include "line_text_measures.h"
#include "model/connection_line.h"
#include "model/diagram_model.h"
#include "model/line_label.h"
#include "model/prefetched_walk.h"
#include "platform/win_math.h"
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

using namespace layout;

namespace {

// The rectangles of the texts placed so far, by the cells they cover: each
// cell names the last entry taken into it, and each entry the one before.
class TEXT_ROOM {
public:
    void Take(const RECT &r)
    {
        ForCells(r, [this, &r](uint64_t key) {
            uint32_t &last = cells.try_emplace(key, NONE).first->second;
            entries.push_back({r, last});
            last = uint32_t(entries.size() - 1);
            return false;
        });
    }
    bool Meets(const RECT &r, RECT &met) const
    {
        return ForCells(r, [this, &r, &met](uint64_t key) {
            const auto found = cells.find(key);
            for (uint32_t k = found == cells.end() ? NONE : found->second; k != NONE; k = entries[k].before) {
                const RECT &t = entries[k].rect;
                if (t.left < r.right && r.left < t.right && t.top < r.bottom && r.top < t.bottom) {
                    met = t;
                    return true;
                }
            }
            return false;
        });
    }

private:
    static constexpr int CELL = 128;
    static constexpr uint32_t NONE = UINT32_MAX;
    template <class VISIT>
    static bool ForCells(const RECT &r, VISIT visit)
    {
        auto cell = [](LONG v) { return int64_t(v >= 0 ? v / CELL : (v + 1) / CELL - 1); };
        for (int64_t row = cell(r.top); row <= cell(r.bottom); ++row)
            for (int64_t column = cell(r.left); column <= cell(r.right); ++column)
                if (visit(uint64_t(row) << 32 ^ uint64_t(uint32_t(column))))
                    return true;
        return false;
    }
    struct ENTRY {
        RECT rect;
        uint32_t before;
    };
    std::unordered_map<uint64_t, uint32_t> cells;
    std::vector<ENTRY> entries;
};

// The grid shows the boxes where they stood before they all moved by `by`.
class ROOM : public LABEL_OBSTACLES {
public:
    ROOM(const BUCKET_GRID &boxGrid, POINT gridBy, const TEXT_ROOM &placed, const LABEL_LINE_ROOM &shownLines)
        : grid(boxGrid), by(gridBy), texts(placed), lines(shownLines)
    {
    }
    bool Blocker(const RECT &r, RECT &blocker) const override
    {
        RECT then = r;
        OffsetRect(&then, -by.x, -by.y);
        if (grid.RectMeetsBox(then, blocker)) {
            OffsetRect(&blocker, by.x, by.y);
            return true;
        }
        return texts.Meets(r, blocker);
    }
    bool LineBlocker(const LINE_LABEL &label, const RECT &text, int care, RECT &blocker) const override
    {
        return lines.Meets(label, text, care, blocker);
    }

private:
    const BUCKET_GRID &grid;
    POINT by;
    const TEXT_ROOM &texts;
    const LABEL_LINE_ROOM &lines;
};

} // namespace

POINT LAYOUT_ENGINE::PlaceLineLabels()
{
    // The boxes as they finally stand, for the shown texts to keep clear of.
    bool anyText = false;
    for (CONNECTION_LIST *list : {&model->flowConnections, &model->gotoConnections})
        for (const CONNECTION_LINE *line : list->Lines())
            if (HasShownText(*line)) {
                anyText = true;
                break;
            }
    std::optional<LINE_TEXT_MEASURES> measures;
    TEXT_ROOM texts;
    LABEL_LINE_ROOM lines;
    if (anyText) {
        for (CONNECTION_LIST *list : {&model->flowConnections, &model->gotoConnections})
            for (const CONNECTION_LINE *line : list->Lines())
                lines.TakeLine(*line);
        lines.Build();
        if (!keptGrid.valid) {
            keptGrid.grid.Build(*model);
            keptGrid.by = {0, 0};
        }
        measures.emplace();
    }
    const ROOM room(keptGrid.grid, keptGrid.by, texts, lines);
    // The extent takes in the visible flow lines and every goto line.
    POINT reach{0, 0};
    POINT textsFrom{0, 0}; // the smallest left and top of the shown texts
    for (CONNECTION_LIST *list : {&model->flowConnections, &model->gotoConnections}) {
        const bool visibleOnly = list == &model->flowConnections;
        auto fetchIndex = [list](const CONNECTION_LINE *line) {
            if (line->GetLabel())
                list->PrefetchLinesAt(line->GetFromBox(), line->GetToBox());
        };
        PrefetchedChainWalk(list->Lines(), FetchLabelPointsAndBoxes, fetchIndex, [&](CONNECTION_LINE *line) {
            if (LINE_LABEL *label = line->GetLabel()) {
                if (measures && HasShownText(*line)) {
                    measures->Measure(*line);
                    label->MoveToFreeSpot(room);
                    const RECT r = label->GetRect();
                    texts.Take(r);
                    textsFrom.x = std::min(textsFrom.x, r.left);
                    textsFrom.y = std::min(textsFrom.y, r.top);
                } else {
                    label->Place();
                }
            }
            if (visibleOnly && !line->attrs.IsVisible())
                return;
            const RECT r = GetConnectionBounds(*line);
            reach.x = std::max(reach.x, r.right);
            reach.y = std::max(reach.y, r.bottom);
        });
    }
    keptGrid.grid.FreeCells();
    keptGrid.valid = false;
    // A text left of or above the origin would be cut off: the diagram
    // moves on by as much, as the normalising moves it.
    if (textsFrom.x < 0 || textsFrom.y < 0) {
        const int dx = std::max(0, -textsFrom.x), dy = std::max(0, -textsFrom.y);
        ShiftWithLabels(dx, dy);
        reach.x += dx;
        reach.y += dy;
    }
    return reach;
}

void LAYOUT_ENGINE::ShiftWithLabels(int dx, int dy)
{
    boxReach.Shift(dx, dy);
    for (BOX *box : model->Boxes()) {
        if (!box->attributes.IsVisible())
            continue;
        box->OffsetBy(dx, dy);
        if (box->treeNode && box->treeNode->IsTopLevel())
            box->SetManualOffset(dx, dy, 2);
    }
    for (CONNECTION_LIST *list : {&model->flowConnections, &model->gotoConnections})
        for (CONNECTION_LINE *line : list->Lines())
            line->OffsetWithLabel(dx, dy);
}
