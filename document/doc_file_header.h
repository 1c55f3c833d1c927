// The 512-byte section table at the start of every main document file,
// template and macro file: 128 int32 slots, little-endian. Slot 0 holds the
// file version, slot k the offset of section k from the start of the
// sectioned data or -1 when the section is absent; slots 29 to 127 are -1.
#pragma once
#include <array>
#include <cstdint>

class Archive;

// Section numbers: header slot k holds the offset of section k.
enum DOC_SECTION {
    SECTION_PAGE_BREAKS = 1,
    SECTION_BOXES = 2,
    SECTION_FLOW = 3,
    SECTION_TITLES = 5,
    SECTION_FONTS = 6,
    SECTION_BOX_TREE = 10,
    SECTION_SETTINGS = 11,
    SECTION_WORKBOOK = 12,
    SECTION_GOTO = 14,
    SECTION_PAGE_LAYOUT = 15,
    SECTION_ITEM_DEFAULTS = 16,
    SECTION_PREVIEW = 17,
    SECTION_DEPLOY_TABLES = 18,
    SECTION_FREE_OBJECTS = 19,
    SECTION_TOOL_LINES = 20,
    SECTION_GLUE_LINKS = 21,
    SECTION_MARKER_DISPLAY = 23,
    SECTION_CODE_PAGE = 24,
    SECTION_OUTLINE = 25,
    SECTION_CUSTOM_COLORS = 26,
    SECTION_SAVED_PATHS = 27,
    SECTION_QUERIES = 28,
};

struct DOC_FILE_HEADER {
    static constexpr int SLOT_COUNT = 128;
    static constexpr int SECTION_COUNT = 28; // slots 1 to 28
    static constexpr int32_t SIZE = 4 * SLOT_COUNT;

    DOC_FILE_HEADER() { slots.fill(-1); }
    void Read(Archive &ar);        // throws ArchiveException when the file is shorter
    void Write(Archive &ar) const;
    int32_t Version() const { return slots[0]; }
    // -1 and 6260 to 6276 are read.
    bool HasReadableVersion() const;

    std::array<int32_t, SLOT_COUNT> slots;
};
