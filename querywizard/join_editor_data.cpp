/*
 * Keeps the two join lists, the table copies and the per-table reference counts, and moves all but
 * the copies to and from an archive. Serialize goes both ways: storing writes the values one after
 * another without names, so loading must read them in the same order. Loading empties the joins
 * and counts first, then rebuilds each join from its kind and refills the counts through
 * SetReferenceCount.
 */
#include "join_editor_data.h"
#include "query_archive.h"
#include "sql_table.h"

JoinEditorData::JoinEditorData() = default;

JoinEditorData::~JoinEditorData()
{
    userJoins.clear(); // before the table copies their fields refer to
    automaticJoins.clear();
}

CSQLTable *JoinEditorData::GetTableCopy(const CSQLTable &table)
{
    // A new name gets a null pointer here, which marks the first request. Later changes to the
    // table do not reach a copy already made.
    std::unique_ptr<CSQLTable> &copy = tableCopies[table.GetName()];
    if (!copy)
        copy = std::make_unique<CSQLTable>(table);
    return copy.get();
}

int32_t JoinEditorData::GetReferenceCount(std::string_view tableName) const
{
    const auto found = referenceIndex.find(std::string(tableName));
    return found == referenceIndex.end() ? 0 : referenceCounts[found->second].second;
}

void JoinEditorData::SetReferenceCount(std::string_view tableName, int32_t count)
{
    // The index is the entry's position: the third new name gets 2. Entries are not removed
    // singly, so stored positions stay right.
    const auto [place, added] = referenceIndex.try_emplace(std::string(tableName), referenceCounts.size());
    if (added)
        referenceCounts.emplace_back(std::string(tableName), count);
    else
        referenceCounts[place->second].second = count;
}

// The counts and their index must be emptied together. Table copies stay for later joins.
void JoinEditorData::ResetJoins()
{
    userJoins.clear();
    automaticJoins.clear();
    referenceCounts.clear();
    referenceIndex.clear();
}

void JoinEditorData::StoreJoins(Archive &ar, const JoinList &joins) const
{
    WriteRecordCount(ar, joins.size());
    for (const std::unique_ptr<CFieldJoin> &join : joins) {
        ar << static_cast<uint16_t>(join->GetKind());
        join->Serialize(ar);
    }
}

void JoinEditorData::LoadJoins(Archive &ar, JoinList &joins, CODBCSession *session)
{
    for (int32_t count = ReadRecordCount(ar, MIN_JOIN_RECORD); count > 0; --count) {
        uint16_t kind = 0;
        ar >> kind;
        std::unique_ptr<CFieldJoin> join = CFieldJoin::Create(kind);
        if (!join) // the record's layout is known only from its kind
            throw ArchiveException(ArchiveException::badClass);
        join->Serialize(ar);
        join->BindAfterLoading(session);
        // A join enters the list only once it is read and bound, so an exception leaves no
        // half-read one there.
        joins.push_back(std::move(join));
    }
}

void JoinEditorData::Serialize(Archive &ar, CODBCSession *session)
{
    if (ar.IsStoring()) {
        WriteVersion(ar);
        ar << autoJoin << outerJoinCaps << offscreen;
        StoreJoins(ar, automaticJoins);
        StoreJoins(ar, userJoins);
        WriteRecordCount(ar, referenceCounts.size());
        for (const auto &[name, count] : referenceCounts) {
            ar.WriteString(name);
            ar << count;
        }
        return;
    }
    ResetJoins();
    ReadVersion(ar);
    ar >> autoJoin >> outerJoinCaps >> offscreen;
    LoadJoins(ar, automaticJoins, session);
    LoadJoins(ar, userJoins, session);
    for (int32_t entries = ReadRecordCount(ar, 5); entries > 0; --entries) {
        const std::string name = ReadText(ar);
        int32_t count = 0; // may be below 0: removing a table lowers counts that user joins never raised
        ar >> count;
        SetReferenceCount(name, count);
    }
}
