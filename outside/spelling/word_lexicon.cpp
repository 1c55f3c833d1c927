/*
 * Keeps a word list in a sorted map and, when it has a path, mirrors it in a UTF-8 file. Load
 * turns lines into Windows-1252 entries and sets aside those it cannot use; Serialize turns both
 * back into file text. Add and Remove change the map first, write the file from it and undo the
 * change when the write fails. A lexicon with a path needs a successful Load before either,
 * because the write replaces the file with what the object holds.
 */
#include "word_lexicon.h"
#include "ansi_text.h"
#include "platform/config_files.h"

namespace {

constexpr size_t MAX_LEXICON_FILE = 16 * 1024 * 1024;

bool IsAction(char c) { return c == 'i' || c == 'a' || c == 'c' || c == 'e'; }

// Splits "word", or "word<TAB>action<TAB>other word", into its parts.
bool ParseLine(const std::string &line, std::string &word, char &action, std::string &other)
{
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) {
        word = line;
        action = 'i';
        other.clear();
        return !word.empty();
    }
    const size_t tab2 = line.find('\t', tab + 1);
    // For "teh", "a", "the" the tabs are at 3 and 5, so the action is exactly one letter. A
    // missing second tab gives npos and fails here too, before line[tab + 1] is read. A third tab
    // is refused.
    if (tab2 != tab + 2 || !IsAction(line[tab + 1]) || line.find('\t', tab2 + 1) != std::string::npos)
        return false;
    word = line.substr(0, tab);
    action = line[tab + 1];
    other = line.substr(tab2 + 1);
    return !word.empty();
}

} // namespace

WordLexicon::LoadResult WordLexicon::Load()
{
    std::string contents;
    const ReadFileResult read = ReadWholeFile(path, MAX_LEXICON_FILE, contents);
    if (read == ReadFileResult::missing)
        return LoadResult::loaded;
    if (read == ReadFileResult::failed)
        return LoadResult::unreadable;
    // Converting UTF-8 to itself checks the encoding of the whole file before a line is parsed, so
    // a damaged file adds no entries.
    if (!ansi_text::Convert(contents, "UTF-8", "UTF-8"))
        return LoadResult::damaged;
    size_t start = 0;
    while (start < contents.size()) {
        size_t end = contents.find('\n', start);
        if (end == std::string::npos)
            end = contents.size();
        const std::string raw = contents.substr(start, end - start);
        start = end + 1;
        std::string line = raw;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        // A word with a carriage return is none the engine can keep (the line
        // break would take it when written); such a line is kept as read.
        std::string word, other;
        char action = 'i';
        const bool parsed = ParseLine(line, word, action, other) && line.find('\r') == std::string::npos;
        auto ansiWord = parsed ? ansi_text::FromUtf8(word) : std::nullopt;
        auto ansiOther = ansiWord ? ansi_text::FromUtf8(other) : std::nullopt;
        // When a word occurs twice, the later line wins. A line that fails at any step is kept
        // raw, including its carriage return, so the next write does not lose it.
        if (ansiWord && ansiOther)
            entries[*ansiWord] = Entry{action, *ansiOther};
        else
            keptLines.push_back(raw);
    }
    return LoadResult::loaded;
}

std::string WordLexicon::Serialize() const
{
    std::string out;
    for (const auto &[word, entry] : entries) {
        out += *ansi_text::ToUtf8(word);
        // A plain accepted word is written alone, which ParseLine reads back as action 'i' with no
        // other word.
        if (entry.action != 'i' || !entry.otherWord.empty()) {
            out += '\t';
            out += entry.action;
            out += '\t';
            out += *ansi_text::ToUtf8(entry.otherWord);
        }
        out += '\n';
    }
    for (const std::string &line : keptLines)
        out += line + '\n';
    return out;
}

bool WordLexicon::Add(const std::string &word, char action, const std::string &otherWord)
{
    auto previous = entries.find(word);
    const bool existed = previous != entries.end();
    // A copy, because the assignment below overwrites the entry in place and a failed write must
    // bring it back.
    const Entry old = existed ? previous->second : Entry{};
    entries[word] = Entry{action, otherWord};
    if (path.empty() || WriteFileAtomically(path, Serialize()))
        return true;
    if (existed)
        entries[word] = old;
    else
        entries.erase(word);
    return false;
}

bool WordLexicon::Remove(const std::string &word)
{
    const auto found = entries.find(word);
    if (found == entries.end())
        return false;
    const Entry old = found->second;
    entries.erase(found);
    if (path.empty() || WriteFileAtomically(path, Serialize()))
        return true;
    entries[word] = old;
    return false;
}

const WordLexicon::Entry *WordLexicon::Find(const std::string &word, bool *exact) const
{
    if (exact)
        *exact = true;
    if (auto it = entries.find(word); it != entries.end())
        return &it->second;
    if (exact)
        *exact = false;
    // "Kestrova" also accepts "KESTROVA"; "receive" also "Receive" and "RECEIVE".
    const std::string lower = ansi_text::Lower(word);
    for (const std::string &candidate : {lower, ansi_text::Capitalized(word)}) {
        auto it = entries.find(candidate);
        if (it == entries.end())
            continue;
        // With "receive" listed, "Receive" and "RECEIVE" pass but "reCeive" does not. A listed
        // "Kestrova" is reached through the second candidate and matches only in full capitals, so
        // "kestrova" stays unknown.
        if (word == ansi_text::Upper(candidate) || (candidate == lower && word == ansi_text::Capitalized(lower)))
            return &it->second;
    }
    return nullptr;
}
