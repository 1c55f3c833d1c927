// The process-file import: extracts the process file's raw tables into work
// files, has the process-file converter turn them into workbooks, reads the
// texts back through a workbook and builds the title, boxes, outline lines
// and connections of the diagram, and the data-field names, views and
// values of its worksheet. When an older diagram of the same name lies
// beside it with as many boxes, that diagram is read first and the process
// file only adds looks and data to its boxes and lines. Tables that cannot
// be read (the converter failed, or left no workbook) leave their values
// out; the import goes on and then says what came in and what did not.
//
// Sources: kvp_importer.cpp (construction, sections, the converter),
// kvp_importer_records.cpp (the records into the diagram),
// kvp_importer_tables.cpp (the converted tables).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ByteReader;
class CF1Book;
class DIAGRAM_MODEL;
class WorksheetLink;

class KVP_IMPORTER {
public:
    static constexpr int HEAD_SIZE = 512;
    static constexpr size_t COPY_PIECE = 30000;
    // The converter program in the program folder.
    static constexpr const char *CONVERTER_NAME = "kvpconvert";

    // An empty path or work folder leaves flag 1. Converts the older diagram
    // of the same name when there is one and reads the box count.
    // The worksheet (none: no data fields are written) takes the data-field
    // names, views and values.
    KVP_IMPORTER(DIAGRAM_MODEL *model, const std::string &processPath, const std::string &workFolder,
                 const std::string &programFolder, WorksheetLink *worksheet = nullptr);
    ~KVP_IMPORTER();
    KVP_IMPORTER(const KVP_IMPORTER &) = delete;
    KVP_IMPORTER &operator=(const KVP_IMPORTER &) = delete;

    // 1 on success, 0 on failure.
    int Import();

    // First the constructor's outcome (1 failure, 0 success), then during
    // the import whether the diagram came from the older file.
    int32_t flag = 1;
    int32_t processBoxCount = 0;
    int32_t kvoBoxCount = 0;
    std::string kvoPath;
    std::vector<std::string> extractedFiles; // each path followed by "#"
    std::vector<std::string> unreadTables;   // names of the work files that could not be read

private:
    bool ReadProcessFile();
    // A reader over section k of the file; false for an absent section.
    bool Section(int k, ByteReader &reader) const;
    bool ExtractSections();
    bool RunConverter();
    // The converted table of that work file; null when the process file has
    // no such table, or (then it is listed as unread) it cannot be read.
    std::unique_ptr<CF1Book> ReadTable(const char *name);
    void ReadFieldViews();
    void ReadFieldValues();
    // One message, when something did not come in: what did (the boxes and
    // connections), and what did not (no older diagram beside the process
    // file, the tables that could not be read). A failed import names only
    // the tables.
    void ReportImport(bool read) const;
    std::string TextOfRow(int row) const;
    bool ReadTitles();
    bool ReadBoxes();
    bool ReadConnections();
    bool ReadConnectionTexts();
    void MakeFlowSteps();

    DIAGRAM_MODEL *model;
    std::string processPath;
    std::string workFolder;
    std::string programFolder;
    WorksheetLink *worksheet;
    std::vector<uint8_t> bytes;          // the process file
    std::unique_ptr<CF1Book> texts;      // the converted text table
    bool diagramPresent = false;
};
