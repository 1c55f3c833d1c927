// The contents of shape palette files in memory: the box shapes with their
// palettes, and the arrowheads and connector shapes the drawing programs
// read from their own files.
#pragma once
#include "palette.h"
#include "shape_list.h"
#include <memory>
#include <string>

class SHAPE_LIBRARY {
public:
    static constexpr int HEADER_SLOTS = 128; // 512 bytes
    static constexpr int SLOT_PALETTES = 1;
    static constexpr int SLOT_SHAPES = 2;

    // Allocates the header with every slot -1; on failure the status
    // becomes -1 and the result is -1.
    int AllocHeader();
    int FreeHeader();
    int32_t *Header() { return header.get(); }

    // The loaders of the drawing programs: the status is -1 until a file has
    // been read whole, then 0. A missing file leaves the lists as they are;
    // a damaged one is refused (the lists keep nothing of it).
    void LoadShapes(const std::string &path);     // box shapes and palettes
    void LoadArrows(const std::string &path);     // shape section only
    void LoadConnectors(const std::string &path); // shape section only

    SHAPE_LIST shapes;
    SHAPE_LIST arrows;
    SHAPE_LIST connectors;
    PALETTE_LIST palettes;
    int status = -1;

private:
    void Load(const std::string &path, SHAPE_LIST *shapesOnly);

    std::unique_ptr<int32_t[]> header;
};
