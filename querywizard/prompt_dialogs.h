// The dialogs that ask the user for a run-time prompt's value when the
// command text is handed out: a typed value, or one picked from the call's
// list. The value is formatted for SQL afterwards (prompt_value.h).
#pragma once
#include "platform/ui/dialog.h"
#include "prompt_value.h"
#include <string>
#include <vector>

constexpr UINT IDD_PROMPT_STRING = 4061, IDD_PROMPT_LIST = 4060;

class CPromptDialogBase : public Dialog {
    KV_DECLARE_DYNAMIC(CPromptDialogBase)
public:
    CPromptDialogBase(UINT templateId, const PromptRequest &request);
    const std::string &GetValue() const { return value; }
    BOOL OnInitDialog() override;
    void DoDataExchange(DataExchange *dx) override;

protected:
    const PromptRequest &request;
    std::string value;
};

class CPromptForStringValue : public CPromptDialogBase {
public:
    explicit CPromptForStringValue(const PromptRequest &request) : CPromptDialogBase(IDD_PROMPT_STRING, request) {}
};

class CPromptForListValue : public CPromptDialogBase {
public:
    explicit CPromptForListValue(const PromptRequest &request) : CPromptDialogBase(IDD_PROMPT_LIST, request) {}
    BOOL OnInitDialog() override;
};

// Asks with the dialogs above; installed when the library starts.
class DialogPromptAsker : public PromptAsker {
public:
    bool Ask(const PromptRequest &request, std::string &value) override;
};

// Whether a typed value fits the prompt's data type: a date must read as one.
bool IsValueOfType(const std::string &dataType, const std::string &value);
