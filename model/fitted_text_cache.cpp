/*
 * Carries fitted lines from boxes that go to the boxes that replace them, matched by a key of the
 * fit inputs. FitBoxText tries the cache before it measures, and leaves on the box the key that a
 * later Keep reads.
 */
#include "fitted_text_cache.h"
#include "box.h"
#include "box_text_fitter.h"
#include <string>
#include <utility>

void FITTED_TEXT_CACHE::Keep(std::span<BOX *const> boxes)
{
    for (BOX *box : boxes) {
        if (box->fitKey == 0 || box->textLines.empty())
            continue;
        ENTRY &entry = entries[box->fitKey];
        // Boxes with equal inputs share a key: the first one's lines stay, later ones are only
        // emptied.
        if (entry.lines.empty()) {
            entry.lines = std::move(box->textLines);
            entry.fits = box->attributes.TextFits();
        }
        box->textLines.clear();
        box->fitKey = 0;
    }
}

bool FITTED_TEXT_CACHE::Reuse(BOX &box, uint64_t key) const
{
    const auto found = entries.find(key);
    if (found == entries.end())
        return false;
    // Copied, not moved, since several boxes may take the same lines.
    box.textLines = found->second.lines;
    box.attributes.SetTextFits(found->second.fits);
    return true;
}

void FitBoxText(DeviceContext &dc, BOX &box, const FITTED_TEXT_CACHE &cache, uint64_t contextKey)
{
    if (box.kind == ITEM_TITLE || !box.GetFont()) {
        BOX_TEXT_FITTER(dc, box).Fit();
        return;
    }
    const uint64_t key = BOX_TEXT_FITTER::InputKey(contextKey, box, box.GetDisplayText());
    if (cache.IsEmpty() || !cache.Reuse(box, key))
        BOX_TEXT_FITTER(dc, box).Fit();
    box.fitKey = box.textLines.empty() ? 0 : key;
}
