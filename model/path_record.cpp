/*
 * Fills a saved path from a trace, from visit counters or from another record, and keeps its sync
 * flag. The functions that fill the boxes also clear or refill the values, so that a count stays
 * at its box's index. The box pointers are borrowed, so ForgetBox has to drop a box that is
 * deleted, or its entry would dangle.
 */
#include "path_record.h"
#include "box.h"
#include "box_list.h"
#include "diagram_model.h"
#include "engine_link.h"
#include "path_trace.h"
#include <algorithm>
#include <ctime>

namespace {

int32_t Now()
{
    return static_cast<int32_t>(std::time(nullptr));
}

} // namespace

PATH_RECORD::PATH_RECORD() : creationTime(Now()) {}

PATH_RECORD::PATH_RECORD(const PATH_TRACE &trace)
    : type(trace.type), seed(trace.seed), termination(trace.termination), cycles(trace.cycles),
      creationTime(Now()), startBoxNumber(trace.startBoxNumber)
{
}

PATH_RECORD::PATH_RECORD(const PATH_TRACE &trace, DIAGRAM_MODEL &diagram) : PATH_RECORD(trace)
{
    // A simulation path keeps probability 0, since SetFromVisits does not take the trace's.
    if (type == PATH_SIMULATION)
        SetFromVisits(diagram);
    else
        SetFromTrace(trace);
}

void PATH_RECORD::SetFromTrace(const PATH_TRACE &trace)
{
    values.clear();
    probability = trace.probability;
    boxes = trace.Boxes();
}

void PATH_RECORD::SetFromVisits(BOX_LIST &list)
{
    boxes.clear();
    values.clear();
    for (BOX *box : list.Boxes()) {
        // Counters 2, 0, 3 on three boxes store the first and third box with values 2 and 3.
        if (box->visitCount == 0)
            continue;
        boxes.push_back(box);
        values.push_back(box->visitCount);
    }
}

void PATH_RECORD::SetFromVisitedBoxes(std::span<BOX *const> visited)
{
    boxes.assign(visited.begin(), visited.end());
    values.clear();
    values.reserve(visited.size());
    for (const BOX *box : visited)
        values.push_back(box->visitCount);
}

void PATH_RECORD::CopyFrom(const PATH_RECORD &other)
{
    boxes = other.boxes;
    values = other.values;
    type = other.type;
    seed = other.seed;
    termination = other.termination;
    probability = other.probability;
    startBoxNumber = other.startBoxNumber;
}

// Every box is checked, the last one too, so that a path whose last box was
// deleted does not come back in sync. A simulation path lists its boxes in
// box-list order, not as steps, so like a manual path it is only checked
// for missing and hidden boxes.
void PATH_RECORD::CheckSync(EngineLink *engine)
{
    if (boxes.empty())
        return;
    // The flag is cleared first and set again at the first break, so a path can return to sync
    // once its boxes are visible again; an empty path has left above with its flag unchanged.
    flags &= uint8_t(~OUT_OF_SYNC);
    const bool checkLines = type == PATH_ANALYSIS && engine;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const BOX *box = boxes[i];
        const bool broken = !box || !box->attributes.IsVisible() ||
                            (checkLines && i + 1 < boxes.size() && !engine->IsLineBetween(box, boxes[i + 1]));
        if (broken) {
            flags |= OUT_OF_SYNC;
            return;
        }
    }
}

void PATH_RECORD::ForgetBox(const BOX *box, bool drop)
{
    if (!box)
        return;
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i] != box)
            continue;
        flags |= OUT_OF_SYNC;
        if (!drop)
            continue;
        // The entry is emptied, not erased, so later boxes and values keep their indexes. The loop
        // goes on because a path can hold the same box again.
        boxes[i] = nullptr;
        if (i < values.size())
            values[i] = 0;
    }
}

bool PATH_RECORD::IsNextStep(const BOX *a, const BOX *b) const
{
    if (!a || !b)
        return false;
    // On A, B, A, C both A to B and A to C are steps.
    for (size_t i = 1; i < boxes.size(); ++i)
        if (boxes[i - 1] == a && boxes[i] == b)
            return true;
    return false;
}

void PATH_RECORD::SetVisitedMarks() const
{
    for (BOX *box : boxes)
        if (box)
            box->stateByte |= 0x01;
}

bool PATH_RECORD::SameBoxes(std::span<BOX *const> others) const
{
    // Both ends are given, so paths of different length differ.
    return std::equal(boxes.begin(), boxes.end(), others.begin(), others.end());
}
