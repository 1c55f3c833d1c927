/*
 * Decides whether an optional warning must be asked, asks it through the installed prompt or a
 * plain message box, and keeps the answer in the program preferences. Each known string id maps to
 * a slot there, and a slot holding 1 skips the question.
 */
#include "warning_once.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "settings/preferences.h"
#include <utility>

namespace {

// The warning's number among the program's warning flags, 0 for none.
int FlagNumber(int stringId)
{
    switch (stringId) {
    case WARNING_REBUILD: return 1;
    case WARNING_ARTIST: return 2;
    case WARNING_FIT_ALL: return 3;
    case WARNING_DATA_FIELDS: return 4;
    case WARNING_DIFFERENT_OBJECTS: return 5;
    case WARNING_ASSOCIATE_DEPLOY: return 8;
    case WARNING_NO_DATA_FIELDS: return 10;
    default: return 0;
    }
}

WARNING_PROMPT &Prompt()
{
    static WARNING_PROMPT prompt;
    return prompt;
}

int AskWithMessageBox(const std::string &text, int32_t &)
{
    return AppMessageBox(text.c_str(), MB_OKCANCEL | MB_ICONEXCLAMATION);
}

} // namespace

void SetWarningPrompt(WARNING_PROMPT prompt)
{
    Prompt() = std::move(prompt);
}

int ShowWarningOnce(int stringId, int /*mode: the dialog always offers OK and Cancel*/)
{
    const int number = FlagNumber(stringId);
    if (!number)
        return -1;
    int32_t &flag = GetProgramPreferences().warnings[number];
    if (flag == 1)
        return 0;
    // The prompt works on a copy, so a box ticked before Cancel is dropped. The plain message box
    // leaves the copy alone, so OK then writes back the old value.
    int32_t dontShow = flag;
    const std::string text = LoadResourceString(UINT(stringId));
    const int answer = Prompt() ? Prompt()(text, dontShow) : AskWithMessageBox(text, dontShow);
    if (answer != IDOK)
        return -1;
    flag = dontShow;
    return 0;
}
