// The list of embedded items that follows the sections in a main document
// file's "Contents" stream. Each item is an object from another program,
// shown by a free object of the diagram's second free-object list; its own
// data stays in a sub-storage "Embedding n" of the file's root storage.
//
// int32 count, then per item: int32 n (its storage's number), int32 length
// and the item's stored data, int32 size and the bits of its picture (an
// enhanced metafile; 0 for none), and the object's rectangle (left, top,
// right, bottom; int32 each; 10, 10, 200, 200 without an object).
#pragma once

class Archive;
class CompoundStorage;
class DIAGRAM_MODEL;

// Writes the items of the second free objects and puts each item's storage
// into the root storage.
void WriteEmbeddedItems(Archive &ar, CompoundStorage &root, DIAGRAM_MODEL &model);
// Appends a free object per item to the second free objects. A stream that
// ends with the sections holds no item. A damaged list throws
// ArchiveException and adds no object.
void ReadEmbeddedItems(Archive &ar, const CompoundStorage &root, DIAGRAM_MODEL &model);
