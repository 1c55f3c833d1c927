// The modal Identify Paths dialog (template 247): which data fields to
// compare paths by, which paths to find (optimal, critical, most likely,
// normalized) and among which path types. The seven choices are kept in
// the settings "IdentifyPathsSettings".
#pragma once
#include "tool_dialog.h"
#include "document/identify_request.h"
#include <string>
#include <utility>
#include <vector>

class ListBox;

class IDENTIFY_PATHS_DLG : public TOOL_DIALOG {
    KV_DECLARE_DYNAMIC(IDENTIFY_PATHS_DLG)
public:
    static constexpr UINT IDD = 247;
    static constexpr int IDC_OPTIMAL = 1000, IDC_CRITICAL = 1001, IDC_MOST_LIKELY = 1002, IDC_NORMALIZED = 1003,
                         IDC_MANUAL = 1004, IDC_SIMULATION = 1005, IDC_ANALYSIS = 1006, IDC_FIELDS = 1007,
                         IDC_COMPARE = 1008, IDC_ADD = 1009, IDC_REMOVE = 1010;

    // The data fields as name and position; `exists` by path type
    // (analysis, manual, simulation): whether such saved paths exist.
    IDENTIFY_PATHS_DLG(const std::vector<std::pair<std::string, int>> &dataFields, const bool exists[3],
                       Window *parent);

    BOOL OnInitDialog() override;
    void OnOK() override;

    IDENTIFY_REQUEST request;

private:
    void OnAdd();
    void OnRemove();
    void OnClickedRange(UINT id);
    void UpdateControls();
    bool Checked(int id) const;
    // The field's position, by name; -1 for none.
    int IndexOf(const std::string &name) const;
    ListBox *List(int id);

    std::vector<std::pair<std::string, int>> fields;
    bool typeExists[3];
    KV_DECLARE_MESSAGE_MAP()
};
