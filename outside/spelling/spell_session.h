// One session of the engine: its lexicons in opening order (the system's
// dictionaries, user word lists, temporary lists) and its open blocks.
#pragma once
#include "outside/spelling/ssce.h"
#include <map>
#include <memory>
#include <string>
#include <vector>

class HunspellDictionary;
class SpellBlock;
class WordLexicon;

// What the engine's options let pass or report (README.md).
struct SpellOptions {
    bool ignoreCapitalized = false; // "Receive" passes whatever follows the capital
    bool ignoreAllCaps = true;      // "KVX" passes
    bool ignoreWithDigits = true;   // "A4x" passes
    bool reportDoubled = true;      // "the the" stops at the second word
};

// The language of a main lexicon's file name ("en_US" for "ssceam.tlx" or
// "en_US.dic"), or "" for a name that is no language's.
std::string LexiconLanguage(const std::string &fileName);

class SpellSession {
public:
    SpellSession();
    ~SpellSession();

    S16 OpenLex(const std::string &path);
    S16 CreateLex();
    S16 AddToLex(S16 lexId, const std::string &word, char action, const std::string &otherWord);

    S16 OpenBlock(std::string text, char *callerBuffer, size_t size);
    SpellBlock *Block(S16 blockId);
    S16 CloseBlock(S16 blockId);

    // The result bits for the word; other receives the change it names.
    S16 CheckWord(const std::string &word, const std::string &previous, const SpellOptions &options,
                  std::string &other) const;
    std::vector<std::string> Suggest(const std::string &word, size_t most) const;
    // The user lexicons read from the file read it again (it was edited in
    // the engine's dictionaries dialog).
    void ReloadWordList(const std::string &path);

private:
    struct Lexicon {
        std::shared_ptr<HunspellDictionary> dictionary; // a system dictionary, or
        std::unique_ptr<WordLexicon> words;             // a word list
        bool temporary = false;
    };
    S16 AddLexicon(Lexicon lexicon);
    std::shared_ptr<HunspellDictionary> Dictionary(const std::string &affPath);
    const WordLexicon *Entries(size_t index, bool temporary) const;

    std::vector<Lexicon> lexicons; // id = index + 1
    std::map<S16, std::unique_ptr<SpellBlock>> blocks;
    int nextBlockId = 1;
};
