// The program's shape library as the start loads it from the shapes folder:
// the three palette files, any of which may be missing or damaged.
#include "common/test_util.h"
#include "shapes/draw_globals.h"
#include "model/program_shapes.h"
#include "platform/archive.h"
#include "platform/file.h"
#include "shapes/rect_area.h"
#include "shapes/shape_file.h"
#include "shapes/shape_library.h"
#include <gtest/gtest.h>

namespace {

// A palette file of n rectangles.
void WritePalette(const std::string &path, int n)
{
    SHAPE_LIBRARY library;
    for (int i = 0; i < n; ++i) {
        auto *shape = new SHAPE;
        shape->Areas().AddTail(new RECTANGLE_AREA({0, 0, 96, 48}));
        shape->number = i;
        library.shapes.AddTail(shape);
    }
    File file;
    ASSERT_TRUE(file.Open(path, File::modeCreate | File::modeWrite));
    Archive ar(file, Archive::store);
    ASSERT_TRUE(WriteShapeFile(ar, library));
    ar.Close();
    file.Close();
}

struct ProgramShapes : testing::Test {
    void TearDown() override { FreeProgramShapes(); }
    kvtest::TempFolder folder;
};

TEST_F(ProgramShapes, LoadsEachFileIntoItsList)
{
    WritePalette(folder.File(BOX_SHAPES_FILE), 3);
    WritePalette(folder.File(ARROWHEADS_FILE), 2);
    WritePalette(folder.File(CONNECTORS_FILE), 4);
    SHAPE_LIBRARY *library = LoadProgramShapes(folder.Path());
    ASSERT_EQ(g_shapeLibrary, library);
    EXPECT_EQ(library->shapes.GetArrayCount(), 3);
    EXPECT_EQ(library->arrows.GetArrayCount(), 2);
    EXPECT_EQ(library->connectors.GetArrayCount(), 4);
    FreeProgramShapes();
    EXPECT_EQ(g_shapeLibrary, nullptr);
}

// A missing or damaged file leaves its list empty and the others load.
TEST_F(ProgramShapes, MissingOrDamagedFilesLeaveTheirListsEmpty)
{
    WritePalette(folder.File(ARROWHEADS_FILE), 2);
    kvtest::WriteBytes(folder.File(CONNECTORS_FILE), {1, 2, 3});
    SHAPE_LIBRARY *library = LoadProgramShapes(folder.Path());
    EXPECT_EQ(library->shapes.GetArrayCount(), 0);
    EXPECT_EQ(library->arrows.GetArrayCount(), 2);
    EXPECT_EQ(library->connectors.GetArrayCount(), 0);
    EXPECT_EQ(library->shapes.GetAt(0), nullptr);

    // The viewer's box shapes come from its own folder.
    kvtest::TempFolder programFolder;
    WritePalette(programFolder.File(BOX_SHAPES_FILE), 5);
    library = LoadProgramShapes(programFolder.Path(), folder.Path());
    EXPECT_EQ(library->shapes.GetArrayCount(), 5);
    EXPECT_EQ(library->arrows.GetArrayCount(), 2);
}

} // namespace
