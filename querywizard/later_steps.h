// Steps 3 to 5 of the wizard (relationships, criteria, variables) as far as
// this version has them: their headings, their share of the command text
// and their resets.
// FIXME: the criteria grid and the variables grid.
#pragma once
#include "data_source_property_base.h"
#include "join_editor.h"
#include "join_rules.h"
#include "platform/ui/tool_bar.h"
#include <memory>
#include <string>

class JoinEditorData;
class StringMap;
struct VariablesStepData;
struct WhereStepData;

constexpr UINT IDD_JOINS_PAGE = 4052, IDD_WHERE_PAGE = 4053, IDD_VARIABLES_PAGE = 4057;

class CJoinsPage : public CDataSourcePropertyBase, public JoinRulesHost {
    KV_DECLARE_DYNAMIC(CJoinsPage)
public:
    CJoinsPage();
    void SetData(JoinEditorData *record);
    // " FROM " with the outer-join piece or the selected fields' tables;
    // the inner joins' conditions for the WHERE clause.
    int BuildFromClause(std::string &innerJoins, std::string &from) const;
    void Reset() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    BOOL OnWizardFinish() override;
    // Tables joining and leaving the query make and remove joins.
    LRESULT OnQueryChanged(WPARAM code, LPARAM item) override;
    BOOL OnInitDialog() override;
    // Called by the sheet on Finish from any step.
    void CheckOuterJoinTables();
    JoinRules *GetRules() { return rules.get(); }
    CJoinEditor &GetEditor() { return editor; }
    // The join-kind toolbar (1064, joins_page_toolbar.cpp): its buttons
    // follow the selected join (null: all disabled) and change its kind.
    ToolBar &GetJoinKindBar() { return joinKinds; }
    void UpdateJoinKindBar(CFieldJoin *join);

protected:
    BOOL OnJoinKind(UINT id); // not handled without a selected join
    void OnAutoJoin();
    void OnDestroy();
    KV_DECLARE_MESSAGE_MAP()

private:
    std::vector<CSQLTable *> QueryTables() const override;
    void SelectionChanged(CFieldJoin *join) override;
    void JoinsChanged() override;
    void UpdateWizardButtons();
    // Says that a join is needed when there is none.
    bool RefuseWithoutJoin();
    void CreateJoinKindBar();

    JoinEditorData *data = nullptr;
    std::unique_ptr<JoinRules> rules;
    CJoinEditor editor;
    ToolBar joinKinds;
    BOOL refresh = TRUE; // the editor's windows are made anew on the next entry
};

class CWherePage : public CDataSourcePropertyBase {
    KV_DECLARE_DYNAMIC(CWherePage)
public:
    CWherePage();
    void SetData(WhereStepData *record) { data = record; }
    std::string GetWhereClause() const;
    void Reset() override;
    BOOL OnSetActive() override;

private:
    WhereStepData *data = nullptr;
};

class CDefineVariables : public CDataSourcePropertyBase {
    KV_DECLARE_DYNAMIC(CDefineVariables)
public:
    CDefineVariables();
    void SetData(VariablesStepData *record, StringMap *variables)
    {
        data = record;
        variableNames = variables;
    }
    void Reset() override;
    BOOL OnSetActive() override;

private:
    VariablesStepData *data = nullptr;
    StringMap *variableNames = nullptr;
};
