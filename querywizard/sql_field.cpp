#include "sql_field.h"
#include "dictionary.h"
#include "kelm_text.h"
#include "odbc_session.h"
#include "query_archive.h"
#include "sql_table.h"

namespace {

constexpr int16_t SQL_CHAR_TYPE = 1;
constexpr int16_t SQL_VARCHAR_TYPE = 12;

} // namespace

CSQLField::CSQLField(const CATALOG_COLUMN_ROW &row, CSQLTable *table) : table(table)
{
    const std::string column = CatalogText(row.columnName, row.columnNameLength);
    if (!column.empty())
        name = column;
    qualifier = CatalogText(row.qualifier, row.qualifierLength);
    owner = CatalogText(row.owner, row.ownerLength);
    sqlType = CatalogNumber(row.dataType, row.dataTypeLength);
    typeName = CatalogText(row.typeName, row.typeNameLength);
    precision = CatalogNumber(row.precision, row.precisionLength);
    scale = CatalogNumber(row.scale, row.scaleLength);
    radix = CatalogNumber(row.radix, row.radixLength);
    nullable = CatalogNumber(row.nullable, row.nullableLength);
    remarks = CatalogText(row.remarks, row.remarksLength);
}

CSQLField::CSQLField(const CSQLField &other)
    : CSQLItem(other), table(other.table), qualifier(other.qualifier), owner(other.owner), sqlType(other.sqlType),
      typeName(other.typeName), precision(other.precision), scale(other.scale), radix(other.radix),
      nullable(other.nullable), remarks(other.remarks), ownsTable(0), variableName(other.variableName)
{
}

CSQLField::~CSQLField()
{
    if (ownsTable && table) {
        CSQLTable *owned = table;
        table = nullptr;
        owned->RemoveColumn(this);
        delete owned;
    }
}

int CSQLField::BuildQualifiedName(std::string &out) const
{
    out = table ? table->GetQualifiedName() : std::string();
    if (!out.empty())
        out += session ? session->GetOwnerSeparator() : std::string(".");
    out += GetQuotedName();
    return static_cast<int>(out.size());
}

std::string CSQLField::GetFullDisplayName() const
{
    return table ? table->GetDisplayName() + ": " + displayName : displayName;
}

int CSQLField::GetTypeClass() const
{
    return sqlType == SQL_CHAR_TYPE || sqlType == SQL_VARCHAR_TYPE ? 1 : sqlType;
}

std::string CSQLField::GetColumnReference() const
{
    const std::string tablePart = table ? table->GetQualifiedName() : std::string();
    return tablePart.empty() ? GetQuotedName() : tablePart + "." + GetQuotedName();
}

std::string CSQLField::GetSelectReference() const
{
    if (table && session && session->GetCorrelationNames() != 0)
        return table->GetAliasQuoted() + "." + GetQuotedName();
    return GetQualifiedName();
}

std::string CSQLField::TableKey() const { return table ? table->GetDictionaryKey() : std::string(); }

void CSQLField::LookupDisplayName()
{
    std::string alias;
    if (session && LookupAlias(DICTIONARY_LAST_INDEX, session->GetDataSourceTitle(), true, TableKey(), name, alias) ==
                       DICTIONARY_FOUND)
        displayName = alias;
    else
        displayName = name;
}

void CSQLField::LookupVisibility()
{
    int enabled = 1;
    if (session)
        LookupEnableFlag(DICTIONARY_LAST_INDEX, session->GetDataSourceTitle(), true, TableKey(), name, enabled);
    visible = enabled;
}

void CSQLField::LookupVariableName()
{
    std::string found;
    if (session && LookupDictionaryVariableName(DICTIONARY_LAST_INDEX, session->GetDataSourceTitle(), TableKey(), name,
                                                found) == DICTIONARY_FOUND)
        variableName = found;
}

void CSQLField::Serialize(Archive &ar)
{
    if (ar.IsStoring()) {
        ar.WriteString(name);
        WriteVersion(ar, 1);
        ar.WriteString(qualifier);
        ar.WriteString(owner);
        ar << sqlType;
        ar.WriteString(typeName);
        ar << precision << scale << radix << nullable;
        ar.WriteString(remarks);
        ar << ownsTable << visible;
        ar.WriteString(displayName);
        ar.WriteString(variableName);
        return;
    }
    name = ReadText(ar);
    const uint8_t version = ReadVersion(ar);
    qualifier = ReadText(ar);
    owner = ReadText(ar);
    ar >> sqlType;
    typeName = ReadText(ar);
    ar >> precision >> scale >> radix >> nullable;
    remarks = ReadText(ar);
    ar >> ownsTable;
    if (version == 0)
        return;
    ar >> visible;
    displayName = ReadText(ar);
    variableName = ReadText(ar);
}
