// The nine insert styles of a new deployment table: which sides show their
// labels, and which styles force a single row or column.
#pragma once
#include "deploy_table_settings.h"

// Sets the shown-at-start and shown-at-end bits of the row and column slots
// from the settings' insert style (1 to 9) and, for styles 4 to 9, makes
// the row (4 to 6) or column (7 to 9) count 1. Another style shows both
// sides of both.
void ApplyDeployInsertStyle(DEPLOY_TABLE_SETTINGS &settings);

// Whether the insert style forces one row (styles 4 to 6) or one column (7 to 9).
inline bool InsertStyleForcesOneRow(int style) { return style >= 4 && style <= 6; }
inline bool InsertStyleForcesOneColumn(int style) { return style >= 7 && style <= 9; }
