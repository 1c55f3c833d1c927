// The branch texts of typed charts ("Yes", "No", Case choices), laid out
// and drawn with the delivered shapes, diamonds and hexagons for the heads:
// each stands beside its line, clear of every box and of every other text.
#include "chart_faults.h"
#include "generated_chart.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <tuple>

using namespace kvtest;

namespace {

TEST(LineLabelsDrawn, BranchTextsStandBesideTheirLines)
{
    const char *outlines[] = {
        R"(Order
  Receive order
  Check stock?
    (In stock) Pack
    (Out) Reorder
  Ship)",
        R"(Order
  Stock level:
    (Plenty) Pack
    (Low) Pack and reorder
    (In stock) Reserve
    (Out) Reorder
    (Discontinued) Refund
  Ship)",
        R"(Order
  Paid?
    (Yes) Check stock?
      (In stock) Pack
      (Out) Reorder
    (No) Remind
  Ship)",
    };
    for (const char *outline : outlines) {
        DrawnChart f(outline);
        f.LayOutAndDraw();
        EXPECT_EQ(MisplacedLabel(f), "") << outline;
        for (const DrawnChart::SHOWN_LABEL &label : f.Labels())
            EXPECT_GT(label.rect.right - label.rect.left, 0) << label.text << " measured in\n" << outline;
    }
}

// Typed outlines: steps, If constructs with one or two branches and Case
// constructs with two to five choices, nested, each branch with steps or
// without.
struct TypedOutline {
    unsigned r;
    int count = 0;
    unsigned Next()
    {
        r = r * 1103515245u + 12345u;
        return (r >> 16) & 0x7fff;
    }
    void Block(std::string &s, int level, int depth)
    {
        const std::string pad(size_t(level) * 2, ' ');
        for (int steps = 1 + int(Next() % 3); steps > 0; --steps) {
            const std::string n = std::to_string(count++);
            switch (depth > 2 ? 0 : Next() % 3) {
            case 0:
                s += pad + "Step " + n + "\n";
                break;
            case 1:
                s += pad + "Check " + n + "?\n";
                if (Next() % 4 != 0)
                    Branch(s, level, depth, "Yes");
                Branch(s, level, depth, "No");
                break;
            default:
                s += pad + "Pick " + n + ":\n";
                for (int k = 0, choices = 2 + int(Next() % 4); k < choices; ++k)
                    Branch(s, level, depth, (k % 2 ? "In stock " : "Out ") + std::to_string(k));
            }
        }
    }
    void Branch(std::string &s, int level, int depth, const std::string &text)
    {
        s += std::string(size_t(level + 1) * 2, ' ') + "(" + text + ") Do " + std::to_string(count++) + "\n";
        if (Next() % 3 == 0)
            Block(s, level + 1 + int(Next() % 2), depth + 1);
    }
};

// The typed outline of a seed, a title and one flow.
std::string TypedChart(TypedOutline &maker)
{
    std::string outline = "T\n";
    maker.Block(outline, 1, 0);
    return outline + "  End\n";
}

TEST(LineLabelsDrawn, TypedChartsKeepTheirBranchTextsReadable)
{
    for (unsigned seed = 1; seed <= 200; ++seed) {
        TypedOutline maker{seed};
        const std::string outline = TypedChart(maker);
        DrawnChart f(outline);
        f.LayOutAndDraw();
        ASSERT_EQ(MisplacedLabel(f), "") << outline;
    }
}


// ---- every kind, every orientation, goto lines ------------------------------

// The smallest charts in which a construct of the kind brings its texts
// close to boxes: two or three branches, the head and the step after the
// construct one level in.
std::string SmallConstruct(bool isIf)
{
    return isIf ? "T\n  Check?\n    (Yes) A\n    (No) B\n  End"
                : "T\n  Region:\n    (North) A\n    (South) B\n    (East) C\n  End";
}

TEST(ChartsDrawn, EveryConstructKindReadsCleanlyInEveryOrientation)
{
    for (int kind = 9; kind <= 32; ++kind)
        for (int orientation : {0, 1, 2, 3}) {
            DrawnChart f(SmallConstruct(kind <= 20));
            f.Kind(kind <= 20 ? "Check?" : "Region:", kind);
            f.model.settings.orientation = orientation;
            f.LayOutAndDraw();
            EXPECT_EQ(ChartFault(f), "") << "kind " << kind << ", orientation " << orientation;
        }
}

// Branch texts beside short lines keep their gap from the arrowheads at the
// lines' ends, and texts of a Case's many choices lie over none of the
// other choices' lines, with every If and Case kind in every orientation.
TEST(ChartsDrawn, BranchTextsKeepClearOfArrowheadsAndOtherLines)
{
    const struct {
        const char *outline, *head;
        int firstKind, lastKind;
    } charts[] = {
        {"Order fulfilment\n  Receive order\n  Choose shipping:\n    (Standard) Book post\n"
         "    (Express) Book courier\n  Pack parcel",
         "Choose shipping:", 21, 32},
        {"Ship\n  Choose carrier:\n    (Freight) Book truck\n    (Pickup) Wait at desk\n"
         "    (Express) Book courier\n    (Choice) Ask customer\n  Send",
         "Choose carrier:", 21, 32},
        {"Order\n  Paid in full?\n    (Yes) Pack\n    (No) Send reminder\n  Close", "Paid in full?", 9, 20},
    };
    for (const auto &chart : charts)
        for (int kind = chart.firstKind; kind <= chart.lastKind; ++kind)
            for (int orientation : {0, 1, 2, 3}) {
                DrawnChart f(chart.outline);
                f.Kind(chart.head, kind);
                f.model.settings.orientation = orientation;
                f.LayOutAndDraw();
                EXPECT_EQ(ChartFault(f), "") << chart.head << " kind " << kind << ", orientation " << orientation;
            }
}

// A branch box lower than a grown If head beside it: the line to it must
// not run along its edge, where the arrowhead has no room.
TEST(ChartsDrawn, ABranchBoxLowerThanItsHeadIsEnteredAcrossItsEdge)
{
    for (int kind = 9; kind <= 20; ++kind)
        for (int orientation : {0, 1, 2, 3}) {
            DrawnChart f("T\n  Check 6?\n    (Yes) A\n    (No) B\n  End");
            f.Kind("Check 6?", kind);
            // The head grown to show its text, the branch as the user sized it.
            f.Box("Check 6?")->width = 70;
            f.Box("Check 6?")->height = 40;
            f.Box("(No) B")->width = 25;
            f.Box("(No) B")->height = 17;
            f.model.settings.orientation = orientation;
            f.LayOutAndDraw();
            EXPECT_EQ(ChartFault(f), "") << "kind " << kind << ", orientation " << orientation;
        }
}

// Goto lines forward over a box and back to an earlier one, with their
// texts, at the default sizes and with boxes sized by hand.
TEST(ChartsDrawn, GotoLinesAreRightAngledAndTheirTextsClear)
{
    const char *const outlines[] = {
        "T\n  Jump\n  (Skip) >L0001\n  Skipped\n  -L0001\n  Landing",
        "T\n  -L0001\n  Start\n  Work\n  Again?\n    (Yes) >L0001\n    (No) Stop\n  End",
        "T\n  Check?\n    (Yes) A\n    (Skip) >L0002\n    (No) B\n  Middle\n  -L0002\n  Last",
    };
    for (const char *outline : outlines)
        for (bool sized : {false, true})
            for (int orientation : {0, 1, 2, 3}) {
                DrawnChart f(outline);
                if (sized)
                    for (const auto &[text, w, h] : {std::tuple{"Jump", 58, 38}, std::tuple{"Skipped", 38, 30},
                                                     std::tuple{"Landing", 80, 12}, std::tuple{"Work", 58, 38}})
                        if (BOX *box = f.Box(text)) {
                            box->width = w;
                            box->height = h;
                        }
                f.model.settings.orientation = orientation;
                f.LayOutAndDraw();
                EXPECT_EQ(ChartFault(f), "") << outline << "\nsized " << sized << ", orientation " << orientation;
            }
}

// A loop: the goto back from the Yes branch's last box leaves it by a side
// no other line takes, never back along the line into that box.
TEST(ChartsDrawn, ALoopsGotoBackLeavesByAFreeSide)
{
    const char *const outlines[] = {
        "T\n  -L1\n  Work\n  Repeat;\n    (Yes) Again\n    >L1\n    (No) Leave\n  End",
        "T\n  Start\n  -L1\n  Work\n  More\n  Repeat;\n    (Yes) Again\n    Once more\n    >L1\n    (No) Leave\n  End",
    };
    for (const char *outline : outlines)
        for (int kind = 9; kind <= 20; ++kind)
            for (int orientation : {0, 1, 2, 3}) {
                DrawnChart f(outline);
                f.Kind("Repeat;", kind);
                f.model.settings.orientation = orientation;
                f.LayOutAndDraw();
                EXPECT_EQ(OppositeTracks(f), std::vector<std::string>{})
                    << outline << "\nkind " << kind << ", orientation " << orientation;
                EXPECT_EQ(MisdrawnLine(f), "") << outline << "\nkind " << kind << ", orientation " << orientation;
            }
}

// Four and five choices of a Case out of one junction: each number stands
// by its own line's own part (its corner or its drop), nearer to it than
// to any other line, and clear of every line.
TEST(ChartsDrawn, EachChoiceNumberStandsByItsOwnLine)
{
    for (const char *outline : {"T\n  Pick 34:\n    (1) A\n    (2) B\n    (3) C\n    (4) D\n  End",
                                "T\n  Pick 34:\n    (1) A\n    (2) B\n    (3) C\n    (4) D\n    (5) E\n  End"})
        for (int kind = 21; kind <= 32; ++kind)
            for (int orientation : {0, 1, 2, 3}) {
                DrawnChart f(outline);
                f.Kind("Pick 34:", kind);
                f.model.settings.orientation = orientation;
                f.LayOutAndDraw();
                EXPECT_EQ(LabelsByOtherLines(f), std::vector<std::string>{}) << "kind " << kind << ", orientation " << orientation;
                EXPECT_EQ(CrossedLabels(f), std::vector<std::string>{}) << "kind " << kind << ", orientation " << orientation;
            }
}

// Typed outlines with every construct kind and goto lines between their
// steps, in every orientation.
TEST(ChartsDrawn, GeneratedChartsReadCleanly)
{
    for (unsigned seed = 1; seed <= 30; ++seed) {
        TypedOutline maker{seed};
        const std::string outline = TypedChart(maker);
        // Some steps get a label and a goto to it from the step before.
        std::string withGotos;
        int labels = 0;
        size_t lastStep = std::string::npos; // where a goto from the last step goes
        std::string lastPad;
        for (size_t at = 0, next; (next = outline.find('\n', at)) != std::string::npos; at = next + 1) {
            const std::string line = outline.substr(at, next - at + 1);
            const size_t indent = line.find_first_not_of(' ');
            if (line.compare(indent, 5, "Step ") != 0) {
                withGotos += line;
                continue;
            }
            const std::string pad(indent, ' ');
            if (lastStep != std::string::npos && maker.Next() % 2 == 0) {
                const std::string number = std::to_string(1000 + labels++);
                const std::string name = "L" + number;
                withGotos.insert(lastStep, lastPad + "(Go " + std::to_string(labels) + ") >" + name + "\n");
                withGotos += pad + "-" + name + "\n";
            }
            withGotos += line;
            lastStep = withGotos.size();
            lastPad = pad;
        }
        for (int orientation : {0, 1, 2, 3}) {
            DrawnChart f(withGotos);
            TypedOutline kinds{seed * 7 + 1};
            for (BOX *box : f.model.Boxes()) {
                const int type = box->attributes.constructType;
                if (type == BOX_IF || type == BOX_CASE)
                    box->attributes.SetClusterKind((type == BOX_IF ? 9 : 21) + int(kinds.Next() % 12));
            }
            f.model.settings.orientation = orientation;
            f.LayOutAndDraw();
            // Lines routed around the goto lines may pass between the
            // branches of another construct, too close for its texts: only
            // the lines of a text's own construct are checked.
            ASSERT_EQ(ChartFault(f, false), "") << "seed " << seed << ", orientation " << orientation << "\n" << withGotos;
        }
    }
}

// Charts of nested constructs of every kind, some boxes narrower or wider
// than their text, some heads collapsed: no line of them is slanted or
// without room for its arrowhead, and their texts stand clear.
TEST(ChartsDrawn, NoLineOfAGeneratedChartIsSlantedOrWithoutItsArrowhead)
{
    for (unsigned seed = 1; seed <= 20; ++seed)
        for (int orientation : {0, 1, 2, 3}) {
            GeneratedChartOf<DrawnChart> generated(seed);
            generated.chart->model.settings.orientation = orientation;
            generated.chart->LayOutAndDraw();
            EXPECT_EQ(ChartFault(*generated.chart), "")
                << "seed " << seed << ", orientation " << orientation << "\n" << generated.outline;
        }
}

// ---- the survey ---------------------------------------------------------------

// Counts every fault of generated charts with loops, in every orientation
// (KV_SURVEY_SEEDS seeds, 1010 unless set), and prints the counts and the
// first few of each kind; run by hand with --gtest_also_run_disabled_tests.
TEST(ChartsDrawn, DISABLED_SurveyOfGeneratedCharts)
{
    const char *env = std::getenv("KV_SURVEY_SEEDS");
    const unsigned seeds = env ? unsigned(std::atoi(env)) : 1010;
    struct KIND {
        const char *name;
        std::vector<std::string> (*find)(DrawnChart &);
        int faults = 0, charts = 0;
        std::vector<std::string> shown{};
    } kinds[] = {{"goto back along another line", OppositeTracks},
                 {"text crossed by a line", CrossedLabels},
                 {"text nearer another line", LabelsByOtherLines},
                 {"misdrawn line", MisdrawnLines},
                 {"misplaced text", [](DrawnChart &f) {
                      std::string fault = MisplacedLabel(f);
                      return fault.empty() ? std::vector<std::string>{} : std::vector<std::string>{fault};
                  }}};
    for (unsigned seed = 1; seed <= seeds; ++seed)
        for (int orientation : {0, 1, 2, 3}) {
            GeneratedChartOf<DrawnChart> generated(seed, true);
            generated.chart->model.settings.orientation = orientation;
            generated.chart->LayOutAndDraw();
            for (KIND &kind : kinds) {
                const std::vector<std::string> found = kind.find(*generated.chart);
                kind.faults += int(found.size());
                kind.charts += !found.empty();
                for (const std::string &fault : found)
                    if (kind.shown.size() < 6)
                        kind.shown.push_back("seed " + std::to_string(seed) + " o" + std::to_string(orientation) +
                                             ": " + fault);
            }
        }
    for (const KIND &kind : kinds) {
        std::printf("%-30s %6d in %5d of %u charts\n", kind.name, kind.faults, kind.charts, seeds * 4);
        for (const std::string &shown : kind.shown)
            std::printf("    %s\n", shown.c_str());
    }
}

} // namespace
