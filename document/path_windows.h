// What the worksheet view's path commands ask of the dialogs above it:
// the sort keys of the Analysis rows, the Identify Paths choices and the
// window of its results, a new path's name and description, and one
// path's statistics. The dialogs layer implements it and the application
// makes it current; without one (in a test) nothing is asked and every
// question is answered as cancelled.
#pragma once
#include <string>
#include <utility>
#include <vector>

class IDENTIFY_REQUEST;
class PATH_RECORD;

class PathWindows {
public:
    virtual ~PathWindows() = default;

    static PathWindows *Current();
    static void SetCurrent(PathWindows *windows);

    // Sort Paths on the headings of the Analysis columns: true on OK with
    // the keys (1-based columns, negated for descending).
    virtual bool AskSortKeys(const std::vector<std::string> &headings, std::vector<int> &keys) = 0;
    // Identify Paths with the shown data fields (name and index); `exists`
    // tells, by path type, whether such saved paths exist. True on Run,
    // with the choices in the request.
    virtual bool AskIdentify(const std::vector<std::pair<std::string, int>> &fields, const bool exists[3],
                             IDENTIFY_REQUEST &request) = 0;
    // The results window, opened when needed, showing the request.
    virtual void ShowIdentifyResults(const IDENTIFY_REQUEST &request) = 0;
    // Save Path As New: true on OK with the two texts.
    virtual bool AskNewPath(std::string &name, std::string &description) = 0;
    virtual void ShowPathStatistics(const PATH_RECORD &record, const std::string &name,
                                    const std::string &description) = 0;
};
