// Whether the window under the mouse takes the palette item being dragged:
// the window must accept drops now, and the item under the point must suit
// the request (a choice only on a Case, a closing step only on an If or
// Case not under a Tree, nothing on an assistant, ...).
#pragma once

class BOX_NODE;
struct INSERT_REQUEST;
class Window;

struct DROP_TARGET {
    // The request's point is the screen point under the mouse.
    bool CanDrop(const INSERT_REQUEST &request) const;
    static bool CanDropOn(const BOX_NODE *node, const INSERT_REQUEST &request);

    Window *window = nullptr;
};
