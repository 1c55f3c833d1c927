// The diagram's side of the analysis runs and walks: a finished trace saved
// as a path, and the animation of a run on the canvas.
#include "analysis_link.h"
#include "box.h"
#include "canvas_link.h"
#include "connection_line.h"
#include "diagram_model.h"
#include "settings/preferences.h"
#include <chrono>
#include <thread>

namespace {

void PauseForAnimation()
{
    const int delay = GetProgramPreferences().analysis.animationDelay;
    if (delay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
}

// Selected without the outline or the walk hearing of it: the animation
// only shows where the run stands.
void ShowSelected(BOX *box)
{
    box->selected = 1;
}

} // namespace

PATH_RECORD *DIAGRAM_MODEL::SaveCurrentPath(PATH_RECORD *made)
{
    PATH_RECORD *record = made ? paths.AddRecord(made) : paths.AddFromTrace(pathTrace);
    if (analysisLink)
        analysisLink->CountSavedPath();
    return record;
}

void DIAGRAM_MODEL::ShowWalkStep(BOX *previous, BOX *box)
{
    if (!previous && !box)
        return;
    BOX_LIST::DeselectAll();
    if (previous && box)
        if (CONNECTION_LINE *line = flowConnections.Find(previous, box))
            line->Invalidate();
    if (box) {
        ShowSelected(box);
        box->RedrawNow();
    }
    PauseForAnimation();
}

void DIAGRAM_MODEL::ShowWalkBoxes(std::span<BOX *const> frontier)
{
    if (frontier.empty())
        return;
    BOX_LIST::DeselectAll();
    for (BOX *box : frontier) {
        ShowSelected(box);
        box->Invalidate();
        for (CONNECTION_LINE *line : flowConnections.LinesEndingAt(box))
            line->Invalidate();
    }
    if (canvas)
        canvas->UpdateWindow();
    PauseForAnimation();
}

void BOX::MakeCurrentWalkStep()
{
    DIAGRAM_MODEL *diagram = GetDiagram();
    if (!diagram || !diagram->analysisMode)
        return;
    if (BOX *previous = diagram->pathTrace.LastBox())
        previous->Invalidate();
    diagram->pathTrace.AddStep(this);
    stateByte |= 0x01;
    if (diagram->analysisLink)
        diagram->analysisLink->RaisePathCounter(*this);
    OnWalkStep();
    RedrawNow();
}
