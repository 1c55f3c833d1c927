/*
 * Keeps a table of tool window positions in memory and moves it to and from the registry. The
 * constructor gives each entry its tool id, Load replaces entries with stored records, GetPosition
 * and SetPosition search the table by id, and Save writes it all back. SetProgramKey must come
 * before Load and Save, because both build their key path from it. One object at a time can be
 * made current for the rest of the program.
 */
#include "dialog_positions.h"
#include "setting_values.h"

namespace {

constexpr UINT IDS_DIALOGS_STATE_KEY = 267;
constexpr UINT IDS_DIALOG_VALUE = 268;
constexpr DWORD ENTRY_SIZE = 12;
// The position in this list decides the value name: 339 is kept in Dialog1, 344 in Dialog2.
// Reordering it would change which value a window's entry is saved under.
constexpr int32_t TOOL_IDS[DIALOG_POSITIONS::COUNT] = {339, 344, 343, 345, 340, 352, 351, 353, 354, 341, 349,
                                                       350, 346, 348, 355, 356, 357, 358, 359, 360, 366, 367,
                                                       368, 369, 370, 371, 372, 373, 374, 375, 376, 377};

int32_t Int32At(const uint8_t *bytes)
{
    return static_cast<int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

void PutInt32(uint8_t *bytes, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

DIALOG_POSITIONS *g_current = nullptr;

} // namespace

DIALOG_POSITIONS::DIALOG_POSITIONS()
{
    for (int i = 0; i < COUNT; ++i)
        entries[static_cast<size_t>(i)].toolId = TOOL_IDS[i];
}

DIALOG_POSITIONS::~DIALOG_POSITIONS()
{
    // Clears the pointer only if it still refers to this object, so destroying an older table does
    // not disturb a newer current one.
    if (g_current == this)
        g_current = nullptr;
}

DIALOG_POSITIONS *DIALOG_POSITIONS::Current()
{
    return g_current;
}

void DIALOG_POSITIONS::MakeCurrent()
{
    g_current = this;
}

std::string DIALOG_POSITIONS::KeyPath() const
{
    return programKey + "\\" + SettingName(IDS_DIALOGS_STATE_KEY);
}

void DIALOG_POSITIONS::Load()
{
    if (!registryKey.CreateUserKey(KeyPath())) {
        status = -1;
        return;
    }
    const std::string prefix = SettingName(IDS_DIALOG_VALUE);
    for (int n = 1; n <= COUNT; ++n) {
        uint8_t bytes[ENTRY_SIZE];
        if (!ReadSettingRecord(registryKey, prefix + std::to_string(n), bytes, ENTRY_SIZE)) {
            status = -1;
            continue;
        }
        // The tool id is taken from the record too and replaces the constructor's; an entry whose
        // record cannot be read keeps its id and position.
        entries[static_cast<size_t>(n - 1)] = {Int32At(bytes), Int32At(bytes + 4), Int32At(bytes + 8)};
        status = 0;
    }
    registryKey.Close();
}

void DIALOG_POSITIONS::Save()
{
    if (!registryKey.CreateUserKey(KeyPath())) {
        status = -1;
        return;
    }
    const std::string prefix = SettingName(IDS_DIALOG_VALUE);
    for (int n = 1; n <= COUNT; ++n) {
        const ENTRY &entry = entries[static_cast<size_t>(n - 1)];
        uint8_t bytes[ENTRY_SIZE];
        PutInt32(bytes, entry.toolId);
        PutInt32(bytes + 4, entry.x);
        PutInt32(bytes + 8, entry.y);
        status = registryKey.WriteBinary(prefix + std::to_string(n), bytes, ENTRY_SIZE) ? 0 : -1;
    }
    registryKey.Close();
}

void DIALOG_POSITIONS::GetPosition(int toolId, int &x, int &y) const
{
    for (const ENTRY &entry : entries)
        if (entry.toolId == toolId) {
            x = entry.x;
            y = entry.y;
            return;
        }
    x = 0;
    y = 0;
}

void DIALOG_POSITIONS::SetPosition(int toolId, int x, int y)
{
    for (ENTRY &entry : entries)
        if (entry.toolId == toolId) {
            entry.x = x;
            entry.y = y;
            return;
        }
}
