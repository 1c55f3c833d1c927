// One saved path: its boxes in order (for a simulation path every visited
// box once, in box-list order, with its visit count), its type, how it
// ended, the generator state a simulation run started from, the analysis
// probability, the run's cycles, when it was made and whether it still
// fits the diagram. The diagram's PATH_LIST owns its records.
#pragma once
#include "platform/linked_list.h"
#include <cstdint>
#include <span>
#include <vector>

class BOX;
class BOX_LIST;
class DIAGRAM_MODEL;
class EngineLink;
class PATH_TRACE;

class PATH_RECORD : public LIST_LINK {
public:
    static constexpr uint8_t OUT_OF_SYNC = 0x01; // flag bit 0
    static constexpr uint8_t KEEP_MARK = 0x02;   // flag bit 1, used only while pruning
    // Bit 31 of a simulation path's seed, above the generator's 31-bit
    // state: its run drew each next line in proportion to the lines'
    // shares. Paths saved without it replay the earlier draw of 0 to 100
    // against the running total.
    static constexpr int32_t PROPORTIONAL_DRAW = int32_t(0x80000000u);

    // An empty record made now: no boxes, cycles 1, in sync.
    PATH_RECORD();
    // A record of the trace's type, seed, termination, cycles and start box
    // number, made now and in sync, with no boxes yet.
    explicit PATH_RECORD(const PATH_TRACE &trace);
    // A record of the finished trace, made now and in sync: a simulation
    // path takes the diagram's visit counters, any other the trace's boxes.
    PATH_RECORD(const PATH_TRACE &trace, DIAGRAM_MODEL &diagram);
    virtual ~PATH_RECORD() = default;

    // The trace's boxes and probability, no values.
    void SetFromTrace(const PATH_TRACE &trace);
    // Every box of the list whose visit counter is not 0, in list order,
    // with the counters as values.
    void SetFromVisits(BOX_LIST &list);
    // The same from boxes known to be the only visited ones, already in
    // list order.
    void SetFromVisitedBoxes(std::span<BOX *const> visited);
    // Box count, type, seed, termination, probability, start box number
    // and both arrays; not the id, the cycles or the creation time.
    void CopyFrom(const PATH_RECORD &other);
    // Recomputes whether the path still fits the diagram: a missing or
    // hidden box puts it out of sync, and so, on an analysis path, does a
    // pair of consecutive boxes that no usable line joins.
    void CheckSync(EngineLink *engine);
    // The box is deleted: a path through it goes out of sync, and with
    // drop its entry becomes none and its value 0.
    void ForgetBox(const BOX *box, bool drop);
    // Whether b directly follows a somewhere on the path: a path that goes
    // round a loop takes other lines from a box the second time.
    bool IsNextStep(const BOX *a, const BOX *b) const;
    void SetVisitedMarks() const;
    bool SameBoxes(std::span<BOX *const> others) const;

    int32_t BoxCount() const { return int32_t(boxes.size()); }
    bool HasValues() const { return !values.empty(); }
    bool IsInSync() const { return !(flags & OUT_OF_SYNC); }
    int32_t GeneratorState() const { return seed & 0x7FFFFFFF; }
    bool DrawsInProportion() const { return (seed & PROPORTIONAL_DRAW) != 0; }

    int32_t id = 0;
    std::vector<BOX *> boxes;     // an entry is null when its box was deleted
    std::vector<int32_t> values;  // a simulation path's visit counts; empty for none
    int32_t type = 0;             // PATH_TYPE
    int32_t seed = 0;             // generator state at the start of the run
    int32_t termination = 0;      // PATH_TERMINATION
    float probability = 0;        // of an analysis path
    int32_t cycles = 1;           // of the run
    int32_t creationTime = 0;     // seconds since 1 January 1970
    int32_t startBoxNumber = 0;   // where a simulation run's cycles started
    uint8_t flags = 0;
};
