/*
 * Decides whether a word passes, using lexicons that are either Hunspell dictionaries or word
 * lists, and keeps the text blocks being checked. OpenLex and CreateLex append to one vector whose
 * positions give the lexicon ids, so its entries must not be removed or reordered. CheckWord asks
 * the word lists first, then the option rules, then the dictionaries. Suggest likewise puts the
 * changes from the lists before the dictionaries' suggestions.
 */
#include "spell_session.h"
#include "ansi_text.h"
#include "hunspell_dictionary.h"
#include "spell_block.h"
#include "word_lexicon.h"
#include "platform/folders.h"
#include <algorithm>

namespace {

// Ids are returned as S16, in the same value as the error codes, so they stop at the largest
// positive 16-bit number.
constexpr int MAX_ID = 32767;

// The main lexicons the program's settings name, by the language they are.
struct NamedLexicon {
    const char *stem;
    const char *language;
};
// The stems are in lower case because LanguageOf lowers the given name before comparing: "SSCEAM"
// is found too.
constexpr NamedLexicon NAMED_LEXICONS[] = {{"ssceam", "en_US"}, {"ssceam2", "en_US"}};

// "en_US" and the like.
bool IsLanguageName(const std::string &s)
{
    const size_t bar = s.find('_');
    // "en_US" has its bar at 2 and a size of 5; "en_USA" fails on the size. A name without a bar
    // fails as well, because npos is greater than 3.
    if (bar < 2 || bar > 3 || s.size() != bar + 3)
        return false;
    return std::all_of(s.begin(), s.begin() + bar, [](char c) { return c >= 'a' && c <= 'z'; }) &&
           std::all_of(s.begin() + bar + 1, s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// An empty answer means the name stands for no language, which makes OpenLex treat the file as a
// word list.
std::string LanguageOf(const std::string &stem)
{
    for (const NamedLexicon &named : NAMED_LEXICONS)
        if (ansi_text::Lower(stem) == named.language || ansi_text::Lower(stem) == named.stem)
            return named.language;
    return IsLanguageName(stem) ? stem : std::string();
}

bool HasDigit(const std::string &word)
{
    return std::any_of(word.begin(), word.end(), [](char c) { return ansi_text::IsDigit(c); });
}

bool AllDigits(const std::string &word)
{
    return std::all_of(word.begin(), word.end(), [](char c) { return ansi_text::IsDigit(c); });
}

// Characters that are not letters do not count against the word, but one capital is required:
// "A4X" is all caps, "123" is not.
bool AllCaps(const std::string &word)
{
    bool letter = false;
    for (char c : word) {
        if (ansi_text::IsLower(c))
            return false;
        letter = letter || ansi_text::IsUpper(c);
    }
    return letter;
}

// A change found for a capitalised or upper-case form of its word takes
// that form: "Teh" becomes "The", "TEH" "THE".
std::string MatchCase(const std::string &word, std::string other)
{
    // A single capital is taken as a capitalised word, not an upper-case one: for "U" the change
    // "you" becomes "You", not "YOU".
    if (word.size() > 1 && AllCaps(word))
        return ansi_text::Upper(other);
    if (ansi_text::IsUpper(word[0]) && !other.empty())
        other[0] = ansi_text::Upper(other.substr(0, 1))[0];
    return other;
}

} // namespace

SpellSession::SpellSession() = default;
SpellSession::~SpellSession() = default;

S16 SpellSession::AddLexicon(Lexicon lexicon)
{
    // The new id is the size after the append, so the check keeps it within MAX_ID.
    if (lexicons.size() >= MAX_ID)
        return SSCE_TOO_MANY_ERR;
    lexicons.push_back(std::move(lexicon));
    return static_cast<S16>(lexicons.size());
}

// Gives back the dictionary this session already has for the path, so "ssceam.tlx" and
// "ssceam2.tlx" share one loaded en_US. Suggest relies on this sharing to tell repeats by their
// pointer. The result is null when the pair does not open.
std::shared_ptr<HunspellDictionary> SpellSession::Dictionary(const std::string &affPath)
{
    for (const Lexicon &lexicon : lexicons)
        if (lexicon.dictionary && lexicon.dictionary->AffPath() == affPath)
            return lexicon.dictionary;
    // The path must end in ".aff", whose four characters are cut off here; both calls in OpenLex
    // see to that.
    const std::string dicPath = affPath.substr(0, affPath.size() - 4) + ".dic";
    return std::shared_ptr<HunspellDictionary>(HunspellDictionary::Open(affPath, dicPath));
}

S16 SpellSession::OpenLex(const std::string &rawPath)
{
    const std::string path = ToSlashPath(rawPath);
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    // Without a dot, npos makes the stem the whole name.
    const std::string stem = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : ansi_text::Lower(name.substr(dot));
    const bool hunspellPair = extension == ".aff" || extension == ".dic";

    // A Hunspell pair named directly, else a language's dictionary of the system.
    if (hunspellPair) {
        // Either file of a pair names both. When the pair does not open, a language name goes on
        // to the system's dictionaries: "en_US.dic" may still be found there, while "medical.dic"
        // ends as not found.
        if (auto dictionary = Dictionary(folder + "/" + stem + ".aff"))
            return AddLexicon(Lexicon{std::move(dictionary), nullptr, false});
        if (!IsLanguageName(stem))
            return SSCE_FILE_NOT_FOUND_ERR;
    }
    // Only the stem counts here, so "ssceam.tlx" is never read as a file; it stands for the
    // system's en_US dictionary.
    if (const std::string language = LanguageOf(stem); !language.empty()) {
        const std::string affPath = FindSystemDictionary(language);
        if (affPath.empty())
            return SSCE_LANGUAGE_NOT_INSTALLED_ERR;
        auto dictionary = Dictionary(affPath);
        if (!dictionary)
            return SSCE_FILE_READ_ERR;
        return AddLexicon(Lexicon{std::move(dictionary), nullptr, false});
    }
    auto words = std::make_unique<WordLexicon>(path);
    if (words->Load() != WordLexicon::LoadResult::loaded)
        return SSCE_FILE_READ_ERR;
    return AddLexicon(Lexicon{nullptr, std::move(words), false});
}

void SpellSession::ReloadWordList(const std::string &path)
{
    // The paths are compared as text, so the caller must write the path just as OpenLex stored it,
    // after ToSlashPath.
    for (Lexicon &lexicon : lexicons)
        if (lexicon.words && !lexicon.temporary && lexicon.words->Path() == path) {
            // The file is read into a new list that replaces the old one only on success, so a
            // failed read keeps the words the session had.
            auto fresh = std::make_unique<WordLexicon>(path);
            if (fresh->Load() == WordLexicon::LoadResult::loaded)
                lexicon.words = std::move(fresh);
        }
}

// Uses the same rule as OpenLex but touches no file, so an answer does not mean that the
// dictionary is installed. Backslashes are turned first so that a Windows path also loses its
// folder.
std::string LexiconLanguage(const std::string &fileName)
{
    std::string name = fileName;
    std::replace(name.begin(), name.end(), '\\', '/');
    name = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
    return LanguageOf(name.substr(0, name.rfind('.')));
}

S16 SpellSession::CreateLex()
{
    return AddLexicon(Lexicon{nullptr, std::make_unique<WordLexicon>(), true});
}

S16 SpellSession::AddToLex(S16 lexId, const std::string &word, char action, const std::string &otherWord)
{
    // Ids start at 1, and the check comes before the subtraction that turns an id into an index.
    if (lexId < 1 || static_cast<size_t>(lexId) > lexicons.size())
        return SSCE_INVALID_LEX_ERR;
    Lexicon &lexicon = lexicons[lexId - 1];
    if (!lexicon.words)
        return SSCE_LEX_READ_ONLY_ERR;
    return lexicon.words->Add(word, action, otherWord) ? 0 : SSCE_FILE_WRITE_ERR;
}

S16 SpellSession::OpenBlock(std::string text, char *callerBuffer, size_t size)
{
    // The counter is an int so that it can go past MAX_ID without wrapping; numbers of closed
    // blocks are not given out again.
    if (nextBlockId > MAX_ID)
        return SSCE_TOO_MANY_ERR;
    const S16 id = static_cast<S16>(nextBlockId++);
    blocks[id] = std::make_unique<SpellBlock>(std::move(text), callerBuffer, size);
    return id;
}

SpellBlock *SpellSession::Block(S16 blockId)
{
    auto it = blocks.find(blockId);
    return it == blocks.end() ? nullptr : it->second.get();
}

S16 SpellSession::CloseBlock(S16 blockId)
{
    return blocks.erase(blockId) ? 0 : SSCE_INVALID_BLOCK_ERR;
}

// Null for a dictionary and for a list of the other kind, which lets CheckWord pass over the same
// vector twice.
const WordLexicon *SpellSession::Entries(size_t index, bool temporary) const
{
    const Lexicon &lexicon = lexicons[index];
    return lexicon.words && lexicon.temporary == temporary ? lexicon.words.get() : nullptr;
}

S16 SpellSession::CheckWord(const std::string &word, const std::string &previous, const SpellOptions &options,
                            std::string &other) const
{
    other.clear();
    // This comes before the lists, so a repeated word is reported even when a list would let it
    // pass. Case does not matter: "The the" is doubled.
    if (options.reportDoubled && !previous.empty() && ansi_text::Lower(previous) == ansi_text::Lower(word))
        return SSCE_MISSPELLED_WORD_RSLT | SSCE_DOUBLED_WORD_RSLT;
    // This run's lists first, then the user's, each in opening order.
    for (bool temporary : {true, false}) {
        for (size_t i = 0; i < lexicons.size(); ++i) {
            const WordLexicon *words = Entries(i, temporary);
            bool exact = true;
            const WordLexicon::Entry *entry = words ? words->Find(word, &exact) : nullptr;
            if (!entry)
                continue;
            // An entry found in another case gives its change in the case of the text; an exact
            // one gives it as stored.
            other = exact ? entry->otherWord : MatchCase(word, entry->otherWord);
            switch (entry->action) {
            case 'a': return SSCE_AUTO_CHANGE_WORD_RSLT;
            case 'c': return SSCE_CONDITIONALLY_CHANGE_WORD_RSLT;
            case 'e': return SSCE_MISSPELLED_WORD_RSLT;
            // Any other action accepts the word at once, so neither later lists nor the
            // dictionaries are asked.
            default: other.clear(); return 0;
            }
        }
    }
    // These rules come after the lists, so an 'e' entry for "KVX" is still reported although
    // capitals may pass. Words of digits alone pass whatever the options say.
    if (AllDigits(word) || (options.ignoreWithDigits && HasDigit(word)) || (options.ignoreAllCaps && AllCaps(word)) ||
        (options.ignoreCapitalized && ansi_text::IsUpper(word[0])))
        return 0;
    // One dictionary that knows the word is enough. With no dictionary open, every word that gets
    // this far is misspelled.
    for (const Lexicon &lexicon : lexicons)
        if (lexicon.dictionary && lexicon.dictionary->Check(word))
            return 0;
    return SSCE_MISSPELLED_WORD_RSLT;
}

std::vector<std::string> SpellSession::Suggest(const std::string &word, size_t most) const
{
    std::vector<std::string> out;
    // The one way into the result: it keeps the limit and drops empty and repeated suggestions, so
    // the first source to offer a word fixes its place.
    auto add = [&](const std::string &suggestion) {
        if (out.size() < most && !suggestion.empty() && std::find(out.begin(), out.end(), suggestion) == out.end())
            out.push_back(suggestion);
    };
    for (const Lexicon &lexicon : lexicons) {
        const WordLexicon::Entry *entry = lexicon.words ? lexicon.words->Find(word) : nullptr;
        if (entry && (entry->action == 'a' || entry->action == 'c'))
            add(entry->otherWord);
    }
    // Two lexicons may share one dictionary, which is then asked only once.
    std::vector<const HunspellDictionary *> asked;
    for (const Lexicon &lexicon : lexicons) {
        if (!lexicon.dictionary || std::find(asked.begin(), asked.end(), lexicon.dictionary.get()) != asked.end())
            continue;
        asked.push_back(lexicon.dictionary.get());
        for (const std::string &suggestion : lexicon.dictionary->Suggest(word))
            add(suggestion);
    }
    return out;
}
