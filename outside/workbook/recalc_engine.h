// Dependency tracking for formulas. Each formula registers the cells and
// ranges it reads; a change marks its dependents (transitively) dirty, and
// Run evaluates the dirty formulas once each, inputs before users, so the
// work follows the size of the change, not the size of the book. A formula
// that depends on itself evaluates to #VALUE!. Formulas that read the clock
// or cells named only at run time (TODAY, RAND, INDIRECT, ...) count as
// changed whenever anything changes.
#pragma once
#include "outside/workbook/formula_eval.h"
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct BookData;

class RecalcEngine : public FormulaEnv {
public:
    explicit RecalcEngine(BookData &data) : data(data) {}

    static uint64_t CellKey(uint32_t sheetId, int row, int col);

    void Rebuild();                                   // index of every formula; all dirty
    void FormulaRemoved(uint32_t sheetId, int row, int col);
    void FormulaAdded(uint32_t sheetId, int row, int col, const FormulaNode &formula);
    void CellChanged(uint32_t sheetId, int row, int col); // marks the dependents dirty
    void Run();
    bool Pending() const { return !dirty.empty(); }

    CellValue CellAt(uint32_t sheet, int row, int col) override;
    void ForEachCell(uint32_t sheet, const CellRange &range, const std::function<void(int, int, const CellValue &)> &f) override;
    uint32_t SheetIdByName(const std::string &name) override;
    const FormulaNode *DefinedName(const std::string &name) override;

private:
    struct RangeDep {
        uint32_t sheet;
        CellRange range;
        uint64_t dependent;
        bool alive;
    };
    struct Registration {
        std::vector<uint64_t> singles;
        std::vector<uint32_t> ranges;
    };

    void Register(uint64_t key, uint32_t ownSheet, const FormulaNode &node, Registration &reg, int depth);
    void AddRange(uint64_t key, uint32_t sheet, const CellRange &range, Registration &reg);
    template <typename F> void Dependents(uint64_t cell, F &&f);
    template <typename F> void DirtyInputs(uint64_t key, F &&f);
    void Evaluate(uint64_t key, bool circular);
    void Settle(uint64_t root);
    void SettleRead(uint32_t sheetId, int row, int col);
    class Sheet *SheetById(uint32_t id);

    BookData &data;
    std::unordered_map<uint32_t, int> sheetIndex;                 // id -> index
    std::unordered_map<uint64_t, std::vector<uint64_t>> singles;  // cell -> formulas reading it
    std::vector<RangeDep> ranges;
    std::vector<uint32_t> freeRanges;
    std::unordered_map<uint64_t, std::vector<uint32_t>> columnRanges; // (sheet, column) -> narrow ranges
    std::vector<uint32_t> wideRanges;
    std::unordered_map<uint64_t, Registration> registrations;     // formula -> what it registered
    std::unordered_map<uint64_t, std::set<int>> formulaRows;      // (sheet, column) -> rows of formulas
    std::unordered_set<uint64_t> dirty;
    std::unordered_set<uint64_t> volatiles; // formulas evaluated again after every change
    bool volatilesMarked = false;           // they are dirty already
    // The state of a run: per formula on the stack or done, and those on cycles.
    enum : uint8_t { ON_STACK = 1, DONE = 2 };
    static constexpr int MAX_SETTLE_DEPTH = 64;
    std::unordered_map<uint64_t, uint8_t> runState;
    std::unordered_set<uint64_t> runCircular;
    bool running = false;
    int settleDepth = 0;
};
