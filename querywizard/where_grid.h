// The criteria grid of step 4: one criterion per row (connector, expression
// 1, relation, expression 2), rules that keep an incomplete criterion from
// being left behind, the insertion of fields and function templates into
// the expression cells, and the criteria text built from the rows.
#pragma once
#include "grid_base.h"
#include "grid_drag_drop_handler.h"
#include <string>
#include <vector>

class CSQLField;

enum WHERE_GRID_COLUMN { WHERE_CONNECTOR = 1, WHERE_EXPRESSION1 = 2, WHERE_RELATION = 3, WHERE_EXPRESSION2 = 4 };

// Type class of an expression that names no field.
constexpr int TYPE_CLASS_NO_FIELD = 999;

// An expression with the fields' display names replaced by their select
// references, and the type class and SQL type of the longest name found.
struct PreparedExpression {
    std::string text;
    int typeClass = TYPE_CLASS_NO_FIELD;
    int sqlType = 0;
};
PreparedExpression ResolveFieldNames(const std::string &text, const std::vector<const CSQLField *> &fields);
// A value compared with a field of the SQL type, as a literal of that type,
// so that what was typed as a value never becomes SQL of its own: a number
// for a numeric field when it reads as one, the ODBC date form for a date
// field when it reads as a date, else a text in single quotes with every
// quote inside doubled. A value typed in single quotes is the text inside
// them. A prompt call, formatted when it is asked, and an ODBC escape typed
// whole ("{fn CURDATE()}") stay expressions.
std::string ValueLiteral(const std::string &text, int sqlType);

class CWhereGrid : public CGridBase {
    KV_DECLARE_DYNAMIC(CWhereGrid)
public:
    CWhereGrid();

    // The fields the expression cells offer, as "display name\r\n" each.
    void SetFieldChoices(const std::vector<const CSQLField *> &fields);
    // The criteria text of every complete row, up to the first row that is
    // neither complete nor empty; each piece followed by a blank.
    void BuildWhereText(std::string &out, const std::vector<const CSQLField *> &fields);
    // Every cell of the row holds text and the connector and relation are
    // ones of their lists (row 1 has no connector).
    BOOL IsRowComplete(int row);
    BOOL IsRowEmpty(int row);
    // Writes the edit in progress into its cell whatever it holds.
    void StoreEdit();

    // A field's display name into an expression cell: fills the cell's first
    // "?", or replaces its text; the cell becomes current and Tab moves on.
    BOOL InsertField(int row, int col, const std::string &name);
    // A dragged text: into an empty cell, or the cell's first "?"; then as
    // InsertField. Other cells keep their text.
    BOOL InsertText(int row, int col, const std::string &text);
    // A function template into the current cell when it is an expression
    // cell: an empty cell takes it, else its first "?"; the cell stays current.
    BOOL InsertTemplate(const std::string &text);
    static bool IsExpressionColumn(int col) { return col == WHERE_EXPRESSION1 || col == WHERE_EXPRESSION2; }

    CGridDragDropHandler &GetDropHandler() { return dropHandler; }

    void SetupColumns() override;
    BOOL OnStartMoveCell(int row, int col, int oldRow, int oldCol) override;
    BOOL OnValidateCell(int row, int col, const std::string &text) override;
    BOOL ProcessKeys(UINT key, bool shift) override;
    BOOL IsCellDisabled(int row, int col) const override { return row == 1 && col == WHERE_CONNECTOR; }

    static constexpr int INITIAL_ROWS = 20;

protected:
    LRESULT OnGetDropHandler(WPARAM, LPARAM);
    KV_DECLARE_MESSAGE_MAP()

private:
    // Row complete with the validation switch off and the edit stored.
    bool RowCellsFilled(int row, bool all);
    BOOL TabForward();
    BOOL TabBackward();

    bool validation = true;
    bool actAsShift = false;
    std::string fieldChoices;
    CGridDragDropHandler dropHandler;
};
