// Places the table windows of the join editor in rows from the top-left
// corner of its client area.
#pragma once
#include "platform/win_types.h"
#include <vector>

class JoinRules;

class CJoinLayoutManager {
public:
    // The top-left corners for windows of the given sizes, in order. The
    // pitch is the first window's size plus 20 pixels across and 10 down; a
    // row may reach a quarter of the client width beyond its right edge.
    // Windows keep their own sizes, so larger ones may overlap.
    static std::vector<POINT> Arrange(const RECT &client, const std::vector<SIZE> &sizes);
    // A placing by the joins that goes no further than sorting the joins
    // into inner and outer: it moves no window and answers 0. Nothing
    // calls it.
    static int ArrangeByJoins(const JoinRules &rules);
};
