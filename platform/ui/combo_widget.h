// The toolkit widget behind combo boxes: it tells the control when its list
// drops down and closes, stays one line high, and for owner-drawn combo
// boxes without an edit field it has the owner draw the selection field.
// Layer only (Qt).
#pragma once
#include "owner_draw_item.h"
#include <QComboBox>

class ComboWidget : public QComboBox {
public:
    ComboWidget(QWidget *parent, bool simple) : QComboBox(parent), simple(simple) { FitHeight(); }
    void showPopup() override;
    void hidePopup() override;

    // What the combo box control keeps (see ComboBox).
    bool measured = false; // the owner measured the heights
    int fieldHeight = 0; // of the selection field, owner-drawn combo boxes
    int droppedWidth = 0;

    // The height a template gives a drop-down combo includes its list: the
    // box itself stays as high as its selection field, for the font it has
    // or the height its owner measured.
    void FitHeight();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool simple; // CBS_SIMPLE: the list is always shown
    OwnerDrawCanvas canvas;
};
