// The remembered screen positions of the modeless tool windows, by TOOL_ID,
// kept under the program key in "-Dialogs State" as Dialog1 to Dialog32:
// 12 bytes each, int32 tool id, x, y, little-endian.
#pragma once
#include "registry_key.h"
#include <array>
#include <cstdint>
#include <string>

class DIALOG_POSITIONS {
public:
    static constexpr int COUNT = 32;
    struct ENTRY {
        int32_t toolId = 0;
        int32_t x = -1; // screen coordinates of the top-left corner; -1 unknown
        int32_t y = -1;
    };

    DIALOG_POSITIONS(); // the 32 tool ids, positions unknown
    ~DIALOG_POSITIONS();
    DIALOG_POSITIONS(const DIALOG_POSITIONS &) = delete;
    DIALOG_POSITIONS &operator=(const DIALOG_POSITIONS &) = delete;

    // The positions of the running program, which the tool windows read and
    // write; null when there are none.
    static DIALOG_POSITIONS *Current();
    void MakeCurrent();

    // The program key ("Software\...\Kestrova 5.1"), given before Load.
    void SetProgramKey(std::string key) { programKey = std::move(key); }
    void Load();
    void Save();
    // The first entry of the tool id; 0 and 0 for an id not in the table.
    void GetPosition(int toolId, int &x, int &y) const;
    void SetPosition(int toolId, int x, int y); // nothing for an id not in the table

    const ENTRY &Entry(int index) const { return entries[static_cast<size_t>(index)]; }

    int32_t status = 0; // -1 after a failed registry access, 0 after a successful one
    REGISTRY_KEY registryKey;

private:
    std::string KeyPath() const;

    std::string programKey;
    std::array<ENTRY, COUNT> entries;
};
