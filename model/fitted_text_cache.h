// Fitted box texts kept across an undo that replaces every box. Measuring
// the text of every box again is most of what such an undo costs; a box
// that comes back with the same fit inputs (its prepared text, font, shape,
// size and place, and the context it is measured on) takes the lines a box
// with those inputs had, which the fit would make again line for line.
#pragma once
#include "box_text_line.h"
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

class BOX;
class DeviceContext;

class FITTED_TEXT_CACHE {
public:
    // Takes the lines of the boxes fitted with a known key (the boxes are
    // about to go); what is kept already stays.
    void Keep(std::span<BOX *const> boxes);
    // Gives the box the lines and the fits bit kept under the key; false
    // when none are kept.
    bool Reuse(BOX &box, uint64_t key) const;
    void Clear() { entries.clear(); }
    bool IsEmpty() const { return entries.empty(); }

private:
    struct ENTRY {
        std::vector<BOX_TEXT_LINE> lines;
        bool fits = false;
    };
    std::unordered_map<uint64_t, ENTRY> entries;
};

// Fits the box's text as BOX_TEXT_FITTER::Fit does, taking kept lines from
// the cache when their inputs match, and records the key of the inputs on
// the box; contextKey is BOX_TEXT_FITTER::ContextKey of the context. A
// title, or a box without a font (measured in whatever font the context
// holds), is always fitted and gets no key.
void FitBoxText(DeviceContext &dc, BOX &box, const FITTED_TEXT_CACHE &cache, uint64_t contextKey);
