// Step 2 of the wizard, "Select Data": the data source's tables in a tree
// on the left, the fields to retrieve in a list on the right. Fields and
// tables are dragged (or double-clicked) from the tree into the list; the
// step keeps the query's selected fields and builds the select list of the
// command text, with the variable names as aliases.
#pragma once
#include "data_source_property_base.h"
#include "database_tree_ctrl.h"
#include "selected_list_ctrl.h"
#include <string>

class StringMap;

constexpr UINT IDD_TABLE_SELECT_PAGE = 4051;
constexpr int IDC_TABLE_TREE = 1000, IDC_SELECTED_FIELDS = 1002, IDC_SORT_FIELDS = 1057;

class CTableSelect : public CDataSourcePropertyBase {
    KV_DECLARE_DYNAMIC(CTableSelect)
public:
    CTableSelect();
    // The query's variable-name map and the second map it shares with step 5.
    void SetStringMaps(StringMap *variables, StringMap *second);
    void SetFieldList(CSQLTables *tableList, CSQLFields *fieldList) override;

    // Appends the select list: " ref[ AS "name"]" per field, ", " between
    // them, "\r\n" after every fourth field and after the last.
    void GetSelectList(std::string &out);
    void UpdateWizardButtons();
    // Removes every selected field from the query.
    void EmptySelection();
    LRESULT OnQueryChanged(WPARAM code, LPARAM item) override;

    CDatabaseTreeCtrl &GetTree() { return tree; }
    CSelectedListCtrl &GetList() { return list; }

    void DoDataExchange(DataExchange *dx) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    LRESULT OnWizardBack() override;

protected:
    void OnSortFields();
    void OnTreeActivate(NMHDR *header, LRESULT *result);
    void OnListActivate(NMHDR *header, LRESULT *result);
    void OnListChanged(NMHDR *header, LRESULT *result);
    void OnListDeleteItem(NMHDR *header, LRESULT *result);
    void OnDestroy();
    KV_DECLARE_MESSAGE_MAP()

private:
    StringMap *variableNames = nullptr;
    StringMap *secondMap = nullptr;
    CSelectedListCtrl list;
    CDatabaseTreeCtrl tree;
    int sortFlag = 1;
};
