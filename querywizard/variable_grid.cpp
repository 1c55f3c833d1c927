#include "variable_grid.h"
#include "kelm_text.h"
#include "message_box.h"
#include "platform/ui/window_messages.h"
#include "sql_field.h"
#include "sql_lists.h"
#include "string_map.h"
#include "string_table.h"
#include <algorithm>
#include <unordered_set>

namespace {

bool IsValidName(const std::string &name)
{
    return ValidateVariableName(static_cast<int>(name.size()), name.c_str()) == VARIABLE_NAME_VALID;
}

void SayName(UINT id, const std::string &name) { QwMessageBox(FormatStringS(QwLoadString(id), {name})); }

} // namespace

KV_IMPLEMENT_DYNAMIC(CVariableGrid, CGridBase)

void CVariableGrid::SetupColumns()
{
    if (cells.GetColCount() < VARIABLE_KEY_COLUMN)
        cells.SetColCount(VARIABLE_KEY_COLUMN);
    cells.HideCol(VARIABLE_KEY_COLUMN);
    cells.SetText(0, VARIABLE_NAME_COLUMN, QwLoadString(IDS_RESULT_VARIABLE_NAME));
    // The row headers hold the display names: they take half the width.
    const int width = GetClientWidth();
    if (width > 0) {
        SetRowHeaderWidth(width / 2);
        SetColWidth(VARIABLE_NAME_COLUMN, width - width / 2 - 4);
    }
    if (!cells.HasCurrentCell() && cells.GetRowCount() > 0)
        cells.SetCurrentCell(1, VARIABLE_NAME_COLUMN);
}

void CVariableGrid::LoadRows(const CSQLFields &fields, StringMap &names)
{
    cells.Clear();
    cells.SetColCount(VARIABLE_KEY_COLUMN);
    cells.SetRowCount(static_cast<int>(fields.GetCount()));
    if (names.IsEmpty())
        fields.AssignVariableNames(names);
    for (size_t i = 0; i < fields.GetCount(); ++i) {
        const CSQLField *field = fields.GetAt(i);
        const int row = static_cast<int>(i) + 1;
        const std::string key = field->GetQualifiedName();
        const std::string *name = names.Find(key);
        cells.SetText(row, 0, field->GetFullDisplayName());
        cells.SetText(row, VARIABLE_NAME_COLUMN, name ? *name : std::string());
        cells.SetText(row, VARIABLE_KEY_COLUMN, key);
    }
    SetupColumns();
    Redraw();
}

BOOL CVariableGrid::CommitVariableNames(StringMap &names)
{
    const BOOL stored = TransferCurrentCell(); // a refused edit has told the user already
    names.RemoveAll();
    if (!stored)
        return FALSE;
    std::unordered_set<std::string> used;
    for (int row = 1; row <= cells.GetRowCount(); ++row) {
        const std::string &key = cells.GetText(row, VARIABLE_KEY_COLUMN);
        const std::string &name = cells.GetText(row, VARIABLE_NAME_COLUMN);
        if (key.empty())
            continue;
        if (!name.empty()) {
            UINT refusal = 0;
            if (!used.insert(ToLowerAscii(name)).second)
                refusal = IDS_VARIABLE_USED;
            else if (!IsValidName(name))
                refusal = IDS_VARIABLE_INVALID;
            if (refusal) {
                SayName(refusal, name);
                names.RemoveAll();
                return FALSE;
            }
        }
        names.SetAt(key, name);
    }
    return TRUE;
}

BOOL CVariableGrid::OnValidateCell(int, int col, const std::string &text)
{
    if (col != VARIABLE_NAME_COLUMN || text.empty() || IsValidName(text))
        return TRUE;
    SayName(IDS_VARIABLE_INVALID, text);
    return FALSE;
}

BOOL CVariableGrid::ProcessKeys(UINT key, bool shift)
{
    if (key == VK_TAB)
        return MoveTab(shift, false);
    return DefaultKey(key);
}
