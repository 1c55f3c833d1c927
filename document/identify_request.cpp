/*
 * Turns the findings of a path run into text: rows for the results list, warnings, and lines for
 * History. Apart from Reset, the methods only read what the caller has put into the public fields,
 * so they can be called in any order once those are filled. Both lists walk the kinds in the
 * LISTED order and skip a kind whose result is -1.
 */
#include "identify_request.h"
#include "model/path_texts.h"
#include "platform/ui/resources.h"

namespace {

constexpr UINT IDS_NONE = 245;
constexpr UINT IDS_KIND_FIRST = 4953; // "Critical Path", "Optimal Path", "Most Likely Path", "Normalized Path"
constexpr UINT IDS_NO_CRITERIA = 4959;
constexpr UINT IDS_MORE_THAN_ONE_CRITICAL = 4960, IDS_MORE_THAN_ONE_OPTIMAL = 4961,
               IDS_MORE_THAN_ONE_NORMALIZED = 4962;
constexpr UINT IDS_HISTORY_TITLE = 4964;

// The kinds in the order the results and the History list them.
constexpr IDENTIFY_REQUEST::Kind LISTED[] = {IDENTIFY_REQUEST::CRITICAL, IDENTIFY_REQUEST::OPTIMAL,
                                             IDENTIFY_REQUEST::MOST_LIKELY, IDENTIFY_REQUEST::NORMALIZED};

std::string KindText(IDENTIFY_REQUEST::Kind kind)
{
    // The four texts must keep consecutive resource ids in the order of the Kind enum: NORMALIZED
    // is 3, so it loads 4956.
    return LoadResourceString(IDS_KIND_FIRST + UINT(kind));
}

bool ByCriteria(IDENTIFY_REQUEST::Kind kind)
{
    return kind == IDENTIFY_REQUEST::CRITICAL || kind == IDENTIFY_REQUEST::OPTIMAL;
}

} // namespace

void IDENTIFY_REQUEST::Reset()
{
    criteria.clear();
    criteriaText.clear();
    for (int k = 0; k < KIND_COUNT; ++k) {
        find[k] = true;
        // Id 0 counts as a finding; only -1 means none.
        result[k] = -1;
        names[k].clear();
    }
    for (bool &type : scope)
        type = true;
}

std::vector<IDENTIFY_REQUEST::ResultRow> IDENTIFY_REQUEST::ResultRows() const
{
    std::vector<ResultRow> rows;
    for (Kind kind : LISTED) {
        if (result[kind] == -1)
            continue;
        const std::string identified = KindText(kind);
        const std::string shown = ByCriteria(kind) ? criteriaText : LoadResourceString(IDS_NONE);
        // A kind with a result but no names adds no row.
        for (const std::string &name : names[kind])
            rows.push_back({identified, name, shown});
    }
    return rows;
}

std::string IDENTIFY_REQUEST::Warnings() const
{
    std::string text;
    const auto add = [&](UINT id) { text += LoadResourceString(id) + "\r\n"; };
    // The warnings go by the number of names and not by result; several most likely paths give
    // none.
    if (names[CRITICAL].size() > 1)
        add(IDS_MORE_THAN_ONE_CRITICAL);
    if (names[OPTIMAL].size() > 1)
        add(IDS_MORE_THAN_ONE_OPTIMAL);
    if (names[NORMALIZED].size() > 1)
        add(IDS_MORE_THAN_ONE_NORMALIZED);
    // Said only when at least one of the two kinds was asked for and neither has a name.
    if (names[CRITICAL].empty() && names[OPTIMAL].empty() && (find[CRITICAL] || find[OPTIMAL]))
        add(IDS_NO_CRITERIA);
    return text;
}

std::string IDENTIFY_REQUEST::HistoryCriteria() const
{
    std::string text;
    for (const IDENTIFY_CRITERION &criterion : criteria) {
        if (!text.empty())
            text += ',';
        text += criterion.name;
    }
    return "(" + text + ")";
}

std::vector<std::string> IDENTIFY_REQUEST::HistoryLines(std::time_t when) const
{
    std::vector<std::string> lines{LoadResourceString(IDS_HISTORY_TITLE) + CtimeText(int64_t(when))};
    const std::string joined = HistoryCriteria();
    for (Kind kind : LISTED) {
        if (result[kind] == -1)
            continue;
        // With the criteria Cost and Time, a critical path's line reads "Critical Path
        // Identified(Cost,Time): " and the name; kinds not found by criteria get no parentheses.
        const std::string head = KindText(kind) + " Identified" + (ByCriteria(kind) ? joined : "") + ": ";
        for (const std::string &name : names[kind])
            lines.push_back(head + name);
    }
    return lines;
}
