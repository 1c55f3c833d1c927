// The window of step 3 that shows one table window per table of the query
// and the joins between their fields as lines. A click selects a join,
// Delete removes it, a double click opens its properties (its kind);
// fields dragged between table windows make joins. Scrolling moves the
// table windows themselves over a range of 10000 each way; a field dragged
// out of the editor onto the page scrolls it on a timer. The lines are
// drawn through one off-screen bitmap of the client's size per paint.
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
class DeviceContext;

class CJoinEditor : public Window {
    KV_DECLARE_DYNAMIC(CJoinEditor)
public:
    static constexpr int SCROLL_RANGE = 10000;
    static constexpr UINT_PTR AUTOSCROLL_TIMER = 999;
    static constexpr UINT AUTOSCROLL_PERIOD = 150;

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

    // Drawing through a bitmap (on by default; the switch is stored with
    // the joins); the old value.
    BOOL SetOffscreen(BOOL on);
    BOOL IsOffscreen() const;
    // Moves every child window by (dx, dy), sizes and stacking kept.
    void OffsetTableWindows(int dx, int dy);
    // The scroll positions become the context's window origin.
    void PrepareDC(DeviceContext &dc) const;
    // The scroll-bar codes each autoscroll tick sends (SB_ENDSCROLL: none).
    void SetAutoScrollCodes(int horizontal, int vertical);
    // How far a scroll code moves the content (positive: towards the top
    // or left), for a bar at pos of 0..max over a client extent.
    static int ScrollAmount(UINT code, int pos, int max, int extent, int thumb);

protected:
    int OnCreate(CREATESTRUCT *cs);
    void OnSize(UINT type, int cx, int cy);
    void OnHScroll(UINT code, UINT thumb, Window *bar);
    void OnVScroll(UINT code, UINT thumb, Window *bar);
    BOOL OnEraseBkgnd(DeviceContext *dc);
    void OnTimer(UINT_PTR id);
    void OnPaint();
    void OnLButtonDown(UINT flags, POINT point);
    void OnLButtonDblClk(UINT flags, POINT point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    KV_DECLARE_MESSAGE_MAP()

private:
    void DestroyTableWindows();
    void ResetScrollBars(int width, int height);
    void Scroll(int bar, UINT code, UINT thumb);
    void DrawJoins(DeviceContext &dc) const;
    bool DrawOffscreen(DeviceContext &dc);
    bool FieldRect(const CSQLField *field, RECT &window, RECT &row) const;

    JoinRules *rules = nullptr;
    CODBCSession *session = nullptr;
    std::vector<std::unique_ptr<CTableWnd>> tableWindows;
    BOOL offscreen = TRUE; // without joins to keep it
    int autoScrollH = 0, autoScrollV = 0; // codes sent on each timer tick
    int clientWidth = 0, clientHeight = 0;
};
