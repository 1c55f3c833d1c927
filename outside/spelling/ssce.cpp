// The engine's calls over its sessions, and its settings in the registry
// tree the program names.
#include "ssce.h"
#include "ansi_text.h"
#include "engine_dialogs.h"
#include "engine_settings.h"
#include "spell_block.h"
#include "spell_session.h"
#include "platform/config_files.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace {

constexpr int MAX_ID = 32767;
constexpr S16 MAX_DEPTH = 100;

// The state shared by all calls: the registry tree, the suggestion depth and the open sessions.
struct Engine {
    std::string treeName;
    S16 suggestDepth = 10;
    std::map<S16, std::unique_ptr<SpellSession>> sessions;
    int nextSessionId = 1;
};

// Built on first use, so it is ready even if a call comes while other static objects are still
// being set up.
Engine &TheEngine()
{
    static Engine engine;
    return engine;
}

// The map keeps ownership. Null means an unknown id, which the calls below answer with
// SSCE_INVALID_SESSION_ERR.
SpellSession *Session(S16 id)
{
    auto &sessions = TheEngine().sessions;
    auto it = sessions.find(id);
    return it == sessions.end() ? nullptr : it->second.get();
}

// A value of the tree under root, or nothing when the tree, the value or
// its type is missing.
bool ReadTree(HKEY root, const char *name, DWORD wantedType, std::string &data)
{
    if (TheEngine().treeName.empty())
        return false;
    HKEY key = nullptr;
    if (RegOpenKeyEx(root, TheEngine().treeName.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    DWORD size = 0;
    // The first query asks only for type and size, so that the buffer can be made to fit before
    // the second one fills it.
    bool ok = RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == wantedType;
    if (ok) {
        data.assign(size, '\0');
        ok = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE *>(data.data()), &size) ==
             ERROR_SUCCESS;
        // The second query writes back the number of bytes it delivered.
        data.resize(size);
    }
    RegCloseKey(key);
    return ok;
}

std::string TreeString(HKEY root, const char *name, const std::string &fallback)
{
    std::string data;
    if (!ReadTree(root, name, REG_SZ, data))
        return fallback;
    // Registry strings usually carry their closing zero in the data: the three bytes of "en" and
    // its zero become a string of size 2. Data without a zero is kept whole.
    data.resize(strnlen(data.c_str(), data.size()));
    return data;
}

bool TreeFlag(const char *name, bool fallback)
{
    std::string data;
    // The size must be 4 because exactly that many bytes are copied below. Any value but zero
    // means on.
    if (!ReadTree(HKEY_CURRENT_USER, name, REG_DWORD, data) || data.size() != 4)
        return fallback;
    DWORD value = 0;
    std::memcpy(&value, data.data(), 4);
    return value != 0;
}

SpellOptions ReadOptions()
{
    // The defaults of SpellOptions serve as fallbacks, so a missing value leaves its option as
    // declared.
    SpellOptions options;
    options.ignoreCapitalized = TreeFlag("IgnoreCapitalizedWords", options.ignoreCapitalized);
    options.ignoreAllCaps = TreeFlag("IgnoreAllCapsWords", options.ignoreAllCaps);
    options.ignoreWithDigits = TreeFlag("IgnoreWordsWithDigits", options.ignoreWithDigits);
    options.reportDoubled = TreeFlag("ReportDoubledWords", options.reportDoubled);
    return options;
}

S16 CopyOut(const std::string &text, char *buffer, S32 size)
{
    if (!buffer || size < 1)
        return SSCE_BAD_ARGUMENT_ERR;
    // "user.tlx" has 8 characters and needs a size of 9. A buffer that is too small gets an empty
    // string, never a cut one.
    if (text.size() + 1 > static_cast<size_t>(size)) {
        buffer[0] = '\0';
        return SSCE_BUFFER_TOO_SMALL_ERR;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 0;
}

// A word the lexicons can keep: not empty, on one line, without tabs.
bool IsStorableWord(const char *word, bool mayBeEmpty)
{
    if (!word || (!mayBeEmpty && !*word))
        return false;
    // The longest word accepted has 255 bytes.
    return std::strpbrk(word, "\t\r\n") == nullptr && std::strlen(word) < 256;
}

} // namespace

std::string EngineSetting(bool machine, const char *name, const std::string &fallback)
{
    return TreeString(machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, name, fallback);
}

// Takes its fallbacks from the same defaults as ReadOptions, so both give the same answer for a
// value that is not set. A name other than the first three gets the default for doubled words.
bool EngineFlag(const char *name)
{
    const SpellOptions defaults;
    // Made a std::string so that the comparisons below look at the text and not at the pointers.
    const std::string key = name;
    const bool fallback = key == "IgnoreCapitalizedWords" ? defaults.ignoreCapitalized
                          : key == "IgnoreAllCapsWords"   ? defaults.ignoreAllCaps
                          : key == "IgnoreWordsWithDigits" ? defaults.ignoreWithDigits
                                                           : defaults.reportDoubled;
    return TreeFlag(name, fallback);
}

bool SetEngineFlag(const char *name, bool on)
{
    if (TheEngine().treeName.empty())
        return false;
    HKEY key = nullptr;
    // This opens the key or creates it, so the first flag can be written before the tree exists.
    if (RegCreateKeyEx(HKEY_CURRENT_USER, TheEngine().treeName.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                       nullptr) != ERROR_SUCCESS)
        return false;
    const DWORD value = on ? 1 : 0;
    const bool written =
        RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE *>(&value), sizeof value) == ERROR_SUCCESS;
    RegCloseKey(key);
    return written;
}

// Each session holds its own copy of a word list, so all of them have to read the file again.
void ReloadEngineWordList(const std::string &path)
{
    for (auto &[id, session] : TheEngine().sessions)
        session->ReloadWordList(path);
}

// Has to come before the settings are wanted: until a name is set, reads give their fallbacks and
// SetEngineFlag fails. The name is looked up at each access, so a new one takes effect at once,
// for open sessions too.
S16 SSCE_SetRegTreeName(const char *treeName)
{
    if (!treeName || !*treeName)
        return SSCE_BAD_ARGUMENT_ERR;
    TheEngine().treeName = treeName;
    return 0;
}

S16 SSCE_OpenSession()
{
    Engine &engine = TheEngine();
    // The counter is an int and can pass MAX_ID without wrapping, so a session number is never
    // given out twice.
    if (engine.nextSessionId > MAX_ID)
        return SSCE_TOO_MANY_ERR;
    const S16 id = static_cast<S16>(engine.nextSessionId++);
    engine.sessions[id] = std::make_unique<SpellSession>();
    return id;
}

// The user's lexicons are always in the user's settings folder: the folder
// the settings may name is the program's, which is not the user's to write.
S16 SSCE_GetUserLexPath(char *buffer, S32 size)
{
    const std::string folder = GetConfigFolder();
    // Without a settings folder the answer is an empty path and 0, not a relative "spelling" path.
    return CopyOut(folder.empty() ? folder : JoinPath(folder, "spelling"), buffer, size);
}

S16 SSCE_GetMainLexPath(char *buffer, S32 size)
{
    // The main lexicon settings are read from the local machine, the user's lexicon files from the
    // current user.
    return CopyOut(TreeString(HKEY_LOCAL_MACHINE, "MainLexPath", "/usr/share/hunspell"), buffer, size);
}

S16 SSCE_GetUserLexFiles(char *buffer, S32 size)
{
    return CopyOut(TreeString(HKEY_CURRENT_USER, "UserLexFiles", "user.tlx"), buffer, size);
}

S16 SSCE_GetMainLexFiles(char *buffer, S32 size)
{
    return CopyOut(TreeString(HKEY_LOCAL_MACHINE, "MainLexFiles", "en_US.dic"), buffer, size);
}

S16 SSCE_GetHelpFile(char *buffer, S32 size)
{
    return CopyOut(TreeString(HKEY_LOCAL_MACHINE, "HelpFile", ""), buffer, size);
}

// The last argument is not used. On success the answer is the lexicon's id, which SSCE_AddToLex
// takes.
S16 SSCE_OpenLex(S16 sessionId, const char *path, S32)
{
    SpellSession *session = Session(sessionId);
    if (!session)
        return SSCE_INVALID_SESSION_ERR;
    if (!path || !*path)
        return SSCE_BAD_ARGUMENT_ERR;
    return session->OpenLex(path);
}

S16 SSCE_CreateLex(S16 sessionId, const char *fileName, S16)
{
    SpellSession *session = Session(sessionId);
    if (!session)
        return SSCE_INVALID_SESSION_ERR;
    // Only lists without a file can be created here, so a file name is refused.
    if (fileName && *fileName)
        return SSCE_BAD_ARGUMENT_ERR;
    return session->CreateLex();
}

S16 SSCE_AddToLex(S16 sessionId, S16 lexId, const char *word, S16 action, const char *otherWord)
{
    SpellSession *session = Session(sessionId);
    if (!session)
        return SSCE_INVALID_SESSION_ERR;
    // The action is later narrowed to a char and stored with the word, so only the four known
    // values may get through.
    if (action != SSCE_IGNORE_ACTION && action != SSCE_AUTO_CHANGE_ACTION && action != SSCE_CONDITIONAL_CHANGE_ACTION &&
        action != SSCE_EXCLUDE_ACTION)
        return SSCE_UNSUPPORTED_ACTION_ERR;
    const bool change = action == SSCE_AUTO_CHANGE_ACTION || action == SSCE_CONDITIONAL_CHANGE_ACTION;
    // The other word is looked at only for the two change actions; for the rest it may be null and
    // is stored as empty. A change to an empty word is allowed, a null one is not.
    if (!IsStorableWord(word, false) || (change && !IsStorableWord(otherWord, true)))
        return SSCE_INVALID_WORD_ERR;
    return session->AddToLex(lexId, word, static_cast<char>(action), change ? otherWord : "");
}

// Answers with the depth it took, from 1 to 100. SSCE_Suggest does not read this value but works
// with the depth it is passed.
S16 SSCE_SetMinSuggestDepth(S16 depth)
{
    if (depth < 1 || depth > MAX_DEPTH)
        return SSCE_BAD_ARGUMENT_ERR;
    TheEngine().suggestDepth = depth;
    return depth;
}

S16 SSCE_GetMinSuggestDepth()
{
    return TheEngine().suggestDepth;
}

S16 SSCE_OpenBlock(S16 sessionId, char *text, S32 length, S32 size, S16 copy)
{
    SpellSession *session = Session(sessionId);
    if (!session)
        return SSCE_INVALID_SESSION_ERR;
    // Working in place needs room for the closing zero: a text of 10 bytes needs a size of 11.
    // With copy set, the size may be smaller than the text.
    if (!text || length < 0 || size < 0 || (!copy && size < length + 1))
        return SSCE_BAD_ARGUMENT_ERR;
    // Exactly length bytes are taken, so the text needs no closing zero. With copy set the block
    // gets no caller buffer, and edits leave the caller's text as it was.
    return session->OpenBlock(std::string(text, static_cast<size_t>(length)), copy ? nullptr : text,
                              static_cast<size_t>(size));
}

// Goes on from the cursor to the next word with something to report, stepping over those that
// pass. The cursor stays on the reported word so that it can be replaced, deleted or skipped;
// without one of these, the next call meets the same word again.
S16 SSCE_CheckBlock(S16 sessionId, S16 blockId, char *word, S16 wordSize, char *otherWord, S16 otherWordSize)
{
    SpellSession *session = Session(sessionId);
    if (!session)
        return SSCE_INVALID_SESSION_ERR;
    SpellBlock *block = session->Block(blockId);
    if (!block)
        return SSCE_INVALID_BLOCK_ERR;
    if (!word || wordSize < 1 || !otherWord || otherWordSize < 1)
        return SSCE_BAD_ARGUMENT_ERR;
    // Read once per call, so a change made in the options dialog counts from the next call on.
    const SpellOptions options = ReadOptions();
    word[0] = otherWord[0] = '\0';
    while (block->FindWord()) {
        const std::string current = block->Word();
        // A word that does not fit the caller's buffer with its closing zero is passed over
        // unchecked: a wordSize of 10 takes words of up to 9 bytes. The copy below depends on
        // this.
        if (current.size() >= static_cast<size_t>(wordSize)) {
            block->SkipWord();
            continue;
        }
        std::string other;
        // The previous word is read from the text as it is now, so after a replacement the doubled
        // word check compares with the new word.
        S16 result = session->CheckWord(current, block->PreviousWord(), options, other);
        if (result == 0) {
            block->SkipWord();
            continue;
        }
        // A change that does not fit the caller's buffer is only reported.
        if (other.size() >= static_cast<size_t>(otherWordSize)) {
            other.clear();
            // The change result must go together with the word: an empty other word would look
            // like a change to nothing, and SSCE_ReplaceBlockWord deletes the word when given an
            // empty one.
            result = SSCE_MISSPELLED_WORD_RSLT;
        }
        std::memcpy(word, current.c_str(), current.size() + 1);
        std::memcpy(otherWord, other.c_str(), other.size() + 1);
        return result;
    }
    return SSCE_END_OF_BLOCK_RSLT;
}

S16 SSCE_NextBlockWord(S16 sessionId, S16 blockId)
{
    SpellSession *session = Session(sessionId);
    if (!session)
        return SSCE_INVALID_SESSION_ERR;
    SpellBlock *block = session->Block(blockId);
    if (!block)
        return SSCE_INVALID_BLOCK_ERR;
    // If the cursor stands on blanks, this first moves it to the next word, and that word is the
    // one skipped.
    if (!block->FindWord())
        return SSCE_END_OF_BLOCK_RSLT;
    block->SkipWord();
    return 0;
}

S16 SSCE_ReplaceBlockWord(S16 sessionId, S16 blockId, const char *newWord)
{
    SpellSession *session = Session(sessionId);
    if (!session)
        return SSCE_INVALID_SESSION_ERR;
    SpellBlock *block = session->Block(blockId);
    if (!block)
        return SSCE_INVALID_BLOCK_ERR;
    if (!newWord)
        return SSCE_BAD_ARGUMENT_ERR;
    // The length is 0 when the cursor is not on a word, for example after a deletion that left it
    // on a blank; SSCE_CheckBlock has to find a word first.
    if (block->WordLength() == 0)
        return SSCE_NO_CURRENT_WORD_ERR;
    // An empty replacement removes the word along with its blanks. The answer 1 says that the text
    // changed.
    if (!*newWord)
        return block->Delete() ? 1 : SSCE_BUFFER_TOO_SMALL_ERR;
    // Compared before the replacement, because Word() reads the new text afterwards.
    const bool same = block->Word() == newWord;
    // Done even when the words are equal, because Replace also makes the next check step over the
    // word instead of reporting it again.
    if (!block->Replace(newWord))
        return SSCE_BUFFER_TOO_SMALL_ERR;
    return same ? 0 : 1;
}

S16 SSCE_DelBlockWord(S16 sessionId, S16 blockId, char *deleted, S32 size)
{
    SpellSession *session = Session(sessionId);
    if (!session)
        return SSCE_INVALID_SESSION_ERR;
    SpellBlock *block = session->Block(blockId);
    if (!block)
        return SSCE_INVALID_BLOCK_ERR;
    if (block->WordLength() == 0)
        return SSCE_NO_CURRENT_WORD_ERR;
    // The word is copied out while it is still there, and a buffer that is too small ends the call
    // with the text unchanged. A null buffer means the caller does not want the word.
    if (deleted) {
        const S16 copied = CopyOut(block->Word(), deleted, size);
        if (copied < 0)
            return copied;
    }
    return block->Delete() ? 0 : SSCE_BUFFER_TOO_SMALL_ERR;
}

// Each of the three results may be left out by passing null. The length does not count the closing
// zero, so SSCE_GetBlock needs a buffer of at least length + 1.
S16 SSCE_GetBlockInfo(S16 sessionId, S16 blockId, S32 *length, S32 *size, S32 *position)
{
    SpellSession *session = Session(sessionId);
    if (!session)
        return SSCE_INVALID_SESSION_ERR;
    const SpellBlock *block = session->Block(blockId);
    if (!block)
        return SSCE_INVALID_BLOCK_ERR;
    if (length)
        *length = static_cast<S32>(block->Text().size());
    if (size)
        *size = static_cast<S32>(block->Capacity());
    if (position)
        *position = static_cast<S32>(block->Position());
    return 0;
}

S16 SSCE_GetBlock(S16 sessionId, S16 blockId, char *buffer, S32 size)
{
    SpellSession *session = Session(sessionId);
    if (!session)
        return SSCE_INVALID_SESSION_ERR;
    const SpellBlock *block = session->Block(blockId);
    if (!block)
        return SSCE_INVALID_BLOCK_ERR;
    return CopyOut(block->Text(), buffer, size);
}

S16 SSCE_CloseBlock(S16 sessionId, S16 blockId)
{
    SpellSession *session = Session(sessionId);
    return session ? session->CloseBlock(blockId) : SSCE_INVALID_SESSION_ERR;
}

S16 SSCE_Suggest(S16 sessionId, const char *word, S16 depth, char *words, S32 wordsSize, S16 *scores,
                 S32 scoreSize)
{
    SpellSession *session = Session(sessionId);
    if (!session)
        return SSCE_INVALID_SESSION_ERR;
    if (!word || !words || wordsSize < 1 || !scores || scoreSize < 1)
        return SSCE_BAD_ARGUMENT_ERR;
    // A depth out of range is brought into it, not refused: 0 becomes 1 and 500 becomes 100.
    const size_t most = static_cast<size_t>(std::clamp<S16>(depth, 1, MAX_DEPTH));
    size_t used = 0;
    S16 count = 0;
    // The words go out one after another, each with its zero, and an empty word closes the list.
    // "the" and "then" take 4 + 5 + 1 = 10 bytes and three scores: 100, 99 and the closing 0.
    // Suggestions from the first that does not fit are left out, and the count covers only those
    // written.
    for (const std::string &suggestion : session->Suggest(word, most)) {
        // Room for this word, the closing empty word and the closing score.
        if (used + suggestion.size() + 2 > static_cast<size_t>(wordsSize) || count + 2 > scoreSize)
            break;
        std::memcpy(words + used, suggestion.c_str(), suggestion.size() + 1);
        used += suggestion.size() + 1;
        // Scores only reflect the order, falling by one from 100. They stay at 1 or above because
        // 0 marks the end.
        scores[count] = static_cast<S16>(std::max<int>(1, 100 - count));
        ++count;
    }
    // There is always room for both closing marks: the arguments guarantee one byte and one score,
    // and the loop keeps them free.
    words[used] = '\0';
    scores[count] = 0;
    return count;
}

S16 SSCE_OptionsDlg(HWND parent)
{
    return RunOptionsDialog(parent);
}

S16 SSCE_EditLexDlg(HWND parent)
{
    return RunLexiconDialog(parent);
}
