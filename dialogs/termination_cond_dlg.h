// Condition for Termination: one row per data field shown on the Data
// sheet (the field, a comparison, a threshold, AND or OR to the next row)
// from which the simulation's termination condition is built. The rows
// are the worksheet view's CONDITION_ITEMs; Run is the whole command.
#pragma once
#include "platform/ui/dialog.h"
#include "views/condition_item.h"
#include <memory>
#include <vector>

class ComboBox;
class Edit;
class MAIN_SS_VIEW;
class Static;

class TERMINATION_COND_DLG : public Dialog {
public:
    static constexpr UINT TEMPLATE_ID = 230;
    static constexpr UINT IDC_SHOW_CONDITION = 1045, IDC_CLEAR = 1046;
    static constexpr UINT FIRST_ROW_ID = 2000; // four ids per row

    TERMINATION_COND_DLG(MAIN_SS_VIEW &view, Window *parent);
    ~TERMINATION_COND_DLG() override;

    // The command: nothing without data fields; after a hand edit of the
    // formula only when the user agrees to lose it. True after OK.
    static bool Run(MAIN_SS_VIEW &view);
    // Makes the worksheet views run it (the application does at its start).
    static void Install(bool on);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnClear();

    // The rows as the window leaves them after OK.
    bool showCondition = false;
    bool noCondition = false;
    bool missingThreshold = false;
    int RowCount() const { return int(rows.size()); }
    // For tests and the walk-through: a row's comparison, threshold text
    // and connector.
    void SetRow(int row, int comparison, const std::string &threshold, int connector);
    void GetRow(int row, int &comparison, std::string &threshold, int &connector) const;

private:
    struct ROW {
        int column = 0;
        std::unique_ptr<Static> name;
        std::unique_ptr<ComboBox> sign;
        std::unique_ptr<Edit> value;
        std::unique_ptr<ComboBox> connector; // none on the last row
    };
    void MakeRows();
    void MakeRow(int index, int column, const std::string &name, const std::string &threshold, bool last);
    void RestoreChoices();
    void FitHeight();
    CONDITION_ITEM &ItemOfRow(int row, int column);

    MAIN_SS_VIEW &view;
    std::vector<ROW> rows;
    KV_DECLARE_MESSAGE_MAP()
};
