// The wizard's picture of a data source: its tables and their columns, with
// every name the command text needs (quoted, owner- and qualifier-qualified,
// aliased), display names from the data dictionary and output variable
// names. CSQLItem is what tables and fields share.
//
// Quoting doubles the identifier quote inside a name, so that no catalog
// name can end its quotes early and change the statement.
#pragma once
#include "platform/win_types.h"
#include <cstdint>
#include <string>
#include <string_view>

class CODBCSession;
class CSQLField;
class CSQLTable;

class CSQLItem {
public:
    CSQLItem() = default;
    // Copies the session, the display control and handle, the names and the
    // visible flag.
    CSQLItem(const CSQLItem &other) = default;
    CSQLItem &operator=(const CSQLItem &) = delete;
    virtual ~CSQLItem() = default;

    virtual std::string GetTypeName() const { return {}; }
    virtual std::string GetRemarks() const { return {}; }
    virtual int BuildQualifiedName(std::string &out) const;
    virtual std::string GetQualifiedName() const;
    virtual int BuildQuotedName(std::string &out) const;
    virtual std::string GetQuotedName() const;
    virtual CSQLTable *GetTable() const { return nullptr; }
    // Walk the columns of a table by list position; null for other items.
    virtual CSQLField *GetFirstColumn(size_t &position) const;
    virtual CSQLField *GetNextColumn(size_t &position) const;
    virtual int GetColumnCount() const { return 0; }
    // The item's image in the selection tree: 0 a table, 1 a field, -1 none.
    virtual int GetImage() const { return -1; }
    virtual void SetTable(CSQLTable *) {}
    virtual std::string GetDisplayName() const { return displayName; }
    virtual void LookupDisplayName() {}
    virtual void LookupVisibility() {}
    virtual BOOL IsVisible() const { return visible; }
    virtual std::string GetFullDisplayName() const { return displayName; }
    // A table appends the field, becomes its table and gives it its own
    // display control; returns the new count. Other items do nothing.
    virtual int AppendColumn(CSQLField *) { return 0; }
    // A table takes the field out of its list without deleting it.
    virtual BOOL RemoveColumn(CSQLField *) { return FALSE; }

    // Equal qualified names without regard to case.
    BOOL IsSameItem(const CSQLItem &other) const;
    BOOL IsDifferentItem(const CSQLItem &other) const { return !IsSameItem(other); }

    CODBCSession *GetSession() const { return session; }
    void SetSession(CODBCSession *owner) { session = owner; }
    const std::string &GetName() const { return name; }
    void SetName(std::string_view text) { name = text; }
    void SetDisplayName(std::string_view text) { displayName = text; }
    void SetVisible(BOOL flag) { visible = flag; }
    void *GetDisplayControl() const { return displayControl; }
    intptr_t GetDisplayHandle() const { return displayHandle; }
    void SetDisplay(void *control, intptr_t handle)
    {
        displayControl = control;
        displayHandle = handle;
    }

protected:
    // The session's identifier quote, DBMS name and separators; defaults
    // (no quote, ".") without a session.
    std::string QuoteText() const;
    bool IsTextDbms() const;
    // The name, blanks trimmed, quoted whole or, when split is set and it
    // holds a ".", in two parts around the first ".".
    std::string QuoteNameParts(bool split) const;

    CODBCSession *session = nullptr;
    void *displayControl = nullptr;
    intptr_t displayHandle = 0;
    std::string name;        // the catalog name as the driver returned it
    std::string displayName; // what the wizard shows and uses as the label
    int32_t visible = 1;
};
