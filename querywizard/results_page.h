// Step 6 of the wizard: the command text as built (the user may edit it)
// and the query file to save the query to on Finish.
#pragma once
#include "data_source_property_base.h"

struct ResultsStepData;

constexpr UINT IDD_RESULTS_PAGE = 4054;
constexpr int IDC_COMMAND_TEXT = 1019, IDC_QUERY_PATH = 1065, IDC_BROWSE_QUERY = 1066;

class CResultsPage : public CDataSourcePropertyBase {
    KV_DECLARE_DYNAMIC(CResultsPage)
public:
    CResultsPage();
    // The query's record of the step: the text, the output choice, the path.
    void SetData(ResultsStepData *record) { data = record; }

    void Reset() override;
    LRESULT OnQueryChanged(WPARAM code, LPARAM item) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;
    BOOL OnWizardFinish() override;
    void DoDataExchange(DataExchange *dx) override;

protected:
    void OnBrowse();
    void OnOutputChoice(UINT id);
    KV_DECLARE_MESSAGE_MAP()

private:
    // Saves the query to the path the user gave; false when the user chose
    // Cancel at the overwrite question.
    bool SaveToPath();
    ResultsStepData *data = nullptr;
};
