// The version block of the resources (VERSIONINFO): the fixed numbers and
// the string values of each language block.
#pragma once
#include "../win_types.h"
#include <string>
#include <utility>
#include <vector>

struct VersionInfo {
    WORD fileVersion[4] = {};
    WORD productVersion[4] = {};
    DWORD flagsMask = 0, flags = 0, os = 0, type = 0, subtype = 0;
    struct Block {
        std::string name; // language and code page, "040904b0"
        std::vector<std::pair<std::string, std::string>> values;
    };
    std::vector<Block> blocks;
    std::vector<WORD> translations;

    // The value of a key in the first block that has it; empty when none does.
    std::string Value(const std::string &key) const;
};

// False when the resources have no such version block or it is damaged.
bool LoadVersionInfo(VersionInfo &info, UINT id = 1);
