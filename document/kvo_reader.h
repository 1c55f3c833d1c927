// The older-format intermediate file reader: turns the converter's result
// files "KVO.1" (title and boxes), "KVO.2" (connections) and "KVO.ATC"
// (attachments) into the items of a diagram, maps the older box types onto
// ours, applies the companion style file and lays the diagram out.
//
// Sources: kvo_reader.cpp (the files), kvo_reader_finish.cpp (box types,
// levels, the layout and the looks after it).
#pragma once
#include "style_file_reader.h"
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class BOX;
class CONNECTION_LINE;
class DIAGRAM_MODEL;
class ByteReader;

class KVO_READER {
public:
    // The work folder holds the intermediate files; empty means the
    // temporary-files folder of the program's settings.
    KVO_READER(DIAGRAM_MODEL *model, const char *sourcePath, std::string workFolder = {});
    // Frees what it holds and deletes the intermediate files.
    ~KVO_READER();
    KVO_READER(const KVO_READER &) = delete;
    KVO_READER &operator=(const KVO_READER &) = delete;

    // The whole import; state tells the outcome.
    void Read();
    // Deletes "KVO.1", "KVO.2", the converter's scratch files and "KVO.ATC"
    // from the folder, ignoring every failure.
    static void DeleteIntermediateFiles(const std::string &workFolder);
    // The temporary-files folder of the running program's settings.
    static std::string DefaultWorkFolder();
    // The attachment list notation of an older attachment text.
    static std::string ConvertAttachments(const std::string &older);

    int32_t state = -1;   // -1 failure, 0 success
    int kindIndex = -1;   // 0 to 5, -1 for a code not in the table

private:
    struct PENDING_JUMP {
        BOX *from, *to;
        std::string text;
    };
    struct RECORD_ENDS {
        int from, to; // -1 when the record became a goto connection
    };

    void ReadAttachments();
    bool ReadBoxes();
    bool ReadBoxRecord(ByteReader &in, int i);
    bool ReadConnections();
    bool ReadConnectionRecord(ByteReader &in);
    void AssignBoxTypes();
    void MarkBranchChildren(BOX *box, int i, int olderType);
    void RaiseLevels();
    void Finish();
    void ApplyBoxLooks();
    void ApplyLineLooks();
    void MergeUnrecordedLines();
    void CheckFit();
    int IndexOf(const BOX *box) const;

    DIAGRAM_MODEL *model;
    std::string sourcePath;
    std::string workFolder;
    std::vector<PENDING_JUMP> pendingJumps; // kind-3 records with labels of their own
    std::unique_ptr<STYLE_FILE_READER> styleReader;
    std::unordered_map<int, std::string> attachments; // by box index; the first line for a box holds
    std::vector<uint16_t> levels;      // one per box record
    std::vector<RECORD_ENDS> records;  // one per connection record
    std::vector<BOX *> boxes;          // in record order
    std::vector<int32_t> olderTypes;   // one per box record
    std::unordered_map<const BOX *, int> boxIndex; // record number of each box
};
