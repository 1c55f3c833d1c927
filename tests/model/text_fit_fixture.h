// A diagram with the default fonts and a small shape library of known text
// areas, installed as the program's library for one test:
//  0 rectangle, one area inset by 4 design units
//  1 diamond, one area the diamond itself
//  2 rectangle, two areas (top half, bottom half)
//  3 a shape without text areas
//  4 square shape, one area inset by 4
//  5 decision, a diamond whose area leaves 5 design units above and below
#pragma once
#include "model/diagram_model.h"
#include "model/box_text_fitter.h"
#include "shapes/draw_globals.h"
#include "platform/gdi/device_context.h"
#include "shapes/shape_library.h"
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

namespace kvtest {

enum { SHAPE_RECT, SHAPE_DIAMOND, SHAPE_TWO_AREAS, SHAPE_NO_AREA, SHAPE_SQUARE_RECT, SHAPE_DECISION };

inline void AddShape(SHAPE_LIBRARY &library, std::initializer_list<std::initializer_list<POINT>> areas,
                     int square = 0)
{
    auto *shape = new SHAPE;
    shape->square = square;
    shape->Areas();
    for (auto points : areas)
        shape->TextAreas().AddTail(new TEXT_AREA(AREA_POINTS(std::vector<POINT>(points), POINTS_POLYGON)));
    shape->number = library.shapes.GetCount();
    library.shapes.AddTail(shape);
}

class TextFitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AddShape(library, {{{4, 4}, {92, 4}, {92, 44}, {4, 44}}});
        AddShape(library, {{{48, 0}, {96, 24}, {48, 48}, {0, 24}}});
        AddShape(library, {{{4, 2}, {92, 2}, {92, 22}, {4, 22}}, {{4, 26}, {92, 26}, {92, 46}, {4, 46}}});
        AddShape(library, {});
        AddShape(library, {{{4, 4}, {44, 4}, {44, 44}, {4, 44}}}, 1);
        AddShape(library, {{{48, 5}, {86, 24}, {48, 43}, {10, 24}}});
        previous = g_shapeLibrary;
        g_shapeLibrary = &library;
        model.fonts.AddDefaultFonts();
    }
    void TearDown() override
    {
        g_shapeLibrary = previous;
        g_wrapByLetter = false;
    }

    // A box of the diagram at (200, 200).
    BOX *AddBox(const std::string &text, int shape, int halfWidth = 48, int halfHeight = 24)
    {
        BOX *box = new BOX(text.c_str());
        box->attributes.shape = static_cast<uint16_t>(shape);
        box->x = box->y = 200;
        box->width = halfWidth;
        box->height = halfHeight;
        model.AddBox(box);
        return box;
    }
    bool Fit(BOX *box)
    {
        BOX_TEXT_FITTER(dc, *box).Fit();
        return box->attributes.TextFits();
    }
    int Apply(BOX *box, int command) { return BOX_TEXT_FITTER(dc, *box).ApplyFitCommand(command); }
    // Measured with the box's font, as the fitter measures.
    SIZE Extent(const BOX *box, const std::string &text)
    {
        Font *previousFont = dc.SelectObject(box->GetFont());
        const SIZE size = dc.GetTextExtent(text);
        dc.SelectObject(previousFont);
        return size;
    }
    int LineHeight(const BOX *box)
    {
        Font *previousFont = dc.SelectObject(box->GetFont());
        TEXTMETRIC metrics;
        dc.GetTextMetrics(&metrics);
        dc.SelectObject(previousFont);
        return metrics.tmHeight;
    }

    SHAPE_LIBRARY library;
    SHAPE_LIBRARY *previous = nullptr;
    DIAGRAM_MODEL model;
    DeviceContext dc;
};

} // namespace kvtest
