// File sections whose objects are not built yet: the page layout (15), the
// saved paths (27) and the data queries (28). The diagram keeps each as the
// bytes of its section, so that a file read and written again loses none of
// them. Each copier walks one section as its record format lays it out,
// checking every count and length against what remains, and gives its
// bytes in the form the current version writes: fields that an older file
// lacks are filled with what the section's reader would give them.
#pragma once
#include <cstdint>
#include <vector>

class Archive;

struct PAGE_SCALING;

using SectionBytes = std::vector<uint8_t>;

struct CARRIED_SECTIONS {
    // The page size, in canvas units, of the default page layout: letter
    // paper less one-inch margins.
    static constexpr int DEFAULT_PAGE_WIDTH = 624;
    static constexpr int DEFAULT_PAGE_HEIGHT = 864;

    SectionBytes pageLayout = DefaultPageLayoutSection(); // 15; never empty
    SectionBytes savedPaths; // 27; empty when the diagram has no saved path
    SectionBytes queries;    // 28; empty when there is no data query

    // The page layout of a new diagram without a printer: letter paper
    // with one-inch margins, the default scaling, connector, border,
    // header, footer and grid.
    static SectionBytes DefaultPageLayoutSection();
};

// Each reads its section from the archive's position, versions by the
// reading version; a damaged section throws ArchiveException.
SectionBytes CopyPageLayoutSection(Archive &ar);
SectionBytes CopySavedPathsSection(Archive &ar);
SectionBytes CopyQueriesSection(Archive &ar);

// The scaling block at bytes 72 to 99 of the page layout section, which
// item drawing reads (colour printing).
void GetPageScaling(const SectionBytes &pageLayout, PAGE_SCALING &scaling);
void SetPageScaling(SectionBytes &pageLayout, const PAGE_SCALING &scaling);
