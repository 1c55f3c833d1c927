// The choices and the findings of one Identify Paths run: the data fields
// to compare paths by, which kinds of path to find among which path types,
// and for each kind the id found (-1 for none) and the names of the paths
// found. It also gives the rows and warnings the results window shows and
// the lines the History sheet gets.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

struct IDENTIFY_CRITERION {
    std::string name;
    int32_t index = 0; // the data field's position
};

class IDENTIFY_REQUEST {
public:
    enum Kind { CRITICAL, OPTIMAL, MOST_LIKELY, NORMALIZED, KIND_COUNT };

    struct ResultRow {
        std::string identified, name, criteria;
    };

    IDENTIFY_REQUEST() { Reset(); }
    // No criteria, nothing found, every choice on.
    void Reset();

    // The rows of the results list: critical, optimal, most likely and
    // normalized names in that order, each kind only when it has a result.
    std::vector<ResultRow> ResultRows() const;
    // The warnings, each ended by "\r\n".
    std::string Warnings() const;
    // "(" the criteria names joined by "," ")"; "()" without criteria.
    std::string HistoryCriteria() const;
    // The History entry: the title with the time (ctime without its line
    // end), then one line per name found.
    std::vector<std::string> HistoryLines(std::time_t when) const;

    std::vector<IDENTIFY_CRITERION> criteria;
    bool find[KIND_COUNT] = {};
    // Indexed by PATH_TYPE: analysis, manual, simulation.
    bool scope[3] = {};
    int32_t result[KIND_COUNT] = {};
    std::vector<std::string> names[KIND_COUNT];
    std::string criteriaText; // the criteria's Analysis headings, joined by ","
};
