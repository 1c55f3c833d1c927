/*
 * Finds the library's texts by number in a constant table and fills in their placeholders. A
 * caller usually loads a text with QwLoadString and passes it to the formatter that fits its
 * placeholders: FormatString1 for "%1", FormatStringS for "%s". The formatters make a single pass
 * over the text, copy what they do not recognize unchanged and report no errors. The functions
 * share no changing state and return new strings.
 */
#include "string_table.h"
#include <algorithm>
#include <iterator>

namespace {

// One text and its number. The table is searched by halves, so a new entry has to go in at its
// place in number order; out of order, it or its neighbours may not be found.
struct Entry {
    UINT id;
    // Points at a string literal, which lives as long as the program, so nothing has to free it.
    const char *text;
};

// Sorted by number.
constexpr Entry STRINGS[] = {
    {3131, "DSN="},
    {3133, "UID="},
    {3134, "PWD="},
    {3135, "You have not specified a data source to open."},
    {3136, "'TABLE', 'VIEW'"},
    {3144, "Query Wizard"},
    {3145, "Inner Join"},
    {3146, "Left Outer Join"},
    {3147, "Right Outer Join"},
    {3148, "{ oj %s LEFT OUTER JOIN %s ON %s = %s } "},
    {3149, "{ oj %s RIGHT OUTER JOIN %s ON %s = %s } "},
    {3150, "GET CAPTURE ODBC /CONNECT='"},
    {3151, "' /SELECT "},
    {3152, "%s = %s "},
    {3153, " and "},
    {3154, " WHERE "},
    {3155, "\r\nExecute."},
    {3156, " FROM "},
    {3157, "There were no tables found in the selected data source."},
    {3158, "Table '%1' has no columns and will not be shown."},
    {3159, "Include all records from '%1' and only those records from '%2' where the related fields are equal."},
    {3160, "Include all records from '%2' and only those records from '%1' where the related fields are equal."},
    {3161, "Outer joins are not allowed in queries containing more than two tables."},
    {3162, "The specified fields cannot be joined because their data types are different."},
    {3163, "To join two or more tables, you must specify how they relate."},
    {3164, "An outer join already exists in this query.  Would you like to convert it to an inner join and continue?"},
    {3165, "You have selected more than two tables when an outer join was specified.\nOuter joins will be converted to inner joins."},
    {3166, "SELECT"},
    {3167, "* The password appearing in this syntax\r\n* may not work after this session.\r\n"
           "* You must change it to the correct\r\n* password to execute it again.\r\n"},
    {3168, "There are no ODBC data sources currently defined.  Would you like to create one?"},
    {3169, "An unknown ODBC exception has occured."},
    {3170, "DBQ="},
    {3171, "SYSTEM TABLE"},
    {3173, "Outer joins with inner joins defined are not allowed by this data source."},
    {3174, "Inner joins with outer joins defined are not allowed by this data source."},
    {3175, "You have specified an outer join which is not allowed by this data source when inner joins are present.\nConvert it to an inner join and continue?"},
    {3178, "Connector"},
    {3179, "Expression 1"},
    {3180, "Relation"},
    {3181, "Expression 2"},
    {3186, "The variable name '%s' has already been used."},
    {3187, "%.6s%d"},
    {3188, "The variable name '%s' contains an invalid character."},
    {3189, "The query is not a single SELECT statement, so it is not run."},
    {3190, "The query file %1 could not be read."},
    {3191, "The query file %1 could not be written."},
    {3192, "It is not a query file, or it is damaged."},
    {5000, "=\r\n<>\r\n<\r\n<=\r\n>\r\n>="},
    {5001, "AND\r\nOR"},
    {5003, "An incomplete expression was entered.  Please complete or delete the expression before continuing."},
    {5004, "Loading table '%1' ..."},
    {5005, "ODBCADM.EXE"},
    {5006, "ODBCAD32.EXE"},
    {5007, "The ODBC Administrator application could not be found.  ODBC may not be installed correctly.\n"
           "Please reinstall ODBC and try again."},
    {5008, "Result Variable Name"},
    {5019, "String"},
    {5020, "Date"},
    {5021, "Number"},
    {5022, "Error parsing  function %1"},
    {5023, "Encountered premature end of command."},
    {5024, "Invalid number of arguments ."},
    {5027, "You must enter at least %1 character(s) in this field."},
    {5028, "Enter value:"},
    {5029, "PROMPT"},
    {5031, "The value '%s' entered for the default value is not in the list."},
    {5034, "The file you are saving already exists.  Save anyway?"},
    {5035, "MS Oracle Driver"},
    {5036, "Text"},
    {5037, "Enable"},
    {5038, "Variable"},
    {5040, "?"},
    {5041, "Duplicate alias, %s, specified for table %s"},
    {5042, "Duplicate alias, %s, specified for field %s in table %s"},
    {5046, "Error reading WHERE data"},
    {61449, "Yes"},
    {61450, "No"},
    {61467, "Data Sources"},
    {61468, "No Keys Found"},
    {61469, "The buffer is very small"},
    {61477, "New"},
    {61510, "Path"},
    {61534, "Failed in Connect"},
    {61544, "Failed in GetKELMPath"},
    {61545, "Failed in GetEnvironmentVariable"},
};

} // namespace

std::string QwLoadString(UINT id)
{
    // Gives the first entry whose number is not below the wanted one, which need not be the wanted
    // one itself.
    const auto found = std::lower_bound(std::begin(STRINGS), std::end(STRINGS), id,
                                        [](const Entry &entry, UINT wanted) { return entry.id < wanted; });
    // Numbers have gaps, so both checks are needed: 3132 lands on the entry for 3133 and gives an
    // empty text, while 61546 runs past the last entry, where reading the number would be invalid.
    if (found == std::end(STRINGS) || found->id != id)
        return {};
    return found->text;
}

// The argument is appended as it is and not searched again, so a table name that itself contains
// "%1" comes out unchanged. "%2" is left in place, so a text with both marks needs another step
// for the second.
std::string FormatString1(std::string_view text, std::string_view argument)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The size check comes before the look at the next character, so a '%' at the very end is
        // copied as plain text. Only the two characters "%1" are matched: "%10" becomes the
        // argument followed by 0.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '1') {
            out.append(argument);
            // Skips the '1'; the loop's own increment has only the '%' to step over.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Knows no other printf forms: "%.6s%d" passes through unchanged, as no 's' directly follows a
// '%', and "%%" is not an escape.
std::string FormatStringS(std::string_view text, std::initializer_list<std::string_view> arguments)
{
    std::string out;
    auto next = arguments.begin();
    for (size_t i = 0; i < text.size(); ++i) {
        // Once the arguments run out, further marks stay in the text: "%s = %s " with a and b
        // gives "a = b ", with a alone "a = %s ". Arguments beyond the last mark are ignored.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's' && next != arguments.end()) {
            out.append(*next++);
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}
