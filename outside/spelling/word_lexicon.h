// A user or temporary lexicon: words with what to do with them (accept,
// change, propose a change, report). A user lexicon lives in a word-list
// file (README.md) rewritten whole at every addition; a temporary one only
// in memory.
#pragma once
#include <map>
#include <string>
#include <vector>

class WordLexicon {
public:
    struct Entry {
        char action = 'i';     // the SSCE_*_ACTION letter
        std::string otherWord; // the change of 'a' and 'c'
    };
    enum class LoadResult { loaded, damaged, unreadable };

    WordLexicon() = default;                                // temporary
    explicit WordLexicon(std::string path) : path(std::move(path)) {} // user lexicon at path

    // Reads the file; a missing one is an empty lexicon.
    LoadResult Load();
    // Records the word and, for a user lexicon, writes the file; false when
    // that fails (the word is then not recorded).
    bool Add(const std::string &word, char action, const std::string &otherWord);
    // Takes the word out and, for a user lexicon, writes the file; false
    // when it is not there or the file cannot be written (it then stays).
    bool Remove(const std::string &word);
    // The entries in the order of their words' bytes.
    const std::map<std::string, Entry> &Entries() const { return entries; }
    const std::string &Path() const { return path; }
    // The entry for the word as written, as capitalised or in capitals, or
    // null; *exact (when given) tells whether it was found as written.
    const Entry *Find(const std::string &word, bool *exact = nullptr) const;

private:
    std::string Serialize() const;

    std::string path; // empty: temporary
    std::map<std::string, Entry> entries; // Windows-1252 words
    std::vector<std::string> keptLines; // lines of the file this engine cannot use, written back as read
};
