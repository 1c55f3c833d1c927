// The inner splitter of a document window (worksheet above outline): the
// user can neither drag its bar nor see a sizing cursor on it, and its panes
// lie 1 pixel apart.
#pragma once
#include "platform/ui/splitter.h"

class NOT_MOVEABLE_SPLITTER : public Splitter {
    KV_DECLARE_DYNAMIC(NOT_MOVEABLE_SPLITTER)
public:
    NOT_MOVEABLE_SPLITTER();
    // Nor does Window > Split move it: the splitter around it moves instead.
    BOOL CanKeyboardSplit() const override { return FALSE; }

protected:
    void OnLButtonDown(UINT flags, POINT point);
    void OnMouseMove(UINT flags, POINT point);
    KV_DECLARE_MESSAGE_MAP()
};
