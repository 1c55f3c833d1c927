// The query file as a whole:
//   BYTE version 0; 21 bytes magic; session record; LONG n and n selected
//   fields (field record, LONG 1 + table record without fields, or LONG 0 +
//   TEXT table key); step 1: version, data source name; step 2: version;
//   step 3: join editor record, version; step 4: version, criteria text,
//   grid block; step 5: version, LONG reload flag, grid block, map A, map B;
//   step 6: version, command text, LONG output choice, output path.
#include "query_file.h"
#include "database_open.h"
#include "kelmodbc_app.h"
#include "platform/file_replace.h"
#include "platform/mem_file.h"
#include "query_archive.h"
#include "sql_field.h"
#include "sql_table.h"
#include "string_table.h"
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr int32_t TABLE_FOLLOWS = 1;
constexpr int32_t TABLE_KEY_FOLLOWS = 0;
constexpr int RESULTS_STEP = 5; // the start page of a query read from a file

void StoreTableAlone(Archive &ar, CSQLTable &table)
{
    const BOOL withFields = table.HasWithFields();
    table.SetWithFields(FALSE);
    table.Serialize(ar);
    table.SetWithFields(withFields);
}

void SerializeMagic(Archive &ar)
{
    if (ar.IsStoring()) {
        ar.Write(QUERY_FILE_MAGIC, QUERY_FILE_MAGIC_SIZE);
        return;
    }
    // Read without comparing: a file of another kind fails where its
    // contents stop matching the layout.
    char magic[QUERY_FILE_MAGIC_SIZE];
    ar.Read(magic, sizeof magic);
}

} // namespace

void CDatabaseOpen::StoreSelectedFields(Archive &ar)
{
    WriteRecordCount(ar, selectedFields.GetCount());
    std::unordered_set<std::string> written;
    for (CSQLField *field : selectedFields) {
        field->Serialize(ar);
        CSQLTable noTable;
        CSQLTable &table = field->GetTable() ? *field->GetTable() : noTable;
        const std::string key = table.GetQualifiedName();
        if (field->GetTable() && written.count(key)) {
            ar << TABLE_KEY_FOLLOWS;
            ar.WriteString(key);
            continue;
        }
        ar << TABLE_FOLLOWS;
        StoreTableAlone(ar, table);
        written.insert(key);
    }
}

// A field whose key names no table read before stays without a table.
void CDatabaseOpen::LoadSelectedFields(Archive &ar)
{
    std::unordered_map<std::string, CSQLTable *> tables;
    for (int32_t count = ReadRecordCount(ar, MIN_FIELD_RECORD + 5); count > 0; --count) {
        auto field = std::make_unique<CSQLField>();
        field->Serialize(ar);
        field->SetSession(&session);
        int32_t flag = 0;
        ar >> flag;
        CSQLTable *table = nullptr;
        std::unique_ptr<CSQLTable> newTable;
        if (flag == TABLE_FOLLOWS) {
            newTable = std::make_unique<CSQLTable>();
            newTable->SetWithFields(FALSE);
            newTable->SetSession(&session);
            newTable->Serialize(ar);
            newTable->SetWithFields(TRUE);
            table = newTable.get();
            tables[table->GetQualifiedName()] = table;
        } else if (flag == TABLE_KEY_FOLLOWS) {
            const auto found = tables.find(ReadText(ar));
            table = found == tables.end() ? nullptr : found->second;
        } else {
            throw ArchiveException(ArchiveException::badIndex);
        }
        // From here the selection holds the field and, through it, its table.
        if (table)
            table->AppendColumn(field.get());
        selectedFields.Add(field.release());
        newTable.release();
    }
}

void CDatabaseOpen::Serialize(Archive &ar)
{
    SerializeVersion(ar);
    SerializeMagic(ar);
    session.Serialize(ar);
    if (ar.IsStoring())
        StoreSelectedFields(ar);
    else
        LoadSelectedFields(ar);

    steps.dataSource.Serialize(ar);
    SerializeVersion(ar); // step 2
    steps.joins.Serialize(ar, &session);
    SerializeVersion(ar); // step 3's own, after the join editor's record
    steps.where.Serialize(ar);
    steps.variables.Serialize(ar, variableNames, fieldMap);
    steps.results.Serialize(ar);
    if (ar.IsLoading())
        RestorePassword(session.GetFullConnectString(), '\'');
}

void WriteQueryFile(CDatabaseOpen &query, const std::string &path)
{
    MemFile memory;
    Archive ar(memory, Archive::store);
    query.Serialize(ar);
    ar.Close();
    SaveFileSafely(path, memory.Data());
}

std::unique_ptr<CDatabaseOpen> ReadQueryFile(const std::string &path)
{
    File file(path, File::modeRead);
    auto query = std::make_unique<CDatabaseOpen>(IDS_QUERY_WIZARD, CKELMODBCApp::Get().GetMainWindow(), RESULTS_STEP);
    Archive ar(file, Archive::load);
    query->Serialize(ar);
    ar.Close();
    return query;
}
