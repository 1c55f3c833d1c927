/*
 * Keeps the values of formulas up to date with the cells they read. Rebuild, FormulaAdded and
 * FormulaRemoved maintain an index from cells and ranges to the formulas that depend on them.
 * CellChanged follows that index and collects the affected formulas in dirty, and Run evaluates
 * these through Settle, inputs first, then empties dirty. Evaluation is given the engine itself:
 * while a run is on, CellAt and ForEachCell settle a formula that is still waiting before they
 * hand out its value.
 */
#include "outside/workbook/recalc_engine.h"
#include "outside/workbook/book_model.h"
#include "outside/workbook/formula_adjust.h"
#include <algorithm>
#include <strings.h>

namespace {

constexpr int WIDE_RANGE_COLS = 16; // wider ranges are checked against every change

// Packed differently from CellKey, with the sheet above 16 bits instead of 32, so the two kinds of
// key must not be mixed.
uint64_t ColumnKey(uint32_t sheet, int col) { return (static_cast<uint64_t>(sheet) << 16) | static_cast<uint64_t>(col); }
uint32_t KeySheet(uint64_t key) { return static_cast<uint32_t>(key >> 32); }
int KeyRow(uint64_t key) { return Sheet::KeyRow(static_cast<uint32_t>(key)); }
int KeyCol(uint64_t key) { return Sheet::KeyCol(static_cast<uint32_t>(key)); }

} // namespace

// The sheet's id is in the upper half and Sheet::Key in the lower; KeySheet, KeyRow and KeyCol
// take it apart again.
uint64_t RecalcEngine::CellKey(uint32_t sheetId, int row, int col)
{
    return (static_cast<uint64_t>(sheetId) << 32) | Sheet::Key(row, col);
}

// The index holds positions recorded by Rebuild, so they are right only while data.sheets keeps
// the order it had then.
Sheet *RecalcEngine::SheetById(uint32_t id)
{
    const auto it = sheetIndex.find(id);
    return it == sheetIndex.end() ? nullptr : &data.sheets[static_cast<size_t>(it->second)];
}

// Drops the whole index, registers each formula anew and marks it dirty, so the next Run evaluates
// all of them.
void RecalcEngine::Rebuild()
{
    sheetIndex.clear();
    singles.clear();
    ranges.clear();
    freeRanges.clear();
    columnRanges.clear();
    wideRanges.clear();
    registrations.clear();
    formulaRows.clear();
    dirty.clear();
    volatilesMarked = false;
    volatiles.clear();
    for (size_t i = 0; i < data.sheets.size(); ++i)
        sheetIndex[data.sheets[i].id] = static_cast<int>(i);
    for (const Sheet &sheet : data.sheets)
        for (const auto &[key, cell] : sheet.Cells())
            if (cell.formula) {
                const int r = Sheet::KeyRow(key), c = Sheet::KeyCol(key);
                FormulaAdded(sheet.id, r, c, *cell.formula);
                dirty.insert(CellKey(sheet.id, r, c));
            }
}

void RecalcEngine::AddRange(uint64_t key, uint32_t sheet, const CellRange &range, Registration &reg)
{
    // A single cell is looked up directly by its key. A formula that reads the same cell twice is
    // entered twice, in both lists, and FormulaRemoved takes the entries out one by one.
    if (range.r1 == range.r2 && range.c1 == range.c2) {
        const uint64_t cell = CellKey(sheet, range.r1, range.c1);
        singles[cell].push_back(key);
        reg.singles.push_back(cell);
        return;
    }
    // Other lists refer to a range by its index, so slots are reused and never moved.
    uint32_t index;
    if (!freeRanges.empty()) {
        index = freeRanges.back();
        freeRanges.pop_back();
        ranges[index] = RangeDep{sheet, range, key, true};
    } else {
        index = static_cast<uint32_t>(ranges.size());
        ranges.push_back(RangeDep{sheet, range, key, true});
    }
    reg.ranges.push_back(index);
    if (range.Cols() > WIDE_RANGE_COLS) {
        wideRanges.push_back(index);
        return;
    }
    // Listed once under each column whatever its height: A1:C1000 makes three entries.
    for (int c = range.c1; c <= range.c2; ++c)
        columnRanges[ColumnKey(sheet, c)].push_back(index);
}

void RecalcEngine::Register(uint64_t key, uint32_t ownSheet, const FormulaNode &node, Registration &reg, int depth)
{
    if (node.kind == NodeKind::REF || node.kind == NodeKind::RANGE) {
        ForEachReference(node, ownSheet, [&](uint32_t sheet, const CellRange &range) { AddRange(key, sheet, range, reg); });
        return;
    }
    // A name is registered through the cells its definition has now; after a new definition the
    // formulas using it must be registered again. depth counts only names within names and ends a
    // chain that leads back to itself.
    if (node.kind == NodeKind::NAME && depth < 16) {
        if (const ::DefinedName *def = FindDefinedName(data, node.text); def && def->expr)
            Register(key, ownSheet, *def->expr, reg, depth + 1);
        return;
    }
    for (const FormulaNode &arg : node.args)
        Register(key, ownSheet, arg, reg, depth);
}

void RecalcEngine::FormulaAdded(uint32_t sheetId, int row, int col, const FormulaNode &formula)
{
    const uint64_t key = CellKey(sheetId, row, col);
    // Takes out the earlier registration of this cell, or the old formula's inputs would go on
    // triggering the new one. This also clears its dirty mark, so CellChanged has to come after
    // FormulaAdded, not before.
    FormulaRemoved(sheetId, row, col);
    Registration reg;
    Register(key, sheetId, formula, reg, 0);
    registrations[key] = std::move(reg);
    formulaRows[ColumnKey(sheetId, col)].insert(row);
    if (IsVolatileFormula(formula))
        volatiles.insert(key);
}

void RecalcEngine::FormulaRemoved(uint32_t sheetId, int row, int col)
{
    const uint64_t key = CellKey(sheetId, row, col);
    const auto it = registrations.find(key);
    if (it == registrations.end())
        return;
    for (uint64_t cell : it->second.singles) {
        auto s = singles.find(cell);
        if (s == singles.end())
            continue;
        auto &deps = s->second;
        // find succeeds because AddRange made one entry here for each entry in the registration.
        deps.erase(std::find(deps.begin(), deps.end(), key));
        if (deps.empty())
            singles.erase(s);
    }
    for (uint32_t index : it->second.ranges) {
        RangeDep &dep = ranges[index];
        dep.alive = false;
        // Must be the same width test as in AddRange, so that the index is removed from the lists
        // it was put in.
        if (dep.range.Cols() > WIDE_RANGE_COLS) {
            std::erase(wideRanges, index);
        } else {
            for (int c = dep.range.c1; c <= dep.range.c2; ++c) {
                auto &list = columnRanges[ColumnKey(dep.sheet, c)];
                std::erase(list, index);
            }
        }
        // The slot is given back only after no list holds its index; otherwise a reused slot would
        // answer for the wrong cells.
        freeRanges.push_back(index);
    }
    registrations.erase(it);
    volatiles.erase(key);
    formulaRows[ColumnKey(sheetId, col)].erase(row);
    dirty.erase(key);
}

// Calls f for each formula that reads the cell. A formula that reads it in several ways is
// reported several times, and CellChanged sorts that out when it inserts into dirty.
template <typename F>
void RecalcEngine::Dependents(uint64_t cell, F &&f)
{
    if (const auto it = singles.find(cell); it != singles.end())
        for (uint64_t dep : it->second)
            f(dep);
    const uint32_t sheet = KeySheet(cell);
    const int r = KeyRow(cell), c = KeyCol(cell);
    if (const auto it = columnRanges.find(ColumnKey(sheet, c)); it != columnRanges.end())
        for (uint32_t index : it->second)
            if (ranges[index].range.Contains(r, c))
                f(ranges[index].dependent);
    for (uint32_t index : wideRanges)
        if (ranges[index].sheet == sheet && ranges[index].range.Contains(r, c))
            f(ranges[index].dependent);
}

void RecalcEngine::CellChanged(uint32_t sheetId, int row, int col)
{
    std::vector<uint64_t> queue{CellKey(sheetId, row, col)};
    if (registrations.count(queue[0]))
        dirty.insert(queue[0]);
    // The first change after a run marks the volatile formulas and queues them, so their
    // dependents are marked too. Later changes skip this until Run resets the flag.
    if (!volatilesMarked) {
        volatilesMarked = true;
        for (uint64_t key : volatiles)
            if (dirty.insert(key).second)
                queue.push_back(key);
    }
    while (!queue.empty()) {
        const uint64_t cell = queue.back();
        queue.pop_back();
        Dependents(cell, [&](uint64_t dep) {
            // A formula already dirty is not queued again, which also ends the walk on circular
            // references.
            if (dirty.insert(dep).second)
                queue.push_back(dep);
        });
    }
}

// Calls f for every dirty formula whose value the formula "key" reads.
template <typename F>
void RecalcEngine::DirtyInputs(uint64_t key, F &&f)
{
    // The same input can be reported more than once; Settle passes over it the second time because
    // its state is then set.
    const auto it = registrations.find(key);
    if (it == registrations.end())
        return;
    for (uint64_t cell : it->second.singles)
        if (dirty.count(cell))
            f(cell);
    for (uint32_t index : it->second.ranges) {
        const RangeDep &dep = ranges[index];
        // Walk whichever is smaller: the dirty formulas, or the formulas in the range's columns.
        size_t inColumns = 0;
        // Stops counting once the columns hold more formulas than dirty does, since the choice is
        // settled by then.
        for (int c = dep.range.c1; c <= dep.range.c2 && inColumns <= dirty.size(); ++c)
            if (const auto rows = formulaRows.find(ColumnKey(dep.sheet, c)); rows != formulaRows.end())
                inColumns += rows->second.size();
        if (dirty.size() < inColumns) {
            for (uint64_t cell : dirty)
                if (KeySheet(cell) == dep.sheet && dep.range.Contains(KeyRow(cell), KeyCol(cell)))
                    f(cell);
            continue;
        }
        for (int c = dep.range.c1; c <= dep.range.c2; ++c) {
            const auto rows = formulaRows.find(ColumnKey(dep.sheet, c));
            if (rows == formulaRows.end())
                continue;
            for (auto r = rows->second.lower_bound(dep.range.r1); r != rows->second.end() && *r <= dep.range.r2; ++r) {
                const uint64_t cell = CellKey(dep.sheet, *r, c);
                if (dirty.count(cell))
                    f(cell);
            }
        }
    }
}

void RecalcEngine::Evaluate(uint64_t key, bool circular)
{
    Sheet *sheet = SheetById(KeySheet(key));
    Cell *cell = sheet ? sheet->Find(KeyRow(key), KeyCol(key)) : nullptr;
    if (!cell || !cell->formula)
        return;
    // A formula on a cycle gets the VALUE error without being evaluated.
    cell->value = circular ? CellValue::Error(ErrorCode::VALUE) : EvaluateFormula(*cell->formula, sheet->id, *this, KeyRow(key), KeyCol(key));
}

// Depth-first over the dirty inputs of root with an explicit stack: a
// formula is evaluated after all of its dirty inputs. Meeting a formula that
// is still on the stack means a cycle.
void RecalcEngine::Settle(uint64_t root)
{
    struct Frame {
        uint64_t key;
        std::vector<uint64_t> inputs;
        size_t next;
    };
    std::vector<Frame> stack;
    const auto push = [&](uint64_t k) {
        runState[k] = ON_STACK;
        Frame f{k, {}, 0};
        DirtyInputs(k, [&](uint64_t in) { f.inputs.push_back(in); });
        stack.push_back(std::move(f));
    };
    push(root);
    while (!stack.empty()) {
        Frame &top = stack.back();
        if (top.next < top.inputs.size()) {
            const uint64_t in = top.inputs[top.next++];
            // A state of 0, which is also what a key not seen before gets, means not started in
            // this run.
            const uint8_t s = runState[in];
            if (s == ON_STACK) {
                // Every formula on the stack from "in" up is on the cycle.
                for (auto f = stack.rbegin(); f != stack.rend(); ++f) {
                    // With A1 reading B1 and B1 reading A1, B1 meets A1 on the stack and both are
                    // marked. A formula that merely reads one of them lies below "in", is not
                    // marked, and is evaluated with the error as its input.
                    runCircular.insert(f->key);
                    if (f->key == in)
                        break;
                }
            }
            else if (s == 0)
                push(in);
            // push may move the frames in memory, so top must not be used after it; the loop
            // fetches it anew.
            continue;
        }
        const uint64_t key = top.key;
        Evaluate(key, runCircular.count(key) > 0);
        runState[key] = DONE;
        stack.pop_back();
    }
}

void RecalcEngine::Run()
{
    running = true;
    const std::vector<uint64_t> roots(dirty.begin(), dirty.end());
    // Roots settled already as the input of an earlier root are skipped.
    for (uint64_t root : roots)
        if (runState[root] == 0)
            Settle(root);
    running = false;
    // dirty stays complete until here because DirtyInputs and SettleRead consult it during the
    // run; what is already done is told by runState.
    runState.clear();
    runCircular.clear();
    dirty.clear();
    volatilesMarked = false;
}

// A formula read through INDIRECT or OFFSET is no registered input of the
// reader: when it is still to be evaluated in this run, it is evaluated now.
void RecalcEngine::SettleRead(uint32_t sheetId, int row, int col)
{
    const uint64_t key = CellKey(sheetId, row, col);
    // Each level here is real recursion through the evaluation of a formula, so the depth is
    // bounded. Beyond the limit the reader gets the value the cell holds at that moment.
    if (settleDepth >= MAX_SETTLE_DEPTH || !dirty.count(key))
        return;
    const auto it = runState.find(key);
    // Covers formulas that are done and those still on a stack; the latter keeps a cycle through
    // INDIRECT from recursing without end.
    if (it != runState.end() && it->second != 0)
        return;
    ++settleDepth;
    Settle(key);
    --settleDepth;
}

CellValue RecalcEngine::CellAt(uint32_t sheetId, int row, int col)
{
    Sheet *sheet = SheetById(sheetId);
    if (!sheet)
        return CellValue::Error(ErrorCode::REF);
    const Cell *cell = sheet->Find(row, col);
    if (running && cell && cell->formula) {
        SettleRead(sheetId, row, col);
        // Looked up again because evaluating formulas in between may have touched the cells.
        cell = sheet->Find(row, col);
    }
    return cell ? cell->value : CellValue{};
}

void RecalcEngine::ForEachCell(uint32_t sheetId, const CellRange &range, const std::function<void(int, int, const CellValue &)> &f)
{
    Sheet *sheet = SheetById(sheetId);
    if (!sheet) {
        // One call with the error lets the reader see that the sheet is gone, instead of taking it
        // for an empty range.
        f(range.r1, range.c1, CellValue::Error(ErrorCode::REF));
        return;
    }
    const auto &cells = sheet->Cells();
    const auto visit = [&](auto it, uint32_t endKey) {
        for (; it != cells.end() && it->first <= endKey; ++it) {
            const int c = Sheet::KeyCol(it->first);
            // Needed for the walk over a band of rows, which also passes cells left and right of
            // the range.
            if (c < range.c1 || c > range.c2)
                continue;
            if (running && it->second.formula)
                SettleRead(sheetId, Sheet::KeyRow(it->first), c);
            if (!it->second.value.IsEmpty())
                f(Sheet::KeyRow(it->first), c, it->second.value);
        }
    };
    // A tall range over a sparse sheet walks the band of rows once; a
    // short one seeks each row.
    if (static_cast<size_t>(range.Rows()) > cells.size() / 4 + 1) {
        // With 400 cells on the sheet the limit is 101, so ranges of 102 rows or more are walked
        // this way.
        visit(cells.lower_bound(Sheet::Key(range.r1, 1)), Sheet::Key(range.r2, WB_MAX_COL));
        return;
    }
    for (int r = range.r1; r <= range.r2; ++r)
        visit(cells.lower_bound(Sheet::Key(r, range.c1)), Sheet::Key(r, range.c2));
}

uint32_t RecalcEngine::SheetIdByName(const std::string &name)
{
    for (const Sheet &sheet : data.sheets)
        if (strcasecmp(sheet.name.c_str(), name.c_str()) == 0)
            return sheet.id;
    return 0;
}

const FormulaNode *RecalcEngine::DefinedName(const std::string &name)
{
    const ::DefinedName *def = FindDefinedName(data, name);
    // A name defined without an expression gives null, just like an unknown one.
    return def && def->expr ? def->expr.get() : nullptr;
}
