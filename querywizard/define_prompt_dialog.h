// "Prompt for Value": writes a run-time prompt call for a criteria cell
// (prompt text, default value, data type and, when the user may only pick,
// the list of values) and reads an existing call back for editing.
#pragma once
#include "platform/ui/dialog.h"
#include <string>
#include <vector>

constexpr UINT IDD_DEFINE_PROMPT = 4058;

// The prompt's parts as the dialog edits them.
struct PromptDefinition {
    std::string promptString;
    std::string defaultValue;
    std::string dataType;
    bool allowList = false;
    std::string listValues; // one value per line
};

// PROMPT("prompt", "default"[, LIST("a", "b")], Type). Double quotes inside
// the texts are doubled so that the call reads back as written. Empty when
// the list is used and the default value is not one of its values.
std::string BuildPromptCall(const PromptDefinition &definition);
// The list's values: each line trimmed, up to the first empty line.
std::vector<std::string> PromptListValues(const std::string &listText);
// Reads a call; false when it is not a prompt call of three or four arguments.
bool ReadPromptCall(const std::string &call, PromptDefinition &definition);

class CDefinePromptDialog : public Dialog {
    KV_DECLARE_DYNAMIC(CDefinePromptDialog)
public:
    explicit CDefinePromptDialog(Window *parent);
    // 1 when the call was read into the dialog, 0 when not.
    int SetFromCall(const std::string &call);
    const std::string &GetResultCall() const { return resultCall; }
    PromptDefinition &Definition() { return definition; }

    BOOL OnInitDialog() override;
    void DoDataExchange(DataExchange *dx) override;
    void OnOK() override;

protected:
    void OnAllowList();
    void OnDefaultChanged();
    KV_DECLARE_MESSAGE_MAP()

private:
    PromptDefinition definition;
    std::string resultCall;
};
