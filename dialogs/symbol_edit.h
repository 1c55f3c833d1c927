// The field of one outline text-control symbol: it holds one typed
// character until it is emptied. A second character is ignored; Backspace
// (or Delete) empties the field and the next character is taken. The text
// the field holds after each keystroke is kept as its stored text, which
// the Outline preference page reads.
#pragma once
#include "platform/ui/controls.h"
#include <cstdint>
#include <string>

class SYMBOL_EDIT : public Edit {
    KV_DECLARE_DYNAMIC(SYMBOL_EDIT)
public:
    // Shows a symbol and keeps it as the stored text.
    void SetSymbol(const std::string &text);
    const std::string &GetStored() const { return stored; }
    // The stored text follows the window's text.
    void RefreshStored();

protected:
    void OnChar(UINT character, UINT repeat, UINT flags);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    KV_DECLARE_MESSAGE_MAP()

private:
    int32_t count = 0;         // characters typed since the field was emptied
    int32_t maximum = 1;
    std::string stored;
};
