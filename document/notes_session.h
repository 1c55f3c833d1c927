// The binding to a Notes client that embeds a diagram: it loads the client
// library at run time, copies the note handed over through "NotesDocInfo",
// writes the diagram's outline text into the copy's item "Summary" and gives
// the copy's handle back through "NoteshNote". Without a Notes client (as
// always here: no program registers its class) every call answers
// NOT_AVAILABLE and no Notes data is made.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class DIAGRAM_MODEL;

class NOTES_SESSION {
public:
    using STATUS = uint16_t;
    using HANDLE32 = uint32_t;
    static constexpr STATUS NOT_AVAILABLE = 0x140;
    // The "NotesDocInfo" data: a 16-bit 0 first, the note handle at byte 308.
    static constexpr size_t DOC_INFO_HANDLE_AT = 308;
    static constexpr size_t RENDER_BLOCK_SIZE = 16;
    static constexpr size_t TEXT_LIMIT = 0xFFFF; // Notes takes 16-bit text lengths

    using INIT_EXTENDED = STATUS (*)(int argc, char **argv);
    using TERM = void (*)();
    using NOTE_COPY = STATUS (*)(HANDLE32 note, HANDLE32 *copy);
    using ITEM_SET_TEXT = STATUS (*)(HANDLE32 note, const char *item, const char *text, uint16_t length);
    using TRANSLATE = uint16_t (*)(uint16_t mode, const char *in, uint16_t inLength, char *out, uint16_t outLength);
    using MEM_FREE = STATUS (*)(HANDLE32 handle);

    // The ten entry points, in this order; null when missing.
    struct ENTRY_POINTS {
        INIT_EXTENDED notesInitExtended = nullptr;
        TERM notesTerm = nullptr;
        NOTE_COPY nsfNoteCopy = nullptr;
        void *nsfItemInfo = nullptr;    // resolved, never called
        void *nsfItemGetText = nullptr; // resolved, never called
        ITEM_SET_TEXT nsfItemSetText = nullptr;
        TRANSLATE osTranslate = nullptr;
        void *osLockObject = nullptr;   // resolved, never called
        void *osUnlockObject = nullptr; // resolved, never called
        MEM_FREE osMemFree = nullptr;
    };

    // Registers the two clipboard formats.
    NOTES_SESSION();
    // Frees the note copy, ends the Notes runtime and unloads the library.
    ~NOTES_SESSION();
    NOTES_SESSION(const NOTES_SESSION &) = delete;
    NOTES_SESSION &operator=(const NOTES_SESSION &) = delete;

    // Finds the client's folder through the registered class of the Notes
    // session and loads the library from there by its full path.
    STATUS Load();
    STATUS Unload();
    STATUS NotesInitExtended();
    STATUS NotesTerm();
    STATUS NSFNoteCopy(HANDLE32 note, HANDLE32 *copy);
    STATUS OSMemFree(HANDLE32 handle);
    // Translates the item name and the text (cut at TEXT_LIMIT bytes) and
    // sets the item's text.
    STATUS SetNoteText(HANDLE32 note, const char *itemName, const char *text, size_t length);
    // Loads the library, starts Notes and copies the note, once.
    void EnsureNoteCopy(HANDLE32 note);
    // "NotesDocInfo" data set by the container: a block of at least 312
    // bytes whose first 16-bit value is 0 gives the note handle; true then.
    bool TakeDocInfo(const uint8_t *data, size_t size);
    // The "NoteshNote" data: a further copy of the note with the summary in
    // it; its handle in the first 32 bits of the 16-byte block. 1 once the
    // block holds it, else 0 and the block stays as it was.
    int RenderSummary(std::vector<uint8_t> &block, DIAGRAM_MODEL *model);
    // A NUL, then per box: its flow level in blanks and its text, each CR LF
    // of it turned into a NUL and the indent, and a NUL.
    static std::string SummaryText(DIAGRAM_MODEL &model);

    bool IsLoaded() const { return library != nullptr; }

    unsigned int notesDocInfoFormat = 0;
    unsigned int noteshNoteFormat = 0;
    HANDLE32 noteCopy = 0; // the program's own copy of the note
    HANDLE32 note = 0;     // the note the container handed over

private:
    void *library = nullptr;
    ENTRY_POINTS entries;
};
