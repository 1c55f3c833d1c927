// The title of a diagram: a box that shows the diagram's title text above
// the flowchart, drawn as its fitted text lines only (no shape, frame or
// fill). Only the first title of the diagram's title list is used.
#pragma once
#include "box.h"

class DIAGRAM_TITLE : public BOX {
public:
    // Kind 7 with the title look and a copy of the text (none for null).
    explicit DIAGRAM_TITLE(const char *text = nullptr);

    // In a diagram's list: 300 by 50, centred on half the page width at
    // y 30.
    void PlaceDefault();
    // Fits the text first when it has no lines; grips on the screen only.
    void Draw(DeviceContext &dc) override;
    // Moves the title as the user drags it, never past the top or left
    // edge of the canvas, and marks it as placed by hand (mode 1).
    void MoveWithBranch(int dx, int dy, int mode);
};
