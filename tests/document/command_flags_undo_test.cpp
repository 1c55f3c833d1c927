// The command flags while the document works on its undo history: every
// table reads 0 while a snapshot is written or a step is undone, and reads
// again afterwards, also when the work failed.
#include "common/test_util.h"
#include "document/vanto_doc.h"
#include "model/command_flags.h"
#include "model/line_fixture.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Reads a table of the document each time the undo repaints the canvas.
class WatchingCanvas : public kvtest::FakeCanvas {
public:
    explicit WatchingCanvas(const COMMAND_FLAGS &watched) : flags(watched) {}
    void InvalidateRect(const RECT *r, BOOL erase) override
    {
        readings.push_back(flags.Get(COMMAND_FLAGS::REBUILD));
        FakeCanvas::InvalidateRect(r, erase);
    }

    const COMMAND_FLAGS &flags;
    std::vector<int> readings;
};

TEST(CommandFlagsUndo, TablesReadZeroWhileAStepIsUndone)
{
    kvtest::TempFolder folder;
    VANTO_DOC doc;
    const COMMAND_FLAGS &flags = doc.model.commandFlags;
    doc.undoFilePath = folder.File("undo1.und");
    kvtest::WriteBytes(doc.undoFilePath, {});
    WatchingCanvas canvas(flags);
    doc.model.canvas = &canvas;
    doc.SaveUndoFull();
    ASSERT_TRUE(doc.CanUndo());
    EXPECT_EQ(flags.Get(COMMAND_FLAGS::REBUILD), 1);
    doc.OnEditUndo();
    doc.model.canvas = nullptr;
    ASSERT_FALSE(canvas.readings.empty());
    EXPECT_TRUE(std::all_of(canvas.readings.begin(), canvas.readings.end(), [](int v) { return v == 0; }));
    EXPECT_EQ(flags.Get(COMMAND_FLAGS::REBUILD), 1);

    // A snapshot that cannot be written leaves the tables readable.
    doc.undoFilePath = folder.Path();
    doc.SaveUndoFull();
    EXPECT_EQ(COMMAND_FLAGS::IsValid(), 1);
    EXPECT_EQ(flags.Get(COMMAND_FLAGS::REBUILD), 1);
}

} // namespace
