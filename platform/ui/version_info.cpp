/*
 * Decodes a version resource into a VersionInfo and looks up its strings. LoadVersionInfo reads
 * strictly in order, fixed numbers, string blocks, then translations, and checks each count
 * against the bytes left before looping.
 */
#include "version_info.h"
#include "resource_reader.h"
#include "resources.h"

std::string VersionInfo::Value(const std::string &key) const
{
    for (const Block &block : blocks)
        for (const auto &[name, value] : block.values)
            if (name == key)
                return value;
    return {};
}

bool LoadVersionInfo(VersionInfo &info, UINT id)
{
    const auto bytes = FindResourceData(RT_VERSION, id);
    if (bytes.empty())
        return false;
    ResourceReader in(bytes);
    // Filled aside and moved to the caller at the end, so a failed load leaves info untouched.
    VersionInfo read;
    for (WORD &part : read.fileVersion)
        part = in.U16();
    for (WORD &part : read.productVersion)
        part = in.U16();
    for (DWORD *value : {&read.flagsMask, &read.flags, &read.os, &read.type, &read.subtype})
        *value = in.U32();
    const uint16_t blocks = in.U16();
    // Ten blocks, for instance, need at least 40 remaining bytes.
    if (!in.ok || blocks > in.Remaining() / 4)
        return false;
    for (uint16_t b = 0; b < blocks && in.ok; ++b) {
        VersionInfo::Block block;
        block.name = in.Text();
        const uint16_t pairs = in.U16();
        if (pairs > in.Remaining() / 4)
            return false;
        for (uint16_t p = 0; p < pairs && in.ok; ++p) {
            // Read in its own statement because the evaluation order of function arguments is
            // unspecified, and the key precedes its value.
            std::string key = in.Text();
            block.values.emplace_back(std::move(key), in.Text());
        }
        read.blocks.push_back(std::move(block));
    }
    const uint16_t translations = in.U16();
    if (!in.ok || translations > in.Remaining() / 2)
        return false;
    for (uint16_t t = 0; t < translations; ++t)
        read.translations.push_back(in.U16());
    if (!in.ok)
        return false;
    info = std::move(read);
    return true;
}
