// A drawing object that stands on the canvas by itself, outside the box
// tree: a rectangle, rounded rectangle or ellipse of the drawing tools, a
// text object, a picture (an enhanced metafile), or an object embedded from
// another program. It keeps its top-left corner and full size, and can be
// glued to a box so that it follows the box.
//
// What it is follows from its fields, in this order: shape number
// TEXT_SHAPE makes a text object; else a picture a picture; else an
// embedded item; else the shape number picks the figure.
//
// Sources: free_object.cpp, free_object_draw.cpp.
#pragma once
#include "item_attributes.h"
#include "owned_picture.h"
#include "sized_item.h"
#include "vt_oleclt_item.h"
#include <memory>
#include <optional>
#include <string>

class Font;

class FREE_OBJECT : public SIZED_ITEM {
public:
    static constexpr uint16_t TEXT_SHAPE = ATTR_UNCHANGED;
    enum FIGURE { FIGURE_RECTANGLE = 0, FIGURE_ROUNDED = 1, FIGURE_ELLIPSE = 2 };
    static constexpr int MIN_SIZE = 10; // of an object drawn with a tool

    // A drawing tool's object: figure 0, white fill, no text, picture or
    // item; at least MIN_SIZE by MIN_SIZE.
    FREE_OBJECT(POINT topLeft, SIZE size, uint8_t itemKind = ITEM_FREE_OBJECT);
    // At 0, 0, 48 by 24, with a copy of the text (none for null).
    explicit FREE_OBJECT(const char *text = nullptr);
    // Text, look, rectangle, a picture of its own, and a copy of the
    // embedded item of its own, so that no two objects share an item.
    FREE_OBJECT(const FREE_OBJECT &other);
    FREE_OBJECT &operator=(const FREE_OBJECT &) = delete;
    // An embedded item's object, from (10, 10) to (200, 200); the item is
    // linked back to it.
    explicit FREE_OBJECT(std::unique_ptr<VT_OLECLT_ITEM> item);
    ~FREE_OBJECT() override;

    void Draw(DeviceContext &dc) override;
    const char *GetText() const override { return text ? text->c_str() : nullptr; }
    // The bounding rectangle on the canvas window, widened by 6.
    void Invalidate() override;
    void SetText(const char *newText) override; // none stays none
    void SetRect(const RECT &rect) override { SetItemRect(this, rect); }

    bool IsTextObject() const { return attributes.shape == TEXT_SHAPE; }
    VT_OLECLT_ITEM *GetOleItem() const { return oleItem.get(); }
    HENHMETAFILE GetPicture() const { return picture.get(); }
    void SetPicture(OWNED_PICTURE newPicture) { picture = std::move(newPicture); }
    // The font of the object's font index in the diagram's font table (null
    // without one), and its description (zeros without a font).
    Font *GetFont() const;
    void GetLogFont(LOGFONT *logFont) const;
    // Makes the rectangle the one the text takes in the object's font.
    void FitRectToText(DeviceContext &dc);

    ITEM_ATTRIBUTES attributes; // shape, colours, pen, fill pattern, font, text alignment

private:
    void DrawTextObject(DeviceContext &dc);
    void DrawShape(DeviceContext &dc);

    std::optional<std::string> text;
    OWNED_PICTURE picture;
    std::unique_ptr<VT_OLECLT_ITEM> oleItem;
};
