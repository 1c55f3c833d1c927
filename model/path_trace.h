// The path being built: by the analysis, by a simulation run, by the user
// walking the diagram box by box, or from a saved path loaded for editing.
// It is a list of steps, each naming its box; adding a step marks the box
// as on the path and visited and counts the visit, and taking steps back
// undoes that. When the path is finished it is copied into a PATH_RECORD
// of the diagram's PATH_LIST.
#pragma once
#include "platform/linked_list.h"
#include <cstdint>
#include <vector>

class BOX;
class DIAGRAM_MODEL;
class PATH_RECORD;

// Path types, stored with the saved paths.
enum PATH_TYPE : int32_t {
    PATH_ANALYSIS = 0,   // "Analysis Path"
    PATH_MANUAL = 1,     // "Manual Path"
    PATH_SIMULATION = 2, // "Simulation Path"
};

// How a path ended, stored with the saved paths.
enum PATH_TERMINATION : int32_t {
    TERMINATED_ON_STOP = 0,      // no usable line, an end box, or the cycles ran out
    TERMINATED_RECURSIVE = 1,    // the path came back to a box already on it
    TERMINATED_ON_CONDITION = 2, // the simulation's termination condition held
};

class PATH_STEP : public LIST_LINK {
public:
    explicit PATH_STEP(BOX *stepBox) : box(stepBox) {}
    BOX *box;
};

class PATH_TRACE : public LINKED_LIST {
public:
    explicit PATH_TRACE(DIAGRAM_MODEL *owningDiagram = nullptr) : diagram(owningDiagram) {}
    ~PATH_TRACE() override;

    // Deletes every step; probability, modified, start box number and
    // termination become 0. Type, seed and cycles stay.
    void Clear();
    // Appends a step for the box and returns it (none for no box): the box
    // is marked on the path and visited and its visit counter rises.
    PATH_STEP *AddStep(BOX *box);
    // AddStep for every box of the saved path in order (missing entries
    // add nothing); LoadRecord clears the trace first.
    void AddSteps(const PATH_RECORD &record);
    void LoadRecord(const PATH_RECORD &record);
    // Removes steps from the tail until the given step itself is removed;
    // none empties the trace. A box whose visit counter falls to 0 loses
    // its on-path and visited marks and is repainted with its lines.
    void RemoveStepsBackTo(PATH_STEP *step);
    // The probability of a finished analysis path: value / step count when
    // value >= 0.01 and there are steps, else 0.
    void SetProbability(float value);
    // The walk's undo: the last step goes, the worksheet lowers its box's
    // counter, and the box before it becomes the current walk step.
    void RemoveLastStep();

    // The box is deleted: its steps go, so that no step names it.
    void ForgetBox(const BOX *box);

    PATH_STEP *LastStep() const { return static_cast<PATH_STEP *>(GetTail()); }
    BOX *LastBox() const { return LastStep() ? LastStep()->box : nullptr; }
    std::vector<BOX *> Boxes() const;

    DIAGRAM_MODEL *diagram;
    int32_t type = PATH_ANALYSIS;
    int32_t termination = TERMINATED_ON_STOP;
    int32_t seed = 0;         // generator state at the start of a simulation run
    float probability = 0;
    int32_t cycles = 1;       // of the simulation run
    uint8_t modified = 0;     // 1 after a step was added
    int32_t startBoxNumber = 0; // where the run's cycles start; -1 while none is drawn
    // Set by the analysis while its "Show Animation" setting is on: a box
    // taken off the path is repainted at once.
    bool animate = false;

private:
    void DeleteStep(PATH_STEP *step);
};
