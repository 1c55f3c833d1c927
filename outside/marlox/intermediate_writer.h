// Writes the converter's two result files from an outline.
#pragma once
#include "outline_source.h"
#include <cstdint>
#include <string>
#include <vector>

// The first file: version, kind code, title, box count, box records;
// an outline without boxes gives an empty file. False when a file cannot be
// written.
bool WriteBoxesFile(const std::string &path, int32_t kindCode, const std::string &title,
                   const std::vector<OUTLINE_SOURCE_BOX> &boxes);
// The second file: a connection count of 0.
bool WriteLinksFile(const std::string &path);
