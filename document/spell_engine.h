// The program's one link to the spelling engine: its session, the
// temporary lexicon that holds the Ignore All and Change All words of the
// run, and the user lexicons the user can add words to. It is opened on the
// first spell check of the run and stays open until the program ends.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class SPELL_ENGINE {
public:
    // Names the engine's settings tree after the application title, once
    // in a run: false when the tree name's string is missing.
    static bool NameSettingsTree();

    // Opens the session, the user lexicons and then the main lexicons
    // listed in the engine's settings, and creates the temporary lexicon.
    // A lexicon that does not open is reported once and left out; the
    // session failing leaves the engine closed (a later call tries again).
    void Open();
    bool IsOpen() const { return engineId >= 0; }

    int engineId = -1;     // the session; -1 not opened
    int temporaryLex = -1; // -1 none
    // The user lexicons that opened, in opening order, with their names as
    // the settings list them.
    std::vector<int16_t> userLexIds;
    std::vector<std::string> userLexNames;

private:
    void OpenLexicons(const char *folder, const char *files, bool user);
};

// The program's engine.
SPELL_ENGINE &GetSpellEngine();
