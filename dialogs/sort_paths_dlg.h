// The modal Sort Paths dialog (template 244): the Analysis sheet's path
// rows are sorted by keys, each key naming one of the sheet's columns by
// its heading, ascending or descending.
#pragma once
#include "tool_dialog.h"
#include <cstdint>
#include <string>
#include <vector>

class ComboBox;

class SORT_PATHS_DLG : public TOOL_DIALOG {
    KV_DECLARE_DYNAMIC(SORT_PATHS_DLG)
public:
    static constexpr UINT IDD = 244;
    static constexpr int IDC_ROWS = 1062, IDC_COLUMNS = 1063, IDC_KEY = 1064, IDC_REFERENCE = 1065,
                         IDC_ASCENDING = 1066, IDC_DESCENDING = 1067;

    explicit SORT_PATHS_DLG(Window *parent);

    // The headings of the columns, from column 1; one key per heading,
    // each on column 1.
    void SetReferences(const std::vector<std::string> &headings);
    // The data-field columns first (5, 6, ...), then the four fixed
    // columns 1 to 4.
    void SetDefaultKeys();
    // The keys for the sheet's sort: the 1-based columns, negated for a
    // descending sort.
    std::vector<int> SortKeys() const;

    BOOL OnInitDialog() override;
    void OnOK() override;

    int32_t byColumns = 0;
    int32_t descending = 0;
    std::vector<std::string> references;
    std::vector<int32_t> keys; // 1-based column of each key

private:
    void OnKeyChosen();
    void OnReferenceChosen();
    void ShowKeyReference();
    ComboBox *Combo(int id);
    KV_DECLARE_MESSAGE_MAP()
};
