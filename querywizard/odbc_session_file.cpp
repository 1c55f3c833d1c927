// The session's record in a query file, in this order: version; data
// source name; spare text; user name; password (scrambled); working connect
// string up to its password, that password (scrambled), the rest from the
// ';' that ends it; the full connect string up to its password and after
// it; database name; LONG table count and the tables with their fields;
// eleven 32-bit values (SQL conformance, reserved number, numeric, string,
// time-date, system and convert function masks, outer joins, outer-join
// capabilities, table and column privileges); identifier quote, qualifier
// separator, owner separator; WORD correlation names; WORD qualifier location.
#include "connect_password.h"
#include "kelm_text.h"
#include "odbc_session.h"
#include "query_archive.h"
#include "sql_table.h"
#include <memory>

namespace {

// A connect string cut around its password: whole as first when it holds none.
struct ConnectParts {
    std::string first, password, rest;
};

ConnectParts SplitAtPassword(const std::string &connect)
{
    size_t begin = 0, end = 0;
    if (!FindConnectPassword(connect, begin, end))
        return {connect, {}, {}};
    return {connect.substr(0, begin), connect.substr(begin, end - begin), connect.substr(end)};
}

// A table's record with its fields, whatever its own flag says.
void StoreTableWithFields(Archive &ar, CSQLTable &table)
{
    const BOOL withFields = table.HasWithFields();
    table.SetWithFields(TRUE);
    table.Serialize(ar);
    table.SetWithFields(withFields);
}

} // namespace

void CODBCSession::Serialize(Archive &ar)
{
    if (ar.IsStoring())
        StoreRecord(ar);
    else
        LoadRecord(ar);
}

void CODBCSession::StoreRecord(Archive &ar)
{
    WriteVersion(ar);
    ar.WriteString(dataSourceName);
    ar.WriteString(spareText);
    ar.WriteString(userName);
    std::string scrambled = password; // the member stays plain
    ScrambleText(scrambled);
    ar.WriteString(scrambled);

    ConnectParts working = SplitAtPassword(connectString);
    ScrambleText(working.password);
    ar.WriteString(working.first);
    ar.WriteString(working.password);
    ar.WriteString(working.rest);
    const ConnectParts full = SplitAtPassword(fullConnectString);
    ar.WriteString(full.first);
    ar.WriteString(full.rest);
    ar.WriteString(databaseName);

    WriteRecordCount(ar, tables.GetCount());
    for (CSQLTable *table : tables)
        StoreTableWithFields(ar, *table);

    ar << info.sqlConformance << info.reservedNumber << info.numericFunctions << info.stringFunctions
       << info.timeDateFunctions << info.systemFunctions << info.convertFunctions << info.outerJoins
       << info.outerJoinCapabilities << info.tablePrivileges << info.columnPrivileges;
    ar.WriteString(info.identifierQuote);
    ar.WriteString(info.qualifierSeparator);
    ar.WriteString(ownerSeparator);
    ar << info.correlationNames << info.qualifierLocation;
}

void CODBCSession::LoadRecord(Archive &ar)
{
    sourceChanged = 0;
    ReadVersion(ar);
    dataSourceName = ReadText(ar);
    spareText = ReadText(ar);
    userName = ReadText(ar);
    password = ReadText(ar);
    ScrambleText(password);

    ConnectParts working;
    working.first = ReadText(ar);
    working.password = ReadText(ar);
    ScrambleText(working.password);
    working.rest = ReadText(ar);
    connectString = working.first + working.password + working.rest;
    const std::string fullFirst = ReadText(ar);
    fullConnectString = fullFirst + working.password + ReadText(ar);
    databaseName = ReadText(ar);

    for (int32_t count = ReadRecordCount(ar, MIN_TABLE_RECORD + 4); count > 0; --count) {
        auto table = std::make_unique<CSQLTable>();
        table->SetSession(this);
        table->SetWithFields(TRUE);
        table->Serialize(ar);
        tables.Add(table.release());
    }

    ar >> info.sqlConformance >> info.reservedNumber >> info.numericFunctions >> info.stringFunctions >>
        info.timeDateFunctions >> info.systemFunctions >> info.convertFunctions >> info.outerJoins >>
        info.outerJoinCapabilities >> info.tablePrivileges >> info.columnPrivileges;
    info.identifierQuote = ReadText(ar);
    info.qualifierSeparator = ReadText(ar);
    ownerSeparator = ReadText(ar);
    ar >> info.correlationNames >> info.qualifierLocation;
    connectString = fullConnectString;
}
