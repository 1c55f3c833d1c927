// Step 3 of the wizard (relationships): the join editor, its share of the
// command text and its reset. Steps 4 and 5 have their own files.
#pragma once
#include "data_source_property_base.h"
#include "define_variables.h"
#include "where_page.h"
#include "join_editor.h"
#include "join_rules.h"
#include "platform/ui/tool_bar.h"
#include <memory>
#include <string>

class JoinEditorData;

constexpr UINT IDD_JOINS_PAGE = 4052;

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
