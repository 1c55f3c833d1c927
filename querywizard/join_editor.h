// The window of step 3 that shows one table window per table of the query
// and the joins between their fields as lines. A click selects a join,
// Delete removes it, a double click opens its properties (its kind);
// fields dragged between table windows make joins.
// What joins exist and of which kind the join rules decide.
#pragma once
#include "join_line.h"
#include "join_rules.h"
#include "platform/ui/window.h"
#include <memory>
#include <string_view>
#include <vector>

class CODBCSession;
class CTableWnd;

class CJoinEditor : public Window {
    KV_DECLARE_DYNAMIC(CJoinEditor)
public:
    CJoinEditor();
    ~CJoinEditor() override;
    void SetRules(JoinRules *joinRules) { rules = joinRules; }
    void SetSession(CODBCSession *connection) { session = connection; }
    // Makes a table window for every table anew and arranges them.
    BOOL SetTables(const std::vector<CSQLTable *> &tables);
    CTableWnd *FindTableWnd(std::string_view name) const;
    void ArrangeTables();
    size_t GetTableCount() const { return tableWindows.size(); }
    // The join whose line passes the client point; automatic joins win.
    CFieldJoin *HitTestJoin(POINT client) const;
    // A join dropped between two fields.
    void AddJoin(std::unique_ptr<CFieldJoin> join);
    // The line of the join as it stands now; false when a window is missing.
    bool LineOf(const CFieldJoin &join, JoinLine &line) const;

protected:
    void OnPaint();
    void OnLButtonDown(UINT flags, POINT point);
    void OnLButtonDblClk(UINT flags, POINT point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    KV_DECLARE_MESSAGE_MAP()

private:
    void DestroyTableWindows();
    bool FieldRect(const CSQLField *field, RECT &window, RECT &row) const;

    JoinRules *rules = nullptr;
    CODBCSession *session = nullptr;
    std::vector<std::unique_ptr<CTableWnd>> tableWindows;
};
