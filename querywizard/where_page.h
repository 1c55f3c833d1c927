// Step 4 of the wizard: the criteria. The query's tables with their fields
// in a tree, the scalar functions the data source supports, and the
// criteria grid; fields and functions reach the grid by drag and drop or by
// double-click, and "Prompt For Value ..." writes a run-time prompt into
// the current cell. The step gives the command text its criteria clause.
#pragma once
#include "data_source_property_base.h"
#include "database_tree_ctrl.h"
#include "function_list_box.h"
#include "where_grid.h"
#include <string>
#include <vector>

struct WhereStepData;

constexpr UINT IDD_WHERE_PAGE = 4053;

class CWherePage : public CDataSourcePropertyBase {
    KV_DECLARE_DYNAMIC(CWherePage)
public:
    CWherePage();
    void SetData(WhereStepData *record);
    // "(" criteria ")" for the command text, or an empty text when there are none.
    std::string GetWhereClause();
    // The selected tables' full names in the text become their quoted aliases.
    void ResolveTableNames(std::string &text) const;
    // Forgets the criteria and empties the grid.
    void ResetCriteria();
    BOOL FillFieldTree();
    CWhereGrid &GetGrid() { return grid; }
    CFunctionListBox &GetFunctionList() { return functions; }
    // The fields of the query's tables, as the grid names and resolves them.
    std::vector<const CSQLField *> QueryFields() const;

    // Double-click insertion: a field into the current expression cell, the
    // function entry's template into the current cell.
    void InsertTreeField(CSQLItem *item);
    void InsertFunction(int index);
    void OnPromptForValue();

    void Reset() override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    LRESULT OnWizardBack() override;
    BOOL OnWizardFinish() override;
    LRESULT OnQueryChanged(WPARAM code, LPARAM item) override;

protected:
    void DoDataExchange(DataExchange *dx) override;
    void OnTreeDblClk(NMHDR *header, LRESULT *result);
    void OnFunctionDblClk();
    void OnGridChange();
    LRESULT OnGridNotice(WPARAM code, LPARAM lParam);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT *result) override;
    KV_DECLARE_MESSAGE_MAP()

private:
    // Refuses a half-filled criterion with a message.
    bool HasIncompleteRow();
    // The grid's cells and criteria text into the step's record.
    void StoreGrid();

    WhereStepData *data = nullptr;
    CWhereGrid grid;
    CFunctionListBox functions;
    CDatabaseTreeCtrl tree;
    // The grid's rows make the criteria: set once a stored grid was applied
    // or the user changed a cell, so that a stored text without its grid is kept.
    bool gridOwnsText = false;
};
