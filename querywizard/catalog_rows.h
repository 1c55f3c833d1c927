// The rows of the driver's table and column catalogs, filled through bound
// columns. Not stored anywhere; the length indicators have the driver
// manager's own width (64 bits here), and an indicator of -1 marks a null.
#pragma once
#include <cstdint>
#include <string>

using CatalogIndicator = long;
constexpr CatalogIndicator CATALOG_NULL_DATA = -1;

struct CATALOG_TABLE_ROW {
    char name[129];
    CatalogIndicator nameLength;
    char qualifier[129];
    CatalogIndicator qualifierLength;
    char type[129];
    CatalogIndicator typeLength;
    char owner[129];
    CatalogIndicator ownerLength;
    char remarks[256];
    CatalogIndicator remarksLength;
};

struct CATALOG_COLUMN_ROW {
    char qualifier[129];
    CatalogIndicator qualifierLength;
    char owner[129];
    CatalogIndicator ownerLength;
    char tableName[129];
    CatalogIndicator tableNameLength;
    char columnName[129];
    CatalogIndicator columnNameLength;
    int16_t dataType;
    CatalogIndicator dataTypeLength;
    char typeName[129];
    CatalogIndicator typeNameLength;
    int32_t precision;
    CatalogIndicator precisionLength;
    int32_t length;
    CatalogIndicator lengthLength;
    int16_t scale;
    CatalogIndicator scaleLength;
    int16_t radix;
    CatalogIndicator radixLength;
    int16_t nullable;
    CatalogIndicator nullableLength;
    char remarks[257];
    CatalogIndicator remarksLength;
};

// A bound text column's value: empty when null.
inline std::string CatalogText(const char *buffer, CatalogIndicator indicator)
{
    return indicator == CATALOG_NULL_DATA ? std::string() : std::string(buffer);
}

// A bound number column's value: 0 when null.
template <typename T>
T CatalogNumber(T value, CatalogIndicator indicator)
{
    return indicator == CATALOG_NULL_DATA ? T {} : value;
}
