// Step 5 of the wizard: the variable that each retrieved field becomes in
// the caller's data. The grid lists the selected fields with an editable
// name beside each; the names go into the wizard's variable-name map, from
// which the select list takes its aliases and the command text its
// variable labels.
#pragma once
#include "data_source_property_base.h"
#include "variable_grid.h"

class StringMap;
struct VariablesStepData;

constexpr UINT IDD_VARIABLES_PAGE = 4057;

class CDefineVariables : public CDataSourcePropertyBase {
    KV_DECLARE_DYNAMIC(CDefineVariables)
public:
    CDefineVariables();
    void SetData(VariablesStepData *record, StringMap *variables)
    {
        data = record;
        variableNames = variables;
    }
    void LoadGrid();
    BOOL CommitVariableNames();
    CVariableGrid &GetGrid() { return grid; }

    void Reset() override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    BOOL OnWizardFinish() override;
    LRESULT OnQueryChanged(WPARAM code, LPARAM item) override;

protected:
    void OnGridChange();
    KV_DECLARE_MESSAGE_MAP()

private:
    VariablesStepData *data = nullptr;
    StringMap *variableNames = nullptr;
    CVariableGrid grid;
};
