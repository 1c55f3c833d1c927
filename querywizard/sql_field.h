// A column of a data source's table, as the column catalog describes it.
#pragma once
#include "catalog_rows.h"
#include "sql_item.h"

class Archive;

class CSQLField : public CSQLItem {
public:
    CSQLField() = default;
    // From a column catalog row; display name, visibility and variable name
    // come when the session adds the field.
    CSQLField(const CATALOG_COLUMN_ROW &row, CSQLTable *table);
    // Copies every member and the table reference. The copy never owns the
    // table: only one field may delete it.
    CSQLField(const CSQLField &other);
    // Deletes the table when the field owns it.
    ~CSQLField() override;

    std::string GetTypeName() const override { return typeName; }
    std::string GetRemarks() const override { return remarks; }
    // The table's qualified name, the owner separator and the quoted name.
    int BuildQualifiedName(std::string &out) const override;
    CSQLTable *GetTable() const override { return table; }
    int GetImage() const override { return 1; }
    void SetTable(CSQLTable *owner) override { table = owner; }
    void LookupDisplayName() override;
    void LookupVisibility() override;
    std::string GetFullDisplayName() const override;

    // 1 for the character types (CHAR, VARCHAR), else the SQL type: fields
    // are joined or compared only within one class.
    int GetTypeClass() const;
    // The table's qualified name, "." and the quoted column; the quoted
    // column alone without a table part.
    std::string GetColumnReference() const;
    // The table's quoted alias, "." and the quoted column when the driver
    // takes correlation names; else the qualified name.
    std::string GetSelectReference() const;
    void LookupVariableName();
    const std::string &GetVariableName() const { return variableName; }
    void SetVariableName(std::string_view text) { variableName = text; }

    // The field's record in a query file: name, version 1, qualifier, owner,
    // type, type name, precision, scale, radix, nullable, remarks, owns-table,
    // visible, display name, variable name (version 0 ends after owns-table).
    void Serialize(Archive &ar);

    void SetOwnsTable(BOOL flag) { ownsTable = flag; }
    BOOL OwnsTable() const { return ownsTable; }
    int16_t GetSqlType() const { return sqlType; }
    const std::string &GetQualifier() const { return qualifier; }
    const std::string &GetOwner() const { return owner; }

private:
    // The key of the field's table in the data dictionary.
    std::string TableKey() const;

    CSQLTable *table = nullptr;
    std::string qualifier;
    std::string owner;
    int16_t sqlType = 0;
    std::string typeName;
    int32_t precision = 0;
    int16_t scale = 0;
    int16_t radix = 0;
    int16_t nullable = 0;
    std::string remarks;
    int32_t ownsTable = 0;
    std::string variableName;
};
