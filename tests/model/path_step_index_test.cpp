// The shown path's step test during a paint: the index gives the answer of
// the plain walk (b directly follows a anywhere on the path), and never
// one from before a change to the path made between paints.
#include "model/box.h"
#include "model/path_list.h"
#include "model/path_step_index.h"
#include <gtest/gtest.h>
#include <array>

namespace {

struct ShownPath {
    ShownPath()
    {
        BOX *a = &box[0], *b = &box[1], *c = &box[2], *d = &box[3];
        // Repeats, a deleted entry and a box that only ends the path.
        path = paths.AddRecord(new PATH_RECORD);
        path->boxes = {a, b, c, a, d, b, nullptr, c, d, box.data() + 4};
        paths.SetShown(path);
    }
    // Every box, one that is not in the path, and none.
    std::vector<const BOX *> Candidates() const
    {
        std::vector<const BOX *> all{nullptr, &stranger};
        for (const BOX &one : box)
            all.push_back(&one);
        return all;
    }
    std::array<BOX, 5> box;
    BOX stranger;
    PATH_LIST paths;
    PATH_RECORD *path;
};

} // namespace

TEST(PathStepIndex, AnswersAsTheWalkOverThePathDoes)
{
    ShownPath f;
    const PATH_STEP_INDEX index(f.paths);
    int steps = 0;
    for (const BOX *a : f.Candidates())
        for (const BOX *b : f.Candidates()) {
            EXPECT_EQ(f.paths.IsShownStep(a, b), f.path->IsNextStep(a, b));
            steps += f.paths.IsShownStep(a, b);
        }
    EXPECT_GT(steps, 0);
    // Every occurrence counts: the path leaves a for b, and after going
    // round leaves it for d; the steps beside a deleted entry are gone.
    const BOX *a = &f.box[0], *b = &f.box[1], *c = &f.box[2], *d = &f.box[3];
    EXPECT_TRUE(f.paths.IsShownStep(a, b));
    EXPECT_TRUE(f.paths.IsShownStep(a, d));
    EXPECT_TRUE(f.paths.IsShownStep(c, d));
    EXPECT_FALSE(f.paths.IsShownStep(d, a));
    EXPECT_FALSE(f.paths.IsShownStep(b, nullptr)); // b, then a deleted entry
    EXPECT_FALSE(f.paths.IsShownStep(nullptr, c));
    EXPECT_FALSE(f.paths.IsShownStep(&f.box[4], nullptr)); // the last box has no step
}

// A path changed between two paints is indexed afresh, and a shown path
// switched while an index stands is answered for the new one.
TEST(PathStepIndex, NeverAnswersFromAnEarlierPath)
{
    ShownPath f;
    {
        const PATH_STEP_INDEX index(f.paths);
        EXPECT_TRUE(f.paths.IsShownStep(&f.box[0], &f.box[1]));
    }
    f.path->boxes[1] = nullptr; // as ForgetBox does
    {
        const PATH_STEP_INDEX index(f.paths);
        EXPECT_FALSE(f.paths.IsShownStep(&f.box[0], &f.box[1]));
        PATH_RECORD *other = f.paths.AddRecord(new PATH_RECORD);
        other->boxes = {&f.box[3], &f.box[2]};
        f.paths.SetShown(other);
        EXPECT_TRUE(f.paths.IsShownStep(&f.box[3], &f.box[2]));
    }
    f.paths.SetShown(nullptr);
    EXPECT_FALSE(f.paths.IsShownStep(&f.box[3], &f.box[2]));
}
