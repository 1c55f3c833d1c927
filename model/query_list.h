// The document's data queries: each query placed in a worksheet is kept as
// a record of what it runs (connect string and SQL text), where its data
// lies (the range and the workbook's defined name that follows it) and what
// the user calls it. The list is stored in the document file as section 28.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Archive;

using SectionBytes = std::vector<uint8_t>;

struct QUERY_RECORD {
    std::string connectString; // the ODBC connect string the query runs with
    std::string sqlText;
    std::string range;         // "Sheet!$A$1:$C$9": the cells the last run filled
    std::string queryFile;     // kept as read; nothing here fills it
    std::string queryName;     // what the user sees and may rename
    std::string rangeName;     // the workbook's defined name that follows the range
    int32_t sheet = 0;         // 1 "Data" .. 5 "Work"
};

class QUERY_LIST {
public:
    static constexpr int32_t MAX_RUNNING_NUMBER = 1024; // the number wraps to 0 past it

    QUERY_LIST() = default;
    QUERY_LIST(const QUERY_LIST &) = delete;
    QUERY_LIST &operator=(const QUERY_LIST &) = delete;

    // Appends the record and raises the running number; the new index.
    int Add(std::unique_ptr<QUERY_RECORD> record);
    void DeleteAll();
    // A copy of the other list's records and its running number.
    void CopyFrom(const QUERY_LIST &other);
    // Record k (from 1) gets the range name MakeRangeName(k).
    void RenumberRangeNames();
    // The empty slots a deletion left go.
    void RemoveEmpty();

    int GetCount() const { return int(records.size()); }
    // No record (emptied slots do not count).
    bool IsEmpty() const;
    // The record at index, or null (out of range or an emptied slot).
    QUERY_RECORD *Get(int index) const;
    // Deletes the record and leaves its slot empty, so other indexes stay.
    void Clear(int index);
    int32_t RunningNumber() const { return runningNumber; }
    void SetRunningNumber(int32_t number) { runningNumber = number; }

private:
    std::vector<std::unique_ptr<QUERY_RECORD>> records;
    int32_t runningNumber = 0;
};

// "KestrovaQueryName_7" and "KestrovaRangeName_7" (strings 4935 and 4934;
// "Query Name_" and "Range Name_" without them).
std::string MakeQueryName(int number);
std::string MakeRangeName(int number);

// Section 28: count (at least 1; an empty list is not written), the
// running number, then per record six counted texts (int32 length L
// without the terminator; L > 0: L bytes and a zero) and the sheet
// (int32). Reading checks every count and length against what remains and
// throws ArchiveException on a damaged section.
void WriteQueryList(Archive &ar, const QUERY_LIST &list);
void ReadQueryList(Archive &ar, QUERY_LIST &list);
void SerializeQueryText(Archive &ar, const std::string &text);
