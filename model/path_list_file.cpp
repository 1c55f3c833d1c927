// File section 27: the saved paths, written field by field and read with
// every count checked against what remains.
#include "path_list.h"
#include "box.h"
#include "diagram_model.h"
#include "doc_file_version.h"
#include "platform/archive.h"
#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr int32_t VERSION_CYCLES_AND_TIME = 6273; // cycles and creation time from here on
constexpr int32_t VERSION_START_BOX = 6275;       // the start box number from here on
// The shortest record: id, box count, type, seed, probability, termination.
constexpr size_t MIN_RECORD = 6 * 4;

[[noreturn]] void Refuse()
{
    throw ArchiveException(ArchiveException::badIndex);
}

int32_t ReadInt32(Archive &ar)
{
    int32_t value = 0;
    ar >> value;
    return value;
}

// n int32 values, checked against what remains before anything is
// allocated.
std::vector<int32_t> ReadInt32s(Archive &ar, int32_t n)
{
    ar.CheckRemaining(uint64_t(n) * 4);
    std::vector<int32_t> values(size_t(n), 0);
    for (int32_t &value : values)
        ar >> value;
    return values;
}

// Record fields in stored order: id, n, type, seed, probability,
// termination, cycles, creation time, start box number, then the arrays.
void WriteRecord(Archive &ar, const PATH_RECORD &record)
{
    ar << record.id << record.BoxCount() << record.type << record.seed << record.probability << record.termination
       << record.cycles << record.creationTime << record.startBoxNumber;
    if (record.boxes.empty())
        return;
    for (const BOX *box : record.boxes)
        ar << int32_t(box ? box->index : -1);
    ar << int32_t(record.HasValues() ? 1 : 0);
    if (record.HasValues())
        for (size_t i = 0; i < record.boxes.size(); ++i)
            ar << (i < record.values.size() ? record.values[i] : 0);
}

std::unique_ptr<PATH_RECORD> ReadRecord(Archive &ar, std::span<BOX *const> diagramBoxes)
{
    auto record = std::make_unique<PATH_RECORD>();
    ar >> record->id;
    const int32_t n = ReadInt32(ar);
    if (n < 0)
        Refuse();
    ar >> record->type >> record->seed >> record->probability >> record->termination;
    if (g_readingVersion >= VERSION_CYCLES_AND_TIME)
        ar >> record->cycles >> record->creationTime;
    if (g_readingVersion >= VERSION_START_BOX)
        ar >> record->startBoxNumber;
    if (n == 0)
        return record;
    for (int32_t number : ReadInt32s(ar, n))
        record->boxes.push_back(number >= 0 && size_t(number) < diagramBoxes.size() ? diagramBoxes[size_t(number)]
                                                                                     : nullptr);
    if (ReadInt32(ar) != 0)
        record->values = ReadInt32s(ar, n);
    return record;
}

} // namespace

void WritePathList(Archive &ar, PATH_LIST &list)
{
    ar << list.GetCount() << list.nextId;
    for (const PATH_RECORD *record : list.Records())
        WriteRecord(ar, *record);
}

// The records are read whole before any joins the list, so a damaged
// section leaves the list as it was. Ids stay unique: a next id that does
// not lie above every stored id (only a damaged file holds one) is raised.
void ReadPathList(Archive &ar, PATH_LIST &list)
{
    const int32_t count = ar.ReadElementCount(MIN_RECORD);
    int32_t nextId = ReadInt32(ar);
    std::span<BOX *const> boxes = list.diagram ? list.diagram->Boxes() : std::span<BOX *const>();
    std::vector<std::unique_ptr<PATH_RECORD>> records;
    records.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i)
        records.push_back(ReadRecord(ar, boxes));
    nextId = std::max(nextId, 1);
    for (auto &record : records) {
        if (record->id >= nextId && record->id < std::numeric_limits<int32_t>::max())
            nextId = record->id + 1;
        list.AddTail(record.release());
    }
    list.nextId = std::max(list.nextId, nextId);
}
