// The query's command text: the input's lines are the parts the wizard's
// steps give (connect string, select list, FROM part, join conditions,
// criteria, a field's label, the text as edited on the last step). The
// command text and the variable labels are built from them, the password
// masked, and the run-time prompts in the text expanded with defaults.
#include "fuzz_support.h"
#include "querywizard/database_open.h"
#include "querywizard/message_box.h"
#include "querywizard/prompt_expand.h"
#include "querywizard/sql_field.h"
#include "querywizard/sql_table.h"
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace {

enum PART { CONNECT, SELECT, FROM, JOINS, CRITERIA, LABEL, RESULTS, PART_COUNT };

class Steps : public CommandParts {
public:
    std::array<std::string, PART_COUNT> parts;
    std::string GetResultsText() override { return parts[RESULTS]; }
    std::string GetSelectList() override { return parts[SELECT]; }
    void BuildFromClause(std::string &fromPart, std::string &innerJoins) override
    {
        fromPart = parts[FROM];
        innerJoins = parts[JOINS];
    }
    std::string GetWhereClause() override { return parts[CRITERIA]; }
};

void Copy(char (&into)[129], const std::string &text)
{
    const size_t length = std::min(text.size(), sizeof into - 1);
    std::memcpy(into, text.data(), length);
    into[length] = '\0';
}

// A field of a table, both named by the label, selected with the label
// as its display name and a variable name.
void SelectField(CDatabaseOpen &query, const std::string &label)
{
    CATALOG_TABLE_ROW tableRow{};
    Copy(tableRow.name, label);
    auto *table = new CSQLTable(tableRow);
    table->SetSession(&query.GetSession());
    CATALOG_COLUMN_ROW columnRow{};
    Copy(columnRow.columnName, label);
    auto *field = new CSQLField(columnRow, table);
    field->SetSession(&query.GetSession());
    field->SetDisplayName(label.c_str());
    table->AppendColumn(field);
    query.GetSelectedFields().Add(field);
    query.GetVariableNames().SetAt(field->GetQualifiedName(), label.substr(0, 8));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SetMessageHandler([](std::string_view, std::string_view, QwBoxIcon) {});
    Steps steps;
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    size_t start = 0;
    for (int part = 0; part < PART_COUNT && start <= text.size(); ++part) {
        const size_t end = std::min(text.find('\n', start), text.size());
        steps.parts[size_t(part)] = std::string(text.substr(start, end - start));
        start = end + 1;
    }
    {
        CDatabaseOpen query;
        std::string connect = steps.parts[CONNECT];
        query.GetSession().ExtractDatabaseFile(connect, FALSE);
        query.SetCommandParts(&steps);
        SelectField(query, steps.parts[LABEL]);
        const std::string syntax = query.GetSyntax();
        query.GetLabelsText();
        std::string masked = steps.parts[CONNECT];
        query.MaskPassword(masked);
        CDatabaseOpen::DoubleChar(masked, '\'');
        std::string expanded;
        ExpandPrompts(syntax, 0, expanded);
        steps.parts[RESULTS].clear();
        query.GetSyntax();
    }
    SetMessageHandler({});
    return 0;
}
