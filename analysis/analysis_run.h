// The runs of the analysis on a diagram, as the document's commands start
// them: the analysis of every path, one simulation run, the most-likely
// walk, and the play of a saved path. Each takes the application's
// analysis settings as they stand when it starts, and reports through the
// diagram's AnalysisLink (progress, message pump, worksheet) and the
// program's STOP_REQUEST.
//
// Runs are bounded: the analysis saves at most as many paths as the
// Analysis sheet has rows and enumerates a bounded number of steps, and a
// simulation run's frontier and visits are bounded, so that no diagram can
// make a run grow without end. A run that reaches a bound ends as a stopped
// run would and says so in its status, which the caller shows.
#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>

class DIAGRAM_MODEL;
class PATH_RECORD;
struct ANALYSIS_SETTINGS;

enum RUN_STATUS {
    RUN_COMPLETED = 0,
    RUN_STOPPED = 1,        // the stop request ended it
    RUN_PATH_LIMIT = 2,     // the analysis saved as many paths (or path boxes) as it may
    RUN_STEP_LIMIT = 3,     // the analysis or the simulation run took as many steps as it may
    RUN_FRONTIER_LIMIT = 4, // a level of a simulation cycle held more boxes than it may
    RUN_CONDITION_ERROR = 5, // the termination condition's formula gives an error
};

struct ANALYSIS_LIMITS {
    // Saved paths in the list: rows 4 to 65536 of the Analysis sheet.
    int32_t maxSavedPaths = 65533;
    // Boxes over the paths one analysis saves (8 bytes each in memory).
    int64_t maxSavedPathBoxes = int64_t(1) << 24;
    // Steps one analysis takes through the diagram.
    int64_t maxAnalysisSteps = int64_t(1) << 30;
    // Boxes one level of a simulation cycle holds (groups multiply them).
    size_t maxFrontier = size_t(1) << 20;
    // Visits of one simulation run: its counters are 32-bit.
    int32_t maxRunSteps = std::numeric_limits<int32_t>::max() - 1;
};

// The text the caller shows for a run that ended at a bound; null for the
// other outcomes.
const char *RunLimitText(RUN_STATUS status);

// Every path from the start boxes (the user's, when the settings say so and
// there are some), depth first, each finished path saved with its
// probability as the "Include Paths" setting says. Paths saved before a
// stop or a bound stay.
RUN_STATUS AnalyzeProcess(DIAGRAM_MODEL &diagram, const ANALYSIS_SETTINGS &settings,
                          const ANALYSIS_LIMITS &limits = {});
// One simulation run of at most `cycles` counted cycles from a start box
// drawn by the program's generator, saved as one simulation path holding
// every visited box with its visit count. A stopped or bounded run saves
// nothing.
RUN_STATUS SimulateRun(DIAGRAM_MODEL &diagram, int cycles, const ANALYSIS_SETTINGS &settings,
                       const ANALYSIS_LIMITS &limits = {});
// Walks the most likely path from the first start box and returns the id
// of the saved analysis path equal to it, or -1.
int32_t FindCurrentPath(DIAGRAM_MODEL &diagram);
// Shows a saved path on the canvas box by box; a simulation path is
// replayed from its seed instead, leaving the generator as it was.
RUN_STATUS PlayPath(DIAGRAM_MODEL &diagram, const PATH_RECORD &record, const ANALYSIS_SETTINGS &settings);
RUN_STATUS ReplayPath(DIAGRAM_MODEL &diagram, const PATH_RECORD &record, const ANALYSIS_SETTINGS &settings);
