// The analysis and simulation engine of one diagram. In analysis mode it
// holds one node per box (indexed by the box number, the box's position in
// the box list), the nodes of the top-level boxes where paths start, and
// the start and end boxes the user chose; in diagram mode it keeps only
// the user's choices, as box numbers. The diagram holds it as its
// EngineLink; ANALYSIS_ENGINE::Of makes it when first needed.
//
// Sources: analysis_engine.cpp (nodes, start and end boxes, queries),
// analysis_node.cpp (building and balancing a node, the simulation step),
// analysis_process.cpp (the analysis and the most-likely walk),
// simulation_run.cpp (simulation runs and cycles), path_play.cpp.
#pragma once
#include "analysis_node.h"
#include "analysis_run.h"
#include "model/diagram_model.h"
#include "model/engine_link.h"
#include "stop_request.h"
#include <cstdint>
#include <unordered_map>
#include <vector>

class BOX;

class ANALYSIS_ENGINE : public EngineLink {
public:
    explicit ANALYSIS_ENGINE(DIAGRAM_MODEL *owningDiagram) : diagram(owningDiagram) {}
    ANALYSIS_ENGINE(const ANALYSIS_ENGINE &) = delete;
    ANALYSIS_ENGINE &operator=(const ANALYSIS_ENGINE &) = delete;

    // The diagram's engine, made and handed to the diagram on first use.
    static ANALYSIS_ENGINE &Of(DIAGRAM_MODEL &diagram);

    // Entering analysis mode: the nodes are built afresh from the diagram
    // (renumbering its boxes), the user's saved start and end boxes become
    // nodes again, and the saved paths recheck their sync.
    void Rebuild();
    // Leaving analysis mode, in this order: the user's start and end nodes
    // become saved box numbers, the node arrays are emptied, the nodes go.
    void SaveStartEndBoxes();
    void ClearStartEndBoxes();
    void DeleteNodes() override;
    // Appends the node of that box number to the user's start (end) nodes;
    // nothing when no node has the number.
    void AddUserStart(int32_t boxNumber);
    void AddUserEnd(int32_t boxNumber);
    // A box is deleted: in each saved number array the first entry equal
    // to its number goes and greater numbers fall by one. Nodes present
    // (the diagram changed under a run) are saved as numbers and dropped
    // first, since their lines go with the box.
    void OnBoxDeleted(uint32_t boxNumber) override;

    // The node at that box number, null outside the table.
    ANALYSIS_NODE *GetNode(int32_t boxNumber);
    // The node whose box has that number, by a search of the table.
    ANALYSIS_NODE *FindNodeByBoxNumber(int32_t boxNumber);
    // The node of the box, null when it has none.
    ANALYSIS_NODE *NodeOf(const BOX *box);
    bool HasNodes() const override { return !nodes.empty(); }
    int IsLineBetween(const BOX *from, const BOX *to) override;
    // The walk's next step: the trace's last box has a node with a line,
    // and the box that line leads to.
    int CanStepOn();
    BOX *FirstStepTarget();
    int AnyUnbalanced() const;
    // One simulation cycle from the run's start box: frontier after
    // frontier until none is left. Returns 1 when the termination
    // condition became true; runStatus tells a stop or a limit.
    int SimulateCycle();

    // Between the steps of a run: the step count shown, the messages
    // dispatched; false when the stop request is raised.
    bool Pump(int stepsShown)
    {
        if (diagram && diagram->analysisLink)
            PumpLink(stepsShown);
        return !STOP_REQUEST;
    }
    // The whole canvas painted again at once.
    void RepaintCanvas();
    // The animation of a simulation level: its boxes selected on the canvas.
    void ShowFrontier(const std::vector<ANALYSIS_NODE *> &level);

    std::vector<ANALYSIS_NODE> nodes; // one per box, made all at once
    std::vector<ANALYSIS_NODE *> startNodes;
    std::vector<ANALYSIS_NODE *> userStartNodes;
    std::vector<ANALYSIS_NODE *> userEndNodes;
    std::vector<uint32_t> savedStartNumbers;
    std::vector<uint32_t> savedEndNumbers;
    DIAGRAM_MODEL *diagram;
    int32_t includeSetting = 0;  // 0 all paths, 1 terminating only, 2 recursive only
    int32_t conditionSwitch = 0; // 0 none, 1 condition only, 2 cycles and condition
    int32_t useEndBoxes = 0;     // 1 while a run uses the user's start and end boxes

    // The state of the run in progress (simulation_run.cpp,
    // analysis_process.cpp).
    ANALYSIS_LIMITS limits;
    RUN_STATUS runStatus = RUN_COMPLETED;
    int32_t stepCounter = 0;    // visits of the simulation run ("Steps Processed")
    int32_t lastPathSteps = 0;  // steps of the analysis path saved last, shown between start boxes
    bool animate = false;       // the run's "Show Animation" setting
    bool loopWarned = false;    // the infinite-loop warning was given in this run
    bool noStartNode = false;   // the cycle found no start box
    // Lines drawn in proportion to their shares; off only while a path
    // saved with the earlier draw is replayed.
    bool proportionalDraw = true;
    int32_t gotoLineCount = 0;  // shown goto lines over all nodes
    std::vector<ANALYSIS_NODE *> frontier, nextFrontier;
    // The nodes whose box's counter left 0 in this run, one bit each by
    // node number (which is box-list order), and the boxes they give.
    std::vector<uint64_t> visitedNodes;
    std::vector<BOX *> visitedBoxes;
    void MarkVisited(const ANALYSIS_NODE *node)
    {
        const size_t i = size_t(node - nodes.data());
        if (i / 64 >= visitedNodes.size())
            visitedNodes.resize(i / 64 + 1, 0);
        visitedNodes[i / 64] |= uint64_t(1) << (i % 64);
    }
    // The visited boxes in box-list order; the bits are cleared.
    const std::vector<BOX *> &TakeVisitedBoxes();

private:
    void PumpLink(int stepsShown);
    void MarkUserEnds();
    ANALYSIS_NODE *DrawStartNode();
    std::unordered_map<const BOX_NODE *, int> treePlaces; // scratch of the line sort
    friend class ANALYSIS_NODE;
};
