#include "later_steps.h"
#include "database_open.h"
#include "join_editor_data.h"
#include "sql_table.h"
#include "string_map.h"
#include "string_table.h"
#include "wizard_step_data.h"

namespace {

void AllButtons(CDataSourcePropertyBase &page)
{
    if (CDatabaseOpen *query = page.GetQuery()) {
        query->ShowFinishButton(TRUE);
        query->SetStepButtons(PSWIZB_BACK | PSWIZB_NEXT | PSWIZB_FINISH);
    }
}

} // namespace

KV_IMPLEMENT_DYNAMIC(CJoinsPage, CDataSourcePropertyBase)

CJoinsPage::CJoinsPage() : CDataSourcePropertyBase(IDD_JOINS_PAGE) {}

int CJoinsPage::BuildFromClause(std::string &innerJoins, std::string &from) const
{
    innerJoins.clear();
    from.clear();
    std::vector<CSQLTable *> selected;
    if (!CollectSelectedTables(selected))
        return 0;
    from = QwLoadString(IDS_SYNTAX_FROM);
    for (size_t i = 0; i < selected.size(); ++i) {
        std::string name;
        selected[i]->BuildFullName(name, true);
        from += " " + name + " " + selected[i]->GetAliasQuoted();
        if (i + 1 < selected.size())
            from += ",\r\n";
    }
    return 0;
}

void CJoinsPage::Reset()
{
    if (data)
        data->ResetJoins();
}

BOOL CJoinsPage::OnSetActive()
{
    CDataSourcePropertyBase::OnSetActive();
    AllButtons(*this);
    return TRUE;
}

KV_IMPLEMENT_DYNAMIC(CWherePage, CDataSourcePropertyBase)

CWherePage::CWherePage() : CDataSourcePropertyBase(IDD_WHERE_PAGE) {}

std::string CWherePage::GetWhereClause() const
{
    return data ? data->criteriaText : std::string();
}

void CWherePage::Reset()
{
    if (data)
        data->Reset();
}

BOOL CWherePage::OnSetActive()
{
    CDataSourcePropertyBase::OnSetActive();
    AllButtons(*this);
    return TRUE;
}

KV_IMPLEMENT_DYNAMIC(CDefineVariables, CDataSourcePropertyBase)

CDefineVariables::CDefineVariables() : CDataSourcePropertyBase(IDD_VARIABLES_PAGE) {}

void CDefineVariables::Reset()
{
    if (data) {
        data->gridContents.clear();
        data->reloadFlag = 1;
    }
    if (variableNames)
        variableNames->RemoveAll();
}

BOOL CDefineVariables::OnSetActive()
{
    CDataSourcePropertyBase::OnSetActive();
    AllButtons(*this);
    return TRUE;
}
