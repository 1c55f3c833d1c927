#include "sql_lists.h"
#include "kelm_text.h"
#include "sql_field.h"
#include "string_map.h"
#include <algorithm>
#include <cctype>
#include <unordered_set>

namespace {

// Variable names taken so far, in lower case. The reserved words count as
// taken, so that no default becomes one of them.
class UsedNames {
public:
    UsedNames()
    {
        for (const char *word : {"all", "and", "by", "eq", "ge", "gt", "le", "lt", "ne", "not", "or", "to", "with"})
            names.insert(word);
    }

    // The candidate, or the first free one the counter rule makes from it:
    // the previous candidate's first characters followed by 1, 2, ... (six
    // characters while the counter has fewer than three digits, fewer after,
    // so that the name stays within eight).
    std::string MakeUnique(std::string candidate)
    {
        for (int counter = 1; names.count(ToLowerAscii(candidate)); ++counter) {
            const std::string digits = std::to_string(counter);
            const size_t keep = std::min<size_t>(6, MAX_VARIABLE_NAME - std::min<size_t>(digits.size(), MAX_VARIABLE_NAME));
            candidate = candidate.substr(0, keep) + digits;
        }
        names.insert(ToLowerAscii(candidate));
        return candidate;
    }

private:
    std::unordered_set<std::string> names;
};

// A valid name made from a field's name: its first eight characters, each
// character a name may not hold at its place replaced by '_', and a "V" in
// front when the name cannot begin with its first character.
std::string DefaultVariableName(const std::string &fieldName)
{
    std::string out = fieldName.empty() ? std::string("V") : fieldName;
    const BYTE first = static_cast<BYTE>(out[0]);
    if (!(first & 0x80) && !std::isalpha(first) && first != '@')
        out = "V" + out;
    out.resize(std::min<size_t>(out.size(), MAX_VARIABLE_NAME));
    for (size_t i = 1; i < out.size(); ++i) {
        const int position = i + 1 == out.size() ? NAME_LAST : NAME_INNER;
        if (!IsVariableNameChar(out[i], static_cast<int>(out.size() - i), position))
            out[i] = '_';
    }
    return out;
}

} // namespace

void CSQLFields::AssignVariableNames(StringMap &names) const
{
    UsedNames used;
    for (CSQLField *field : *this) {
        const std::string &own = field->GetVariableName();
        // A name from a query file or a dictionary that is no valid name
        // (it would end the select list's quotes) gives way to a default.
        if (!own.empty() && ValidateVariableName(static_cast<int>(own.size()), own.c_str()) != VARIABLE_NAME_VALID)
            field->SetVariableName("");
        if (!field->GetVariableName().empty())
            field->SetVariableName(used.MakeUnique(field->GetVariableName()));
    }
    std::vector<std::string> chosen;
    chosen.reserve(GetCount());
    for (CSQLField *field : *this)
        chosen.push_back(field->GetVariableName().empty() ? used.MakeUnique(DefaultVariableName(field->GetName()))
                                                          : field->GetVariableName());
    size_t at = 0;
    for (CSQLField *field : *this) {
        const std::string &name = chosen[at++];
        if (!name.empty())
            names.SetAt(field->GetQualifiedName(), name);
    }
}
