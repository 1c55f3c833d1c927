/*
 * Keeps the current find and replacement texts, each with a history that holds a text once, newest
 * first, and drops the oldest entries beyond historySize.
 */
#include "find_options.h"
#include <algorithm>

void FIND_OPTIONS::SetFindText(const std::string &text)
{
    findText = text;
    if (!text.empty())
        AddToHistory(findHistory, text);
}

void FIND_OPTIONS::SetReplaceText(const std::string &text)
{
    replaceText = text;
    AddToHistory(replaceHistory, text);
}

static std::string HistoryEntry(const std::string &current, const std::vector<std::string> &history, int i)
{
    // Index 0 bypasses the history: after an empty find text it answers "", while the history's
    // front still holds the last search. Index 1 is the second newest entry.
    if (i == 0)
        return current;
    if (i < 0 || size_t(i) >= history.size())
        return {};
    return history[size_t(i)];
}

std::string FIND_OPTIONS::GetFindText(int i) const
{
    return HistoryEntry(findText, findHistory, i);
}

std::string FIND_OPTIONS::GetReplaceText(int i) const
{
    return HistoryEntry(replaceText, replaceHistory, i);
}

// Case-sensitive: "Box" and "box" are two entries.
void FIND_OPTIONS::AddToHistory(std::vector<std::string> &history, const std::string &text) const
{
    if (historySize == 0)
        return;
    // A repeated text moves to the front: with d, c, b, a stored, adding b gives b, d, c, a.
    if (auto same = std::find(history.begin(), history.end(), text); same != history.end())
        history.erase(same);
    history.insert(history.begin(), text);
    if (history.size() > size_t(historySize))
        history.resize(size_t(historySize));
}

int FIND_OPTIONS::SetHistorySize(int size)
{
    if (size < 0)
        return 0;
    historySize = size;
    if (findHistory.size() > size_t(size))
        findHistory.resize(size_t(size));
    if (replaceHistory.size() > size_t(size))
        replaceHistory.resize(size_t(size));
    return 1;
}

FIND_OPTIONS &GetFindOptions()
{
    static FIND_OPTIONS options;
    return options;
}
