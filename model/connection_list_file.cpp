// The connection-list sections (3 flow, 14 goto, 20 drawing-tool lines) and
// the in-place read of a canvas snapshot.
#include "connection_line.h"
#include "connection_list.h"
#include "diagram_model.h"
#include "platform/archive.h"
#include <memory>

// The smallest line record: look, two boxes, count, two bends, label flag.
constexpr size_t MIN_LINE_RECORD = 10 + 4 + 4 + 4 + 16 + 4;

void WriteConnectionList(Archive &ar, CONNECTION_LIST &list)
{
    CONNECTION_LINE *const *lines = list.GetArray();
    const int count = list.GetArrayCount();
    if (count == 0)
        return;
    ar << int32_t(count);
    for (int i = 0; i < count; ++i)
        WriteConnectionLine(ar, *lines[i]);
}

void ReadConnectionList(Archive &ar, CONNECTION_LIST &list, uint8_t kind)
{
    const int32_t n = ar.ReadElementCount(MIN_LINE_RECORD);
    std::vector<std::unique_ptr<CONNECTION_LINE>> lines;
    lines.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        lines.push_back(std::make_unique<CONNECTION_LINE>());
        lines.back()->kind = kind;
        ReadConnectionLine(ar, *lines.back(), list.diagram);
    }
    // Only a whole section joins the list.
    for (std::unique_ptr<CONNECTION_LINE> &line : lines)
        list.AddTail(line.release());
}

void CONNECTION_LIST::ReadRecordsInPlace(Archive &ar)
{
    int32_t n = 0;
    ar >> n;
    // Records read into the wrong lines would misread the rest of the state.
    if (n != GetArrayCount())
        throw ArchiveException(ArchiveException::badIndex);
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(*this))
        ReadConnectionLine(ar, *line, diagram);
}
