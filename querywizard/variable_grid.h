// The variable grid of step 5: one row per selected field, its display
// name as the row header, the editable variable name in column 1 and the
// field's qualified name (its key in the variable-name map) hidden in
// column 2.
#pragma once
#include "grid_base.h"

class CSQLFields;
class StringMap;

enum VARIABLE_GRID_COLUMN { VARIABLE_NAME_COLUMN = 1, VARIABLE_KEY_COLUMN = 2 };

class CVariableGrid : public CGridBase {
    KV_DECLARE_DYNAMIC(CVariableGrid)
public:
    // Rows from the selected fields and their names in the map; an empty
    // map is first filled with default names.
    void LoadRows(const CSQLFields &fields, StringMap &names);
    // Checks every row's name and stores it in the map. On a duplicate
    // (without regard to case) or an invalid name the user is told, the
    // map is emptied and the answer is FALSE.
    BOOL CommitVariableNames(StringMap &names);

    void SetupColumns() override;
    // An edited name that is not empty must be a valid variable name.
    BOOL OnValidateCell(int row, int col, const std::string &text) override;
    // Tab stops at the last row: no row is appended.
    BOOL ProcessKeys(UINT key, bool shift) override;
};
