// What the wizard's steps contribute to a query's command text: the select
// list (step 2), the FROM part and the inner join conditions (step 3), the
// criteria (step 4), and the text as the user edited it on step 6.
#pragma once
#include <string>

class CommandParts {
public:
    virtual ~CommandParts() = default;
    // The step-6 text; empty when the text is to be built.
    virtual std::string GetResultsText() = 0;
    virtual std::string GetSelectList() = 0;
    // The FROM part (beginning with " FROM ") and the inner join conditions.
    virtual void BuildFromClause(std::string &fromPart, std::string &innerJoins) = 0;
    virtual std::string GetWhereClause() = 0;
};
