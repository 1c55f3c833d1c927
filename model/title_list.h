// The diagram's list of titles. It owns them; only the first is drawn,
// moved and sized.
#pragma once
#include "box_list.h"

class Archive;
class DIAGRAM_TITLE;

class TITLE_LIST : public BOX_LIST {
public:
    explicit TITLE_LIST(DIAGRAM_MODEL *owningDiagram = nullptr);
    ~TITLE_LIST() override;

    DIAGRAM_TITLE *First() const;
    // Draws the first title when the pass is its layer.
    void DrawLayer(DeviceContext &dc);

    // The first title, with an undo step; nothing for an empty list.
    void MoveSelection(int dx, int dy, int mode, DIAGRAM_ITEM *item) override;
    void SetSelectionSize(SIZE size, int mode) override;
};

// File section 5: int32 count, then a box record per title. An empty list
// writes nothing.
void WriteTitles(Archive &ar, TITLE_LIST &titles);
// The count is not used: the records are read into the titles present, or
// into one new title when there is none, so a diagram has exactly one
// title afterwards. A damaged section throws and adds no title.
void ReadTitles(Archive &ar, TITLE_LIST &titles);
