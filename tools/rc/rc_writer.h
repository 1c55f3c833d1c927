// Output of the resource compiler: the compiled resource file, the C++
// source that embeds it into a program, and the build's dependency file.
#pragma once
#include "rc_parser.h"
#include <set>

namespace rc {

// The compiled bytes, entries sorted by type and id.
std::vector<uint8_t> BuildResourceFile(std::vector<Resource> resources);

// A C++ source defining `const ResourceBlob kvResourceBlob_<name>`; with
// registerModule it also registers the blob as one of the program's
// resource modules when the program starts.
std::string CppSource(const std::string &name, const std::vector<uint8_t> &bytes, bool registerModule,
                      const std::string &input);

// A make-style dependency line: target: every file read.
std::string DepfileText(const std::string &target, const std::set<std::string> &files);

// Writes the file only when its content changes, so that rebuilds stay small.
void WriteIfChanged(const std::string &path, const std::string &content);

} // namespace rc
