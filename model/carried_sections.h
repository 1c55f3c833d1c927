// File sections whose objects are not built yet: the saved paths (27) and
// the data queries (28). The diagram keeps each as the bytes of its
// section, so that a file read and written again loses none of them. Each
// copier walks one section as its record format lays it out,
// checking every count and length against what remains, and gives its
// bytes in the form the current version writes: fields that an older file
// lacks are filled with what the section's reader would give them.
#pragma once
#include <cstdint>
#include <vector>

class Archive;

using SectionBytes = std::vector<uint8_t>;

struct CARRIED_SECTIONS {
    SectionBytes savedPaths; // 27; empty when the diagram has no saved path
    SectionBytes queries;    // 28; empty when there is no data query
};

// Each reads its section from the archive's position, versions by the
// reading version; a damaged section throws ArchiveException.
SectionBytes CopySavedPathsSection(Archive &ar);
SectionBytes CopyQueriesSection(Archive &ar);

