// Replaces every run-time prompt call in a text by its value.
#pragma once
#include <string>
#include <string_view>

enum EXPAND_RESULT {
    EXPAND_DONE = 0,       // every call was replaced
    EXPAND_NO_PROMPT = 1,  // the text held no call
    EXPAND_CANCELLED = -2, // a prompt was cancelled or gave no usable value
    EXPAND_FAILED = -8,    // a call could not be parsed (the user was told)
};

// mode: nonzero asks the user, 0 takes the defaults. On 0 and 1, out holds
// the text; otherwise out is left alone. The search goes on after each
// inserted value, so a value never counts as a call.
int ExpandPrompts(std::string_view text, int mode, std::string &out);
