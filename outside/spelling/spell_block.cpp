/*
 * Walks a text word by word and edits the word at the cursor. FindWord puts the cursor on a word,
 * and the other calls then work on that word. Both edits go through Store, which keeps the
 * caller's buffer and the block's own copy the same. After Replace, passLength holds the size of
 * the new text, so that the next FindWord or SkipWord steps over it unchecked.
 */
#include "spell_block.h"
#include "ansi_text.h"
#include <cstring>

namespace {

bool IsWordChar(unsigned char c) { return ansi_text::IsLetter(c) || ansi_text::IsDigit(c); }
bool IsJoiner(unsigned char c) { return c == '\'' || c == 0x92 || c == '-'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

SpellBlock::SpellBlock(std::string text, char *callerBuffer, size_t capacity)
    : text(std::move(text)), callerBuffer(callerBuffer), capacity(capacity)
{
}

// Measured afresh from the text at each call, and 0 when the cursor is not on a letter or digit.
// "don't" counts 5, but "dogs' " counts 4, since no letter follows the apostrophe.
size_t SpellBlock::WordLength() const
{
    size_t end = cursor;
    while (end < text.size()) {
        const auto c = static_cast<unsigned char>(text[end]);
        if (IsWordChar(c)) {
            ++end;
        } else if (IsJoiner(c) && end > cursor && end + 1 < text.size() &&
                   IsWordChar(static_cast<unsigned char>(text[end + 1]))) {
            ++end;
        } else {
            break;
        }
    }
    return end - cursor;
}

void SpellBlock::SkipWord()
{
    // A replacement is skipped whole, even when it holds several words: "a lot" moves the cursor
    // by 5.
    cursor += passLength ? passLength : WordLength();
    passLength = 0;
}

bool SpellBlock::FindWord()
{
    cursor += passLength;
    passLength = 0;
    while (cursor < text.size() && !IsWordChar(static_cast<unsigned char>(text[cursor])))
        ++cursor;
    return cursor < text.size();
}

std::string SpellBlock::PreviousWord() const
{
    size_t end = cursor;
    while (end > 0 && IsBlank(text[end - 1]))
        --end;
    // When end has not moved there is no blank before the cursor, so nothing counts as a previous
    // word.
    if (end == cursor || end == 0 || !IsWordChar(static_cast<unsigned char>(text[end - 1])))
        return {};
    size_t start = end;
    // The joiner rule of WordLength, applied backwards.
    while (start > 0 && (IsWordChar(static_cast<unsigned char>(text[start - 1])) ||
                         (IsJoiner(static_cast<unsigned char>(text[start - 1])) && start > 1 &&
                          IsWordChar(static_cast<unsigned char>(text[start - 2])))))
        --start;
    return text.substr(start, end - start);
}

bool SpellBlock::Store(std::string changed)
{
    if (callerBuffer) {
        // The extra byte is for the closing zero. A refusal comes before either copy is touched.
        if (changed.size() + 1 > capacity)
            return false;
        std::memcpy(callerBuffer, changed.data(), changed.size());
        callerBuffer[changed.size()] = '\0';
    }
    text = std::move(changed);
    return true;
}

bool SpellBlock::Replace(const std::string &newWord)
{
    std::string changed = text;
    changed.replace(cursor, WordLength(), newWord);
    if (!Store(std::move(changed)))
        return false;
    passLength = newWord.size();
    return true;
}

bool SpellBlock::Delete()
{
    size_t start = cursor;
    size_t end = cursor + WordLength();
    // In "the the cat" with the cursor at 4, start goes back to 3 and " the" is removed, leaving
    // "the cat".
    while (start > 0 && IsBlank(text[start - 1]))
        --start;
    if (start == 0)
        while (end < text.size() && IsBlank(text[end]))
            ++end;
    std::string changed = text;
    changed.erase(start, end - start);
    if (!Store(std::move(changed)))
        return false;
    cursor = start;
    passLength = 0;
    return true;
}
