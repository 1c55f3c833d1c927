// BookGrid: the user's work with the objects over the cells. A click on a
// check box toggles it and tells the container (event 14); a chart is
// selected by a click, moved by a drag, sized by its lower right handle and
// deleted by the Delete key; the container is asked before a move or a size
// (event 15) and learns of a deletion from the Delete key's key-down event.
#include "book_grid.h"
#include "object_layer.h"
#include "outside/workbook/cf1book.h"
#include <QKeyEvent>

void BookGrid::SelectObject(int id)
{
    if (selectedObject == id)
        return;
    selectedObject = id;
    viewport()->update();
}

bool BookGrid::AskToChangeObject(int id)
{
    BookEvent change;
    change.id = BOOK_EVENT_OBJECT_CHANGE;
    change.objectId = id;
    Raise(change);
    return !change.cancel;
}

bool BookGrid::PressOnObject(const QPointF &pos)
{
    const ObjectLayer objects(book.Model().Current(), Layout(), book.Zoom());
    const int id = objects.HitTest(pos);
    if (id == 0)
        return false;
    const SheetObject &object = book.Object(id);
    if (object.kind == OBJECT_CHECK_BOX) {
        SelectObject(0);
        book.SetObjectValue(id, object.value == 1 ? 0 : 1);
        viewport()->update();
        BookEvent click;
        click.id = BOOK_EVENT_OBJECT_CLICK;
        click.objectId = id;
        click.text = book.Object(id).name;
        Raise(click);
        return true;
    }
    SelectObject(id);
    objectPress = pos;
    objectStart = objects.Rect(object);
    objectMoving = objectStart;
    drag = ObjectLayer::OnSizeHandle(objectStart, pos) ? Drag::OBJECT_SIZE : Drag::OBJECT_MOVE;
    return true;
}

void BookGrid::DragObject(const QPointF &pos)
{
    const QPointF delta = pos - objectPress;
    if (drag == Drag::OBJECT_MOVE)
        objectMoving = objectStart.translated(delta);
    else
        objectMoving = QRectF(objectStart.topLeft(), objectStart.bottomRight() + delta).normalized();
    viewport()->update();
}

// The dragged rectangle goes back into cell units; a move keeps the
// object's size in cell units, so it does not change shape crossing lines
// of other sizes.
void BookGrid::DropObject()
{
    const int id = selectedObject;
    if (id == 0 || objectMoving == objectStart || !AskToChangeObject(id)) {
        viewport()->update();
        return;
    }
    const ObjectLayer objects(book.Model().Current(), Layout(), book.Zoom());
    const SheetObject object = book.Object(id);
    const QPointF topLeft = objects.Units(objectMoving.topLeft());
    QPointF bottomRight = objects.Units(objectMoving.bottomRight());
    if (drag == Drag::OBJECT_MOVE)
        bottomRight = topLeft + QPointF(object.x2 - object.x1, object.y2 - object.y1);
    bottomRight.setX(std::min<double>(bottomRight.x(), WB_MAX_COL));
    bottomRight.setY(std::min<double>(bottomRight.y(), WB_MAX_ROW));
    RunOperation([&] { book.SetObjectRect(id, topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()); });
    viewport()->update();
}

bool BookGrid::HandleObjectKey(QKeyEvent *event)
{
    if (selectedObject == 0 || Editing())
        return false;
    if (event->key() == Qt::Key_Escape) {
        SelectObject(0);
        return true;
    }
    if (event->key() != Qt::Key_Delete)
        return false;
    // The key-down event raised before told the container of the deletion.
    const int id = selectedObject;
    SelectObject(0);
    RunOperation([&] { book.DeleteObject(id); });
    return true;
}
