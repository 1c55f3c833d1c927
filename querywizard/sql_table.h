// A table of a data source, as the table catalog describes it, owning its
// fields.
#pragma once
#include "catalog_rows.h"
#include "sql_item.h"
#include "sql_lists.h"

class Archive;

class CSQLTable : public CSQLItem {
public:
    CSQLTable() = default;
    explicit CSQLTable(const CATALOG_TABLE_ROW &row);
    // Copies the texts and the with-fields flag; the copy has no fields.
    CSQLTable(const CSQLTable &other);
    // Deletes the fields.
    ~CSQLTable() override;

    std::string GetTypeName() const override { return tableType; }
    int BuildQualifiedName(std::string &out) const override;
    // The full name without the qualifier.
    std::string GetQualifiedName() const override;
    int BuildQuotedName(std::string &out) const override;
    CSQLField *GetFirstColumn(size_t &position) const override;
    CSQLField *GetNextColumn(size_t &position) const override;
    int GetColumnCount() const override { return static_cast<int>(fields.GetCount()); }
    int GetImage() const override { return 0; }
    void LookupDisplayName() override;
    void LookupVisibility() override;
    int AppendColumn(CSQLField *field) override;
    BOOL RemoveColumn(CSQLField *field) override;

    // Quote + name + quote, with the quoted owner and "." in front when there
    // is an owner, and, when asked for and present, the quoted qualifier at
    // the start or the end by the driver's qualifier location.
    int BuildFullName(std::string &out, bool withQualifier) const;
    std::string GetAliasQuoted() const;
    void SetAlias(std::string_view text) { alias = text; }
    const std::string &GetAlias() const { return alias; }
    const std::string &GetOwner() const { return owner; }
    const std::string &GetQualifier() const { return qualifier; }
    // The table's record in a query file: name, version 1, type, owner,
    // qualifier, remarks, alias, visible, display name (version 0 has neither
    // of the last two), then, while the with-fields flag is set, the field
    // count and the field records. Fields read are attached to the table's
    // session and appended.
    void Serialize(Archive &ar);
    void SetWithFields(BOOL flag) { withFields = flag; }
    BOOL HasWithFields() const { return withFields; }
    const CSQLFields &GetFields() const { return fields; }
    // The table's key in the data dictionary: owner "." name, or the name.
    std::string GetDictionaryKey() const;

private:
    CSQLFields fields;
    std::string tableType;
    std::string owner;
    std::string qualifier;
    std::string remarks;
    std::string alias; // "T" and the table's number in load order
    int32_t withFields = 1;
};
