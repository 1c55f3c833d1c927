// The optional warnings a user can switch off: each asks OK or Cancel with
// a "Do Not Show This Message Again" box whose state is kept in the
// program's warning flags.
#pragma once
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

// 0 to go on, -1 to stop: a warning switched off goes on without asking;
// OK stores the check box in the warning's flag; an id that is no optional
// warning stops.
int ShowWarningOnce(int stringId, int mode);

// What asks the user: the text and the flag's value in, IDOK or another
// answer out, the check box's state in dontShow. The application sets its
// warning dialog here (tests an answer of their own); without one a plain
// OK and Cancel box asks and the flag stays as it was.
using WARNING_PROMPT = std::function<int(const std::string &text, int32_t &dontShow)>;
void SetWarningPrompt(WARNING_PROMPT prompt);
