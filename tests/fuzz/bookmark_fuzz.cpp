// The bookmark listing of the bookmark picker: the input is read as a
// bookmark file and its tree walked as the picker walks it. Names and
// addresses stay within a line's length (their character references are
// decoded, so "&lt;" and "&quot;" may stand in them), and a link holds no
// items.
#include "fuzz_support.h"
#include "dialogs/bookmark_file.h"
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

bool Sound(const BOOKMARK_NODE &node)
{
    if (node.text.size() > BOOKMARK_FILE::MAX_LINE || node.address.size() > BOOKMARK_FILE::MAX_LINE)
        return false;
    return node.folder || node.children.empty();
}

// Walked without recursion: the nesting is the input's to choose.
void Check(const BOOKMARK_NODE &root)
{
    std::vector<const BOOKMARK_NODE *> pending{&root};
    while (!pending.empty()) {
        const BOOKMARK_NODE *node = pending.back();
        pending.pop_back();
        if (!Sound(*node)) {
            std::fprintf(stderr, "a bookmark item is longer than a line or a link holds items\n");
            std::abort();
        }
        for (const auto &child : node->children)
            pending.push_back(child.get());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = kvfuzz::WriteFile("bookmark.htm", data, size);
    BOOKMARK_FILE file;
    if (!file.Read(path)) {
        std::fprintf(stderr, "a bookmark file just written does not open\n");
        std::abort();
    }
    Check(file.root);
    return 0;
}
