#include "text_search.h"
#include "find_options.h"
#include "outside/spelling/ansi_text.h"

namespace {

std::string Folded(const std::string &text, bool matchCase)
{
    return matchCase ? text : ansi_text::Upper(text);
}

} // namespace

bool TEXT_SEARCH::MatchesAt(const std::string &text, size_t position, const std::string &find, bool matchCase)
{
    if (find.empty() || position > text.size() || text.size() - position < find.size())
        return false;
    return Folded(text.substr(position, find.size()), matchCase) == Folded(find, matchCase);
}

// Down and All search forward from the place (past the current hit when the
// place holds one); Up searches backward for a hit that starts at the place
// at the latest (that ends before the current hit when there is one). A
// negative place is the whole text: a new object.
int TEXT_SEARCH::SearchIn(const std::string &text, const std::string &find, int position, bool up) const
{
    const int length = int(text.size()), n = int(find.size());
    if (n > length)
        return -1;
    const bool skip = position >= 0 && target.IsFound();
    if (up) {
        int limit = length - n;
        if (position >= 0 && position <= length - n)
            limit = skip ? position - n : position;
        if (limit < 0)
            return -1;
        const size_t hit = text.rfind(find, size_t(limit));
        return hit == std::string::npos ? -1 : int(hit);
    }
    int from = position < 0 ? 0 : (skip ? position + n : position);
    if (from > length)
        return -1;
    const size_t hit = text.find(find, size_t(from));
    return hit == std::string::npos ? -1 : int(hit);
}

// The object after i in the walk, or -1 when the walk ends.
int TEXT_SEARCH::NextObject(int i, int start, int count, bool &secondVisit) const
{
    switch (options.GetDirection()) {
    case FIND_DIR_UP: return i - 1;
    case FIND_DIR_DOWN: return i + 1 >= count ? -1 : i + 1;
    default: break;
    }
    if (wrap == REVISIT_START) {
        if (i == start && !secondVisit)
            return -1;
        const int next = i + 1 >= count ? 0 : i + 1;
        if (next == start)
            secondVisit = false;
        return next;
    }
    const int next = i + 1 >= count ? 0 : i + 1;
    return next == start ? -1 : next;
}

int TEXT_SEARCH::FindNext(bool select)
{
    int position = 0, i = 0;
    target.GetSearchPosition(position, i);
    if (i == -1) {
        target.ResetFound();
        return 0;
    }
    const int scope = options.GetScope();
    const bool matchCase = options.GetMatchCase() != 0;
    const bool up = options.GetDirection() == FIND_DIR_UP;
    const std::string find = Folded(options.GetFindText(0), matchCase);
    const int count = target.GetObjectCount(scope);
    const int start = i;
    bool secondVisit = true;
    // A start past the end never meets itself again: the walk then ends
    // once every object was searched.
    for (int visited = 0; !find.empty() && count > 0 && visited <= count + 1; ++visited) {
        const std::string text = Folded(target.GetObjectText(i, scope), matchCase);
        const int hit = SearchIn(text, find, position, up);
        if (hit >= 0) {
            target.SetSearchPosition(hit, i);
            target.SetFound();
            if (select)
                target.SelectObjectText(i, scope, hit, int(find.size()));
            return 1;
        }
        i = NextObject(i, start, count, secondVisit);
        if (i < 0)
            break;
        position = -1;
    }
    target.ResetFound();
    return 0;
}

int TEXT_SEARCH::ReplaceCurrent()
{
    if (!target.IsFound())
        return 0;
    int b = 0, c = 0;
    target.GetSearchPosition(b, c);
    const int scope = options.GetScope();
    const std::string text = target.GetObjectText(c, scope);
    const std::string find = options.GetFindText(0);
    const std::string replacement = options.GetReplaceText(0);
    if (b < 0 || !MatchesAt(text, size_t(b), find, options.GetMatchCase() != 0)) {
        target.ResetFound();
        return 0;
    }
    const std::string changed = text.substr(0, size_t(b)) + replacement + text.substr(size_t(b) + find.size());
    if (!target.SetObjectText(c, scope, changed)) {
        target.ResetFound();
        return 0;
    }
    if (options.GetDirection() != FIND_DIR_UP)
        b += int(replacement.size());
    target.SetSearchPosition(b, c);
    return 1;
}

// Each replacement moves the place past what it put in (Up: the next hit
// must end before it), so a replacement that holds the find text is never
// searched again and the walk ends.
int TEXT_SEARCH::ReplaceAll()
{
    const bool matchCase = options.GetMatchCase() != 0;
    const std::string find = options.GetFindText(0), replacement = options.GetReplaceText(0);
    if (!target.IsFound() || Folded(find, matchCase) == Folded(replacement, matchCase))
        return 0;
    int b = 0, s = 0;
    target.GetSearchPosition(b, s);
    const bool up = options.GetDirection() == FIND_DIR_UP;
    int count = 0;
    while (true) {
        if (!ReplaceCurrent())
            return count;
        ++count;
        if (up)
            target.SetFound();
        if (!FindNext(false))
            break;
    }
    if (options.GetDirection() == FIND_DIR_ALL)
        count += ReplaceBefore(s, b);
    return count;
}

// The hits that lie wholly before the end in the object; replacements made
// after the end leave this part as it was.
int TEXT_SEARCH::ReplaceBefore(int index, int end)
{
    const int scope = options.GetScope();
    const bool matchCase = options.GetMatchCase() != 0;
    const std::string find = options.GetFindText(0), replacement = options.GetReplaceText(0);
    const std::string text = target.GetObjectText(index, scope);
    if (end <= 0 || size_t(end) > text.size())
        return 0;
    const std::string folded = Folded(text.substr(0, size_t(end)), matchCase), key = Folded(find, matchCase);
    std::string changed;
    size_t from = 0;
    int count = 0;
    for (size_t hit = folded.find(key); hit != std::string::npos; hit = folded.find(key, from)) {
        changed += text.substr(from, hit - from) + replacement;
        from = hit + key.size();
        ++count;
    }
    if (from == 0)
        return 0;
    changed += text.substr(from);
    target.SetObjectText(index, scope, changed);
    return count;
}
