// Find Next, Replace and Replace All over a list of texts, and the find
// settings' histories.
#include "document/find_options.h"
#include "document/text_search.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

// Objects are the texts; a removed object answers "" and refuses a text.
class TextList : public FIND_TARGET {
public:
    explicit TextList(std::vector<std::string> items) : texts(std::move(items)) {}
    int GetObjectCount(int) override { return int(texts.size()); }
    std::string GetObjectText(int i, int) override
    {
        return i >= 0 && size_t(i) < texts.size() ? texts[size_t(i)] : std::string();
    }
    int SetObjectText(int i, int, const std::string &text) override
    {
        if (i < 0 || size_t(i) >= texts.size() || refuse)
            return 0;
        texts[size_t(i)] = text;
        ++writes;
        return 1;
    }
    void SelectObjectText(int i, int, int start, int length) override { shown = {i, start, length}; }

    std::vector<std::string> texts;
    std::vector<int> shown;
    int writes = 0;
    bool refuse = false;
};

FIND_OPTIONS Options(const std::string &find, int direction, int matchCase = 0, const std::string &replace = "")
{
    FIND_OPTIONS options;
    options.SetFindText(find);
    options.SetReplaceText(replace);
    options.SetDirection(direction);
    options.SetMatchCase(matchCase);
    return options;
}

// The hits of successive Find Next calls from the start place, as
// (object, position), until the search runs out.
std::vector<std::pair<int, int>> Hits(TextList &list, FIND_OPTIONS &options, TEXT_SEARCH::WRAP wrap, int position,
                                      int index, int most = 10)
{
    list.SetSearchPosition(position, index);
    TEXT_SEARCH search(list, options, wrap);
    std::vector<std::pair<int, int>> hits;
    while (int(hits.size()) < most && search.FindNext(true)) {
        int p = 0, i = 0;
        list.GetSearchPosition(p, i);
        hits.emplace_back(i, p);
    }
    return hits;
}

using HitList = std::vector<std::pair<int, int>>;

TEST(TextSearchTest, FindNextWalksByDirectionCaseAndWrap)
{
    struct Case {
        const char *name;
        std::string find;
        int direction, matchCase;
        TEXT_SEARCH::WRAP wrap;
        int position, index;
        HitList expected;
    };
    // Object 1 holds a hit before the start place (2) and one after it.
    const std::vector<std::string> texts = {"cat", "a cat and a cat", "no", "CAT"};
    const Case cases[] = {
        {"down, case-blind", "cat", FIND_DIR_DOWN, 0, TEXT_SEARCH::STOP_AT_START, 0, 0, {{0, 0}, {1, 2}, {1, 12}, {3, 0}}},
        {"down, exact case", "cat", FIND_DIR_DOWN, 1, TEXT_SEARCH::STOP_AT_START, 0, 0, {{0, 0}, {1, 2}, {1, 12}}},
        {"down from the last object", "cat", FIND_DIR_DOWN, 0, TEXT_SEARCH::STOP_AT_START, 1, 3, {}},
        {"up from the end", "cat", FIND_DIR_UP, 0, TEXT_SEARCH::STOP_AT_START, -1, 3, {{3, 0}, {1, 12}, {1, 2}, {0, 0}}},
        {"empty find text", "", FIND_DIR_DOWN, 0, TEXT_SEARCH::STOP_AT_START, 0, 0, {}},
        {"no such text, Find page", "dog", FIND_DIR_ALL, 0, TEXT_SEARCH::REVISIT_START, 0, 0, {}},
        {"no such text, start past the end", "dog", FIND_DIR_ALL, 0, TEXT_SEARCH::STOP_AT_START, 0, 9, {}},
    };
    for (const Case &c : cases) {
        TextList list(texts);
        FIND_OPTIONS options = Options(c.find, c.direction, c.matchCase);
        const HitList hits = Hits(list, options, c.wrap, c.position, c.index);
        EXPECT_EQ(hits, c.expected) << c.name;
        if (c.expected.empty()) {
            EXPECT_FALSE(list.IsFound()) << c.name;
        }
    }
}

// Direction All from the middle of an object: the Find page searches the
// object again from its beginning after the wrap, the Find and Replace page
// ends there. A start past the end still searches every object.
TEST(TextSearchTest, DirectionAllWrapsByPage)
{
    for (auto wrap : {TEXT_SEARCH::REVISIT_START, TEXT_SEARCH::STOP_AT_START}) {
        TextList list({"cat x", "no"});
        FIND_OPTIONS options = Options("cat", FIND_DIR_ALL);
        const HitList hits = Hits(list, options, wrap, 3, 0, 1);
        const HitList expected = wrap == TEXT_SEARCH::REVISIT_START ? HitList{{0, 0}} : HitList{};
        EXPECT_EQ(hits, expected);
    }
    TextList list({"no", "a cat"});
    FIND_OPTIONS options = Options("cat", FIND_DIR_ALL);
    EXPECT_EQ(Hits(list, options, TEXT_SEARCH::STOP_AT_START, 0, 7, 1), (HitList{{1, 2}}));
}

// Texts are Windows-1252 bytes: accented letters have their case too, and a
// position counts characters of the object's own text.
TEST(TextSearchTest, AccentedLettersMatchWithoutRegardToCase)
{
    for (int matchCase : {0, 1}) {
        TextList list({"un caf\xE9 cr\xE8me"});
        FIND_OPTIONS options = Options("CAF\xC9 CR\xC8ME", FIND_DIR_DOWN, matchCase);
        const HitList expected = matchCase ? HitList{} : HitList{{0, 3}};
        EXPECT_EQ(Hits(list, options, TEXT_SEARCH::STOP_AT_START, 0, 0), expected);
    }
}

TEST(TextSearchTest, AHitIsShownAndFindNextMovesPastIt)
{
    TextList list({"abab"});
    FIND_OPTIONS options = Options("ab", FIND_DIR_DOWN);
    TEXT_SEARCH search(list, options, TEXT_SEARCH::STOP_AT_START);
    list.SetSearchPosition(0, 0);
    ASSERT_EQ(search.FindNext(true), 1);
    EXPECT_EQ(list.shown, (std::vector<int>{0, 0, 2}));
    ASSERT_EQ(search.FindNext(true), 1);
    EXPECT_EQ(list.shown, (std::vector<int>{0, 2, 2}));
    EXPECT_EQ(search.FindNext(true), 0);
}

TEST(TextSearchTest, ReplaceKeepsOrMovesThePlaceByDirection)
{
    for (int direction : {FIND_DIR_DOWN, FIND_DIR_UP}) {
        TextList list({"one cat here"});
        FIND_OPTIONS options = Options("CAT", direction, 0, "dog");
        TEXT_SEARCH search(list, options, TEXT_SEARCH::STOP_AT_START);
        list.SetSearchPosition(direction == FIND_DIR_UP ? -1 : 0, 0);
        ASSERT_EQ(search.FindNext(false), 1);
        ASSERT_EQ(search.ReplaceCurrent(), 1);
        EXPECT_EQ(list.texts[0], "one dog here");
        int position = 0, index = 0;
        list.GetSearchPosition(position, index);
        EXPECT_EQ(position, direction == FIND_DIR_UP ? 4 : 7);
        EXPECT_FALSE(list.IsFound());
        EXPECT_EQ(search.ReplaceCurrent(), 0); // no hit any more
    }
}

// The object changed under the hit: the old place no longer holds the text,
// so nothing of the new text is overwritten; a refused text is no success.
TEST(TextSearchTest, ReplaceActsOnlyOnAHitThatIsStillThere)
{
    TextList list({"a cat"});
    FIND_OPTIONS options = Options("cat", FIND_DIR_DOWN, 0, "dog");
    TEXT_SEARCH search(list, options, TEXT_SEARCH::STOP_AT_START);
    list.SetSearchPosition(0, 0);
    ASSERT_EQ(search.FindNext(false), 1);
    list.texts[0] = "another text";
    EXPECT_EQ(search.ReplaceCurrent(), 0);
    EXPECT_EQ(list.texts[0], "another text");
    EXPECT_FALSE(list.IsFound());

    list.texts[0] = "a cat";
    list.SetSearchPosition(0, 0);
    ASSERT_EQ(search.FindNext(false), 1);
    list.refuse = true;
    EXPECT_EQ(search.ReplaceCurrent(), 0);
    EXPECT_FALSE(list.IsFound());
}

TEST(TextSearchTest, ReplaceAllReplacesEveryHitOnceAndEnds)
{
    struct Case {
        const char *name;
        std::string find, replace;
        int direction, matchCase;
        int position, index; // the hit Replace All starts from
        std::vector<std::string> texts, expected;
    };
    const Case cases[] = {
        {"down", "a", "b", FIND_DIR_DOWN, 0, 0, 0, {"a A", "xa"}, {"b b", "xb"}},
        {"exact case", "a", "b", FIND_DIR_DOWN, 1, 0, 0, {"a A", "xa"}, {"b A", "xb"}},
        {"the replacement holds the find text", "a", "aa", FIND_DIR_DOWN, 0, 0, 0, {"a-a", "a"}, {"aa-aa", "aa"}},
        {"up, the replacement holds the find text", "a", "ab", FIND_DIR_UP, 0, 2, 1, {"a", "a-a"}, {"ab", "ab-ab"}},
        {"all, from the middle of an object", "o", "0", FIND_DIR_ALL, 0, 2, 1, {"oo", "o-o-o", "o"},
         {"00", "0-0-0", "0"}},
        {"equal by the case rule", "Cat", "cAT", FIND_DIR_DOWN, 0, 0, 0, {"Cat"}, {"Cat"}},
    };
    for (const Case &c : cases) {
        TextList list(c.texts);
        FIND_OPTIONS options = Options(c.find, c.direction, c.matchCase, c.replace);
        TEXT_SEARCH search(list, options, TEXT_SEARCH::STOP_AT_START);
        list.SetSearchPosition(c.position, c.index);
        list.SetFound();
        search.ReplaceAll();
        EXPECT_EQ(list.texts, c.expected) << c.name;
    }
}

TEST(FindOptionsTest, HistoriesKeepTheMostRecentWithoutRepeats)
{
    FIND_OPTIONS options;
    for (const char *text : {"one", "two", "One", "three", "two", "four", ""})
        options.SetFindText(text);
    EXPECT_EQ(options.GetFindText(0), "");
    // Most recent first ("four" is entry 0), "two" moved up instead of
    // repeated, "one" dropped as the fifth, the empty text not recorded.
    EXPECT_EQ(options.GetFindText(1), "two");
    EXPECT_EQ(options.GetFindText(2), "three");
    EXPECT_EQ(options.GetFindText(3), "One");
    EXPECT_EQ(options.GetFindText(4), "");
    EXPECT_EQ(options.GetFindText(-1), "");

    options.SetReplaceText("x");
    options.SetReplaceText("");
    EXPECT_EQ(options.GetReplaceText(1), "x"); // the empty replacement is entry 0

    EXPECT_EQ(options.SetHistorySize(-1), 0);
    EXPECT_EQ(options.SetHistorySize(1), 1);
    EXPECT_EQ(options.GetFindText(1), "");
    EXPECT_EQ(options.SetHistorySize(0), 1);
    options.SetFindText("five");
    EXPECT_EQ(options.GetFindText(0), "five");
}

} // namespace
