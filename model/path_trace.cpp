/*
 * Holds the path being walked as a list of steps and mirrors it in the boxes' visit counters and
 * marks. AddStep raises a counter and RemoveStepsBackTo lowers it, whereas Clear, the destructor
 * and ForgetBox drop steps without touching the boxes. RemoveLastStep leaves the counting to the
 * analysis link and then notifies the box that is now last.
 */
#include "path_trace.h"
#include "analysis_link.h"
#include "box.h"
#include "canvas_link.h"
#include "connection_line.h"
#include "diagram_model.h"
#include "path_record.h"

namespace {

constexpr uint8_t VISITED_MARK = 0x01; // bit 0 of the box's state byte

// Repaints the lines that start or end at the box on the canvas.
void InvalidateFlowLinesOf(DIAGRAM_MODEL *diagram, const BOX *box)
{
    if (!diagram || !diagram->canvas)
        return;
    for (CONNECTION_LINE *line : diagram->flowConnections.LinesStartingAt(box))
        line->Invalidate();
    for (CONNECTION_LINE *line : diagram->flowConnections.LinesEndingAt(box))
        line->Invalidate();
}

} // namespace

PATH_TRACE::~PATH_TRACE()
{
    while (PATH_STEP *step = static_cast<PATH_STEP *>(GetHead()))
        DeleteStep(step);
}

void PATH_TRACE::DeleteStep(PATH_STEP *step)
{
    Remove(step);
    delete step;
}

void PATH_TRACE::Clear()
{
    while (PATH_STEP *step = static_cast<PATH_STEP *>(GetHead()))
        DeleteStep(step);
    probability = 0;
    modified = 0;
    startBoxNumber = 0;
    termination = TERMINATED_ON_STOP;
}

PATH_STEP *PATH_TRACE::AddStep(BOX *box)
{
    if (!box)
        return nullptr;
    auto *step = new PATH_STEP(box);
    AddTail(step);
    box->attributes.SetMoveMark(true);
    box->stateByte |= VISITED_MARK;
    ++box->visitCount;
    modified = 1;
    return step;
}

void PATH_TRACE::AddSteps(const PATH_RECORD &record)
{
    for (BOX *box : record.boxes)
        AddStep(box);
    // Set here as well, because a record without boxes adds no step.
    modified = 1;
}

void PATH_TRACE::LoadRecord(const PATH_RECORD &record)
{
    Clear();
    AddSteps(record);
}

void PATH_TRACE::RemoveStepsBackTo(PATH_STEP *step)
{
    // The given step goes too. On A, B, A with counters 2 and 1, going back to B removes the last
    // A, which falls to 1 and keeps its mark, then B, which reaches 0 and loses it. A step not in
    // the trace empties it.
    while (PATH_STEP *last = LastStep()) {
        BOX *box = last->box;
        const bool reached = last == step;
        DeleteStep(last);
        if (box->visitCount > 0)
            --box->visitCount;
        if (box->visitCount == 0) {
            box->attributes.SetMoveMark(false);
            box->stateByte &= uint8_t(~VISITED_MARK);
            if (animate)
                box->RedrawNow();
            InvalidateFlowLinesOf(diagram, box);
        }
        if (reached)
            return;
    }
}

void PATH_TRACE::SetProbability(float value)
{
    const int steps = GetCount();
    // The value is divided by the step count, so the steps must be in place first: 0.8 over 4
    // steps gives 0.2.
    probability = value >= 0.01f && steps > 0 ? value / float(steps) : 0.0f;
}

void PATH_TRACE::RemoveLastStep()
{
    PATH_STEP *last = LastStep();
    if (!last)
        return;
    BOX *box = last->box;
    box->Invalidate();
    AnalysisLink *link = diagram ? diagram->analysisLink : nullptr;
    // The mark goes only when the lowered counter reaches 0, so a box still counted from an
    // earlier visit keeps it.
    if (link && link->LowerPathCounter(*box) == 0)
        box->stateByte &= uint8_t(~VISITED_MARK);
    DeleteStep(last);
    if (BOX *current = LastBox()) {
        current->Invalidate();
        current->OnWalkStep();
    } else if (link) {
        link->OnWalkEmptied();
    }
    if (diagram && diagram->canvas)
        diagram->canvas->UpdateWindow();
}

void PATH_TRACE::ForgetBox(const BOX *box)
{
    // The neighbours close up: A, B, C without B becomes A, C, unlike a saved path, which keeps an
    // empty entry.
    for (PATH_STEP *step : Elements<PATH_STEP>(*this))
        if (step->box == box)
            DeleteStep(step);
}

std::vector<BOX *> PATH_TRACE::Boxes() const
{
    std::vector<BOX *> boxes;
    for (const LIST_LINK *link = GetHead(); link; link = link->GetNext())
        boxes.push_back(static_cast<const PATH_STEP *>(link)->box);
    return boxes;
}
