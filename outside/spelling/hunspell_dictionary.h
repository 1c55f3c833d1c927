// One dictionary of the system (a Hunspell .aff/.dic pair) seen in
// Windows-1252: words go to the dictionary's own encoding and back; a word
// that has no place in that encoding is unknown, never changed.
#pragma once
#include <memory>
#include <string>
#include <vector>

class Hunspell;

class HunspellDictionary {
public:
    // Null when the pair cannot be loaded or its encoding is not known.
    static std::unique_ptr<HunspellDictionary> Open(const std::string &affPath, const std::string &dicPath);
    ~HunspellDictionary();

    const std::string &AffPath() const { return affPath; }
    bool Check(const std::string &ansiWord) const;
    // Suggestions that Windows-1252 can hold, best first.
    std::vector<std::string> Suggest(const std::string &ansiWord) const;

private:
    HunspellDictionary() = default;
    std::string ToDictionary(const std::string &ansiWord, bool &ok) const;

    std::unique_ptr<Hunspell> hunspell;
    std::string affPath;
    std::string encoding; // an iconv name
};

// The .aff path of the language's dictionary ("en_US") in the system's
// dictionary folders ($KV_HUNSPELL_PATH, ":"-separated, then
// /usr/share/hunspell), or "" when the system has none.
std::string FindSystemDictionary(const std::string &language);
