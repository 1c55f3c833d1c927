// Replacing a file only by a complete new one, for every writer of the
// program's files (documents, templates, workbooks and their exports).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Writes bytes as the file at path without ever leaving a partial or lost
// file there: they go to a new file in the same folder, created exclusively
// (never through a link planted under its name) and written through the
// descriptor that created it, which is synced, closed and then renamed over
// the old file. A file being replaced passes its permissions on; a link at
// path is saved through, so that the link stays. On failure the old file
// stays as it was, the new one is removed, and FileException (naming path)
// is thrown.
void SaveFileSafely(const std::string &path, const uint8_t *data, size_t size);

inline void SaveFileSafely(const std::string &path, const std::vector<uint8_t> &bytes)
{
    SaveFileSafely(path, bytes.data(), bytes.size());
}

// A save killed part way leaves its new file beside the file it was to
// replace: those whose process is no longer running are removed (a save
// does so once it is complete, and a document being opened). A new file
// of a running process, this one's too, and anything but a plain file stay.
void RemoveDeadSaveLeftovers(const std::string &path);
