// Generated outlines for the benchmarks: flows of steps, nested If and Case
// constructs, loops and gotos, typed into a diagram as the line editor
// commits them, and the rebuild that turns them into a laid-out diagram.
#pragma once
#include "model/diagram_model.h"
#include "model/outline_item.h"
#include "model/outline_list.h"
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace kvbench {

// A small deterministic generator, so that every run lays out the same
// outline.
class RANDOM {
public:
    explicit RANDOM(uint64_t seed) : state(seed) {}
    int Below(int n)
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return int((state >> 33) % uint64_t(n));
    }

private:
    uint64_t state;
};

struct OUTLINE_LINE {
    int level;
    std::string text;
};

// The lines of an outline of about `target` boxes: flows of some 60 to 200
// boxes each; in a flow, steps alternate with If and Case constructs nested
// up to three deep, loops (a Loop head whose branch jumps back to a label
// before it) and gotos that jump a few steps ahead.
class OUTLINE_GENERATOR {
public:
    explicit OUTLINE_GENERATOR(int target) : target(target), random(uint64_t(target) * 7919 + 17) {}

    std::vector<OUTLINE_LINE> Make()
    {
        for (int flow = 0; boxes < target; ++flow) {
            Box(0, Text("Flow", flow, " "));
            Steps(1, 60 + random.Below(140), 0);
        }
        return std::move(lines);
    }

private:
    void Box(int level, const std::string &text)
    {
        lines.push_back({level, text});
        ++boxes;
    }
    void Line(int level, const std::string &text) { lines.push_back({level, text}); }
    int NewLabel() { return 1000 + labels++; }
    void GotoLine(int level, int label) { Line(level, Text(">L", label)); }
    void LabelLine(int level, int label) { Line(level, Text("-L", label)); }
    std::string Name(const char *kind) { return Text(kind, boxes, " "); }
    // Built by appending: GCC 12 warns falsely on some sums of strings.
    static std::string Text(const char *head, int number, const char *between = "", const char *tail = "")
    {
        std::string text(head);
        text.append(between).append(std::to_string(number)).append(tail);
        return text;
    }

    // A run of about `budget` boxes at one level.
    void Steps(int level, int budget, int depth)
    {
        const int end = boxes + budget;
        while (boxes < end && boxes < target) {
            const int pick = random.Below(depth < 3 ? 10 : 6);
            if (pick < 4)
                Box(level, Name("Step"));
            else if (pick == 4)
                Goto(level);
            else if (pick == 5)
                Loop(level);
            else if (pick < 9)
                If(level, depth);
            else
                Case(level, depth);
        }
    }

    // A step, a jump over the next steps to a label, the steps, the label.
    void Goto(int level)
    {
        const int label = NewLabel();
        Box(level, Name("Jump"));
        GotoLine(level, label);
        for (int i = 1 + random.Below(3); i > 0; --i)
            Box(level, Name("Skipped"));
        LabelLine(level, label);
        Box(level, Name("Landing"));
    }

    // A label, a step, a Loop head whose branch works and jumps back.
    void Loop(int level)
    {
        const int label = NewLabel();
        LabelLine(level, label);
        Box(level, Name("Prepare"));
        Box(level, Text("More", boxes, " ", ";"));
        Box(level + 1, Text("(Yes) Work", boxes, " "));
        GotoLine(level + 1, label);
        Box(level, Name("Done"));
    }

    void If(int level, int depth)
    {
        Box(level, Text("Check", boxes, " ", "?"));
        Box(level + 1, Text("(Yes) Accept", boxes, " "));
        Steps(level + 1, random.Below(4), depth + 1);
        if (random.Below(4) != 0) {
            Box(level + 1, Text("(No) Reject", boxes, " "));
            Steps(level + 1, random.Below(4), depth + 1);
        }
        Box(level, Name("Merge"));
    }

    void Case(int level, int depth)
    {
        Box(level, Text("Pick", boxes, " ", ":"));
        for (int choice = 2 + random.Below(3); choice > 0; --choice) {
            Box(level + 1, Text("(", choice, "", ") Choice"));
            Steps(level + 1, random.Below(3), depth + 1);
        }
        Box(level, Name("Join"));
    }

    int target;
    int boxes = 0;
    int labels = 0;
    RANDOM random;
    std::vector<OUTLINE_LINE> lines;
};

// Fills the model's outline with the generated lines, each box line
// committed as the line editor commits it (so that it makes its box).
inline void FillGeneratedDiagram(DIAGRAM_MODEL &model, int boxes)
{
    auto *title = new OUTLINE_ITEM;
    title->lineType = OUTLINE_TITLE;
    title->SetText("Generated");
    model.outline.AddTail(title);
    for (const OUTLINE_LINE &generated : OUTLINE_GENERATOR(boxes).Make()) {
        auto *line = new OUTLINE_ITEM;
        line->level = generated.level;
        model.outline.AddTail(line);
        // Goto and label lines are taken as a file holds them; the goto
        // connections are made by the rebuild.
        const char mark = generated.text[0];
        if (mark == '>' || mark == '-') {
            line->lineType = mark == '>' ? OUTLINE_GOTO : OUTLINE_LABEL;
            line->SetText(generated.text.c_str());
        } else {
            line->SetTextFromEdit(generated.text.c_str());
        }
    }
}

// A scratch diagram filled with the generated lines.
inline std::unique_ptr<DIAGRAM_MODEL> MakeDiagram(int boxes)
{
    auto model = std::make_unique<DIAGRAM_MODEL>();
    FillGeneratedDiagram(*model, boxes);
    return model;
}

// What the outline view and the canvas do after the outline changed.
inline void RebuildFromOutline(DIAGRAM_MODEL &model)
{
    model.outline.SyncGotoLines();
    model.outline.BuildTree();
    model.Rebuild(0);
}

// The peak resident memory of the process so far.
inline long PeakMemoryKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace kvbench
