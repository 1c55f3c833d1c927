/*
 * Builds a table from a catalog row or a query file record, spells its name for SQL and for the
 * data dictionary, and owns the fields appended to it. Fields read from a record go through
 * AppendColumn, which ties each to the table, and the destructor deletes those still in the list.
 * The session supplies the qualifier rules and the data source title, so it has to be set before
 * the dictionary lookups and before Serialize reads fields.
 */
#include "sql_table.h"
#include "dictionary.h"
#include "kelm_text.h"
#include "odbc_session.h"
#include "query_archive.h"
#include "sql_field.h"
#include <memory>

namespace {

constexpr uint16_t QUALIFIER_AT_START = 1;

} // namespace

CSQLTable::CSQLTable(const CATALOG_TABLE_ROW &row)
{
    const std::string tableName = CatalogText(row.name, row.nameLength);
    // An empty name in the row leaves the name the base class set, and the display name then
    // starts from that.
    if (!tableName.empty())
        name = tableName;
    tableType = CatalogText(row.type, row.typeLength);
    owner = CatalogText(row.owner, row.ownerLength);
    qualifier = CatalogText(row.qualifier, row.qualifierLength);
    remarks = CatalogText(row.remarks, row.remarksLength);
    displayName = name;
}

CSQLTable::CSQLTable(const CSQLTable &other)
    : CSQLItem(other), tableType(other.tableType), owner(other.owner), qualifier(other.qualifier),
      remarks(other.remarks), alias(other.alias), withFields(other.withFields)
{
}

CSQLTable::~CSQLTable()
{
    for (CSQLField *field : fields) {
        // Detached before the delete, so that the field no longer points at a table that is being
        // destroyed.
        field->SetTable(nullptr);
        delete field;
    }
}

int CSQLTable::BuildQuotedName(std::string &out) const
{
    // Tables split a dotted name only for the text driver (file names).
    out = QuoteNameParts(IsTextDbms());
    return static_cast<int>(out.size());
}

int CSQLTable::BuildFullName(std::string &out, bool withQualifier) const
{
    const std::string quote = QuoteText();
    out = QuoteIdentifier(name, quote);
    if (!TrimBlanks(owner).empty())
        out = QuoteIdentifier(owner, quote) + "." + out;
    if (withQualifier && !TrimBlanks(qualifier).empty()) {
        const std::string separator = session ? session->GetQualifierSeparator() : std::string();
        const std::string quotedQualifier = QuoteIdentifier(qualifier, quote);
        // With owner dbo, name Orders, qualifier Sales and separator ".", the start location gives
        // "Sales"."dbo"."Orders"; other locations give "dbo"."Orders"."Sales".
        if (session && session->GetQualifierLocation() == QUALIFIER_AT_START)
            out = quotedQualifier + separator + out;
        else
            out = out + separator + quotedQualifier;
    }
    return static_cast<int>(out.size());
}

int CSQLTable::BuildQualifiedName(std::string &out) const { return BuildFullName(out, false); }

std::string CSQLTable::GetQualifiedName() const
{
    std::string out;
    BuildFullName(out, false);
    return out;
}

std::string CSQLTable::GetAliasQuoted() const { return QuoteIdentifier(alias, QuoteText()); }

CSQLField *CSQLTable::GetFirstColumn(size_t &position) const
{
    position = 0;
    return GetNextColumn(position);
}

CSQLField *CSQLTable::GetNextColumn(size_t &position) const
{
    // The position moves only when a field is returned, so calls after the last field keep giving
    // null.
    return position < fields.GetCount() ? fields.GetAt(position++) : nullptr;
}

// Takes over the field, which must be on the heap because the destructor deletes it. The field
// takes the table's display control but keeps its own handle. Returns the new number of fields.
int CSQLTable::AppendColumn(CSQLField *field)
{
    fields.Add(field);
    field->SetTable(this);
    field->SetDisplay(displayControl, field->GetDisplayHandle());
    return static_cast<int>(fields.GetCount());
}

// Only takes the field out of the list. The destructor will no longer delete it, so that falls to
// the caller.
BOOL CSQLTable::RemoveColumn(CSQLField *field) { return fields.Remove(field); }

std::string CSQLTable::GetDictionaryKey() const { return owner.empty() ? name : owner + "." + name; }

void CSQLTable::LookupDisplayName()
{
    // Without a session or a dictionary entry the key itself is shown: owner dbo and name Orders
    // give dbo.Orders, not the bare name.
    const std::string key = GetDictionaryKey();
    std::string found;
    if (session &&
        LookupAlias(DICTIONARY_LAST_INDEX, session->GetDataSourceTitle(), false, key, key, found) == DICTIONARY_FOUND)
        displayName = found;
    else
        displayName = key;
}

void CSQLTable::LookupVisibility()
{
    const std::string key = GetDictionaryKey();
    // The lookup's result is not checked: the table counts as visible unless the lookup changes
    // this value.
    int enabled = 1;
    if (session)
        LookupEnableFlag(DICTIONARY_LAST_INDEX, session->GetDataSourceTitle(), false, key, key, enabled);
    visible = enabled;
}

void CSQLTable::Serialize(Archive &ar)
{
    if (ar.IsStoring()) {
        ar.WriteString(name);
        WriteVersion(ar, 1);
        for (const std::string *text : {&tableType, &owner, &qualifier, &remarks, &alias})
            ar.WriteString(*text);
        ar << visible;
        ar.WriteString(displayName);
        if (withFields) {
            WriteRecordCount(ar, fields.GetCount());
            for (CSQLField *field : fields)
                field->Serialize(ar);
        }
        return;
    }
    name = ReadText(ar);
    const uint8_t version = ReadVersion(ar);
    for (std::string *text : {&tableType, &owner, &qualifier, &remarks, &alias})
        *text = ReadText(ar);
    // A version 0 record leaves the visible flag and the display name as they were.
    if (version != 0) {
        ar >> visible;
        displayName = ReadText(ar);
    }
    // The flag is not part of the record, so it must be set before reading to what it was when the
    // record was written.
    if (!withFields)
        return;
    for (int32_t count = ReadRecordCount(ar, MIN_FIELD_RECORD); count > 0; --count) {
        // Held here until AppendColumn takes it, so a field whose record fails to read with an
        // exception is freed.
        auto field = std::make_unique<CSQLField>();
        field->SetSession(session);
        field->Serialize(ar);
        AppendColumn(field.release());
    }
}
