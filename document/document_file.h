// Reading a main document file (also a template or the macro file) into a
// diagram model that the caller has emptied.
#pragma once

class Archive;
class DIAGRAM_MODEL;

// The model's load status: 0 when the file was read, -1 when its header
// was short or its version is not one that is read. The reading version
// holds the file's version meanwhile and DOC_FILE_VERSION afterwards.
// FIXME: reads the section table only; the sections' readers join with the
// document file, and the status then moves into the model.
int ReadDocumentFile(Archive &ar, DIAGRAM_MODEL &model);
