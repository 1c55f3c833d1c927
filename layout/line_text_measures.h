// The texts of the lines as the layout measures them: labels of one text
// and font measure alike, so each is measured once per layout.
#pragma once
#include "model/connection_line.h"
#include "model/line_label.h"
#include "platform/gdi/device_context.h"
#include <string_view>
#include <unordered_map>

namespace layout {

// A line whose label shows a text beside a line between two boxes.
inline bool HasShownText(const CONNECTION_LINE &line)
{
    const LINE_LABEL *label = line.GetLabel();
    return label && label->GetText() && *label->GetText() && line.attrs.IsVisible() && line.GetFromBox() &&
           line.GetToBox();
}

class LINE_TEXT_MEASURES {
public:
    LINE_TEXT_MEASURES() { dc.CreateCompatibleDC(nullptr); }
    LINE_TEXT_MEASURES(const LINE_TEXT_MEASURES &) = delete;
    LINE_TEXT_MEASURES &operator=(const LINE_TEXT_MEASURES &) = delete;

    // Measures and places the label of a line with a shown text.
    void Measure(CONNECTION_LINE &line)
    {
        LINE_LABEL &label = *line.GetLabel();
        line.DropLabelLines();
        const LINE_LABEL *&same = known[line.GetFont()][label.GetText()];
        if (same) {
            label.MeasureAs(*same);
        } else {
            label.Measure(dc);
            same = &label;
        }
    }
    // The block size of the label's text.
    SIZE SizeOf(CONNECTION_LINE &line)
    {
        LINE_LABEL &label = *line.GetLabel();
        const LINE_LABEL *&same = known[line.GetFont()][label.GetText()];
        if (!same) {
            line.DropLabelLines();
            label.Measure(dc);
            same = &label;
        }
        return {same->blockWidth, same->blockHeight};
    }

private:
    DeviceContext dc;
    // The first label measured with each font and text; the labels live
    // through the layout and keep their texts.
    std::unordered_map<const Font *, std::unordered_map<std::string_view, const LINE_LABEL *>> known;
};

} // namespace layout
