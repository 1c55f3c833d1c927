#include "join_editor.h"
#include "join_layout_manager.h"
#include "join_properties.h"
#include "odbc_session.h"
#include "platform/gdi/pen.h"
#include "platform/ui/paint_dc.h"
#include "platform/ui/window_messages.h"
#include "platform/ui/window_styles.h"
#include "sql_field.h"
#include "sql_table.h"
#include "kelm_text.h"
#include "table_wnd.h"

namespace {

constexpr UINT FIRST_TABLE_ID = 100;

std::string TableName(const CSQLField *field)
{
    return field && field->GetTable() ? field->GetTable()->GetName() : std::string();
}

// A thick stub at the preserved end of an outer join (at both of an inner
// join), then the line, then an arrowhead at the other end of an outer join.
void DrawJoin(DeviceContext &dc, const CFieldJoin &join, const JoinLine &line, bool selected)
{
    const UINT kind = join.GetKind();
    const bool firstIsLeft = !line.secondIsLeft;
    // The kept side: left outer keeps the first field's table, right outer the second's.
    const bool keptIsLeft = kind == IDC_LEFT_OUTER_JOIN ? firstIsLeft : !firstIsLeft;
    Pen stub(PS_SOLID, kind == IDC_INNER_JOIN ? (selected ? 4 : 2) : (selected ? 6 : 4), RGB(0, 0, 0));
    Pen thin(PS_SOLID, selected ? 2 : 1, RGB(0, 0, 0));
    Pen *old = dc.SelectObject(&stub);
    auto drawStub = [&dc](POINT at, int direction) {
        dc.MoveTo(at);
        dc.LineTo(at.x + direction * 10, at.y);
    };
    if (kind == IDC_INNER_JOIN || keptIsLeft)
        drawStub(line.left, 1);
    if (kind == IDC_INNER_JOIN || !keptIsLeft)
        drawStub(line.right, -1);
    dc.SelectObject(&thin);
    const POINT from {line.left.x + 10, line.left.y}, to {line.right.x - 10, line.right.y};
    dc.MoveTo(from);
    dc.LineTo(to);
    if (kind != IDC_INNER_JOIN) {
        const POINT tip = keptIsLeft ? line.right : line.left;
        const int direction = keptIsLeft ? -1 : 1; // arrowhead pointing at the window edge
        const POINT head[3] = {tip, POINT {tip.x + direction * 8, tip.y - 4}, POINT {tip.x + direction * 8, tip.y + 4}};
        dc.MoveTo(keptIsLeft ? to : from);
        dc.LineTo(tip);
        dc.Polygon(head, 3);
    }
    dc.SelectObject(old);
}

} // namespace

KV_IMPLEMENT_DYNAMIC(CJoinEditor, Window)

KV_BEGIN_MESSAGE_MAP(CJoinEditor, Window)
    MapWm<WM_PAINT>(&CJoinEditor::OnPaint),
    MapWm<WM_LBUTTONDOWN>(&CJoinEditor::OnLButtonDown),
    MapWm<WM_LBUTTONDBLCLK>(&CJoinEditor::OnLButtonDblClk),
    MapWm<WM_KEYDOWN>(&CJoinEditor::OnKeyDown),
KV_END_MESSAGE_MAP()

CJoinEditor::CJoinEditor() = default;

CJoinEditor::~CJoinEditor() { DestroyTableWindows(); }

void CJoinEditor::DestroyTableWindows()
{
    for (auto &window : tableWindows)
        if (window->GetSafeHwnd())
            window->DestroyWindow();
    tableWindows.clear();
}

BOOL CJoinEditor::SetTables(const std::vector<CSQLTable *> &tables)
{
    DestroyTableWindows();
    UINT id = FIRST_TABLE_ID;
    for (CSQLTable *table : tables) {
        if (!table || FindTableWnd(table->GetName()))
            continue;
        auto window = std::make_unique<CTableWnd>(table);
        if (window->CreateIn(this, POINT {0, 0}, id++))
            tableWindows.push_back(std::move(window));
    }
    ArrangeTables();
    return TRUE;
}

CTableWnd *CJoinEditor::FindTableWnd(std::string_view name) const
{
    for (const auto &window : tableWindows) {
        std::string caption;
        window->GetWindowText(caption);
        if (EqualsNoCase(caption, name))
            return window.get();
    }
    return nullptr;
}

void CJoinEditor::ArrangeTables()
{
    RECT client {};
    GetClientRect(&client);
    std::vector<SIZE> sizes;
    for (const auto &window : tableWindows) {
        RECT r {};
        window->GetWindowRect(&r);
        sizes.push_back(SIZE {r.right - r.left, r.bottom - r.top});
    }
    const std::vector<POINT> places = CJoinLayoutManager::Arrange(client, sizes);
    for (size_t i = 0; i < places.size(); ++i)
        tableWindows[i]->SetWindowPos(nullptr, places[i].x, places[i].y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Invalidate();
}

bool CJoinEditor::FieldRect(const CSQLField *field, RECT &window, RECT &row) const
{
    const CTableWnd *table = field && field->GetTable() ? FindTableWnd(field->GetTable()->GetName()) : nullptr;
    if (!table)
        return false;
    table->GetWindowRect(&window);
    ScreenToClient(&window);
    if (table->GetFieldRowRect(*field, &row))
        ScreenToClient(&row);
    else // a field the window does not list: the middle of the caption
        row = RECT {window.left, window.top, window.right, window.top + 2 * CTableWnd::CAPTION_HEIGHT / 2};
    return true;
}

bool CJoinEditor::LineOf(const CFieldJoin &join, JoinLine &line) const
{
    RECT firstWindow {}, firstRow {}, secondWindow {}, secondRow {};
    if (!FieldRect(join.GetFirstField(), firstWindow, firstRow) ||
        !FieldRect(join.GetSecondField(), secondWindow, secondRow))
        return false;
    line = JoinLine::Between(firstWindow, firstRow, secondWindow, secondRow);
    return true;
}

void CJoinEditor::OnPaint()
{
    PaintDC dc(this);
    if (!rules)
        return;
    const CFieldJoin *selected = rules->GetSelectedJoin();
    for (const CFieldJoin *join : rules->EffectiveJoins())
        if (JoinLine line; LineOf(*join, line))
            DrawJoin(dc, *join, line, join == selected);
}

CFieldJoin *CJoinEditor::HitTestJoin(POINT client) const
{
    if (!rules)
        return nullptr;
    CFieldJoin *hit = nullptr;
    for (const auto &join : rules->GetData().GetUserJoins())
        if (JoinLine line; !hit && LineOf(*join, line) && line.HitTest(client))
            hit = join.get();
    if (rules->GetAutoJoin())
        for (const auto &join : rules->GetData().GetAutomaticJoins())
            if (JoinLine line; LineOf(*join, line) && line.HitTest(client))
                return join.get();
    return hit;
}

void CJoinEditor::OnLButtonDown(UINT, POINT point)
{
    Default();
    if (CFieldJoin *join = HitTestJoin(point); join && rules && join != rules->GetSelectedJoin()) {
        rules->SetSelectedJoin(join);
        Invalidate();
    }
    SetFocus();
}

void CJoinEditor::OnLButtonDblClk(UINT, POINT point)
{
    CFieldJoin *join = HitTestJoin(point);
    if (join && rules) {
        if (join != rules->GetSelectedJoin()) {
            rules->SetSelectedJoin(join);
            Invalidate();
        }
        CJoinProperties dialog(TableName(join->GetFirstField()), TableName(join->GetSecondField()), join->GetKind(),
                               this);
        // Confirming the same kind still runs the checks (and may ask about
        // another outer join).
        if (dialog.DoModal() == IDOK && rules->ChangeJoinKind(join, dialog.GetKind(), true))
            Invalidate();
    }
    Default();
}

void CJoinEditor::OnKeyDown(UINT key, UINT, UINT)
{
    if (key == VK_DELETE && rules && rules->GetSelectedJoin()) {
        rules->DeleteSelectedJoin();
        Invalidate();
    }
    Default();
}

void CJoinEditor::AddJoin(std::unique_ptr<CFieldJoin> join)
{
    if (rules)
        rules->AddDroppedJoin(std::move(join));
    Invalidate();
}
