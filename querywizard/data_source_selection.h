// Step 1 of the wizard: the ODBC data sources the driver manager knows.
// Next connects the query's session to the chosen source while a small
// window shows the tables loading; a source that failed or was cancelled
// cannot be chosen again until the list is filled anew.
#pragma once
#include "data_source_property_base.h"
#include "platform/ui/list_ctrl.h"
#include <string>

struct DataSourceStepData;
class TableLoadStatus;

constexpr UINT IDD_DATA_SOURCE_PAGE = 4050;
constexpr int IDC_DATA_SOURCES = 1011, IDC_ADD_DATA_SOURCE = 1067, IDC_DATA_SOURCE_PICTURE = 1076;

class CDataSourceSelection : public CDataSourcePropertyBase {
    KV_DECLARE_DYNAMIC(CDataSourceSelection)
public:
    CDataSourceSelection();
    // The query's record of the step: the name last asked for.
    void SetData(DataSourceStepData *record) { data = record; }

    // Lists the sources (item data 1: may be opened); their number. With
    // none, asks whether to define one, and ends the wizard when not.
    int FillDataSourceList();
    // Runs the data-source administrator and waits until it ends; false
    // when there is none or it could not start (the user is told).
    bool RunOdbcAdministrator();
    void UpdateWizardButtons();
    ListCtrl &GetList() { return list; }

    void DoDataExchange(DataExchange *dx) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

protected:
    // The administrator, then the list filled anew.
    void OnAddDataSource();
    void OnListDoubleClick(NMHDR *header, LRESULT *result);
    void OnListItemChanged(NMHDR *header, LRESULT *result);
    KV_DECLARE_MESSAGE_MAP()

private:
    // The connect of Next: the session's result code.
    int ConnectChosenSource(TableLoadStatus *status);
    int OpenWithLogin();
    void RefuseItem(int item);
    std::string &RememberedName();

    int created = 1;
    ListCtrl list;
    DataSourceStepData *data = nullptr;
    std::string ownName; // without a query record
};
