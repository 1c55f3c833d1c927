// What an image list holds, for the controls that show its images and for
// the drag image. Layer only (Qt).
#pragma once
#include "image_list.h"
#include <QImage>
#include <QPixmap>
#include <vector>

class QWidget;

struct ImageListData {
    int cx = 0, cy = 0;
    UINT flags = 0;
    COLORREF background = CLR_NONE;
    std::vector<QImage> images; // Format_ARGB32, alpha 0 (and black) where masked

    bool Masked() const { return flags & ILC_MASK; }
};

// The list behind a handle; null for a destroyed list.
ImageListData *ImageListOf(HIMAGELIST list);
// An image as the item views show it, transparent where it is masked; null
// for no such image.
QPixmap ImageListPixmap(HIMAGELIST list, int index);
// A new masked list of one image (the drag image of a control's item).
HIMAGELIST ImageListFromImage(const QImage &image);
// The window that shows the drag image while one is shown (for tests).
QWidget *DragImageWindow();
