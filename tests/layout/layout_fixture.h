// A diagram typed as an indented outline (see outline_fixture.h) and laid
// out: cluster kinds and settings are set by the test before the layout,
// and boxes are found by their text.
#pragma once
#include "model/outline_fixture.h"
#include "model/connection_line.h"
#include "layout/layout_engine.h"
#include <map>
#include <string>

namespace kvtest {

class LayoutFixture : public OutlineFixture {
public:
    explicit LayoutFixture(const std::string &text) : OutlineFixture(text) {}

    // Gives the box the cluster kind.
    LayoutFixture &Kind(const std::string &box, int kind)
    {
        Box(box)->attributes.SetClusterKind(kind);
        return *this;
    }
    // Lays the diagram out as a rebuild does; true when sizes were reduced.
    bool Layout(int keepRoots = 0)
    {
        LAYOUT_ENGINE engine(&model, keepRoots);
        engine.Prepare();
        engine.Run();
        extent = engine.resultExtent;
        return engine.sizesReduced != 0;
    }
    POINT At(const std::string &box) const { return {Box(box)->x, Box(box)->y}; }
    // Every box's centre by its text.
    std::map<std::string, POINT> Positions() const
    {
        std::map<std::string, POINT> all;
        for (BOX *box : const_cast<DIAGRAM_MODEL &>(model).Boxes())
            all[box->GetText()] = {box->x, box->y};
        return all;
    }

    SIZE extent{};
};

} // namespace kvtest
