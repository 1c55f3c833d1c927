// The path windows as the worksheet view's commands open them: Sort Paths,
// Identify Paths and its results window, Save Path As New and Path
// Statistics. The application makes one current at start.
#pragma once
#include "document/path_windows.h"

class PATH_DIALOGS : public PathWindows {
public:
    bool AskSortKeys(const std::vector<std::string> &headings, std::vector<int> &keys) override;
    bool AskIdentify(const std::vector<std::pair<std::string, int>> &fields, const bool exists[3],
                     IDENTIFY_REQUEST &request) override;
    void ShowIdentifyResults(const IDENTIFY_REQUEST &request) override;
    bool AskNewPath(std::string &name, std::string &description) override;
    void ShowPathStatistics(const PATH_RECORD &record, const std::string &name,
                            const std::string &description) override;
};
