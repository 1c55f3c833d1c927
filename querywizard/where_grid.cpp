#include "where_grid.h"
#include "kelm_text.h"
#include "platform/sql_statement_check.h"
#include "platform/ui/window_messages.h"
#include "prompt_value.h"
#include "query_messages.h"
#include "sql_field.h"
#include "string_table.h"
#include <algorithm>

namespace {

bool IsOneOf(const std::string &text, UINT listId)
{
    const std::string list = QwLoadString(listId) + "\r\n";
    size_t start = 0;
    for (size_t end = list.find("\r\n"); end != std::string::npos; end = list.find("\r\n", start)) {
        if (EqualsNoCase(std::string_view(list).substr(start, end - start), text))
            return true;
        start = end + 2;
    }
    return false;
}

// The text with its first "?" replaced; false when it has none.
bool FillPlace(std::string &text, const std::string &insert)
{
    const size_t place = text.find(QwLoadString(IDS_PLACE_MARK));
    if (place == std::string::npos)
        return false;
    text.replace(place, 1, insert);
    return true;
}

enum class ValueKind { text, number, date };

// How a value compared with a field of the ODBC SQL type is written.
ValueKind ValueKindOf(int sqlType)
{
    switch (sqlType) {
    case 2: case 3: case 4: case 5: case 6: case 7: case 8: // NUMERIC to DOUBLE
    case -5: case -6: case -7:                           // BIGINT, TINYINT, BIT
        return ValueKind::number;
    case 9: case 11: case 91: case 93: // DATE, TIMESTAMP (old and new codes)
        return ValueKind::date;
    default:
        return ValueKind::text;
    }
}

// A prompt call in any letter case: its value is formatted when it is asked.
bool IsPromptCall(const std::string &trimmed)
{
    const std::string keyword = QwLoadString(IDS_PROMPT_KEYWORD);
    return trimmed.size() >= keyword.size() &&
           EqualsNoCase(std::string_view(trimmed).substr(0, keyword.size()), keyword);
}

// One ODBC escape, "{" to its matching "}" at the end, outside quoted runs.
bool IsWholeEscape(const std::string &trimmed)
{
    if (trimmed.size() < 2 || trimmed.front() != '{')
        return false;
    int depth = 0;
    char quote = 0;
    for (size_t i = 0; i < trimmed.size(); ++i) {
        const char c = trimmed[i];
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            return i + 1 == trimmed.size();
        } else {
            quote = SqlClosingQuote(c);
        }
    }
    return false;
}

// The value a user typed: the text inside single quotes when it is typed
// in them (a doubled quote inside standing for one), else the text itself.
std::string QuotedValue(const std::string &trimmed, const std::string &typed)
{
    if (trimmed.size() < 2 || trimmed.front() != '\'' || trimmed.back() != '\'')
        return typed;
    const std::string inside = trimmed.substr(1, trimmed.size() - 2);
    std::string value;
    for (size_t i = 0; i < inside.size(); ++i) {
        if (inside[i] == '\'' && i + 1 < inside.size() && inside[i + 1] == '\'')
            ++i;
        value += inside[i];
    }
    return value;
}

} // namespace

PreparedExpression ResolveFieldNames(const std::string &text, const std::vector<const CSQLField *> &fields)
{
    PreparedExpression out;
    size_t longest = 0;
    for (size_t pos = 0; pos < text.size();) {
        // The longest display name that begins here; the first of equal length.
        const CSQLField *found = nullptr;
        size_t length = 0;
        for (const CSQLField *field : fields) {
            const std::string name = field->GetFullDisplayName();
            if (name.size() > length && text.compare(pos, name.size(), name) == 0) {
                found = field;
                length = name.size();
            }
        }
        if (!found) {
            out.text += text[pos++];
            continue;
        }
        out.text += found->GetSelectReference();
        if (length > longest) {
            longest = length;
            out.typeClass = found->GetTypeClass();
            out.sqlType = found->GetSqlType();
        }
        pos += length;
    }
    return out;
}

std::string ValueLiteral(const std::string &text, int sqlType)
{
    const std::string trimmed = TrimBlanks(text);
    if (IsPromptCall(trimmed) || IsWholeEscape(trimmed))
        return text;
    const std::string value = QuotedValue(trimmed, text);
    switch (ValueKindOf(sqlType)) {
    case ValueKind::number:
        if (IsNumberValue(TrimBlanks(value)))
            return TrimBlanks(value);
        break;
    case ValueKind::date:
        if (std::string date = FormatPromptValue(QwLoadString(IDS_TYPE_DATE), value); !date.empty())
            return date;
        break;
    case ValueKind::text:
        break;
    }
    return QuoteIdentifier(value, "'");
}

KV_IMPLEMENT_DYNAMIC(CWhereGrid, CGridBase)

KV_BEGIN_MESSAGE_MAP(CWhereGrid, CGridBase)
    MapMessage(WMU_GET_DROP_HANDLER, &CWhereGrid::OnGetDropHandler),
KV_END_MESSAGE_MAP()

CWhereGrid::CWhereGrid() { SetupColumns(); }

LRESULT CWhereGrid::OnGetDropHandler(WPARAM, LPARAM) { return AnswerDropHandlerQuery(dropHandler, this); }

void CWhereGrid::SetFieldChoices(const std::vector<const CSQLField *> &fields)
{
    fieldChoices.clear();
    for (const CSQLField *field : fields)
        if (field->IsVisible())
            fieldChoices += field->GetFullDisplayName() + "\r\n";
    cells.SetChoiceList(WHERE_EXPRESSION1, fieldChoices);
    cells.SetChoiceList(WHERE_EXPRESSION2, fieldChoices);
}

void CWhereGrid::SetupColumns()
{
    cells.SetColCount(4);
    cells.SetRowCount(std::max(INITIAL_ROWS, cells.GetRowCount()));
    const UINT headers[] = {IDS_CONNECTOR_HEADER, IDS_EXPRESSION1_HEADER, IDS_RELATION_HEADER, IDS_EXPRESSION2_HEADER};
    const int width = std::max(40, (GetClientWidth() - RowHeaderWidth()) / 4);
    for (int col = 1; col <= 4; ++col) {
        cells.SetText(0, col, QwLoadString(headers[col - 1]));
        SetColWidth(col, width);
    }
    cells.SetChoiceList(WHERE_CONNECTOR, QwLoadString(IDS_CONNECTORS));
    cells.SetChoiceList(WHERE_RELATION, QwLoadString(IDS_RELATIONS));
    cells.SetChoiceList(WHERE_EXPRESSION1, fieldChoices);
    cells.SetChoiceList(WHERE_EXPRESSION2, fieldChoices);
    if (!cells.HasCurrentCell())
        cells.SetCurrentCell(1, WHERE_EXPRESSION1);
}

void CWhereGrid::StoreEdit()
{
    const bool saved = validation;
    validation = false;
    TransferCurrentCell();
    validation = saved;
}

bool CWhereGrid::RowCellsFilled(int row, bool all)
{
    StoreEdit();
    for (int col = row == 1 ? WHERE_EXPRESSION1 : WHERE_CONNECTOR; col <= WHERE_EXPRESSION2; ++col)
        if (cells.HasText(row, col) != all)
            return false;
    return true;
}

BOOL CWhereGrid::IsRowComplete(int row)
{
    if (row < 1 || row > cells.GetRowCount() || !RowCellsFilled(row, true))
        return FALSE;
    // Only the listed connectors and relations reach the criteria text.
    if (row > 1 && !IsOneOf(cells.GetText(row, WHERE_CONNECTOR), IDS_CONNECTORS))
        return FALSE;
    return IsOneOf(cells.GetText(row, WHERE_RELATION), IDS_RELATIONS) ? TRUE : FALSE;
}

BOOL CWhereGrid::IsRowEmpty(int row) { return RowCellsFilled(row, false) ? TRUE : FALSE; }

BOOL CWhereGrid::OnValidateCell(int, int col, const std::string &text)
{
    if (!validation)
        return TRUE;
    if (text.empty())
        return FALSE;
    if (col == WHERE_CONNECTOR)
        return IsOneOf(text, IDS_CONNECTORS) ? TRUE : FALSE;
    if (col == WHERE_RELATION)
        return IsOneOf(text, IDS_RELATIONS) ? TRUE : FALSE;
    return TRUE;
}

BOOL CWhereGrid::OnStartMoveCell(int row, int col, int oldRow, int oldCol)
{
    if (row == 1 && col == WHERE_CONNECTOR)
        return FALSE;
    if (oldRow > 0 && oldCol > 0 && row > oldRow) {
        bool anyText = false;
        for (int c = WHERE_CONNECTOR; c <= WHERE_EXPRESSION2; ++c)
            anyText = anyText || cells.HasText(row, c);
        const bool next = row == oldRow + 1 && IsRowComplete(oldRow) && !IsRowEmpty(oldRow);
        if (!next && !anyText)
            return FALSE;
    }
    if (GetSafeHwnd())
        if (Window *page = GetParent())
            page->SendMessage(WMU_QUERY_CHANGED, QC_EXPRESSION_CELL, IsExpressionColumn(col) ? 1 : 0);
    return TRUE;
}

BOOL CWhereGrid::TabForward()
{
    const int row = cells.GetCurrentRow(), col = cells.GetCurrentCol();
    if (col < WHERE_EXPRESSION2) {
        SetCurrentCell(row, col + 1);
        return TRUE;
    }
    if (!IsRowComplete(row))
        return TRUE; // an incomplete row keeps the current cell
    if (row == cells.GetRowCount())
        cells.InsertRowAtEnd();
    SetCurrentCell(row + 1, WHERE_CONNECTOR);
    return TRUE;
}

BOOL CWhereGrid::TabBackward()
{
    const int row = cells.GetCurrentRow(), col = cells.GetCurrentCol();
    if (col > WHERE_CONNECTOR)
        SetCurrentCell(row, col - 1);
    else if (row == 1)
        SetCurrentCell(cells.GetRowCount(), WHERE_EXPRESSION2);
    else {
        validation = false;
        SetCurrentCell(row - 1, WHERE_EXPRESSION2);
        validation = true;
    }
    return TRUE;
}

BOOL CWhereGrid::ProcessKeys(UINT key, bool shift)
{
    shift = shift || actAsShift;
    actAsShift = false;
    switch (key) {
    case VK_TAB:
        return shift ? TabBackward() : TabForward();
    case VK_LEFT:
        actAsShift = true;
        return ProcessKeys(VK_TAB, false);
    case VK_RIGHT:
        return ProcessKeys(VK_TAB, false);
    case VK_DOWN:
        if (!IsRowComplete(cells.GetCurrentRow()))
            return TRUE; // swallowed while the row is incomplete
        return DefaultKey(key);
    default:
        return DefaultKey(key);
    }
}

void CWhereGrid::BuildWhereText(std::string &out, const std::vector<const CSQLField *> &fields)
{
    out.clear();
    // Every complete row up to the first incomplete one, the last row
    // included; empty rows between criteria are passed over, and the first
    // criterion written has no connector.
    bool leading = true;
    for (int row = 1; row <= cells.GetRowCount(); ++row) {
        if (IsRowEmpty(row))
            continue;
        if (!IsRowComplete(row))
            break;
        PreparedExpression first = ResolveFieldNames(cells.GetText(row, WHERE_EXPRESSION1), fields);
        PreparedExpression second = ResolveFieldNames(cells.GetText(row, WHERE_EXPRESSION2), fields);
        if (first.typeClass == TYPE_CLASS_NO_FIELD && second.typeClass != TYPE_CLASS_NO_FIELD)
            first.text = ValueLiteral(first.text, second.sqlType);
        else if (second.typeClass == TYPE_CLASS_NO_FIELD && first.typeClass != TYPE_CLASS_NO_FIELD)
            second.text = ValueLiteral(second.text, first.sqlType);
        if (!leading)
            out += cells.GetText(row, WHERE_CONNECTOR) + " ";
        leading = false;
        out += first.text + " " + cells.GetText(row, WHERE_RELATION) + " " + second.text + " ";
    }
}

BOOL CWhereGrid::InsertField(int row, int col, const std::string &name)
{
    if (!IsExpressionColumn(col) || !cells.IsValidCell(row, col))
        return FALSE;
    StoreEdit();
    std::string text = cells.GetText(row, col);
    if (!FillPlace(text, name))
        text = name;
    SetCellText(row, col, text);
    SetCurrentCell(row, col);
    HandleKey(VK_TAB, false);
    if (GetSafeHwnd())
        SetFocus(); // the user goes on typing in the grid
    return TRUE;
}

BOOL CWhereGrid::InsertText(int row, int col, const std::string &insert)
{
    if (!IsExpressionColumn(col) || !cells.IsValidCell(row, col))
        return FALSE;
    StoreEdit();
    std::string text = cells.GetText(row, col);
    if (text.empty())
        text = insert;
    else
        FillPlace(text, insert);
    SetCellText(row, col, text);
    SetCurrentCell(row, col);
    HandleKey(VK_TAB, false);
    return TRUE;
}

BOOL CWhereGrid::InsertTemplate(const std::string &insert)
{
    if (!cells.HasCurrentCell())
        return FALSE;
    StoreEdit();
    const int row = cells.GetCurrentRow(), col = cells.GetCurrentCol();
    std::string text = cells.GetText(row, col);
    if (text.empty())
        text = insert;
    else if (!FillPlace(text, insert))
        return FALSE;
    if (!IsExpressionColumn(col))
        return FALSE;
    SetCellText(row, col, text);
    return TRUE;
}
