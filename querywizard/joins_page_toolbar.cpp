// The join-kind toolbar of step 3: three check-group buttons (inner, left
// outer, right outer) beside the join editor, in place of the frame 1064.
// They show the selected join's kind, offer only the outer joins the data
// source supports, and change the selected join's kind.
#include "later_steps.h"
#include "field_join.h"
#include "odbc_session.h"

namespace {

constexpr UINT IDC_JOIN_KIND_BAR = 1064;
constexpr UINT IDB_JOIN_KINDS = 130;
constexpr UINT JOIN_KINDS[] = {IDC_INNER_JOIN, IDC_LEFT_OUTER_JOIN, IDC_RIGHT_OUTER_JOIN};

} // namespace

void CJoinsPage::CreateJoinKindBar()
{
    RECT place {354, 70, 375, 130}; // the frame's place in dialog units
    MapDialogRect(&place);
    if (Window *frame = GetDlgItem(IDC_JOIN_KIND_BAR)) {
        frame->GetWindowRect(&place);
        ScreenToClient(&place);
        frame->DestroyWindow();
    }
    const DWORD style = WS_CHILD | WS_VISIBLE | CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_NORESIZE;
    if (!joinKinds.CreateEx(this, TBSTYLE_TOOLTIPS | TBSTYLE_WRAPABLE, style, RECT {}, IDC_JOIN_KIND_BAR))
        return;
    joinKinds.AddBitmap(3, IDB_JOIN_KINDS);
    TBBUTTON buttons[3];
    for (int i = 0; i < 3; ++i) {
        buttons[i].iBitmap = i;
        buttons[i].idCommand = int(JOIN_KINDS[i]);
        buttons[i].fsState = TBSTATE_ENABLED | TBSTATE_WRAP;
        buttons[i].fsStyle = TBSTYLE_CHECKGROUP;
    }
    joinKinds.AddButtons(3, buttons);
    joinKinds.SetRows(3, TRUE, nullptr);
    joinKinds.MoveWindow(&place);
}

// Without outer-join support the buttons stay as they are; the one of the
// join's kind is pressed and the others released.
void CJoinsPage::UpdateJoinKindBar(CFieldJoin *join)
{
    if (!joinKinds.GetSafeHwnd())
        return;
    if (!join) {
        for (UINT id : JOIN_KINDS)
            joinKinds.EnableButton(id, FALSE);
        return;
    }
    if (!session || !session->HasOuterJoins())
        return;
    const uint32_t caps = session->GetOuterJoinCapabilities();
    joinKinds.EnableButton(IDC_INNER_JOIN, TRUE);
    joinKinds.EnableButton(IDC_LEFT_OUTER_JOIN, (caps & (OUTER_JOIN_LEFT | OUTER_JOIN_FULL)) != 0);
    joinKinds.EnableButton(IDC_RIGHT_OUTER_JOIN, (caps & (OUTER_JOIN_RIGHT | OUTER_JOIN_FULL)) != 0);
    const UINT kind = join->GetKind() == IDC_INNER_JOIN || join->GetKind() == IDC_LEFT_OUTER_JOIN
                          ? join->GetKind()
                          : IDC_RIGHT_OUTER_JOIN;
    for (UINT id : JOIN_KINDS)
        joinKinds.CheckButton(id, id == kind);
}

// A refused change puts the pressed button back on the join's real kind;
// a made one selects the new join, which updates the bar.
BOOL CJoinsPage::OnJoinKind(UINT id)
{
    CFieldJoin *join = rules ? rules->GetSelectedJoin() : nullptr;
    if (!join)
        return FALSE;
    if (!rules->ChangeJoinKind(join, id, true))
        UpdateJoinKindBar(rules->GetSelectedJoin());
    if (editor.GetSafeHwnd())
        editor.Invalidate();
    return TRUE;
}
