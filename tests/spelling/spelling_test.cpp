// The spelling engine over the system's en_US dictionary and small fixture
// dictionaries in other encodings: unknown words at their positions,
// suggestions, ignore and change lists, user word lists that persist, the
// options, Windows-1252 letters, and the failures.
#include "outside/spelling/ssce.h"
#include "platform/config_files.h"
#include "platform/registry.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Exercises the SSCE calls from opening a session to closing a block, over real dictionaries and
// files in a temporary settings folder. Most tests open a session, add lexicons to it and pass
// text to Walk, which returns the stops with their positions and the text as the engine left it.
// Suggestions and SetOption cover the two other routes in: ranked replacements, and registry
// values under this tree that later checks read. The tree name, the options and the suggestion
// depth outlive a session, so the fixture sets them up anew before each test. Text goes in and out
// as Windows-1252 bytes, and positions count from zero.
const char *const TREE = "Software\\HALVERN\\KESTROVA\\Kestrova 5.1\\SpellCheck";

// The path is relative, so the tests must run from the folder that holds inputs. A file that
// cannot be opened gives an empty string, which then shows up as missing stops.
std::string ReadInput(const char *name)
{
    std::ifstream in(std::string("inputs/") + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct WalkResult {
    std::vector<std::pair<std::string, int>> stops; // each word the walk stopped at, with its position
    std::string text;                               // the block's text at the end
};

// Walks the text as the program does: stops are passed with Ignore,
// automatic changes made, until the block has no more words.
WalkResult Walk(S16 session, std::string text)
{
    WalkResult result;
    // The string holds only the text itself, far less than the 1000 given as capacity, so with 1
    // as the last argument the result is fetched through SSCE_GetBlock and not read from this
    // string.
    const S16 block = SSCE_OpenBlock(session, text.data(), static_cast<S32>(text.size()), 1000, 1);
    EXPECT_GT(block, 0);
    char word[64], other[64];
    // The bound ends the walk if the engine keeps returning the same word, so such an error fails
    // a test instead of hanging it.
    for (int guard = 0; guard < 1000; ++guard) {
        const S16 r = SSCE_CheckBlock(session, block, word, sizeof word, other, sizeof other);
        // EXPECT_GE records a failure but does not leave the function, so the negative result is
        // caught again below before its bits are tested.
        EXPECT_GE(r, 0);
        if (r < 0 || (r & SSCE_END_OF_BLOCK_RSLT))
            break;
        // Results are bit flags that can be combined, a doubled word for instance carrying the
        // misspelled bit too, so they are masked and not compared.
        if (r & (SSCE_MISSPELLED_WORD_RSLT | SSCE_CONDITIONALLY_CHANGE_WORD_RSLT)) {
            S32 position = -1;
            SSCE_GetBlockInfo(session, block, nullptr, nullptr, &position);
            result.stops.emplace_back(word, position);
            SSCE_NextBlockWord(session, block);
        } else if (r & SSCE_AUTO_CHANGE_WORD_RSLT) {
            // No SSCE_NextBlockWord follows a replacement: the next check moves on by itself, and
            // the "boxs boxs" case relies on the new text not being changed again.
            EXPECT_EQ(SSCE_ReplaceBlockWord(session, block, other), 1);
        } else {
            SSCE_NextBlockWord(session, block);
        }
    }
    S32 length = 0;
    SSCE_GetBlockInfo(session, block, &length, nullptr, nullptr);
    // One extra byte takes the terminating zero SSCE_GetBlock writes; the resize below drops it,
    // so the text compares equal to a plain string.
    result.text.assign(static_cast<size_t>(length) + 1, '\0');
    EXPECT_EQ(SSCE_GetBlock(session, block, result.text.data(), length + 1), 0);
    result.text.resize(static_cast<size_t>(length));
    EXPECT_EQ(SSCE_CloseBlock(session, block), 0);
    return result;
}

std::vector<std::string> Suggestions(S16 session, const char *word)
{
    std::vector<char> words(4096);
    std::vector<S16> scores(4096);
    // The buffers start zeroed and the engine is told of 4094 entries out of 4096, so a zero is
    // left behind even a full list.
    const S16 count = SSCE_Suggest(session, word, SSCE_GetMinSuggestDepth(), words.data(), 4094, scores.data(), 4094);
    EXPECT_GE(count, 0);
    std::vector<std::string> out;
    // The words lie one after another, each ended by a zero, with an empty word closing the list.
    // The score at the same index must be positive as well, so either array can end the loop, and
    // the count is then compared with what the engine returned.
    for (const char *p = words.data(); *p && scores[out.size()] > 0; p += std::strlen(p) + 1)
        out.emplace_back(p);
    EXPECT_EQ(out.size(), static_cast<size_t>(count));
    return out;
}

void SetOption(const char *name, DWORD value)
{
    HKEY key = nullptr;
    // An ASSERT in a helper returns from the helper only; the calling test goes on, with the
    // option left unwritten.
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, TREE, &key), ERROR_SUCCESS);
    RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE *>(&value), sizeof value);
    RegCloseKey(key);
}

// Every test has its own settings folder, so user word lists and options
// start empty.
class SpellingTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settingsDir.isValid());
        savedConfig = std::getenv("KV_CONFIG_DIR") ? std::getenv("KV_CONFIG_DIR") : "";
        // The folder is switched before the registry state is reset, so whatever is loaded
        // afterwards comes from this test's own folder. TearDown resets before it switches back.
        setenv("KV_CONFIG_DIR", settingsDir.path().toLocal8Bit().constData(), 1);
        ResetRegistryState();
        ASSERT_EQ(SSCE_SetRegTreeName(TREE), 0);
        // Suggestions asks for this depth, which is where the limit of 20 words in the suggestion
        // test comes from.
        ASSERT_EQ(SSCE_SetMinSuggestDepth(20), 20);
    }
    void TearDown() override
    {
        ResetRegistryState();
        setenv("KV_CONFIG_DIR", savedConfig.c_str(), 1);
    }

    // A session with the system's en_US dictionary, opened as the program
    // does from the names its settings give.
    S16 OpenEnglishSession()
    {
        const S16 session = SSCE_OpenSession();
        EXPECT_GT(session, 0);
        // The names are Windows style, with a backslash before the file name; the engine has to
        // find the system's en_US dictionary from the file name ssceam.tlx.
        EXPECT_GT(SSCE_OpenLex(session, "/opt/kestrova\\ssceam.tlx", 0), 0);
        EXPECT_GT(SSCE_OpenLex(session, "/opt/kestrova\\ssceam2.clx", 0), 0);
        return session;
    }

    std::string UserLexicon(const char *name)
    {
        char folder[4096];
        EXPECT_EQ(SSCE_GetUserLexPath(folder, sizeof folder), 0);
        // The backslash is deliberate: the engine must take it as a folder separator, since the
        // stored list is later read from spelling/correct.tlx.
        return std::string(folder) + "\\" + name;
    }

    QTemporaryDir settingsDir;
    std::string savedConfig;
};

TEST_F(SpellingTest, UnknownWordsOfAFixtureStopTheCheckAtTheirPositions)
{
    const S16 session = OpenEnglishSession();
    const WalkResult walk = Walk(session, ReadInput("misspelled.txt"));
    const std::vector<std::pair<std::string, int>> expected = {
        {"recieve", 11}, {"diagrm", 30}, {"proccess", 45}, {"teh", 69}};
    EXPECT_EQ(walk.stops, expected);
    EXPECT_EQ(walk.text, ReadInput("misspelled.txt"));
    // Apostrophes (also the typographic one) and hyphens inside a word belong to it.
    EXPECT_TRUE(Walk(session, "don\x92t can't well-known e-mail 'quoted' -dash- 3rd 2026").stops.empty());
    // "Its, " takes positions 0 to 4, so the hyphened word starts at 5 and is reported whole, not
    // as "knwn" alone.
    const std::vector<std::pair<std::string, int>> hyphened = {{"well-knwn", 5}};
    EXPECT_EQ(Walk(session, "Its, well-knwn.").stops, hyphened);
}

TEST_F(SpellingTest, SuggestionsComeFromTheDictionaryBestFirstWithScores)
{
    const S16 session = OpenEnglishSession();
    const std::vector<std::string> receive = Suggestions(session, "recieve");
    ASSERT_FALSE(receive.empty());
    EXPECT_EQ(receive.front(), "receive");
    EXPECT_LE(receive.size(), 20u);
    const std::vector<std::string> diagram = Suggestions(session, "diagrm");
    EXPECT_NE(std::find(diagram.begin(), diagram.end(), "diagram"), diagram.end());

    // Too small a depth gives fewer; a full buffer cuts the list cleanly.
    char words[16];
    S16 scores[8];
    // "receive" and its zero fill bytes 0 to 7 of 16. Another word needs its own zero and the one
    // closing the list, so only six letters or fewer would still fit; the list must end at byte 8
    // and not in the middle of a word.
    const S16 count = SSCE_Suggest(session, "recieve", 20, words, sizeof words, scores, 8);
    EXPECT_EQ(count, 1);
    EXPECT_STREQ(words, "receive");
    EXPECT_EQ(words[8], '\0');
    EXPECT_EQ(scores[1], 0);
}

TEST_F(SpellingTest, ChangeAllAndIgnoreAllActOnLaterWordsOfTheRunOnly)
{
    const S16 session = OpenEnglishSession();
    // Without a file name the lexicon lives in the session alone, which is why the session opened
    // at the end still stops at both words.
    const S16 run = SSCE_CreateLex(session, nullptr, 0);
    ASSERT_GT(run, 0);
    EXPECT_EQ(SSCE_AddToLex(session, run, "teh", SSCE_AUTO_CHANGE_ACTION, "the"), 0);
    EXPECT_EQ(SSCE_AddToLex(session, run, "Kestrova", SSCE_IGNORE_ACTION, ""), 0);
    // A change that is itself in the list is made once, not again and again.
    EXPECT_EQ(SSCE_AddToLex(session, run, "boxs", SSCE_AUTO_CHANGE_ACTION, "boxs boxs"), 0);

    const WalkResult walk = Walk(session, "Teh Kestrova draws teh boxs in KESTROVA diagrm");
    // Positions refer to the text as changed so far: "diagrm" starts at 40 in the input, and "boxs
    // boxs" in place of "boxs" moves it by five to 45. "Teh" and "teh" become "The" and "the", so
    // the length stays the same and the capital is carried over.
    const std::vector<std::pair<std::string, int>> expected = {{"diagrm", 45}};
    EXPECT_EQ(walk.stops, expected);
    EXPECT_EQ(walk.text, "The Kestrova draws the boxs boxs in KESTROVA diagrm");

    // The next session (the next run) knows neither list.
    const S16 next = OpenEnglishSession();
    EXPECT_EQ(Walk(next, "teh Kestrova").stops.size(), 2u);
}

TEST_F(SpellingTest, AUserWordIsKeptInItsFileAndFoundInTheNextSession)
{
    {
        const S16 session = OpenEnglishSession();
        const S16 user = SSCE_OpenLex(session, UserLexicon("correct.tlx").c_str(), 0);
        ASSERT_GT(user, 0); // missing until the first word is added
        EXPECT_EQ(SSCE_AddToLex(session, user, "Dorvinx", SSCE_IGNORE_ACTION, ""), 0);
        EXPECT_EQ(SSCE_AddToLex(session, user, "caf\xe9", SSCE_IGNORE_ACTION, ""), 0);
        // A conditional change still stops the walk; its replacement is only proposed, and comes
        // first among the suggestions below.
        EXPECT_EQ(SSCE_AddToLex(session, user, "flowchrt", SSCE_CONDITIONAL_CHANGE_ACTION, "flowchart"), 0);
        EXPECT_TRUE(Walk(session, "Dorvinx caf\xe9").stops.empty());
        // A main lexicon takes no words.
        EXPECT_EQ(SSCE_AddToLex(session, 1, "Dorvinx", SSCE_IGNORE_ACTION, ""), SSCE_LEX_READ_ONLY_ERR);
    }
    std::string stored;
    ASSERT_EQ(ReadWholeFile(settingsDir.path().toStdString() + "/spelling/correct.tlx", 4096, stored),
              ReadFileResult::read);
    // An ignored word is a line of its own; a conditional change is the word, a tab, the letter c,
    // a tab and the replacement. The file is UTF-8, so the single byte E9 passed in is stored as
    // C3 A9.
    EXPECT_EQ(stored, "Dorvinx\ncaf\xc3\xa9\nflowchrt\tc\tflowchart\n");

    const S16 session = OpenEnglishSession();
    ASSERT_GT(SSCE_OpenLex(session, UserLexicon("correct.tlx").c_str(), 0), 0);
    const WalkResult walk = Walk(session, "DORVINX, Dorvinx, dorvinx caf\xe9 flowchrt");
    // A word stored with a capital does not cover its lower-case form, so "dorvinx" stops at 18
    // while the spellings before it pass.
    const std::vector<std::pair<std::string, int>> expected = {{"dorvinx", 18}, {"flowchrt", 31}};
    EXPECT_EQ(walk.stops, expected);
    EXPECT_EQ(Suggestions(session, "flowchrt").front(), "flowchart");
}

TEST_F(SpellingTest, AWordListTheEngineCannotReadFailsToOpenAndUnknownLinesAreKept)
{
    const std::string folder = settingsDir.path().toStdString() + "/spelling";
    ASSERT_TRUE(WriteFileAtomically(folder + "/bad.tlx", "good\nbad\xff\n"));
    // A word with a carriage return the line break does not take is kept as a line.
    ASSERT_TRUE(WriteFileAtomically(folder + "/odd.tlx", "\xce\xb1\xce\xb2\nword\tz\tother\nstray\r\r\nfine\n"));
    const S16 session = SSCE_OpenSession();
    // The byte FF cannot occur in UTF-8, and it makes the whole file fail although its first line
    // is good.
    EXPECT_EQ(SSCE_OpenLex(session, (folder + "/bad.tlx").c_str(), 0), SSCE_FILE_READ_ERR);
    const S16 odd = SSCE_OpenLex(session, (folder + "/odd.tlx").c_str(), 0);
    ASSERT_GT(odd, 0);
    EXPECT_TRUE(Walk(session, "fine").stops.empty());
    EXPECT_EQ(SSCE_AddToLex(session, odd, "more", SSCE_IGNORE_ACTION, ""), 0);
    std::string stored;
    ASSERT_EQ(ReadWholeFile(folder + "/odd.tlx", 4096, stored), ReadFileResult::read);
    // Adding a word rewrites the file: the understood words come first, then the lines the engine
    // could not use, in their old order and byte for byte, including the action letter z it does
    // not know.
    EXPECT_EQ(stored, "fine\nmore\n\xce\xb1\xce\xb2\nword\tz\tother\nstray\r\r\n");
}

TEST_F(SpellingTest, WindowsLettersReachADictionaryInItsOwnEncodingAndComeBack)
{
    const S16 session = SSCE_OpenSession();
    ASSERT_GT(SSCE_OpenLex(session, "inputs/latin9.dic", 0), 0);
    // œ and Š sit elsewhere in ISO 8859-15 than in Windows-1252.
    EXPECT_TRUE(Walk(session, "caf\xe9 \x9cuvre \x8akoda").stops.empty());
    // The suggestion must come back in Windows-1252, not in the bytes the dictionary uses.
    EXPECT_EQ(Suggestions(session, "\x9cuvr").front(), "\x9cuvre");
    // ƒ has no place in ISO 8859-15: the word is unknown, never changed.
    const WalkResult walk = Walk(session, "\x83oo caf\xe9");
    const std::vector<std::pair<std::string, int>> expected = {{"\x83oo", 0}};
    EXPECT_EQ(walk.stops, expected);
    EXPECT_EQ(walk.text, "\x83oo caf\xe9");

    const S16 utf8 = SSCE_OpenSession();
    // Naming the .aff file opens the dictionary just as the .dic name does.
    ASSERT_GT(SSCE_OpenLex(utf8, "inputs/utf8.aff", 0), 0);
    EXPECT_TRUE(Walk(utf8, "caf\xe9, CAF\xc9").stops.empty());
    EXPECT_EQ(Suggestions(utf8, "cafe").front(), "caf\xe9");
}

TEST_F(SpellingTest, ALanguageWithoutADictionaryFailsToOpen)
{
    const S16 session = SSCE_OpenSession();
    EXPECT_EQ(SSCE_OpenLex(session, "/usr/share/hunspell/xx_XX.dic", 0), SSCE_LANGUAGE_NOT_INSTALLED_ERR);
    EXPECT_EQ(SSCE_OpenLex(session, "/opt/kestrova\\xx_XX.tlx", 0), SSCE_LANGUAGE_NOT_INSTALLED_ERR);
    // "none" does not have the form of a language code such as xx_XX, so the error is a missing
    // file and not a missing language.
    EXPECT_EQ(SSCE_OpenLex(session, "inputs/none.dic", 0), SSCE_FILE_NOT_FOUND_ERR);
    EXPECT_EQ(SSCE_OpenLex(-5, "en_US.dic", 0), SSCE_INVALID_SESSION_ERR);
    // The failed opens above leave the session usable.
    EXPECT_GT(SSCE_OpenLex(session, "en_US.dic", 0), 0);
}

TEST_F(SpellingTest, OptionsDecideWhichWordsPass)
{
    struct Case {
        const char *option;
        DWORD value;
        const char *text;
        size_t stops;
    } cases[] = {
        {"IgnoreAllCapsWords", 1, "KVXQ", 0},          {"IgnoreAllCapsWords", 0, "KVXQ", 1},
        {"IgnoreWordsWithDigits", 1, "Qx3z", 0},       {"IgnoreWordsWithDigits", 0, "Qx3z", 1},
        {"IgnoreCapitalizedWords", 1, "Flowcharx", 0}, {"IgnoreCapitalizedWords", 0, "Flowcharx", 1},
        {"ReportDoubledWords", 1, "the the box", 1},    {"ReportDoubledWords", 0, "the the box", 0},
    };
    const S16 session = OpenEnglishSession();
    for (const Case &c : cases) {
        // The session stays open across all cases, so each value has to be picked up by the next
        // check. Values also stay set for the rows that follow.
        SetOption(c.option, c.value);
        EXPECT_EQ(Walk(session, c.text).stops.size(), c.stops) << c.option << "=" << c.value << " " << c.text;
    }
    // A doubled word is the second one, and an empty change deletes it with its blank.
    SetOption("ReportDoubledWords", 1);
    std::string text = "draw the the box";
    const S16 block = SSCE_OpenBlock(session, text.data(), static_cast<S32>(text.size()), 1000, 1);
    char word[64], other[64];
    EXPECT_EQ(SSCE_CheckBlock(session, block, word, 64, other, 64), SSCE_MISSPELLED_WORD_RSLT | SSCE_DOUBLED_WORD_RSLT);
    S32 position = 0;
    SSCE_GetBlockInfo(session, block, nullptr, nullptr, &position);
    // "draw " is 5 characters and "the " is 4, so the second "the" starts at 9.
    EXPECT_EQ(position, 9);
    EXPECT_EQ(SSCE_ReplaceBlockWord(session, block, ""), 1);
    EXPECT_EQ(SSCE_CheckBlock(session, block, word, 64, other, 64), SSCE_END_OF_BLOCK_RSLT);
    char changed[32];
    EXPECT_EQ(SSCE_GetBlock(session, block, changed, sizeof changed), 0);
    EXPECT_STREQ(changed, "draw the box");
}

TEST_F(SpellingTest, ABlockInTheCallersBufferChangesOnlyWhatFits)
{
    const S16 session = OpenEnglishSession();
    char text[16] = "a diagrm here";
    // The last argument 0 makes the engine work in this array. The text has 13 characters and the
    // array 16 bytes: with "diagrammatically" it would need 23, while "diagram" gives 14 and the
    // zero.
    const S16 block = SSCE_OpenBlock(session, text, 13, sizeof text, 0);
    char word[64], other[64];
    ASSERT_EQ(SSCE_CheckBlock(session, block, word, 64, other, 64), SSCE_MISSPELLED_WORD_RSLT);
    EXPECT_EQ(SSCE_ReplaceBlockWord(session, block, "diagrammatically"), SSCE_BUFFER_TOO_SMALL_ERR);
    EXPECT_STREQ(text, "a diagrm here");
    // The refused replacement left the current word in place, so a shorter one can be tried
    // without checking again.
    EXPECT_EQ(SSCE_ReplaceBlockWord(session, block, "diagram"), 1);
    EXPECT_STREQ(text, "a diagram here");
    char deleted[8];
    // After a replacement the current word is the new one. "diagram" with its zero exactly fills
    // the 8 bytes, and one of the two blanks around it goes too.
    EXPECT_EQ(SSCE_DelBlockWord(session, block, deleted, sizeof deleted), 0);
    EXPECT_STREQ(deleted, "diagram");
    EXPECT_STREQ(text, "a here");
    EXPECT_EQ(SSCE_CloseBlock(session, block), 0);
    EXPECT_EQ(SSCE_CheckBlock(session, block, word, 64, other, 64), SSCE_INVALID_BLOCK_ERR);
}

TEST_F(SpellingTest, TheSettingsTreeNamesTheListsAndTheUserFolderIsTheSettingsFolder)
{
    char buffer[4096];
    EXPECT_EQ(SSCE_GetUserLexPath(buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer), settingsDir.path().toStdString() + "/spelling");
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, TREE, &key), ERROR_SUCCESS);
    const char files[] = "correct.tlx,accent.tlx";
    // The size counts the terminating zero, as REG_SZ data should.
    RegSetValueEx(key, "UserLexFiles", 0, REG_SZ, reinterpret_cast<const BYTE *>(files), sizeof files);
    RegCloseKey(key);
    EXPECT_EQ(SSCE_GetUserLexFiles(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "correct.tlx,accent.tlx");
    EXPECT_EQ(SSCE_GetUserLexFiles(buffer, 5), SSCE_BUFFER_TOO_SMALL_ERR);
    // A list that does not fit is not cut short; the buffer is emptied, so no partial file name
    // can be taken for a real one.
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(SSCE_GetMainLexFiles(buffer, sizeof buffer), 0);
    // No main lexicon is set in this tree, so this is the engine's default.
    EXPECT_STREQ(buffer, "en_US.dic");
}

} // namespace
