/*
 * Opens the spelling engine's session and lexicons and keeps their ids in one shared object.
 * NameSettingsTree belongs before Open, because Open takes its lexicon folders and file lists from
 * the engine's settings. The session comes first, since the lexicon calls that follow take its id.
 */
#include "spell_engine.h"
#include "outside/spelling/ssce.h"
#include "platform/ui/app.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include <sstream>

namespace {

constexpr UINT IDS_SPELL_TREE = 4311;        // "Software\HALVERN\KESTROVA\%s\SpellCheck"
constexpr UINT IDS_APP_TITLE = 57344;
constexpr UINT IDS_LEXICON_FAILED = 4316;    // "Failed to load lexicon file."
constexpr UINT IDS_TREE_FAILED = 4317;       // "Failed to set registry tree."
constexpr UINT IDS_NO_DICTIONARY = 4319;     // the language has no dictionary here
constexpr int LIST_SIZE = 4096;

// The failure, the file and, when the system lacks the language, why.
void ReportLexicon(const std::string &path, S16 result)
{
    std::string text = LoadResourceString(IDS_LEXICON_FAILED);
    text.append("\n").append(path);
    if (result == SSCE_LANGUAGE_NOT_INSTALLED_ERR)
        text.append("\n").append(LoadResourceString(IDS_NO_DICTIONARY));
    AppMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

bool SPELL_ENGINE::NameSettingsTree()
{
    // Set only after the name was given, so a missing string is reported again on the next call.
    static bool named = false;
    if (named)
        return true;
    const std::string pattern = LoadResourceString(IDS_SPELL_TREE);
    if (pattern.empty()) {
        AppMessageBox(IDS_TREE_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const std::string title = LoadResourceString(IDS_APP_TITLE);
    std::string tree = pattern;
    // Only the first mark is replaced: "A\%s\B" with the title "T" gives "A\T\B". A pattern
    // without a mark is used unchanged.
    if (const size_t mark = pattern.find("%s"); mark != std::string::npos)
        tree = pattern.substr(0, mark).append(title).append(pattern.substr(mark + 2));
    SSCE_SetRegTreeName(tree.c_str());
    named = true;
    return true;
}

void SPELL_ENGINE::Open()
{
    const S16 session = SSCE_OpenSession();
    if (session < 0)
        return;
    engineId = session;
    std::string folder(LIST_SIZE, '\0'), files(LIST_SIZE, '\0');
    SSCE_GetUserLexPath(folder.data(), LIST_SIZE);
    SSCE_GetUserLexFiles(files.data(), LIST_SIZE);
    OpenLexicons(folder.c_str(), files.c_str(), true);
    SSCE_GetMainLexPath(folder.data(), LIST_SIZE);
    SSCE_GetMainLexFiles(files.data(), LIST_SIZE);
    OpenLexicons(folder.c_str(), files.c_str(), false);
    temporaryLex = SSCE_CreateLex(S16(engineId), nullptr, 0);
}

// A name holding a folder separator is a path of its own; others are
// joined to the folder.
void SPELL_ENGINE::OpenLexicons(const char *folder, const char *files, bool user)
{
    std::istringstream list(files);
    // The list is split at commas and names are not trimmed: "a.tlx,,b.tlx" gives two names, the
    // empty one being skipped.
    for (std::string name; std::getline(list, name, ',');) {
        if (name.empty())
            continue;
        const bool hasFolder = name.find('\\') != std::string::npos || name.find('/') != std::string::npos;
        const std::string path = hasFolder ? name : std::string(folder) + "/" + name;
        const S16 lexicon = SSCE_OpenLex(S16(engineId), path.c_str(), 0);
        if (lexicon < 0) {
            ReportLexicon(path, lexicon);
            continue;
        }
        // Id and name are added together, so one index fits both vectors. Main lexicons stay open
        // in the session, but their ids are not kept.
        if (user) {
            userLexIds.push_back(lexicon);
            userLexNames.push_back(name);
        }
    }
}

SPELL_ENGINE &GetSpellEngine()
{
    static SPELL_ENGINE engine;
    return engine;
}
