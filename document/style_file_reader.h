// The reader of an older diagram's companion style file (".sty"): the
// diagram kind, the default box, line and title looks, the page layout, one
// look record per box and per connection, and free drawing objects. It
// carries them over into the diagram that the older-format import built and
// keeps its records until that import has laid the diagram out.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class BOX;
class ByteReader;
class CONNECTION_LINE;
class DIAGRAM_MODEL;
struct LOGFONT;

class STYLE_FILE_READER {
public:
    static constexpr int HEAD_SIZE = 128;
    static constexpr int BLOCK_SIZE = 928;
    static constexpr int FONT_COUNT = 16;
    static constexpr int FONT_SIZE = 50;
    static constexpr int LONG_BOX_RECORD = 18;
    static constexpr int SHORT_BOX_RECORD = 15;
    static constexpr int LINE_RECORD = 7;

    // One box record, unpacked from either layout.
    struct BOX_RECORD {
        int width = 48, height = 24;
        uint8_t styleByte = 0;   // bits 1 to 3 the tree cluster choice
        uint8_t styleBits = 0;   // bits 0-3 and 4-6 of the style word
        int elementCode = 0;     // 999 keeps the box's shape
        uint16_t colors = 0;
        uint8_t moreBits = 0;    // style bits 11-15 and 7-9
        uint8_t fontByte = 0;    // bit 1 style bit 10, bits 4-7 the font
        uint16_t align = 0;
    };
    struct LINE_RECORD_VALUES {
        uint8_t low = 0, high = 0;
    };

    // The style path is the source path with its extension replaced by
    // ".sty"; the state is -1 when that file does not exist.
    STYLE_FILE_READER(const std::string &sourcePath, int kindIndex, DIAGRAM_MODEL *model);

    void ReadAndApply();
    void ApplyBoxFormat(BOX *box, int i);
    void ApplyLineFormat(CONNECTION_LINE *line, int i);

    // The diagram kind index of a style file (0 to 5; 4 for a missing or
    // short file, or a value above 5).
    static int ReadKindIndex(const std::string &stylePath);

    int32_t state = 0; // 0 usable, -1 not
    std::string stylePath;

private:
    void ApplyDiagramWide();
    void ApplyPageLayout();
    void ApplyDefaultBoxLook();
    void ApplyDefaultLineLook();
    void ApplyTitleLook();
    void ReadRecords();
    void ReadDrawingObjects();
    void ReadShapeObjects(ByteReader in);
    void ReadDrawnLines(ByteReader in);
    void ReadFreeTexts(ByteReader in);
    void ReadPictures(ByteReader in);
    bool ReadBoxRecord(ByteReader &in, BOX_RECORD &record) const;
    uint16_t BlockWord(int offset) const;
    int AddFontRecord(const uint8_t *record, const LOGFONT *start);
    // The reader over a block named by a head slot; a failed one for an absent slot.
    ByteReader SlotReader(int slot) const;
    bool SlotPresent(int slot) const;

    int kindIndex;
    DIAGRAM_MODEL *model;
    std::vector<uint8_t> bytes;
    std::array<uint8_t, BLOCK_SIZE> block{};
    std::vector<uint8_t> fontTable;     // FONT_COUNT records, or empty
    std::vector<BOX_RECORD> boxRecords;
    std::vector<LINE_RECORD_VALUES> lineRecords;
    bool shortRecords = false;
};
