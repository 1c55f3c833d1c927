// Typed reads and writes of one setting through an open REGISTRY_KEY, the
// value named by its string-table text. A read changes the field only when
// the value exists with the expected type and size; a name missing from the
// string table reads and writes nothing.
#pragma once
#include "registry_key.h"
#include <cstdint>
#include <string>

std::string SettingName(UINT nameId);

bool ReadSetting(REGISTRY_KEY &key, UINT nameId, int32_t &value);
bool ReadSetting(REGISTRY_KEY &key, UINT nameId, std::string &text);
// The low 16 bits of a DWORD.
bool ReadSettingLow16(REGISTRY_KEY &key, UINT nameId, int16_t &value);
// A REG_BINARY of exactly size bytes; a shorter or longer one is ignored.
bool ReadSettingRecord(REGISTRY_KEY &key, std::string_view name, void *record, DWORD size);

void WriteSetting(REGISTRY_KEY &key, UINT nameId, int32_t value);
void WriteSetting(REGISTRY_KEY &key, UINT nameId, const std::string &text);
void WriteSettingRecord(REGISTRY_KEY &key, std::string_view name, const void *record, DWORD size);
