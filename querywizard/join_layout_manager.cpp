/*
 * Computes window corners row by row, wrapping before a window of the first one's width would pass
 * the limit.
 */
#include "join_layout_manager.h"
#include "join_rules.h"

std::vector<POINT> CJoinLayoutManager::Arrange(const RECT &client, const std::vector<SIZE> &sizes)
{
    std::vector<POINT> places;
    if (sizes.empty())
        return places;
    const LONG width = sizes.front().cx, height = sizes.front().cy;
    const LONG rightLimit = client.right + (client.right - client.left) / 4;
    POINT at {0, 0};
    places.reserve(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        places.push_back(at);
        at.x += width + 20;
        // With a client from 0 to 400 and windows 100 wide the limit is 500: columns start at 0,
        // 120, 240 and 360, and 480 wraps.
        if (at.x + width > rightLimit) {
            at.x = 0;
            at.y += height + 10;
        }
    }
    return places;
}

int CJoinLayoutManager::ArrangeByJoins(const JoinRules &rules)
{
    std::vector<CFieldJoin *> inner, outer;
    rules.CollectJoins(inner, outer);
    return 0;
}
