// Palette documents built in memory: shape i is one rectangle i + 1 units
// wide, so a shape is known by its width wherever it moves; message boxes
// are answered and recorded.
#pragma once
#include "shapeeditor/app/vanto_doc.h"
#include "platform/ui/message_box.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

struct PALETTE_DATA {
    std::string name;
    std::vector<int32_t> indexes;
};

// A document of n such shapes and the palettes, numbered 1, 2, ... in order.
std::unique_ptr<VANTO_DOC> MakeDocument(int shapes, const std::vector<PALETTE_DATA> &palettes = {});
// The width of shape i: its original index plus 1 (0 when it has no rectangle).
int ShapeId(VANTO_DOC &doc, int i);
std::vector<int> ShapeIds(VANTO_DOC &doc);
std::vector<int32_t> PaletteIndexes(VANTO_DOC &doc, int position);
std::vector<int32_t> PaletteNumbers(VANTO_DOC &doc);

class PaletteTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Picks the thumbnails at those positions, as clicks (Shift after the first).
    static void Pick(VANTO_DOC &doc, const std::vector<int> &positions);

    std::vector<MessageBoxRequest> boxes;
    int answer = 0; // 0: the box's default answer
};
