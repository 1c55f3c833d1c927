// What every step of the query wizard shares: the query's session, the
// session's table list and the query's selected fields, the large title on
// control 1063, connecting again to the data source, and the Finish that
// ends the wizard (it runs the command text's statement on the source).
#pragma once
#include "platform/ui/property_sheet.h"
#include <vector>

class CDatabaseOpen;
class CODBCSession;
class CSQLFields;
class CSQLItem;
class CSQLTable;
class CSQLTables;

constexpr int IDC_STEP_TITLE = 1063;

class CDataSourcePropertyBase : public PropertyPage {
    KV_DECLARE_DYNAMIC(CDataSourcePropertyBase)
public:
    explicit CDataSourcePropertyBase(UINT dialogId);

    virtual void SetSession(CODBCSession *connection) { session = connection; }
    virtual void SetFieldList(CSQLTables *tableList, CSQLFields *fieldList);
    // Forgets what the step holds of the query.
    virtual void Reset() {}
    // Connects again with the stored connect string; false (and step 1
    // shown) when the user cancelled or the driver failed.
    virtual BOOL ConnectDataSource();
    // A change of the query (WMU_QUERY_CHANGED passed on by the sheet).
    virtual LRESULT OnQueryChanged(WPARAM /*code*/, LPARAM /*item*/) { return 0; }

    CODBCSession *GetSession() const { return session; }
    int CountSelectedTables() const;
    // Appends each distinct table of the selected fields once, by name, in
    // order of first occurrence; the list's count.
    int CollectSelectedTables(std::vector<CSQLTable *> &out) const;
    // 1 for a selected field, or a table one of whose fields is selected.
    BOOL IsItemSelected(const CSQLItem *item) const;
    UINT GetPageId() const { return pageId; }
    CDatabaseOpen *GetQuery() const;

    BOOL OnInitDialog() override;
    // The sheet's caption becomes the step's ("... - Step n of 6").
    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;

protected:
    CODBCSession *session = nullptr;
    CSQLTables *tables = nullptr;
    CSQLFields *fields = nullptr;
    UINT pageId = 0;
};

// The title font, twice the dialog font's size, shared by every step.
Font *StepTitleFont(Font *dialogFont);
