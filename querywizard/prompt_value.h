// The values of run-time prompts: asking the user for one, and formatting
// it for SQL by the call's data type so that no value can change what the
// statement does.
#pragma once
#include <string>
#include <string_view>
#include <vector>

struct PromptRequest {
    std::string promptText;
    std::string defaultValue;
    std::string dataType; // "String", "Date", "Number" (any case), or another
    std::vector<std::string> choices;
    bool hasList = false; // pick one of the choices
};

// What asks the user for a prompt's value (the prompt dialogs). Ask returns
// false when the user cancelled; value holds the default on entry.
class PromptAsker {
public:
    virtual ~PromptAsker() = default;
    virtual bool Ask(const PromptRequest &request, std::string &value) = 0;
};

// Installs the asker; null leaves no way to ask, so asking counts as cancelled.
void SetPromptAsker(PromptAsker *asker);
bool AskPromptValue(const PromptRequest &request, std::string &value);

// The value as SQL by the data type; empty when the value does not fit it:
//   String: between single quotes, each single quote inside doubled;
//   Date: the ODBC date form {d 'YYYY-MM-DD'} of a value that reads as a date;
//   Number and any other type: a decimal number (sign, digits, point,
//   exponent), blanks around it removed.
std::string FormatPromptValue(std::string_view dataType, std::string_view value);

// Reads a date in the ISO form (2024-03-05) or the user's locale's form; the
// date part only. False when the text is not a valid date.
bool ParseDateValue(std::string_view text, int &year, int &month, int &day);
bool IsNumberValue(std::string_view text);
