// The outline preferences that the item text parser and the outline read:
// the six one-character text-control symbols and the keyboard-macro switch.
// The application holds one set for the whole run; the preferences dialog
// and the registry section "Outline" fill it.
#pragma once
#include <string>

struct OUTLINE_PREFS {
    // Each symbol is one character; the defaults are those of a new user.
    std::string commentStart = "{";     // "CommentStart"
    std::string commentEnd = "}";       // "CommentEnd"
    std::string newTextArea = "^";      // "NewTExtArea"
    std::string newTextLine = "|";      // "NewTextLine"
    std::string textSelectStart = "[";  // "TextSelectStart"
    std::string textSelEnd = "]";       // "TextSelEnd"
    // "ActivateKeyboardMacros": a committed line that becomes a construct
    // head asks the line editor to run the construct's macro.
    bool activateKeyboardMacros = true;
};

// The program-wide outline preferences.
OUTLINE_PREFS &GetOutlinePrefs();
