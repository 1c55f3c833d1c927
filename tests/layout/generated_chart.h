// Generated charts for tests that must hold for every chart: three flows of
// nested constructs of every kind (If, Case, Tree), some boxes narrower or
// wider, every construct head given a random kind of its type and one head
// in ten collapsed; with loops, some steps repeated by a goto back. The
// same seed gives the same chart.
#pragma once
#include "layout_fixture.h"
#include <memory>
#include <string>

namespace kvtest {

struct OutlineMaker {
    unsigned r;
    int count = 0;
    // Some steps begin a loop: a label above them, and after them a
    // "Repeat;" head whose Yes branch ends in a goto back to the label.
    bool loops = false;
    unsigned Next()
    {
        r = r * 1103515245u + 12345u;
        return (r >> 16) & 0x7fff;
    }
    void Block(std::string &s, int level, int budget)
    {
        const std::string pad(size_t(level) * 2, ' ');
        for (int steps = 1 + int(Next() % 3); steps > 0 && budget > 0; --steps) {
            const std::string n = std::to_string(count++);
            switch (level > 6 ? 0 : Next() % 4) {
            case 0:
                if (loops && Next() % 3 == 0) {
                    s += pad + "-L" + n + "\n" + pad + "S" + n + "\n" + pad + "Repeat " + n + ";\n" + pad +
                         "  (Yes) Again " + n + "\n" + pad + "  >L" + n + "\n" + pad + "  (No) Go on " + n + "\n";
                    budget -= 3;
                    break;
                }
                s += pad + "S" + n + "\n";
                --budget;
                break;
            case 1: {
                s += pad + "If" + n + "?\n";
                const unsigned sides = Next() % 3; // both, only Yes, only No
                if (sides != 2) {
                    s += pad + "  (Yes) Y" + n + "\n";
                    Block(s, level + 1, budget / 3);
                }
                if (sides != 1) {
                    s += pad + "  (No) N" + n + "\n";
                    Block(s, level + 1, budget / 3);
                }
                budget -= 3;
                break;
            }
            case 2:
                s += pad + "Case" + n + ":\n";
                for (int k = 0, choices = 2 + int(Next() % 3); k < choices; ++k) {
                    s += pad + "  (" + std::to_string(k) + ") C" + n + "_" + std::to_string(k) + "\n";
                    if (Next() % 2)
                        Block(s, level + 1, budget / 4);
                }
                budget -= 4;
                break;
            default:
                s += pad + "T" + n + "\\\n" + pad + "  L" + n + "a\n" + pad + "  L" + n + "b\n";
                budget -= 3;
            }
        }
    }
};

// The chart of one seed, built and mixed, not yet laid out; drawn with the
// delivered shapes when the fixture is a DrawnChart.
template <class FIXTURE = LayoutFixture>
struct GeneratedChartOf {
    explicit GeneratedChartOf(unsigned seed, bool loops = false) : maker{seed, 0, loops}
    {
        outline = "T\n";
        for (int flow = 0; flow < 3; ++flow)
            maker.Block(outline, 1, 40);
        outline += "  End\n";
        chart = std::make_unique<FIXTURE>(outline);
        for (BOX *box : chart->model.Boxes()) {
            const int type = box->attributes.constructType;
            if (maker.Next() % 4 == 0)
                box->width = 20 + int(maker.Next() % 90);
            if (type != BOX_IF && type != BOX_CASE)
                continue;
            box->attributes.SetClusterKind((type == BOX_IF ? 9 : 21) + int(maker.Next() % 12));
            if (maker.Next() % 10 == 0 && box->treeNode->firstChild)
                box->treeNode->SetExpandState(0);
        }
        chart->model.outline.ShowExpandedBoxes();
    }

    OutlineMaker maker;
    std::string outline;
    std::unique_ptr<FIXTURE> chart;
};

using GeneratedChart = GeneratedChartOf<>;

} // namespace kvtest
