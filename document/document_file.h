// The main document file's sectioned data, which is also the whole of a
// template and of the macro file: the 512-byte section table, then the
// sections one after another. Each section's records belong to the object
// that reads and writes them; this file fixes which sections are written,
// in which order, and the order in which they are read.
//
// Write order: 2 boxes, 3 flow connections, 14 goto connections, 5 titles,
// 20 drawing-tool lines, 11 settings, 6 fonts, 10 box tree, 27 saved
// paths, 25 outline, 1 page breaks, 16 item defaults, 23 marker display,
// 15 page layout, 24 code page, 17 template preview, 19 free objects,
// 18 deployment tables, 21 glue links, 26 custom colours, 12 workbook
// block, 28 data queries. Lists that are empty are left out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class Archive;
class DIAGRAM_MODEL;

// Writes the whole sectioned data from the archive's position, which is
// where the section offsets count from. The boxes are renumbered first.
Archive &WriteDocumentFile(Archive &ar, DIAGRAM_MODEL &model);

// Reads a file into a model that the caller has emptied. The model's load
// status tells the outcome: 0 read, -1 when the section table is short or
// its version is not one that is read (nothing is read then). The reading
// version holds the file's version meanwhile. A section that is damaged,
// or an offset that lies outside the data, throws ArchiveException; the
// model may then hold part of the file and the status stays -1. Afterwards
// the archive stands at the end of the last section in write order that
// the file holds, where a document's list of embedded items begins.
Archive &ReadDocumentFile(Archive &ar, DIAGRAM_MODEL &model);

// Reads only the section table and section 12 (the workbook block) into the
// model: any version is taken, and a version-6270 file gives no block.
// Returns whether a block was read. A damaged section throws
// ArchiveException.
bool ReadWorkbookOnly(Archive &ar, DIAGRAM_MODEL &model);
bool ReadWorkbookOnly(Archive &ar, std::vector<uint8_t> &block);
// The workbook block of a diagram or template file; empty when the file
// cannot be read, is damaged or has none.
std::vector<uint8_t> ReadWorkbookBlockOfFile(const std::string &path);
