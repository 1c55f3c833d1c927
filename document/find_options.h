// The program's find settings, one object for the whole run (never
// stored): the texts to find and to put in, their histories (most recent
// first), match case, scope and direction, and the open flags and last
// places of the find sheet and of the spell dialog, so that both reopen
// where the user left them.
#pragma once
#include "platform/win_types.h"
#include <string>
#include <vector>

class FIND_OPTIONS {
public:
    static constexpr int DEFAULT_HISTORY_SIZE = 4;

    virtual ~FIND_OPTIONS() = default;

    // The find text; a non-empty one also goes to the find history.
    virtual void SetFindText(const std::string &text);
    // i = 0 the current text, 1 <= i < history entries that entry, else "".
    virtual std::string GetFindText(int i) const;
    // The replacement; it goes to the history even when empty.
    virtual void SetReplaceText(const std::string &text);
    virtual std::string GetReplaceText(int i) const;
    virtual void SetMatchCase(int on) { matchCase = on; }
    virtual int GetMatchCase() const { return matchCase; }
    virtual void SetScope(int value) { scope = value; }
    virtual int GetScope() const { return scope; }
    virtual void SetDirection(int value) { direction = value; }
    virtual int GetDirection() const { return direction; }
    // A negative size is refused (0); otherwise both histories are cut to
    // it and the answer is 1.
    virtual int SetHistorySize(int size);
    virtual int GetHistorySize() const { return historySize; }

    int findSheetOpen = 0;
    int spellDialogOpen = 0;
    // A hit opened a canvas text editor: the sheet or spell dialog losing
    // activation then leaves that editor open. Reset at each change of
    // their activation.
    int editStartedByFind = 0;
    RECT spellDialogRect{}; // all 0: no place saved
    RECT findSheetRect{};

private:
    void AddToHistory(std::vector<std::string> &history, const std::string &text) const;

    std::string findText;
    std::string replaceText;
    std::vector<std::string> findHistory;
    std::vector<std::string> replaceHistory;
    int matchCase = 0;
    int scope = 0;
    int direction = 0;
    int historySize = DEFAULT_HISTORY_SIZE;
};

// The program's one set.
FIND_OPTIONS &GetFindOptions();
// Whether the rectangle names a saved place.
inline bool IsSavedRect(const RECT &rect)
{
    return rect.left || rect.top || rect.right || rect.bottom;
}
