// What one Identify Paths run reports: the results rows, the warnings and
// the History lines, from a request filled as a run fills it.
#include "document/identify_request.h"
#include <gtest/gtest.h>

namespace {

// Builds a request as it stands after a run over two criteria. A kind with at least one name gets
// result 1, however many names it has; a kind with an empty list keeps the result a new request
// starts with. MOST_LIKELY is not filled here, so a test that needs it sets it.
IDENTIFY_REQUEST Found(std::vector<std::string> critical, std::vector<std::string> optimal,
                       std::vector<std::string> normalized)
{
    IDENTIFY_REQUEST request;
    request.criteria = {{"Cost", 0}, {"Time", 2}};
    request.criteriaText = "Cost,Time";
    request.names[IDENTIFY_REQUEST::CRITICAL] = std::move(critical);
    request.names[IDENTIFY_REQUEST::OPTIMAL] = std::move(optimal);
    request.names[IDENTIFY_REQUEST::NORMALIZED] = std::move(normalized);
    for (int k : {IDENTIFY_REQUEST::CRITICAL, IDENTIFY_REQUEST::OPTIMAL, IDENTIFY_REQUEST::NORMALIZED})
        if (!request.names[k].empty())
            request.result[k] = 1;
    return request;
}

} // namespace

TEST(IdentifyRequestTest, ResultRowsListTheKindsInOrderWithTheirCriteria)
{
    IDENTIFY_REQUEST request = Found({"P1", "P2"}, {"P3"}, {"P1", "P3"});
    request.names[IDENTIFY_REQUEST::MOST_LIKELY] = {"P4"};
    request.result[IDENTIFY_REQUEST::MOST_LIKELY] = 4;
    std::vector<std::string> shown;
    for (const IDENTIFY_REQUEST::ResultRow &row : request.ResultRows())
        shown.push_back(row.identified + "|" + row.name + "|" + row.criteria);
    // Rows are not merged across kinds: P1 is listed as critical and again as normalized. Only
    // critical and optimal rows carry the criteria text, the other kinds show "none".
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "Critical Path|P1|Cost,Time", "Critical Path|P2|Cost,Time", "Optimal Path|P3|Cost,Time",
                         "Most Likely Path|P4|none", "Normalized Path|P1|none", "Normalized Path|P3|none"}));
}

TEST(IdentifyRequestTest, WarningsByTheTable)
{
    struct Case {
        const char *name;
        IDENTIFY_REQUEST request;
        std::string warnings;
    };
    // No names and neither kind asked for: the empty warning expected below shows that the find
    // flags, not just the missing results, decide.
    IDENTIFY_REQUEST onlyLikely = Found({}, {}, {});
    onlyLikely.find[IDENTIFY_REQUEST::CRITICAL] = onlyLikely.find[IDENTIFY_REQUEST::OPTIMAL] = false;
    const Case cases[] = {
        {"one of each", Found({"A"}, {"B"}, {"C"}), ""},
        {"ties everywhere", Found({"A", "B"}, {"B", "C"}, {"C", "D"}),
         "More than one Critical Path found.\r\nMore than one Optimal Path found.\r\n"
         "More than one Normalized Path found.\r\n"},
        {"critical asked, nothing compared", Found({}, {}, {"C"}),
         "No criteria specified for Critical/Optimal path evaluation. Critical/Optimal Paths will not be "
         "reported.\r\n"},
        {"neither critical nor optimal asked", onlyLikely, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.request.Warnings(), c.warnings) << c.name;
}

TEST(IdentifyRequestTest, HistoryLinesNameTheKindTheCriteriaAndThePath)
{
    IDENTIFY_REQUEST request = Found({}, {"Simulation Path 2"}, {});
    const std::vector<std::string> lines = request.HistoryLines(0);
    // Stops the test before the indexing below could run past a shorter list.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("Identify Path Results: ", 0), 0u);
    // The rest of this line is not compared word for word, only that something follows the prefix
    // and that no newline ends it.
    EXPECT_GT(lines[0].size(), std::string("Identify Path Results: ").size());
    EXPECT_NE(lines[0].back(), '\n');
    EXPECT_EQ(lines[1], "Optimal Path Identified(Cost,Time): Simulation Path 2");

    // criteriaText still holds "Cost,Time", so "()" shows that the History text is built from the
    // criteria list.
    request.criteria.clear();
    EXPECT_EQ(request.HistoryCriteria(), "()");
}

TEST(IdentifyRequestTest, ResetAsksForEverythingAndForgetsTheFindings)
{
    IDENTIFY_REQUEST request = Found({"A"}, {"B"}, {});
    // Switched off first, so that the checks below fail if Reset leaves the flags as they were.
    request.find[IDENTIFY_REQUEST::OPTIMAL] = false;
    request.scope[1] = false;
    request.Reset();
    EXPECT_TRUE(request.criteria.empty());
    for (int k = 0; k < IDENTIFY_REQUEST::KIND_COUNT; ++k) {
        EXPECT_TRUE(request.find[k]);
        // -1 marks a kind without a result; critical and optimal stood at 1 before the reset.
        EXPECT_EQ(request.result[k], -1);
        EXPECT_TRUE(request.names[k].empty());
    }
    EXPECT_TRUE(request.scope[0] && request.scope[1] && request.scope[2]);
    EXPECT_TRUE(request.ResultRows().empty());
}
