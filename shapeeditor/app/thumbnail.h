// The items of the palette view: one thumbnail per shape of the palette
// document, and their list with the filter that shows one palette's shapes.
#pragma once
#include "platform/cached_array.h"
#include "platform/linked_list.h"
#include "platform/win_types.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class DeviceContext;
class SHAPE_LIST;

constexpr BYTE THUMBNAIL_KIND = 1;  // a box item: x and y are its centre
constexpr int THUMBNAIL_INSIDE = 10000;

class THUMBNAIL : public LIST_LINK {
public:
    explicit THUMBNAIL(const char *text = nullptr) { SetText(text); }
    THUMBNAIL(const THUMBNAIL &) = delete;
    THUMBNAIL &operator=(const THUMBNAIL &) = delete;
    ~THUMBNAIL() = default;

    void SetText(const char *text); // absent: no text
    const char *GetText() const { return text ? text->c_str() : nullptr; }
    // Kinds 1 and 7 keep centre and half sizes; the others top-left and full size.
    RECT GetRect() const;
    void SetRect(const RECT &rect);
    POINT GetCenter() const;
    bool ContainsPoint(POINT pt) const;
    void Offset(int dx, int dy);
    // THUMBNAIL_INSIDE inside the rectangle, a grip 0-7, or -1.
    int HitTestGrip(POINT pt) const;
    void DrawGrips(DeviceContext &dc) const;
    // Shape `shapeNumber` of the list, scaled into the rectangle, with the
    // grips when selected. Nothing when the rectangle is not visible.
    void Draw(DeviceContext &dc, SHAPE_LIST &shapes) const;

    BYTE kind = THUMBNAIL_KIND;
    BYTE selected = 0;
    int32_t x = 0, y = 0;
    int32_t width = 48, height = 24; // half sizes for kinds 1 and 7
    int32_t position = 0;            // index in its list
    int32_t shapeNumber = 0;         // the shape drawn (not stored: no 16-bit limit)
    BYTE textColor = 40;             // colour index (black)

private:
    std::optional<std::string> text;
};

class THUMBNAIL_LIST : public LINKED_LIST {
public:
    ~THUMBNAIL_LIST() override;

    THUMBNAIL *const *GetArray() { return array.Get(*this); }
    int GetArrayCount() { return GetArray() ? array.Count() : 0; }
    THUMBNAIL *GetAt(int i);     // null out of range
    int NumberItems();           // positions from list order; the count
    void DeleteAll();

    // The filter: while on, only the thumbnails at the listed positions are
    // drawn and hit, in list order of the positions. The positions are
    // copied, so the palette they came from may change or go meanwhile;
    // positions that name no thumbnail are skipped.
    void SetFilter(const std::vector<int32_t> &positions);
    void ClearFilter();
    bool IsFiltered() const { return filterOn; }
    const std::vector<int32_t> &Filter() const { return filter; }
    // The thumbnails shown, in the order they are drawn and hit.
    std::vector<THUMBNAIL *> Visible();

    THUMBNAIL *FindAt(POINT pt);
    void DrawAll(DeviceContext &dc, SHAPE_LIST &shapes);
    // Removes and deletes the thumbnails at those positions (of the array
    // as it was before the first deletion).
    void DeleteAt(const int *positions, int n);
    void RenumberShapes(); // thumbnail i shows shape i
    void SetSizeOfSelected(int w, int h);
    void OffsetSelected(POINT delta, int mode); // nothing with mode 2
    void SetRectOfSelected(const RECT &rect);
    // Mode 1: only the item; mode 2: all but the item; else all.
    void Deselect(const THUMBNAIL *item, int mode);

    bool doesNotOwn = false;

private:
    CACHED_ARRAY<THUMBNAIL> array;
    bool filterOn = false;
    std::vector<int32_t> filter;
};
