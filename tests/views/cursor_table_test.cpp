// The cursor table: every program cursor (101 to 119) is a picture of the
// program's own, different from every other entry and from the system's.
#include "views/cursor_table.h"
#include "platform/ui/cursors.h"
#include "platform/ui/resources.h"
#include "platform/ui/window_state.h"
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

// Loads the table once, then checks entries 11 to 29 by handle against a direct resource load and
// the system entries 0 to 10, and by pixels against the pictures gathered so far.
TEST(CursorTable, EveryProgramCursorIsAPictureOfItsOwn)
{
    CURSOR_TABLE table;
    table.Load();
    ASSERT_EQ(table.GetCount(), 30);
    std::vector<QImage> pictures;
    for (int n = 11; n < 30; ++n) {
        const HCURSOR cursor = table.Get(n);
        ASSERT_NE(cursor, nullptr) << "entry " << n;
        // Entry n holds resource n + 90, so 11 gives 101 and 29 gives 119; equal handles require a
        // repeated load to return the same one.
        EXPECT_EQ(cursor, LoadCursor(GetResourceHandle(), UINT(n + 90))) << "resource " << n + 90;
        for (int system = 0; system < 11; ++system)
            EXPECT_NE(cursor, table.Get(system)) << "entry " << n << " is system cursor " << system;
        const QCursor *shape = CursorShape(cursor);
        ASSERT_NE(shape, nullptr);
        const QImage picture = shape->pixmap().toImage();
        ASSERT_FALSE(picture.isNull()) << "resource " << n + 90 << " has no picture";
        EXPECT_EQ(picture.size(), QSize(32, 32)) << "resource " << n + 90;
        EXPECT_EQ(shape->hotSpot(), QPoint(16, 16)) << "resource " << n + 90;
        // Looking back only at earlier pictures still compares each pair once; pictures[k] came
        // from entry k + 11, hence k + 101.
        for (size_t k = 0; k < pictures.size(); ++k)
            EXPECT_NE(picture, pictures[k]) << "resources " << n + 90 << " and " << k + 101 << " look alike";
        pictures.push_back(picture);
    }
}
