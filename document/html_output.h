// The HTML export engine: one per application, made at start-up and deleted
// at exit, with its options and the lists of files written and linked.
// FIXME: the export itself (pages, linked documents, progress window) comes
// with the HTML export; this is the engine's state only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The settings of an export: the worksheet pages' file names (each in double
// quotes once written) and which of them are written.
struct HTML_OPTIONS {
    std::string dataPage;
    std::string analysisPage;
    std::string workPage;
    int32_t writeData = 0;
    int32_t writeAnalysis = 0;
    int32_t writeWork = 0;
};

struct HTML_LINK_ENTRY {
    explicit HTML_LINK_ENTRY(std::string path) : path(std::move(path)) {}
    std::string path;
};

class HTML_OUTPUT {
public:
    HTML_OPTIONS options;
    std::vector<std::string> writtenFiles;
    std::vector<HTML_LINK_ENTRY> linkedFiles;
    int32_t onePagePerFile = 0;
};
