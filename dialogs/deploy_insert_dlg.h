// The modal Insert Deployment Table dialog (template 158): one of nine
// insert styles (which sides show labels; styles 4 to 9 have a single row
// or column) and the numbers of rows and columns. It edits a copy of the
// table settings; OK stores the counts and the chosen style into it.
#pragma once
#include "spiner.h"
#include "model/deploy_table_settings.h"
#include "platform/ui/dialog.h"

class DEPLOY_INSERT_DLG : public Dialog {
    KV_DECLARE_DYNAMIC(DEPLOY_INSERT_DLG)
public:
    static constexpr UINT IDD = 158;
    static constexpr int IDC_STYLE_FIRST = 200, STYLE_COUNT = 9, IDC_ROWS = 13, IDC_COLUMNS = 14;

    explicit DEPLOY_INSERT_DLG(const DEPLOY_TABLE_SETTINGS &initial, Window *parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(DataExchange *dx) override;
    void OnOK() override;

    DEPLOY_TABLE_SETTINGS settings;

protected:
    void OnStyleClicked(UINT id);
    KV_DECLARE_MESSAGE_MAP()

private:
    // The count a style forces is shown read-only.
    void FollowStyle(int style);

    int32_t rows = 3;
    int32_t columns = 3;
    SPINER rowSpinner;
    SPINER columnSpinner;
};
