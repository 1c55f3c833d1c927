// Writes the delivered shape palette files into a folder with the shapes
// library's own writer, so that they always have the current format:
//   make_palettes <folder>   ->   shape001.shp, arrow001.shp, conn001.shp
#include "palette_builder.h"
#include "shapes/shape_file.h"
#include "shapes/shape_globals.h"
#include "shapes/shape_library.h"
#include "platform/archive.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/folders.h"
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace {

// Writes next to the target and moves the finished file into its place.
void Save(SHAPE_LIBRARY &library, const std::string &path)
{
    const std::string temporary = path + ".new";
    {
        File file(temporary, File::modeCreate | File::modeWrite);
        Archive ar(file, Archive::store);
        if (!WriteShapeFile(ar, library))
            throw std::runtime_error("no memory for the file header");
        ar.Close();
        file.Close();
    }
    File::Rename(temporary, path);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_palettes <folder>\n");
        return 2;
    }
    // Joins are built as the shape editor builds them: an empty one is an error.
    g_shapeEditor = true;
    try {
        const std::string folder = argv[1];
        std::filesystem::create_directories(folder);

        SHAPE_LIBRARY boxes;
        BuildBoxShapes(boxes.shapes, boxes.palettes);
        Save(boxes, JoinPath(folder, "shape001.shp"));

        SHAPE_LIBRARY arrows;
        BuildArrowheads(arrows.shapes);
        Save(arrows, JoinPath(folder, "arrow001.shp"));

        SHAPE_LIBRARY connectors;
        BuildConnectors(connectors.shapes);
        Save(connectors, JoinPath(folder, "conn001.shp"));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "make_palettes: %s\n", e.what());
        return 1;
    }
    return 0;
}
