// The bookmark listing read by the bookmark picker (and written by the
// favorites exporter), line by line: a "<TITLE>" line names the root;
// "<DT><H3" lines open folders, "<DT><A " lines are links (HREF="address"
// and the text after the first '">'), "</DL>" closes the current folder.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct BOOKMARK_NODE {
    BOOKMARK_NODE() = default;
    BOOKMARK_NODE(BOOKMARK_NODE &&) = default;
    BOOKMARK_NODE &operator=(BOOKMARK_NODE &&) = default;
    // Frees the items below one by one, so deep nesting needs no deep recursion.
    ~BOOKMARK_NODE();

    std::string text;
    std::string address; // empty for folders and the root
    bool folder = true;
    std::vector<std::unique_ptr<BOOKMARK_NODE>> children;
};

class BOOKMARK_FILE {
public:
    static constexpr size_t MAX_LINE = 4096;
    static constexpr const char *NO_TITLE = "NO_TITLE";

    // Reads the file; false (and an empty root) when it cannot be opened.
    bool Read(const std::string &path);
    // The same from text, for a listing already in memory.
    void Parse(std::string_view text);

    BOOKMARK_NODE root;

    // The text after the first double quote directly followed by '>', up to the next '<'.
    static std::string NameOf(std::string_view line);
    // The text after HREF= and a double quote, up to the next double quote.
    static std::string AddressOf(std::string_view line);
};
