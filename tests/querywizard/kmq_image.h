// Query files spelled out byte by byte as their layout says, for checking
// what the library writes and for damaging what it reads.
#pragma once
#include "querywizard/kelm_text.h"
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qwtest {

// Little-endian bytes with named places to damage later.
class Bytes {
public:
    Bytes &B(uint8_t value)
    {
        data.push_back(value);
        return *this;
    }
    Bytes &W(uint16_t value) { return B(value & 0xFF).B(value >> 8); }
    Bytes &L(int32_t value)
    {
        const auto bits = static_cast<uint32_t>(value);
        return W(bits & 0xFFFF).W(bits >> 16);
    }
    // The archive's string: a BYTE length below 255, else 0xFF and a WORD.
    Bytes &T(std::string_view text)
    {
        if (text.size() < 0xFF)
            B(static_cast<uint8_t>(text.size()));
        else
            B(0xFF).W(static_cast<uint16_t>(text.size()));
        data.insert(data.end(), text.begin(), text.end());
        return *this;
    }
    Bytes &Raw(std::string_view bytes)
    {
        data.insert(data.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Bytes &Mark(const std::string &name)
    {
        marks[name] = data.size();
        return *this;
    }
    size_t At(const std::string &name) const { return marks.at(name); }

    std::vector<uint8_t> data;
    std::map<std::string, size_t> marks;
};

inline std::string Scrambled(std::string text)
{
    ScrambleText(text);
    return text;
}

// A field record of version 1: name, version, qualifier, owner, type, type
// name, precision, scale, radix, nullable, remarks, owns-table, visible,
// display name, variable name.
inline void FieldRecord(Bytes &b, std::string_view name, int16_t type, std::string_view typeName, int32_t ownsTable,
                        std::string_view variable)
{
    b.T(name).B(1).T("").T("").W(static_cast<uint16_t>(type)).T(typeName).L(10).W(0).W(10).W(1).T("");
    b.L(ownsTable).L(1).T(name).T(variable);
}

// A table record of version 1 without its fields: name, version, type,
// owner, qualifier, remarks, alias, visible, display name.
inline void TableRecord(Bytes &b, std::string_view name, std::string_view alias)
{
    b.T(name).B(1).T("TABLE").T("").T("").T("").T(alias).L(1).T(name);
}

// What varies between a small query file and its rewrite.
struct SmallQuery {
    std::string workingRest = ";DBQ=shop.db";    // the working connect string after its password
    std::string fullRest = ";DBQ=shop.db";       // the full one after its password
    std::string resultsText = "GET CAPTURE ODBC /CONNECT='DSN=Shop;UID=ann;PWD=#99;DBQ=shop.db' /SELECT  "
                              "\"T0\".\"Id\" FROM \"Customers\" \"T0\".";
};

inline constexpr const char *SMALL_QUERY_PASSWORD = "s3cret";

// A query of two tables of the data source Shop, three selected fields
// (two of one table), an automatic inner join and a user's right outer
// join, criteria of 300 characters, variable names, and the password
// "s3cret" of user ann.
inline Bytes SmallQueryImage(const SmallQuery &query = {})
{
    Bytes b;
    b.B(0).Raw(std::string_view("KELM ODBC Query File\x1A", 21));
    // The session.
    b.B(0).Mark("dataSourceName").T("Shop").T("").T("ann").T(Scrambled(SMALL_QUERY_PASSWORD));
    b.T("DSN=Shop;UID=ann;PWD=").T(Scrambled(SMALL_QUERY_PASSWORD)).T(query.workingRest);
    b.T("DSN=Shop;UID=ann;PWD=").T(query.fullRest).T("shop.db");
    b.Mark("tables").L(2);
    TableRecord(b, "Customers", "T0");
    b.L(2);
    FieldRecord(b, "Id", 4, "INTEGER", 0, "ID");
    FieldRecord(b, "Name", 12, "VARCHAR", 0, "");
    TableRecord(b, "Orders", "T1");
    b.L(1);
    FieldRecord(b, "CustId", 4, "INTEGER", 0, "");
    b.L(1).L(0).L(0x10).L(0x20).L(0x40).L(0x80).L(0x100).L(1).L(3).L(0).L(1);
    b.T("\"").T(".").T(".").W(2).W(1);
    // The selected fields: Customers comes once, then by its key.
    b.Mark("selected").L(3);
    FieldRecord(b, "Id", 4, "INTEGER", 0, "ID");
    b.Mark("firstTableFlag").L(1);
    TableRecord(b, "Customers", "T0");
    FieldRecord(b, "Name", 12, "VARCHAR", 0, "NAME");
    b.Mark("key").L(0).T("\"Customers\"");
    FieldRecord(b, "CustId", 4, "INTEGER", 0, "CUSTID");
    b.L(1);
    TableRecord(b, "Orders", "T1");
    // Steps 1 and 2.
    b.B(0).T("Shop");
    b.B(0);
    // Step 3: the join editor, then the page's version.
    b.B(0).L(1).L(3).L(1);
    b.Mark("automaticJoins").L(1).Mark("joinKind").W(1020);
    FieldRecord(b, "CustId", 4, "INTEGER", 1, "");
    TableRecord(b, "Orders", "T1");
    FieldRecord(b, "Id", 4, "INTEGER", 1, "ID");
    TableRecord(b, "Customers", "T0");
    b.B(0);
    b.L(1).W(1052);
    FieldRecord(b, "Id", 4, "INTEGER", 1, "ID");
    TableRecord(b, "Customers", "T0");
    FieldRecord(b, "CustId", 4, "INTEGER", 1, "");
    TableRecord(b, "Orders", "T1");
    b.Mark("referenceCounts").L(2).T("Orders").L(1).T("Customers").L(-1);
    b.B(0);
    // Step 4: criteria of 300 characters, three bytes of grid.
    b.B(0).T("(\"T0\".\"Name\" = '" + std::string(281, 'x') + "' )").Mark("whereGrid").L(3).Raw("\x01\x02\x03");
    // Step 5: reload flag, an empty grid, map A, map B.
    b.B(0).L(0).L(0).Mark("mapA").W(2).T("\"Customers\".\"Id\"").T("ID").T("\"Customers\".\"Name\"").T("NAME");
    b.W(1).T("\"Orders\".\"CustId\"").T("CUSTID");
    // Step 6.
    b.B(0).T(query.resultsText).L(1054).T("/home/ann/shop.kmq");
    return b;
}

} // namespace qwtest
