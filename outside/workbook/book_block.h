// The workbook as a block of bytes: the memory block a document stores and
// the ".vts" workbook file (the same bytes). The layout is in README.md.
#pragma once
#include "outside/workbook/book_model.h"
#include <cstdint>
#include <vector>

constexpr uint16_t WORKBOOK_BLOCK_VERSION = 1;
// Version 2 adds the objects of each sheet; a book without objects is
// written as version 1.
constexpr uint16_t WORKBOOK_BLOCK_OBJECTS_VERSION = 2;
// Version 3 adds each sheet's manual page breaks after its objects; it is
// written only when a sheet has one.
constexpr uint16_t WORKBOOK_BLOCK_BREAKS_VERSION = 3;

// The book as a block whose first word is the count of the bytes after it.
std::vector<uint8_t> WriteBookBlock(BookModel &book);
// Reads a block into new book data; throws WorkbookError on a damaged block
// and leaves the book as it was.
void ReadBookBlock(BookModel &book, const uint8_t *bytes, size_t size);
