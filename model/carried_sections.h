// File sections whose objects are not built yet: the data queries (28).
// The diagram keeps the section as its bytes, so that a file read and
// written again loses none of them. The copier walks the section as its
// record format lays it out, checking every count and length against what
// remains.
#pragma once
#include <cstdint>
#include <vector>

class Archive;

using SectionBytes = std::vector<uint8_t>;

struct CARRIED_SECTIONS {
    SectionBytes queries; // 28; empty when there is no data query
};

// Reads the section from the archive's position; a damaged section throws
// ArchiveException.
SectionBytes CopyQueriesSection(Archive &ar);

