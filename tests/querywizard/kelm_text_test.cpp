// Variable-name rules, the scrambler, escaping and replacing.
#include "querywizard/kelm_text.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {

TEST(VariableName, RulesByTable)
{
    struct Case {
        const char *name;
        int result;
    };
    // Eight characters is the longest name that passes: "abcdefgh" has eight, "abcdefghi" nine.
    // The lone "." is refused for its first character, although it would also be a bad last one.
    const Case cases[] = {
        {"a.b", VARIABLE_NAME_VALID},        {"Age_2", VARIABLE_NAME_VALID},
        {"@x", VARIABLE_NAME_VALID},         {"caf\xE9", VARIABLE_NAME_VALID}, // high-bit bytes pass
        {"ab.", VARIABLE_NAME_BAD_LAST},     {"1ab", VARIABLE_NAME_BAD_FIRST},
        {"_ab", VARIABLE_NAME_BAD_FIRST},    {"a b", VARIABLE_NAME_BAD_CHARACTER},
        {"and", VARIABLE_NAME_RESERVED},     {"With", VARIABLE_NAME_RESERVED},
        {"#ab", VARIABLE_NAME_BEGINS_WITH_HASH}, {"$ab", VARIABLE_NAME_BEGINS_WITH_DOLLAR},
        {"abcdefghi", VARIABLE_NAME_BAD_LENGTH}, {"", VARIABLE_NAME_BAD_LENGTH},
        {"abcdefgh", VARIABLE_NAME_VALID},   {".", VARIABLE_NAME_BAD_FIRST},
        {"a-b.", VARIABLE_NAME_BAD_CHARACTER}, // the first failure counts
    };
    for (const Case &c : cases)
        EXPECT_EQ(ValidateVariableName(static_cast<int>(std::strlen(c.name)), c.name), c.result) << c.name;
}

TEST(Scrambler, TwiceGivesTheTextBackAndKeepsWhatLiesBeyondTheKey)
{
    const std::string key = "k3y";
    std::string text = "secret";
    // The key has three characters, so only "sec" changes and "ret" stays as it is.
    ScrambleText(text, key);
    EXPECT_NE(text.substr(0, 3), "sec");
    EXPECT_EQ(text.substr(3), "ret");
    ScrambleText(text, key);
    EXPECT_EQ(text, "secret");

    std::string same = "k3y"; // equal characters become zero bytes and still come back
    ScrambleText(same, key);
    // The length is given because a literal of zero bytes would end at its first one.
    EXPECT_EQ(same, std::string(3, '\0'));
    ScrambleText(same, key);
    EXPECT_EQ(same, "k3y");
}

TEST(TextHelpers, EscapingAndReplacing)
{
    std::string pattern = "A_B%C\\D";
    InsertBeforeEach(pattern, "_%\\", "\\");
    // The backslashes put in are not escaped again; only the one that stood in the text, before D,
    // becomes two.
    EXPECT_EQ(pattern, "A\\_B\\%C\\\\D");

    int length = -1, count = -1;
    // The search goes on behind each match: those at 0 and 2 leave one "a" over, which gives
    // "bba".
    EXPECT_EQ(ReplaceAll("aa", "b", "aaaaa", &length, &count), "bba");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(length, 1);
    EXPECT_EQ(ReplaceAll("x", "yy", "abc", &length, &count), "abc");
    EXPECT_EQ(count, 0);
    EXPECT_EQ(length, 0);
    // An empty search text matches nowhere.
    EXPECT_EQ(ReplaceAll("", "yy", "abc", &length, &count), "abc");
}

} // namespace
