// The encodings of query files over the archive (little-endian): BYTE,
// WORD, LONG/DWORD, TEXT (the archive's string form), COUNT (string maps)
// and VERSION (one byte). Reading checks every count and length against the
// bytes that remain: a damaged file raises ArchiveException (endOfFile for
// data that runs past the end, badIndex for a value that cannot be).
#pragma once
#include "platform/archive.h"
#include <cstdint>
#include <string>

// The fewest bytes each record can take, for bounding counts read.
constexpr size_t MIN_FIELD_RECORD = 22; // a version-0 field with empty texts
constexpr size_t MIN_TABLE_RECORD = 7;  // a version-0 table with empty texts, without fields
constexpr size_t MIN_JOIN_RECORD = 2 + 2 * (MIN_FIELD_RECORD + MIN_TABLE_RECORD);

// A TEXT of any length the file can hold.
std::string ReadText(Archive &ar);
// A LONG count of elements of at least minSize bytes each: a negative count
// is badIndex, one whose elements cannot fit in what remains endOfFile.
int32_t ReadRecordCount(Archive &ar, size_t minSize);
// A LONG that must be 0 or more (badIndex otherwise).
int32_t ReadNonNegative(Archive &ar);
// A VERSION byte: written as given, read and returned.
void WriteVersion(Archive &ar, uint8_t version = 0);
uint8_t ReadVersion(Archive &ar);
// A VERSION byte 0 stored, or one loaded and ignored.
void SerializeVersion(Archive &ar);
// A 32-bit count of elements in storing order; refuses lists that do not fit.
void WriteRecordCount(Archive &ar, size_t count);
