// Find Next, Replace and Replace All of the find sheet, over a FIND_TARGET
// with the program's FIND_OPTIONS. Matching is a plain substring search of
// the find text; without Match Case both sides are compared in upper case
// (Windows-1252, one byte a character, so positions stay those of the
// object's text).
#pragma once
#include "find_target.h"
#include <string>

class FIND_OPTIONS;

class TEXT_SEARCH {
public:
    // How direction All treats the object the search started in: the Find
    // page searches it again from its beginning after the wrap, the Find
    // and Replace page ends when it comes back to it.
    enum WRAP { REVISIT_START, STOP_AT_START };

    TEXT_SEARCH(FIND_TARGET &target, FIND_OPTIONS &options, WRAP wrap) : target(target), options(options), wrap(wrap) {}

    // The next hit from the target's place in the options' direction and
    // scope: its place is stored, the found flag set and, with select, the
    // hit shown. 0 when there is none (the found flag is then reset).
    int FindNext(bool select);
    // Puts the replacement in place of the current hit. Only a hit that is
    // still there is replaced: when the text at the place no longer holds
    // the find text (the object was edited or removed since), or the
    // object refuses the text, nothing changes, the found flag is reset
    // and the answer is 0.
    int ReplaceCurrent();
    // Replaces the current hit and every later one the walk reaches once
    // (with direction All also those before the hit in its own object); the
    // number replaced. 0 when there was no hit, or the texts are equal by
    // the case rule.
    int ReplaceAll();

    // Whether the text holds the find text at the position, by the case rule.
    static bool MatchesAt(const std::string &text, size_t position, const std::string &find, bool matchCase);

private:
    int NextObject(int i, int start, int count, bool &secondVisit) const;
    // The first (Up: the last) hit in the text from the place; -1 for none.
    int SearchIn(const std::string &text, const std::string &find, int position, bool up) const;
    int ReplaceBefore(int index, int end); // the number replaced

    FIND_TARGET &target;
    FIND_OPTIONS &options;
    WRAP wrap;
};
