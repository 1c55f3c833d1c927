// The outline preferences: how the outline view shows its lines, and the six
// one-character text-control symbols that the item text parser and the
// outline read. They are part of the program's PREFERENCES (preferences.h);
// the registry key "Preferences\Outline" fills them.
#pragma once
#include "platform/win_types.h"
#include <cstdint>
#include <string>

struct OUTLINE_PREFS {
    OUTLINE_PREFS(); // the outline font starts as the settings' default font

    int32_t showBoxIds = 0;             // "ShowBoxID"
    int32_t showLineNumbers = 1;        // "ShowLineNumbers"
    // "ActivateKeyboardMacros": a committed line that becomes a construct
    // head asks the line editor to run the construct's macro.
    int32_t activateKeyboardMacros = 1;
    int32_t newOnEnter = 1;             // "NewOnEnter"
    int32_t backgroundColor = 47;       // palette indexes
    int32_t selectionColor = 28;
    int32_t textColor = 40;
    LOGFONT font{};                     // "OutlineFont", 60 bytes
    // Each symbol is one character; the defaults are those of a new user.
    std::string commentStart = "{";     // "CommentStart"
    std::string commentEnd = "}";       // "CommentEnd"
    std::string newTextArea = "^";      // "NewTExtArea"
    std::string newTextLine = "|";      // "NewTextLine"
    std::string textSelectStart = "[";  // "TextSelectStart"
    std::string textSelEnd = "]";       // "TextSelEnd"
};

// The program-wide outline preferences (those of GetProgramPreferences).
OUTLINE_PREFS &GetOutlinePrefs();
