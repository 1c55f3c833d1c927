// Versions of the main document file.
#pragma once
#include <cstdint>

// Written into slot 0 of every file header.
constexpr int32_t DOC_FILE_VERSION = 6276;

// The version of the file being read, which the section readers compare with
// the version that introduced a field; DOC_FILE_VERSION outside a read, so
// that undo snapshots and clipboard copies read as current. -1 is older than
// every version.
extern int32_t g_readingVersion;
