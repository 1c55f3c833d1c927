/*
 * Moves single settings between program fields and an open REGISTRY_KEY, turning a string-table id
 * into the value name. The numeric and text forms look the name up through SettingName, while the
 * record forms take it directly. Results reach the caller's field only after the whole read has
 * succeeded, so a default set beforehand survives a failure. Writes return nothing, so a failed
 * one goes unreported.
 */
#include "setting_values.h"
#include "platform/ui/resources.h"
#include <algorithm>
#include <vector>

std::string SettingName(UINT nameId)
{
    return LoadResourceString(nameId);
}

bool ReadSetting(REGISTRY_KEY &key, UINT nameId, int32_t &value)
{
    const std::string name = SettingName(nameId);
    DWORD read = 0;
    if (name.empty() || !key.ReadDword(name, read))
        return false;
    value = static_cast<int32_t>(read);
    return true;
}

bool ReadSetting(REGISTRY_KEY &key, UINT nameId, std::string &text)
{
    const std::string name = SettingName(nameId);
    return !name.empty() && key.ReadString(name, text);
}

bool ReadSettingLow16(REGISTRY_KEY &key, UINT nameId, int16_t &value)
{
    int32_t read = 0;
    if (!ReadSetting(key, nameId, read))
        return false;
    // Keeps the low half and reads it as signed: 0x00010005 gives 5, and 0x0000FFFF gives -1.
    value = static_cast<int16_t>(read & 0xFFFF);
    return true;
}

bool ReadSettingRecord(REGISTRY_KEY &key, std::string_view name, void *record, DWORD size)
{
    DWORD type = 0;
    DWORD stored = 0;
    // ReadBinary alone would accept a shorter value and fill only part of the record, so the exact
    // size is checked here.
    if (name.empty() || !key.QueryValue(name, type, stored) || type != REG_BINARY || stored != size)
        return false;
    // Read into a copy so that a failed read leaves the record whole.
    std::vector<uint8_t> bytes(size);
    if (!key.ReadBinary(name, bytes.data(), size))
        return false;
    std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t *>(record));
    return true;
}

void WriteSetting(REGISTRY_KEY &key, UINT nameId, int32_t value)
{
    const std::string name = SettingName(nameId);
    if (!name.empty())
        key.WriteDword(name, static_cast<DWORD>(value));
}

void WriteSetting(REGISTRY_KEY &key, UINT nameId, const std::string &text)
{
    const std::string name = SettingName(nameId);
    if (!name.empty())
        key.WriteString(name, text);
}

void WriteSettingRecord(REGISTRY_KEY &key, std::string_view name, const void *record, DWORD size)
{
    if (!name.empty())
        key.WriteBinary(name, record, size);
}
