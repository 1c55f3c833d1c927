// The placeable header written before the bits of a Windows-metafile file:
// 22 bytes, packed: key 0x9AC6CDD7, handle (0), bounds left, top, right,
// bottom (signed 16-bit), units per inch, reserved (0), and the checksum,
// the exclusive-or of the ten 16-bit words before it.
#pragma once
#include "../win_types.h"
#include <array>
#include <cstddef>

constexpr DWORD PLACEABLE_KEY = 0x9AC6CDD7;
constexpr size_t PLACEABLE_HEADER_SIZE = 22;

struct PlaceableHeader {
    DWORD key = PLACEABLE_KEY;
    SHORT handle = 0;
    SHORT left = 0, top = 0, right = 0, bottom = 0;
    WORD inch = 96;
    DWORD reserved = 0;
    WORD checksum = 0;
};

// The exclusive-or of the header's first ten words.
WORD PlaceableChecksum(const PlaceableHeader &header);
// The 22 bytes, with the checksum computed.
std::array<BYTE, PLACEABLE_HEADER_SIZE> WritePlaceableHeader(PlaceableHeader header);
// False when fewer than 22 bytes are given or the key is not there; the
// checksum is read as stored.
bool ReadPlaceableHeader(const BYTE *bytes, size_t size, PlaceableHeader *header);
