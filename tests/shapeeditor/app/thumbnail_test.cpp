// Thumbnails: their rectangles by kind, grips, and the list's deletion by
// positions.
#include "shapeeditor/app/thumbnail.h"
#include <gtest/gtest.h>

// Kinds 1 and 7 keep centre and half sizes, so their grips sit on their
// own edges; other kinds keep top-left and full size.
TEST(ThumbnailTest, RectanglesAndGripsByKind)
{
    struct Case {
        BYTE kind;
        RECT rect;
        POINT topGrip; // grip 4, the middle of the top edge
    };
    const Case cases[] = {{1, {52, 24, 148, 72}, {94, 12}},
                          {7, {52, 24, 148, 72}, {94, 12}},
                          {0, {52, 24, 148, 72}, {94, 12}}};
    for (const Case &c : cases) {
        THUMBNAIL item;
        item.kind = c.kind;
        item.SetRect(c.rect);
        const RECT back = item.GetRect();
        EXPECT_EQ(back.left, c.rect.left) << int(c.kind);
        EXPECT_EQ(back.bottom, c.rect.bottom) << int(c.kind);
        EXPECT_EQ(item.HitTestGrip(POINT{100, 50}), THUMBNAIL_INSIDE);
        EXPECT_EQ(item.HitTestGrip(c.topGrip), 4) << int(c.kind);
        EXPECT_EQ(item.HitTestGrip(POINT{c.rect.left - 12, c.rect.top - 12}), 0);
        EXPECT_EQ(item.HitTestGrip(POINT{c.rect.right, c.rect.bottom}), 2);
        EXPECT_EQ(item.HitTestGrip(POINT{300, 300}), -1);
    }
    THUMBNAIL plain;
    EXPECT_EQ(plain.GetRect().right - plain.GetRect().left, 96);
    EXPECT_EQ(plain.GetRect().bottom - plain.GetRect().top, 48);
}

TEST(ThumbnailTest, DeleteAtUsesThePositionsBeforeTheFirstDeletion)
{
    THUMBNAIL_LIST list;
    for (int i = 0; i < 6; ++i) {
        auto *item = new THUMBNAIL;
        item->shapeNumber = i;
        list.AddTail(item);
    }
    const int positions[] = {1, 4, 4, 9};
    list.DeleteAt(positions, 4);
    ASSERT_EQ(list.NumberItems(), 4);
    std::vector<int> left;
    for (THUMBNAIL *item : Elements<THUMBNAIL>(list))
        left.push_back(item->shapeNumber);
    EXPECT_EQ(left, (std::vector<int>{0, 2, 3, 5}));
    list.RenumberShapes();
    EXPECT_EQ(list.GetAt(3)->shapeNumber, 3);
    EXPECT_EQ(list.GetAt(3)->position, 3);
}
