// The optional warnings a user can switch off: each asks OK or Cancel with
// a "Do Not Show This Message Again" box whose state is kept in the
// program's warning flags.
#pragma once
#include "platform/ui/dialog.h"
#include <cstdint>
#include <functional>
#include <string>

// The string ids of the warnings.
constexpr int WARNING_REBUILD = 276;
constexpr int WARNING_ARTIST = 277;
constexpr int WARNING_FIT_ALL = 278;
constexpr int WARNING_DATA_FIELDS = 279;
constexpr int WARNING_DIFFERENT_OBJECTS = 280;
constexpr int WARNING_NO_DATA_FIELDS = 348;
constexpr int WARNING_ASSOCIATE_DEPLOY = 373;

// Dialog 174: the text in 600, the check box 240.
class WARNING_DLG : public Dialog {
public:
    static constexpr UINT IDD = 174;
    WARNING_DLG(const std::string &text, int32_t dontShow, Window *parent);

    int32_t dontShow; // the check box's state after OK

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    std::string text;
};

// 0 to go on, -1 to stop: a warning switched off goes on without asking;
// OK stores the check box in the warning's flag; an id that is no optional
// warning stops.
int ShowWarningOnce(int stringId, int mode);

// What asks the user (tests answer in its place): the text and the flag's
// value in, IDOK or another answer out, the check box's state in dontShow.
using WARNING_PROMPT = std::function<int(const std::string &text, int32_t &dontShow)>;
void SetWarningPrompt(WARNING_PROMPT prompt);
