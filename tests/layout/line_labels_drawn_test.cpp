// The branch texts of typed charts ("Yes", "No", Case choices), laid out
// and drawn with the delivered shapes, diamonds and hexagons for the heads:
// each stands beside its line, clear of every box and of every other text.
#include "drawn_chart.h"
#include "model/sized_item.h"
#include "platform/win_math.h"
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

// Whether the label stands the gap of 4 from a segment of its own line.
bool BesideItsLine(const DrawnChart::SHOWN_LABEL &label)
{
    RECT reach = label.rect;
    InflateRect(&reach, 5, 5);
    const std::vector<POINT> &p = label.line->points;
    for (size_t i = 0; i + 1 < p.size(); ++i)
        if (RectIntersectsSegment(reach, p[i], p[i + 1]))
            return true;
    return false;
}

// The first label that stands away from its line or covers a shown box or
// another label, as text; empty when every label stands where it should.
std::string Misplaced(DrawnChart &f)
{
    const std::vector<DrawnChart::SHOWN_LABEL> labels = f.Labels();
    RECT common;
    for (size_t i = 0; i < labels.size(); ++i) {
        if (!BesideItsLine(labels[i]))
            return "\"" + labels[i].text + "\" away from its line";
        for (const BOX *box : f.model.Boxes()) {
            const RECT r = box->GetRect();
            if (box->attributes.IsVisible() && IntersectRect(&common, &labels[i].rect, &r))
                return "\"" + labels[i].text + "\" over the box \"" + box->GetText() + "\"";
        }
        for (size_t j = i + 1; j < labels.size(); ++j)
            if (IntersectRect(&common, &labels[i].rect, &labels[j].rect))
                return "\"" + labels[i].text + "\" over \"" + labels[j].text + "\"";
    }
    return {};
}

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
        EXPECT_EQ(Misplaced(f), "") << outline;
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

TEST(LineLabelsDrawn, TypedChartsKeepTheirBranchTextsReadable)
{
    for (unsigned seed = 1; seed <= 200; ++seed) {
        TypedOutline maker{seed};
        std::string outline = "T\n";
        maker.Block(outline, 1, 0);
        outline += "  End\n";
        DrawnChart f(outline);
        f.LayOutAndDraw();
        ASSERT_EQ(Misplaced(f), "") << outline;
    }
}

} // namespace
