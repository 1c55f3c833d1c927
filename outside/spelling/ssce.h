// The spelling engine's calls, as the program makes them. Texts are
// Windows-1252 bytes, zero-terminated unless a length is passed. Every call
// returns a 16-bit result; a negative one is a failure (the codes below).
// Ids of sessions, lexicons and blocks are positive and never reused while
// the process runs. Single-threaded. The formats are in README.md.
#pragma once
#include "platform/ui/ui_types.h"
#include <cstdint>

using S16 = int16_t;
using S32 = int32_t;

// Failures.
constexpr S16 SSCE_BUFFER_TOO_SMALL_ERR = -1;       // a receiving buffer cannot hold the result
constexpr S16 SSCE_FILE_NOT_FOUND_ERR = -2;         // a named file does not exist
constexpr S16 SSCE_FILE_READ_ERR = -3;              // a file cannot be read, or is damaged
constexpr S16 SSCE_FILE_WRITE_ERR = -4;             // a lexicon file cannot be written
constexpr S16 SSCE_INVALID_BLOCK_ERR = -5;          // no such block in the session
constexpr S16 SSCE_INVALID_LEX_ERR = -6;            // no such lexicon in the session
constexpr S16 SSCE_INVALID_SESSION_ERR = -7;        // no such session
constexpr S16 SSCE_INVALID_WORD_ERR = -8;           // empty, too long, or holding a tab or line break
constexpr S16 SSCE_LANGUAGE_NOT_INSTALLED_ERR = -9; // the system has no dictionary for the language
constexpr S16 SSCE_BAD_ARGUMENT_ERR = -10;          // a null pointer or a value out of range
constexpr S16 SSCE_TOO_MANY_ERR = -11;              // the 16-bit ids are used up
constexpr S16 SSCE_UNSUPPORTED_ACTION_ERR = -12;    // an action code this engine does not know
constexpr S16 SSCE_LEX_READ_ONLY_ERR = -13;         // words cannot be added to a main lexicon
constexpr S16 SSCE_UNAVAILABLE_ERR = -14;           // an engine service this build lacks (no call gives it now)
constexpr S16 SSCE_NO_CURRENT_WORD_ERR = -15;       // the block has no current word

// SSCE_CheckBlock results, combined as bits.
constexpr S16 SSCE_MISSPELLED_WORD_RSLT = 0x01;           // stop: the word is unknown
constexpr S16 SSCE_AUTO_CHANGE_WORD_RSLT = 0x02;          // replace the word by the other word now
constexpr S16 SSCE_CONDITIONALLY_CHANGE_WORD_RSLT = 0x04; // stop: the other word is the proposed change
constexpr S16 SSCE_DOUBLED_WORD_RSLT = 0x08;              // with 0x01: the word repeats the one before it
constexpr S16 SSCE_END_OF_BLOCK_RSLT = 0x40;              // the block has no more words
constexpr S16 SSCE_DELETE_WORD_RSLT = 0x80;               // remove the word (never given by this engine)

// SSCE_AddToLex actions: what a lexicon does with its word.
constexpr S16 SSCE_IGNORE_ACTION = 'i';             // 105: accept the word
constexpr S16 SSCE_AUTO_CHANGE_ACTION = 'a';        // 97: replace it by the other word at once
constexpr S16 SSCE_CONDITIONAL_CHANGE_ACTION = 'c'; // 99: stop and propose the other word
constexpr S16 SSCE_EXCLUDE_ACTION = 'e';            // 101: always report it

// Names the registry tree (under the current user and the local machine)
// the engine reads its lexicon lists, help file and options from.
S16 SSCE_SetRegTreeName(const char *treeName);

// A new session with no lexicons; its id, or a failure.
S16 SSCE_OpenSession();

// The folders and the ","-separated file lists of the user and the main
// lexicons, and the help file; 0, or SSCE_BUFFER_TOO_SMALL_ERR with "" in
// the buffer.
S16 SSCE_GetUserLexPath(char *buffer, S32 size);
S16 SSCE_GetMainLexPath(char *buffer, S32 size);
S16 SSCE_GetUserLexFiles(char *buffer, S32 size);
S16 SSCE_GetMainLexFiles(char *buffer, S32 size);
S16 SSCE_GetHelpFile(char *buffer, S32 size);

// Opens a lexicon file ("\" or "/" between names) into the session: a
// dictionary of the system when the name is a language's, else a user word
// list (a missing one opens empty and is made by the first SSCE_AddToLex).
// The lexicon id, or a failure (SSCE_LANGUAGE_NOT_INSTALLED_ERR when the
// system has no dictionary for the language named).
S16 SSCE_OpenLex(S16 sessionId, const char *path, S32 memoryBudget);
// A lexicon kept only in memory for the session (fileName must be null or
// empty): ignore and change lists of one run.
S16 SSCE_CreateLex(S16 sessionId, const char *fileName, S16 language);
// Records the word in a user or temporary lexicon with the action (and for
// the change actions the other word); a user lexicon's file is rewritten at
// once. 0, or a failure.
S16 SSCE_AddToLex(S16 sessionId, S16 lexId, const char *word, S16 action, const char *otherWord);

// The suggestion depth of every session (1 to 100): at most that many
// suggestions are given. SSCE_SetMinSuggestDepth returns the new depth.
S16 SSCE_SetMinSuggestDepth(S16 depth);
S16 SSCE_GetMinSuggestDepth();

// A block over the text. With copy nonzero the block keeps its own copy,
// which grows as changes need; else it works in the caller's buffer of
// size bytes, and a change that would not fit fails. The block id.
S16 SSCE_OpenBlock(S16 sessionId, char *text, S32 length, S32 size, S16 copy);
// Checks from the current word on and stops at the first word that needs
// the caller: the result bits above, the word and the other word (the
// proposed or automatic change, else "") in the buffers. Words that do not
// fit the word buffer are passed over.
S16 SSCE_CheckBlock(S16 sessionId, S16 blockId, char *word, S16 wordSize, char *otherWord, S16 otherWordSize);
// Moves past the current word.
S16 SSCE_NextBlockWord(S16 sessionId, S16 blockId);
// Replaces the current word by newWord (an empty one deletes it); the next
// check passes the new word. 1 when the text changed, 0 when it did not.
S16 SSCE_ReplaceBlockWord(S16 sessionId, S16 blockId, const char *newWord);
// Removes the current word with the blanks before it (after it at the
// start of the text); the word removed goes to the buffer. 0, or a failure.
S16 SSCE_DelBlockWord(S16 sessionId, S16 blockId, char *deleted, S32 size);
// The text's length, the block's size and the current word's position.
// Any receiver may be null.
S16 SSCE_GetBlockInfo(S16 sessionId, S16 blockId, S32 *length, S32 *size, S32 *position);
// The block's current text, zero-terminated.
S16 SSCE_GetBlock(S16 sessionId, S16 blockId, char *buffer, S32 size);
S16 SSCE_CloseBlock(S16 sessionId, S16 blockId);

// Suggestions for the word, best first, as consecutive zero-terminated
// words ended by an empty one, and one score (100 down to 1) each followed
// by a 0; scoreSize counts scores. The number of suggestions, or a failure.
S16 SSCE_Suggest(S16 sessionId, const char *word, S16 depth, char *words, S32 wordsSize, S16 *scores,
                 S32 scoreSize);

// The engine's options and dictionaries dialogs.
S16 SSCE_OptionsDlg(HWND parent);
S16 SSCE_EditLexDlg(HWND parent);
