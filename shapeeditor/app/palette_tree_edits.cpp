// The palette tree's edits of the palette document: palettes added, copied,
// pasted, deleted and renamed. Palette numbers stay 1 to n in list order.
#include "vanto_doc.h"

namespace {

constexpr const char *NEW_PALETTE_NAME = "New Palette";

} // namespace

PALETTE *VANTO_DOC::InsertPalette()
{
    auto *palette = new PALETTE;
    palette->name = NEW_PALETTE_NAME;
    // Taken while the new palette is still outside the list, so its own number plays no part in
    // the search.
    palette->number = library.palettes.NextFreeNumber();
    library.palettes.AddTail(palette);
    SetModifiedFlag();
    return palette;
}

void VANTO_DOC::CopyPalette(int position)
{
    PALETTE *palette = GetPalette(position);
    if (!palette)
        return;
    // The clipboard owns a separate palette, so it can still be pasted after the one it came from
    // is renamed or deleted.
    auto copy = std::make_unique<PALETTE>();
    copy->CopyFrom(*palette, false);
    copy->number = library.palettes.NextFreeNumber();
    paletteClipboard = std::move(copy);
}

PALETTE *VANTO_DOC::PastePalette()
{
    if (!paletteClipboard)
        return nullptr;
    auto *palette = new PALETTE;
    // Numbered afresh, because palettes may have come or gone since the copy and one copy can be
    // pasted several times.
    palette->number = library.palettes.NextFreeNumber();
    palette->name = paletteClipboard->name;
    palette->indexes = paletteClipboard->indexes;
    library.palettes.AddTail(palette);
    SetModifiedFlag();
    return palette;
}

bool VANTO_DOC::DeletePalette(int position)
{
    PALETTE *palette = GetPalette(position);
    if (!palette)
        return false;
    clipboard.Empty();
    // Saved first, as the palette no longer exists when the loop compares against it.
    const int32_t number = palette->number;
    delete palette;
    // Closes the gap in the numbering: deleting number 2 of 1 to 4 turns 3 and 4 into 2 and 3.
    for (PALETTE *other : Elements<PALETTE>(library.palettes))
        if (other->number > number)
            --other->number;
    SetModifiedFlag();
    return true;
}

bool VANTO_DOC::RenamePalette(int position, const char *name)
{
    PALETTE *palette = GetPalette(position);
    // An absent or empty name is refused and the old one stays.
    if (!palette || !name || !*name)
        return false;
    palette->name = name;
    SetModifiedFlag();
    return true;
}
