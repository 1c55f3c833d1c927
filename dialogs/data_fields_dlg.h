// Edit Diagram Data Fields (template 147): the list of the diagram's data
// fields (name, number format, shown in the totals, initial value) with
// Insert, Change and Delete, working straight on the worksheet's Data
// sheet. Opened with an operation, it runs that one at once and closes
// itself: with OK when it was carried out, with Cancel when the user
// cancelled it.
#pragma once
#include "ellipsis_list_ctrl.h"
#include "tool_dialog.h"
#include <string>
#include <vector>

class CF1Book;
class DataFieldSheet;
class NEW_FIELD_DLG;

class DATA_FIELDS_DLG : public TOOL_DIALOG {
    KV_DECLARE_DYNAMIC(DATA_FIELDS_DLG)
public:
    static constexpr UINT IDD = 147;
    static constexpr int IDC_LIST = 1016, IDC_INSERT = 1017, IDC_CHANGE = 1018, IDC_DELETE = 1019;
    static constexpr UINT WMU_RUN_OPERATION = 1154;
    static constexpr UINT IDS_DELETE_QUESTION = 1333, IDS_TOO_MANY = 1426;
    enum Operation : int { OP_NONE = 0, OP_INSERT = 1, OP_CHANGE = 2, OP_DELETE = 3 };

    explicit DATA_FIELDS_DLG(Window *parent);

    // The worksheet the fields live in; none: an empty list, nothing to do.
    void SetSheet(DataFieldSheet *view);
    void SetOperation(int op) { operation = op; }
    void SetFieldIndex(int index) { fieldIndex = index; }

    // The operations; each true when it was carried out.
    bool Insert();
    bool Change();
    bool Delete();

    // For each field now, the index it had when the dialog opened (-1 for a
    // field inserted since): the fields themselves, whatever their names.
    const std::vector<int> &OriginalFields() const { return originalFields; }
    int OriginalFieldCount() const { return originalCount; }
    // Where the last insert put its field (after this index) and which
    // field the last delete removed.
    int InsertedAfter() const { return insertedAfter; }
    int DeletedField() const { return deletedField; }

    ELLIPSIS_LIST_CTRL &List() { return list; }

    BOOL OnInitDialog() override;

protected:
    LRESULT OnRunOperation(WPARAM, LPARAM);
    void OnInsert() { Insert(); }
    void OnChange() { Change(); }
    void OnDelete() { Delete(); }
    void OnItemChanged(NMHDR *, LRESULT *result);
    KV_DECLARE_MESSAGE_MAP()

private:
    // The field an operation works on: the one given at opening, else the selected row.
    int TargetField() const;
    void FillList();
    void SetRowTexts(int row, int column, bool insert);
    void SelectRow(int row);
    void UpdateButtons();
    void InsertColumn(NEW_FIELD_DLG &dialog, int column);
    void Recount();
    // Puts the field window's cell into (row, column) of the Data sheet.
    void PutCell(NEW_FIELD_DLG &dialog, int row, int column);
    void SetSwitch(int column, bool show);

    ELLIPSIS_LIST_CTRL list;
    DataFieldSheet *sheet = nullptr;
    int operation = OP_NONE;
    int fieldIndex = -1;
    int fieldCount = 0;
    int originalCount = 0;
    std::vector<int> originalFields;
    int insertedAfter = -1;
    int deletedField = -1;
    bool buttonsEnabled = true;
};
