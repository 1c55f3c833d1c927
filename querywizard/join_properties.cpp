/*
 * Lets the user pick a join's kind with three radio buttons whose control ids are the kind values
 * themselves. OnInitDialog fills in the explanations and checks the starting kind; each click then
 * goes through Choose, which records the new kind for GetKind. No join is changed here.
 */
#include "join_properties.h"
#include "field_join.h"
#include "string_table.h"

namespace {

constexpr int IDC_LEFT_OUTER_TEXT = 1000, IDC_RIGHT_OUTER_TEXT = 1001;

// "%1" and "%2" replaced in one pass, so a table name holding either is
// taken as it stands.
std::string Explained(UINT textId, const std::string &first, const std::string &second)
{
    const std::string text = QwLoadString(textId);
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The bounds check lets a percent sign at the end of the text be copied as it is. With
        // "a%2" as first name, "%1" becomes "a%2" and is not expanded again.
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
            out += text[++i] == '1' ? first : second;
            continue;
        }
        out += text[i];
    }
    return out;
}

} // namespace

KV_IMPLEMENT_DYNAMIC(CJoinProperties, Dialog)

KV_BEGIN_MESSAGE_MAP(CJoinProperties, Dialog)
    MapCommand(IDC_INNER_JOIN, &CJoinProperties::OnInner),
    MapCommand(IDC_LEFT_OUTER_JOIN, &CJoinProperties::OnLeftOuter),
    MapCommand(IDC_RIGHT_OUTER_JOIN, &CJoinProperties::OnRightOuter),
KV_END_MESSAGE_MAP()

CJoinProperties::CJoinProperties(std::string first, std::string second, UINT kind, Window *parent)
    : Dialog(IDD_JOIN_PROPERTIES, parent), firstTable(std::move(first)), secondTable(std::move(second)), kind(kind)
{
}

BOOL CJoinProperties::OnInitDialog()
{
    const BOOL result = Dialog::OnInitDialog();
    SetDlgItemText(IDC_LEFT_OUTER_TEXT, Explained(IDS_LEFT_OUTER_EXPLAINED, firstTable, secondTable).c_str());
    SetDlgItemText(IDC_RIGHT_OUTER_TEXT, Explained(IDS_RIGHT_OUTER_EXPLAINED, firstTable, secondTable).c_str());
    // The kind must be one of the ids in this range, as it is passed on as the button to check.
    CheckRadioButton(IDC_INNER_JOIN, IDC_RIGHT_OUTER_JOIN, static_cast<int>(kind));
    return result;
}

void CJoinProperties::Choose(UINT chosen)
{
    kind = chosen;
    CheckRadioButton(IDC_INNER_JOIN, IDC_RIGHT_OUTER_JOIN, static_cast<int>(kind));
}
