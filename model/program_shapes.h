// The program's shape library: made at start, filled from the three shape
// palette files and kept as g_shapeLibrary until the program ends.
#pragma once
#include <string>

class SHAPE_LIBRARY;

// The palette files in the shapes folder.
constexpr const char *BOX_SHAPES_FILE = "shape001.shp";  // box shapes and palettes
constexpr const char *ARROWHEADS_FILE = "arrow001.shp";
constexpr const char *CONNECTORS_FILE = "conn001.shp";

// Makes a new, empty library the program's (freeing one loaded before) and
// loads the three files from the shapes folder. A file that is missing or
// damaged leaves its list empty, and the program goes on: boxes then draw
// no shape, lines no arrowheads. The viewer's form takes the box shapes
// from another folder (its program folder).
SHAPE_LIBRARY *LoadProgramShapes(const std::string &shapesFolder);
SHAPE_LIBRARY *LoadProgramShapes(const std::string &boxShapesFolder, const std::string &shapesFolder);
// Frees the program's library; g_shapeLibrary becomes null.
void FreeProgramShapes();
