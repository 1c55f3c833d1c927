// Step 3 of the wizard (relationships): the join editor, its share of the
// command text and its reset. Steps 4 and 5 have their own files.
#pragma once
#include "data_source_property_base.h"
#include "define_variables.h"
#include "where_page.h"
#include "join_editor.h"
#include "join_rules.h"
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

protected:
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

    JoinEditorData *data = nullptr;
    std::unique_ptr<JoinRules> rules;
    CJoinEditor editor;
    BOOL refresh = TRUE; // the editor's windows are made anew on the next entry
};
