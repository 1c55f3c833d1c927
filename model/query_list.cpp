/*
 * Keeps the query records in slots and moves them to and from the document's archive. A slot can
 * be emptied without shifting the others, so callers must expect null from Get until RemoveEmpty
 * closes the gaps. Writing skips empty slots, so indexes after reading can differ from those
 * before saving. Writer and reader both walk the texts through Texts, which keeps their order the
 * same.
 */
#include "query_list.h"
#include "platform/exceptions.h"
#include "platform/archive.h"
#include "platform/ui/resources.h"

namespace {

constexpr unsigned IDS_RANGE_NAME_PREFIX = 4934;
constexpr unsigned IDS_QUERY_NAME_PREFIX = 4935;

std::string NameFrom(unsigned id, const char *fallback, int number)
{
    std::string prefix;
    if (!LoadResourceString(id, prefix))
        prefix = fallback;
    return prefix + std::to_string(number);
}

// The six texts in their stored order.
std::string *Texts(QUERY_RECORD &r, int i)
{
    // This order is the file layout: changing it would put the texts of saved documents into the
    // wrong fields.
    std::string *texts[] = {&r.connectString, &r.sqlText, &r.range, &r.queryFile, &r.queryName, &r.rangeName};
    return texts[i];
}

// L + 1 bytes follow a length L above 0; the text ends at the first zero.
std::string ReadQueryText(Archive &ar)
{
    int32_t length = 0;
    ar >> length;
    if (length < 1)
        return {};
    // Widened to 64 bits before the 1 is added, so the largest int32 length cannot overflow; the
    // check then comes before the buffer is allocated.
    const uint64_t count = uint64_t(length) + 1;
    ar.CheckRemaining(count);
    std::string bytes(size_t(count), '\0');
    ar.Read(bytes.data(), bytes.size());
    const size_t end = bytes.find('\0');
    if (end == std::string::npos) // the text must end within its stored bytes
        throw ArchiveException(ArchiveException::badIndex);
    bytes.resize(end);
    return bytes;
}

} // namespace

int QUERY_LIST::Add(std::unique_ptr<QUERY_RECORD> record)
{
    records.push_back(std::move(record));
    // The number runs up to 1024 and the next addition makes it 0. An empty slot passed in counts
    // as well.
    if (++runningNumber > MAX_RUNNING_NUMBER)
        runningNumber = 0;
    return GetCount() - 1;
}

void QUERY_LIST::DeleteAll()
{
    records.clear();
}

void QUERY_LIST::CopyFrom(const QUERY_LIST &other)
{
    // Copying a list onto itself would otherwise delete the records before they are read.
    if (&other == this)
        return;
    DeleteAll();
    for (const auto &record : other.records)
        Add(record ? std::make_unique<QUERY_RECORD>(*record) : nullptr);
    // Set last, because each Add above has moved the number.
    runningNumber = other.runningNumber;
}

void QUERY_LIST::RenumberRangeNames()
{
    for (size_t k = 0; k < records.size(); ++k)
        if (records[k])
            records[k]->rangeName = MakeRangeName(int(k) + 1);
}

void QUERY_LIST::RemoveEmpty()
{
    // Records behind a gap move down, so an index held from before may now name another record.
    std::erase(records, nullptr);
}

bool QUERY_LIST::IsEmpty() const
{
    for (const auto &record : records)
        if (record)
            return false;
    return true;
}

QUERY_RECORD *QUERY_LIST::Get(int index) const
{
    return index >= 0 && index < GetCount() ? records[size_t(index)].get() : nullptr;
}

void QUERY_LIST::Clear(int index)
{
    if (index >= 0 && index < GetCount())
        records[size_t(index)].reset();
}

std::string MakeQueryName(int number)
{
    return NameFrom(IDS_QUERY_NAME_PREFIX, "Query Name_", number);
}

std::string MakeRangeName(int number)
{
    return NameFrom(IDS_RANGE_NAME_PREFIX, "Range Name_", number);
}

void SerializeQueryText(Archive &ar, const std::string &text)
{
    ar << int32_t(text.size());
    // An empty text is its zero length alone, with no terminator; "abc" is the length 3 and four
    // bytes.
    if (!text.empty())
        ar.Write(text.c_str(), text.size() + 1);
}

void WriteQueryList(Archive &ar, const QUERY_LIST &list)
{
    int32_t count = 0;
    for (int i = 0; i < list.GetCount(); ++i)
        count += list.Get(i) != nullptr;
    if (count < 1)
        return;
    ar << count << list.RunningNumber();
    for (int i = 0; i < list.GetCount(); ++i)
        if (QUERY_RECORD *record = list.Get(i)) {
            for (int t = 0; t < 6; ++t)
                SerializeQueryText(ar, *Texts(*record, t));
            ar << record->sheet;
        }
}

// Each stored record takes at least its six lengths and the sheet.
void ReadQueryList(Archive &ar, QUERY_LIST &list)
{
    constexpr size_t MIN_RECORD = 7 * 4;
    const int32_t count = ar.ReadElementCount(MIN_RECORD);
    if (count < 1)
        return;
    int32_t running = 0;
    ar >> running;
    list.SetRunningNumber(running);
    // Records are appended behind those already in the list, so filling starts at the old count.
    // If a text proves damaged, the exception leaves the added records in place, the later ones
    // still blank.
    const int first = list.GetCount();
    for (int32_t i = 0; i < count; ++i)
        list.Add(std::make_unique<QUERY_RECORD>());
    for (int32_t i = 0; i < count; ++i) {
        QUERY_RECORD &record = *list.Get(first + i);
        for (int t = 0; t < 6; ++t)
            *Texts(record, t) = ReadQueryText(ar);
        ar >> record.sheet;
    }
}
