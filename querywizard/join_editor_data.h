// What the join editor of step 3 holds besides its windows, as far as a
// query file stores it: the automatic joins (made between fields of equal
// name and type) and the user's joins, the auto-join switch, the data
// source's outer-join capabilities, the off-screen drawing switch and, per
// table name, how many automatic-join ends refer to the table.
#pragma once
#include "field_join.h"
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class CODBCSession;
class CSQLTable;

class JoinEditorData {
public:
    using JoinList = std::vector<std::unique_ptr<CFieldJoin>>;
    using ReferenceCount = std::pair<std::string, int32_t>;

    JoinEditorData();
    ~JoinEditorData();
    JoinEditorData(const JoinEditorData &) = delete;
    JoinEditorData &operator=(const JoinEditorData &) = delete;

    JoinList &GetAutomaticJoins() { return automaticJoins; }
    JoinList &GetUserJoins() { return userJoins; }
    const JoinList &GetAutomaticJoins() const { return automaticJoins; }
    const JoinList &GetUserJoins() const { return userJoins; }

    BOOL GetAutoJoin() const { return autoJoin; }
    void SetAutoJoinFlag(BOOL flag) { autoJoin = flag; }
    uint32_t GetOuterJoinCaps() const { return outerJoinCaps; }
    void SetOuterJoinCaps(uint32_t bits) { outerJoinCaps = bits; }
    BOOL IsOffscreen() const { return offscreen; }
    // Returns the old value.
    BOOL SetOffscreen(BOOL flag) { return std::exchange(offscreen, flag); }

    // The table's count; 0 for a table without an entry. Names compare exactly.
    int32_t GetReferenceCount(std::string_view tableName) const;
    // Sets the count; a new name is added after the others.
    void SetReferenceCount(std::string_view tableName, int32_t count);
    // The entries in the order they were added (the order a file keeps).
    const std::vector<ReferenceCount> &GetReferenceCounts() const { return referenceCounts; }

    // Destroys every join and forgets the reference counts.
    void ResetJoins();
    // The editor's own copy of the table of that name (without fields),
    // made from the table the first time: the table of automatic joins'
    // fields. Copies live as long as this object.
    CSQLTable *GetTableCopy(const CSQLTable &table);

    // Version byte, auto-join switch, capabilities, off-screen switch, the
    // automatic joins, the user joins (each list a LONG count and per join a
    // WORD kind and the join's record), then the reference counts (LONG
    // count, per entry the table name and a LONG). Loading replaces the
    // joins and counts, binds each join's fields and tables to the session,
    // and refuses a join kind it does not know.
    void Serialize(Archive &ar, CODBCSession *session);

private:
    void StoreJoins(Archive &ar, const JoinList &joins) const;
    void LoadJoins(Archive &ar, JoinList &joins, CODBCSession *session);

    int32_t autoJoin = 1;      // automatic joins count (drawn, checked, in the text)
    uint32_t outerJoinCaps = 0; // 1 left, 2 right, 4 full, 0x20 inner and outer may mix
    int32_t offscreen = 1;
    std::unordered_map<std::string, std::unique_ptr<CSQLTable>> tableCopies; // outlives the joins using them
    JoinList automaticJoins;
    JoinList userJoins;
    std::vector<ReferenceCount> referenceCounts;
    std::unordered_map<std::string, size_t> referenceIndex; // table name -> entry
};
