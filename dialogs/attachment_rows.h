// The rows of the Attachments page and the box's attachments text they
// come from and go back to. The text is a sequence of entries, each ended
// by ";": target "&&&" parameters "&&&" launch tag "&&&", then "#" when the
// entry is the one launched by default.
#pragma once
#include <string>
#include <vector>

struct ATTACHMENT_ROW {
    std::string target;
    std::string parameters;
    std::string launchTag;
};

struct ATTACHMENT_ROWS {
    std::vector<ATTACHMENT_ROW> rows;
    int defaultRow = 0; // from 1; 0 when no entry is marked

    // Empty entries (";;") are skipped; a text missing its separators gives
    // what it holds and empty texts for the rest.
    static ATTACHMENT_ROWS Parse(const std::string &text);
    // Rows without a target are left out; "" for none.
    std::string Build() const;
};
