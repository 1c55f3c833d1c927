// Image lists: images of one size side by side, each with an optional mask,
// drawn on a device context with the list's background colour or
// transparently, blended with the highlight colour for selected and focused
// items, and shown as the image that follows the mouse in a drag. The
// controls (list views, tree views, tab controls) show the images of the
// lists given to them.
//
// A handle (HIMAGELIST) is a number that stays invalid for good once its
// list is destroyed, so a control left holding it shows no images rather
// than reading freed memory.
#pragma once
#include "ui_types.h"

class Bitmap;

// ImageList_Create flags.
constexpr UINT ILC_MASK = 0x1, ILC_COLOR = 0x0, ILC_COLORDDB = 0xFE, ILC_COLOR4 = 0x4, ILC_COLOR8 = 0x8,
               ILC_COLOR16 = 0x10, ILC_COLOR24 = 0x18, ILC_COLOR32 = 0x20;
// Drawing styles. Blending mixes the image's unmasked pixels with the blend
// colour (the system highlight colour by default): a quarter or a half of it.
constexpr UINT ILD_NORMAL = 0x0, ILD_TRANSPARENT = 0x1, ILD_BLEND25 = 0x2, ILD_FOCUS = 0x2, ILD_BLEND50 = 0x4,
               ILD_SELECTED = 0x4, ILD_BLEND = 0x4, ILD_MASK = 0x10, ILD_IMAGE = 0x20;
constexpr COLORREF CLR_NONE = 0xFFFFFFFF, CLR_DEFAULT = 0xFF000000;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
// A list from a bitmap resource cut into images cx wide; pixels of the mask
// colour are masked (CLR_NONE: no mask).
HIMAGELIST ImageList_LoadBitmap(HINSTANCE instance, UINT bitmapId, int cx, int grow, COLORREF mask);
BOOL ImageList_Destroy(HIMAGELIST list);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int *cx, int *cy);
// A bitmap as wide as several images adds them all; the result is the index
// of the first, -1 on failure. A mask bitmap is white where the image is
// masked; without one the list's images are unmasked.
int ImageList_Add(HIMAGELIST list, Bitmap *image, Bitmap *mask);
int ImageList_AddMasked(HIMAGELIST list, Bitmap *image, COLORREF mask);
// An icon scaled to the list's size, masked where it is transparent.
int ImageList_AddIcon(HIMAGELIST list, HICON icon);
BOOL ImageList_Replace(HIMAGELIST list, int index, Bitmap *image, Bitmap *mask);
BOOL ImageList_Remove(HIMAGELIST list, int index); // -1: every image
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color); // the previous colour
COLORREF ImageList_GetBkColor(HIMAGELIST list);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
// dx, dy: the part of the image drawn (0: all of it); background CLR_NONE
// draws transparently, CLR_DEFAULT uses the list's; foreground: the blend
// colour (CLR_DEFAULT: the highlight colour).
BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy, COLORREF background,
                      COLORREF foreground, UINT style);

// Drag images. Positions are relative to the lock window's rectangle (its
// frame, not its client area), or to the screen without a lock window.
BOOL ImageList_BeginDrag(HIMAGELIST list, int index, int xHotspot, int yHotspot);
BOOL ImageList_DragEnter(HWND lock, int x, int y); // shows the image at (x, y)
BOOL ImageList_DragMove(int x, int y);
BOOL ImageList_DragLeave(HWND lock); // hides it
BOOL ImageList_DragShowNolock(BOOL show);
// Puts an image of the list (a cursor's picture) over the drag image, its
// hot spot on the drag image's.
BOOL ImageList_SetDragCursorImage(HIMAGELIST list, int index, int xHotspot, int yHotspot);
void ImageList_EndDrag();

// The class library's image list: an object that owns one list.
class ImageList {
public:
    ImageList() = default;
    ~ImageList(); // destroys the list it still owns
    ImageList(const ImageList &) = delete;
    ImageList &operator=(const ImageList &) = delete;

    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
    BOOL DeleteImageList();
    HIMAGELIST GetSafeHandle() const { return handle; }
    operator HIMAGELIST() const { return handle; }
    BOOL Attach(HIMAGELIST list);
    HIMAGELIST Detach(); // lets go of the list without destroying it

    int GetImageCount() const;
    int Add(Bitmap *image, Bitmap *mask);
    int Add(Bitmap *image, COLORREF mask);
    int Add(HICON icon);
    BOOL Replace(int index, Bitmap *image, Bitmap *mask);
    // Replaces an image by a bitmap masked where it has the mask colour.
    BOOL Replace(int index, Bitmap *image, COLORREF mask);
    BOOL Remove(int index);
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    BOOL Draw(DeviceContext *dc, int index, POINT point, UINT style);

    BOOL BeginDrag(int index, POINT hotSpot);
    BOOL SetDragCursorImage(int index, POINT hotSpot);
    static BOOL DragEnter(Window *lock, POINT point);
    static BOOL DragMove(POINT point);
    static BOOL DragLeave(Window *lock);
    static BOOL DragShowNolock(BOOL show);
    static void EndDrag();

private:
    HIMAGELIST handle = nullptr;
};
