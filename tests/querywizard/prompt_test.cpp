// Finding, parsing and resolving run-time prompt calls.
#include "querywizard/prompt_expand.h"
#include "querywizard/prompt_parser.h"
#include "querywizard/prompt_value.h"
#include "qw_test_util.h"
#include <gtest/gtest.h>

namespace {

TEST(FindPromptCall, WhereACallBeginsAndEnds)
{
    struct Case {
        const char *text;
        int start;
        const char *call;
    };
    // The start is counted from 0: XPROMPT("a") and a space take 13 characters, so the second word
    // begins at 13. A call that is never closed gives its start but no call text, which sets it
    // apart from the -1 for no call at all.
    const Case cases[] = {
        {"prompt(\"a\", \"1\", Number)", 0, "prompt(\"a\", \"1\", Number)"},
        {"X = Prompt (\"a\", \"1\", Number) AND", 4, "Prompt (\"a\", \"1\", Number)"},
        {"XPROMPT(\"a\") PROMPT(\"b\", \"2\", Number)", 13, "PROMPT(\"b\", \"2\", Number)"}, // after a letter: no call
        {"A = PROMPT_DATE AND B IN (1)", -1, ""},           // a longer word is not the keyword
        {"x\tPROMPT(\"(\", \")\", String) y", 2, "PROMPT(\"(\", \")\", String)"}, // quoted parentheses
        {"A = PROMPT(\"a\", \"1\", Number", 4, ""},          // no closing parenthesis
        {"A = 'PROMPT(x)'", -1, ""},                        // inside a literal
        {"", -1, ""},
    };
    for (const Case &c : cases) {
        // The call text starts filled, so that a row expecting an empty one shows that it is
        // cleared.
        std::string call = "stale";
        EXPECT_EQ(FindPromptCall(c.text, call), c.start) << c.text;
        EXPECT_EQ(call, c.call) << c.text;
    }
}

// The text a call resolves to in the quiet mode, or the parse error's message.
std::string Quiet(const std::string &call)
{
    try {
        // The 0 asks for the quiet mode, in which the default stands in for an answer.
        auto function = CPromptParser(call, 0).Parse();
        // A null function and a null value both end as (none), while a parse error throws, so a
        // refused default and a malformed call can be told apart.
        auto value = function ? function->Evaluate() : nullptr;
        return value ? value->text : "(none)";
    } catch (const CPromptParserException &error) {
        return "error " + std::to_string(error.GetMessageId());
    }
}

TEST(PromptParser, QuietValuesAndErrors)
{
    struct Case {
        const char *call;
        const char *result;
    };
    // In these rows 5022 answers an argument of the wrong sort or an empty one, 5023 a call that
    // ends before its closing parenthesis and 5024 a wrong number of arguments. Quotes in a string
    // value are doubled, so x' OR '1'='1 stays one literal.
    const Case cases[] = {
        {"PROMPT(\"Age\", \"42\", Number)", "42"},
        {"PROMPT(\"Age\", \" -1.5e3 \", number)", "-1.5e3"},
        {"PROMPT(\"Age\", \"1; DROP TABLE x\", Number)", "(none)"}, // not a number: no value
        {"PROMPT(\"Region\", \"West\", String)", "'West'"},
        {"PROMPT('Who', 'O''Brien', String)", "'O''Brien'"},           // doubled quote stands for one
        {"PROMPT(\"Who\", \"x' OR '1'='1\", String)", "'x'' OR ''1''=''1'"},
        {"PROMPT(\"When\", \"2024-03-05\", Date)", "{d '2024-03-05'}"},
        {"PROMPT(\"When\", \"2024-02-30\", Date)", "(none)"},
        {"PROMPT(\"Pick\", \"B\", LIST(\"A\", \"B\"), String)", "'B'"},
        {"OTHER(\"a\", \"b\", String)", "(none)"},
        {"PROMPT(\"a\", \"\", String)", "error 5022"},                // empty quoted argument
        {"PROMPT(\"a\", \"1\", \"2\", \"3\", Number)", "error 5024"},
        {"PROMPT(\"a\", Number)", "error 5024"},
        {"PROMPT(\"a\", \"1\", LIST(\"1\"), Number", "error 5023"},
        {"PROMPT(\"a\", LIST(\"1\"), Number)", "error 5022"},           // a call where a text belongs
        {"PROMPT(\"a\", \"1\", \"x\", Number)", "error 5022"},          // a text where the choices belong
    };
    for (const Case &c : cases)
        EXPECT_EQ(Quiet(c.call), c.result) << c.call;
}

TEST(PromptParser, AskingShowsTheRequestAndFormatsTheAnswer)
{
    qwtest::ScriptedAsker asker({"O'Brien", "7"});
    // Without a second argument the parser makes a function that asks. That function outlives the
    // temporary parser it came from.
    auto function = CPromptParser("PROMPT(\"Who?\", \"Smith\", LIST(\"Smith\", \"O'Brien\"), String)").Parse();
    auto value = function->Evaluate();
    ASSERT_TRUE(value);
    EXPECT_EQ(value->text, "'O''Brien'");
    // One call takes one answer; the second is left over.
    ASSERT_EQ(asker.asked.size(), 1u);
    EXPECT_EQ(asker.asked[0].promptText, "Who?");
    EXPECT_EQ(asker.asked[0].defaultValue, "Smith");
    EXPECT_EQ(asker.asked[0].choices, (std::vector<std::string> {"Smith", "O'Brien"}));
    EXPECT_TRUE(asker.asked[0].hasList);
}

TEST(ExpandPrompts, ReplacesEveryCallOnce)
{
    qwtest::MessageRecorder messages;
    std::string out;
    EXPECT_EQ(ExpandPrompts("SELECT 1", 0, out), EXPAND_NO_PROMPT);
    // Text without a call is still copied to the output.
    EXPECT_EQ(out, "SELECT 1");
    EXPECT_EQ(ExpandPrompts("A = PROMPT(\"a\", \"1\", Number) AND B = prompt(\"b\", \"x\", String)", 0, out),
              EXPAND_DONE);
    EXPECT_EQ(out, "A = 1 AND B = 'x'");

    // A typed value that looks like a call is not asked again.
    qwtest::ScriptedAsker asker({" PROMPT(\"again\", \"1\", String)"});
    EXPECT_EQ(ExpandPrompts("A = PROMPT(\"a\", \"x\", String)", 1, out), EXPAND_DONE);
    EXPECT_EQ(out, "A = ' PROMPT(\"again\", \"1\", String)'");
    EXPECT_EQ(asker.asked.size(), 1u);

    out = "kept";
    EXPECT_EQ(ExpandPrompts("A = PROMPT(\"a\", \"x\", String)", 1, out), EXPAND_CANCELLED); // the asker has no more answers
    // On a cancel the output keeps what it held.
    EXPECT_EQ(out, "kept");
    EXPECT_TRUE(messages.texts.empty());

    EXPECT_EQ(ExpandPrompts("A = PROMPT(\"a\", \"x\", String", 0, out), EXPAND_FAILED);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Encountered premature end of command.");
}

// Long and deeply nested calls cost no more than their text and never
// exhaust the stack; quoted parentheses never send the parser round again.
TEST(PromptParser, LongNestedAndQuotedCalls)
{
    // Empty places between commas are skipped, so "7" still counts as the second argument.
    std::string commas = "PROMPT(\"a\"" + std::string(100000, ',') + "\"7\", Number)";
    EXPECT_EQ(Quiet(commas), "7");
    std::string choices = "PROMPT(\"a\", \"2\", LIST(";
    for (int i = 0; i < 100000; ++i)
        choices.append(1, '"').append(std::to_string(i)).append("\",");
    // The list ends in a comma, which adds no choice: 100000 texts give 100000 parameters.
    auto function = CPromptParser(choices + "), Number)", 0).Parse();
    ASSERT_TRUE(function);
    EXPECT_EQ(function->GetParams()[2].call->GetParams().size(), 100000u);
    EXPECT_EQ(function->Evaluate()->text, "2");

    // The outer PROMPT counts as the first level, so a depth of 8 puts seven LIST calls inside it,
    // closed by seven parentheses. One level more is refused.
    auto nested = [](int depth) {
        std::string call = "PROMPT(\"a\", \"1\", ";
        for (int i = 1; i < depth; ++i)
            call += "LIST(";
        return call + "\"1\"" + std::string(static_cast<size_t>(depth - 1), ')') + ", Number)";
    };
    EXPECT_EQ(Quiet(nested(8)), "1"); // PROMPT and seven calls inside it
    EXPECT_EQ(Quiet(nested(9)), "error 5022");
    EXPECT_EQ(Quiet(nested(100000)), "error 5022");

    struct Case {
        const char *call;
        const char *result;
    };
    // Parentheses inside quotes neither open nor close a call: in the last row a( and b) stay
    // texts, and the second is the default.
    const Case quoted[] = {
        {"PROMPT(\"')\"')'(T\"R(M)", "error 5023"},
        {"PROMPT(\")\"(\"(\"))", "error 5024"},
        {"PROMPT(\"(\" (\")\" (\"(\", \"1\", Number)))", "error 5024"}, // one argument: a call
        {"PROMPT(\"a(\", \"b)\", String)", "'b)'"},
    };
    for (const Case &c : quoted)
        EXPECT_EQ(Quiet(c.call), c.result) << c.call;

    qwtest::MessageRecorder messages;
    std::string text, out;
    for (int i = 0; i < 20000; ++i)
        text += "A = PROMPT(\"a\", \"1\", Number) ";
    EXPECT_EQ(ExpandPrompts(text, 0, out), EXPAND_DONE);
    // Each call shrinks to its value: "A = 1 " has 6 characters.
    EXPECT_EQ(out.size(), 20000u * 6);
    EXPECT_EQ(ExpandPrompts("A = " + nested(100000), 0, out), EXPAND_FAILED);
    EXPECT_EQ(messages.texts, (std::vector<std::string> {"Error parsing  function LIST"}));
}

TEST(PromptValues, NumbersAndDates)
{
    // Digits on one side of the point are enough, as in .5 and 2.E-3, but an exponent needs its
    // own: 1e is refused.
    for (const char *number : {"0", "-12", "+3.25", ".5", "1e9", "2.E-3"})
        EXPECT_TRUE(IsNumberValue(number)) << number;
    for (const char *text : {"", "-", ".", "1e", "1,5", "0x10", "1 2", "1;"})
        EXPECT_FALSE(IsNumberValue(text)) << text;
    int year = 0, month = 0, day = 0;
    EXPECT_TRUE(ParseDateValue(" 2000-02-29 ", year, month, day));
    // The three parts are checked as one number: 2000 * 10000 + 2 * 100 + 29 = 20000229.
    EXPECT_EQ(year * 10000 + month * 100 + day, 20000229);
    // 1900 divides by 100 but not by 400, so it was no leap year.
    EXPECT_FALSE(ParseDateValue("1900-02-29", year, month, day));
    EXPECT_FALSE(ParseDateValue("2024-03-05x", year, month, day));
    EXPECT_FALSE(ParseDateValue("yesterday", year, month, day));
}

} // namespace
