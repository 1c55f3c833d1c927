// A block of Windows-1252 text being checked, with its current word. A word
// is a run of letters and digits; an apostrophe or a hyphen between two of
// them belongs to it.
#pragma once
#include <algorithm>
#include <string>

class SpellBlock {
public:
    // callerBuffer non-null: the block works in that buffer of capacity bytes.
    SpellBlock(std::string text, char *callerBuffer, size_t capacity);

    const std::string &Text() const { return text; }
    size_t Capacity() const { return callerBuffer ? capacity : std::max(capacity, text.size() + 1); }
    size_t Position() const { return cursor; }
    // Moves the cursor to the start of the next word at or after it; false
    // at the end of the text.
    bool FindWord();
    std::string Word() const { return text.substr(cursor, WordLength()); }
    size_t WordLength() const;
    // The word just before the current one, with only blanks between, or "".
    std::string PreviousWord() const;
    void SkipWord();
    // Replaces the current word; false when the caller's buffer is too small.
    bool Replace(const std::string &newWord);
    // Removes the current word with the blanks before it (after it at the start).
    bool Delete();

private:
    bool Store(std::string changed);

    std::string text;
    char *callerBuffer;
    size_t capacity;
    size_t cursor = 0;
    size_t passLength = 0; // a replacement the next FindWord steps over
};
