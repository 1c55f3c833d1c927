/*
 * Binds to a Notes client library at run time and writes a diagram's outline into a copied note.
 * TakeDocInfo has to store a note handle before RenderSummary can do anything. RenderSummary then
 * loads the library on demand, keeps one private copy of the note and fills a further copy made
 * from it. The calls into the library go through a table of resolved entries and answer
 * NOT_AVAILABLE while the library or the entry is missing.
 */
#include "notes_session.h"
#include "model/box.h"
#include "model/box_node.h"
#include "model/diagram_model.h"
#include "platform/registry.h"
#include "platform/ui/clipboard_formats.h"
#include <algorithm>
#include <cstring>
#include <dlfcn.h>

namespace {

// The client library in the Notes program's folder.
constexpr const char *NOTES_LIBRARY = "libnotes.so";

// The default value of a key under the classes root; false when missing.
bool ReadClassValue(const std::string &subKey, std::string &value)
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    // A value longer than the buffer makes the query fail, so it counts as missing and is not cut
    // short.
    char buffer[260] = {};
    DWORD size = sizeof buffer;
    DWORD type = 0;
    const LONG result = RegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<BYTE *>(buffer), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ)
        return false;
    // Registry text need not end with a NUL, so the length is bounded by the buffer.
    value.assign(buffer, strnlen(buffer, sizeof buffer));
    return true;
}

// Neither dlsym nor the cast checks the signature: T has to match the library's function exactly.
template <typename T>
T Resolve(void *library, const char *name)
{
    return reinterpret_cast<T>(dlsym(library, name));
}

} // namespace

NOTES_SESSION::NOTES_SESSION()
    : notesDocInfoFormat(RegisterClipboardFormat("NotesDocInfo")),
      noteshNoteFormat(RegisterClipboardFormat("NoteshNote"))
{
}

NOTES_SESSION::~NOTES_SESSION()
{
    // The order matters: OSMemFree and NotesTerm both call through the entry table, which Unload
    // clears.
    if (noteCopy)
        OSMemFree(noteCopy);
    if (IsLoaded()) {
        NotesTerm();
        Unload();
    }
}

NOTES_SESSION::STATUS NOTES_SESSION::Load()
{
    std::string classId, serverPath;
    // The lookup takes two steps: the program name gives the class id, and the class id gives the
    // server's path.
    if (!ReadClassValue("Notes.NotesSession\\CLSID", classId))
        return NOT_AVAILABLE;
    if (!ReadClassValue("CLSID\\" + classId + "\\LocalServer32", serverPath))
        return NOT_AVAILABLE;
    const size_t cut = serverPath.find_last_of("/\\");
    if (cut == std::string::npos)
        return NOT_AVAILABLE; // only a full path is loaded, never a name searched for
    // The cut keeps the slash, so a server at /opt/notes/server gives /opt/notes/libnotes.so.
    const std::string path = serverPath.substr(0, cut + 1) + NOTES_LIBRARY;
    // RTLD_NOW makes unresolved functions fail here and not at a later call; RTLD_LOCAL keeps the
    // library's symbols from serving libraries loaded afterwards.
    library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return NOT_AVAILABLE;
    // A name the library lacks leaves a null entry and Load still succeeds, which is why the
    // wrappers test their own entry before calling it.
    entries.notesInitExtended = Resolve<INIT_EXTENDED>(library, "NotesInitExtended");
    entries.notesTerm = Resolve<TERM>(library, "NotesTerm");
    entries.nsfNoteCopy = Resolve<NOTE_COPY>(library, "NSFNoteCopy");
    entries.nsfItemInfo = dlsym(library, "NSFItemInfo");
    entries.nsfItemGetText = dlsym(library, "NSFItemGetText");
    entries.nsfItemSetText = Resolve<ITEM_SET_TEXT>(library, "NSFItemSetText");
    entries.osTranslate = Resolve<TRANSLATE>(library, "OSTranslate");
    entries.osLockObject = dlsym(library, "OSLockObject");
    entries.osUnlockObject = dlsym(library, "OSUnlockObject");
    entries.osMemFree = Resolve<MEM_FREE>(library, "OSMemFree");
    return 0;
}

NOTES_SESSION::STATUS NOTES_SESSION::Unload()
{
    if (!IsLoaded())
        return NOT_AVAILABLE;
    dlclose(library);
    library = nullptr;
    // The old pointers lead into the closed library, so they go together with it.
    entries = ENTRY_POINTS{};
    return 0;
}

NOTES_SESSION::STATUS NOTES_SESSION::NotesInitExtended()
{
    return IsLoaded() && entries.notesInitExtended ? entries.notesInitExtended(0, nullptr) : NOT_AVAILABLE;
}

NOTES_SESSION::STATUS NOTES_SESSION::NotesTerm()
{
    if (!IsLoaded() || !entries.notesTerm)
        return NOT_AVAILABLE;
    entries.notesTerm();
    return 0;
}

NOTES_SESSION::STATUS NOTES_SESSION::NSFNoteCopy(HANDLE32 source, HANDLE32 *copy)
{
    // Without the entry the copy is left untouched, so callers set it to 0 beforehand and test it
    // afterwards.
    return IsLoaded() && entries.nsfNoteCopy ? entries.nsfNoteCopy(source, copy) : NOT_AVAILABLE;
}

NOTES_SESSION::STATUS NOTES_SESSION::OSMemFree(HANDLE32 handle)
{
    return IsLoaded() && entries.osMemFree ? entries.osMemFree(handle) : NOT_AVAILABLE;
}

// The buffer is as large as the translated name and text need, and the text
// is cut where a 16-bit length ends.
NOTES_SESSION::STATUS NOTES_SESSION::SetNoteText(HANDLE32 target, const char *itemName, const char *text, size_t length)
{
    if (!IsLoaded() || !entries.osTranslate || !entries.nsfItemSetText)
        return NOT_AVAILABLE;
    constexpr size_t NAME_ROOM = 260;
    // The limit is applied before the narrowing; otherwise a length of 65536 would become 0.
    const auto textLength = static_cast<uint16_t>(std::min(length, TEXT_LIMIT));
    const uint16_t room = std::max<uint16_t>(260, textLength);
    // The name lies at the start and the text at byte 260; a text of 1000 bytes takes 260 + 1000 +
    // 1 = 1261 bytes. The zero fill ends the name, whose translation may use 259 bytes at most.
    std::vector<char> buffer(NAME_ROOM + room + 1, '\0');
    const auto nameLength = static_cast<uint16_t>(itemName ? strnlen(itemName, NAME_ROOM - 1) : 0);
    entries.osTranslate(0, itemName ? itemName : "", nameLength, buffer.data(), NAME_ROOM - 1);
    const uint16_t translated = entries.osTranslate(0, text ? text : "", textLength, buffer.data() + NAME_ROOM, room);
    // The translated length is passed on because the text may hold NULs of its own and cannot be
    // measured by them.
    return entries.nsfItemSetText(target, buffer.data(), buffer.data() + NAME_ROOM, translated);
}

void NOTES_SESSION::EnsureNoteCopy(HANDLE32 source)
{
    // A loaded library marks this as done, so Notes is not started again. After a failed Load the
    // next call tries once more.
    if (IsLoaded() || Load() != 0)
        return;
    NotesInitExtended();
    NSFNoteCopy(source, &noteCopy);
}

bool NOTES_SESSION::TakeDocInfo(const uint8_t *data, size_t size)
{
    // The size is tested before the first bytes are read. Refused data leaves the earlier handle
    // in place.
    if (!data || size < DOC_INFO_HANDLE_AT + 4 || data[0] != 0 || data[1] != 0)
        return false;
    const uint8_t *at = data + DOC_INFO_HANDLE_AT;
    // The handle is stored low byte first: 34 12 00 00 gives 0x1234, whatever the byte order of
    // the machine.
    note = HANDLE32(at[0]) | HANDLE32(at[1]) << 8 | HANDLE32(at[2]) << 16 | HANDLE32(at[3]) << 24;
    return true;
}

int NOTES_SESSION::RenderSummary(std::vector<uint8_t> &block, DIAGRAM_MODEL *model)
{
    if (!model || !note)
        return 0;
    EnsureNoteCopy(note);
    if (!noteCopy)
        return 0;
    // Built apart from the caller's block, which is replaced at the end; the returns above leave
    // it as it was.
    std::vector<uint8_t> rendered(RENDER_BLOCK_SIZE, 0);
    HANDLE32 further = 0;
    NSFNoteCopy(noteCopy, &further);
    for (int i = 0; i < 4; ++i)
        rendered[size_t(i)] = uint8_t(further >> (8 * i));
    if (further) {
        const std::string summary = SummaryText(*model);
        // The extra byte is the string's own terminating NUL, which is sent as part of the item.
        SetNoteText(further, "Summary", summary.data(), summary.size() + 1);
    }
    block = std::move(rendered);
    return 1;
}

std::string NOTES_SESSION::SummaryText(DIAGRAM_MODEL &model)
{
    // A string made from the literal would be empty, so the leading NUL is given by count.
    std::string summary(1, '\0');
    for (BOX *box : Elements<BOX>(model)) {
        const char *text = box->GetText();
        if (!text)
            continue;
        // A box without a tree node, or with a negative level, gets no indent. At level 2 the text
        // "A", CR LF, "B" becomes two blanks, A, NUL, two blanks, B, NUL.
        const std::string indent(size_t(std::max(0, box->treeNode ? box->treeNode->flowLevel : 0)), ' ');
        std::string line = indent;
        for (const char *p = text; *p; ++p) {
            // Reading p[1] stays inside the text, as p[0] is not its end. A CR or LF standing
            // alone is copied unchanged.
            if (p[0] == '\r' && p[1] == '\n') {
                line += '\0';
                line += indent;
                ++p;
            } else {
                line += *p;
            }
        }
        summary += line;
        summary += '\0';
    }
    return summary;
}
