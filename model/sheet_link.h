// What the diagram asks of the worksheet view of its document: the names of
// the data fields and a box's values for box texts, a row on the "Data"
// sheet for every new box, the row of a deleted box marked gone, and the
// workbook as a block for undo snapshots. The worksheet view implements it
// and registers itself with its diagram model; without one, boxes show no
// data fields and have no rows.
#pragma once
#include <cstdint>
#include <string>

class BOX;

class SheetLink {
public:
    virtual ~SheetLink() = default;

    // Field numbers count from 0. Each answers false, leaving the text
    // alone, when the sheet has nothing for it.
    virtual bool GetDataFieldName(int field, std::string &name) = 0;
    virtual bool GetDataFieldValue(int field, const BOX &box, std::string &value) = 0;
    // A new box gets the next box row; answers the row, or -1 for none.
    virtual int AddBoxRow(BOX &) { return -1; }
    // A deleted box's row is marked gone (-1 in column A) until compaction.
    virtual void DropBoxRow(BOX &) {}
    // Writes the whole workbook into the model's workbook block; answers
    // the block's first word (0 for none).
    virtual int32_t SaveWorkbookToMemory() { return 0; }
};
