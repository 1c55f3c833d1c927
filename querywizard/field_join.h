// A join between a field of one table of the query and a field of another,
// of one of three kinds. Each join owns its two field objects (its own
// copies); a field owns its table only when its owns-table flag is set, as
// it is for joins read from a query file.
//
#pragma once
#include "platform/win_types.h"
#include <memory>
#include <string>

class Archive;
class CODBCSession;
class CSQLField;

// The join kinds: each number is also the control id of the kind's radio
// button, the command id of its toolbar button and the kind stored in files.
constexpr UINT IDC_INNER_JOIN = 1020;
constexpr UINT IDC_LEFT_OUTER_JOIN = 1051;
constexpr UINT IDC_RIGHT_OUTER_JOIN = 1052;

class CFieldJoin {
public:
    CFieldJoin() = default;
    // Takes ownership of both fields.
    CFieldJoin(CSQLField *first, CSQLField *second) : secondField(second), firstField(first) {}
    // Deletes both fields.
    virtual ~CFieldJoin();
    CFieldJoin(const CFieldJoin &) = delete;
    CFieldJoin &operator=(const CFieldJoin &) = delete;

    // A new empty join of the kind, or null for a kind that is none of the three.
    static std::unique_ptr<CFieldJoin> Create(UINT kind);

    virtual UINT GetKind() const = 0;
    // Appends the join's share of the command text: an inner join's
    // condition for the WHERE clause, an outer join's FROM piece.
    virtual void AppendSQL(std::string &out) const = 0;
    // The record: the first field, its table alone (without its field
    // list), the second field, its table alone; inner and left outer joins
    // then add a version byte. Loading creates what is missing: fields,
    // and for a field without a table a table the field then owns.
    virtual void Serialize(Archive &ar);

    CSQLField *GetFirstField() const { return firstField; }
    CSQLField *GetSecondField() const { return secondField; }
    // Replace the pointer without deleting the old field (its new owner
    // takes it over).
    void SetFirstField(CSQLField *field) { firstField = field; }
    void SetSecondField(CSQLField *field) { secondField = field; }
    // Gives both fields and their tables the session and makes each field
    // own its table, as a join read from a file is bound to its editor.
    void BindAfterLoading(CODBCSession *session);

protected:
    void SerializeFields(Archive &ar);
    // The outer-join piece with the preserved side first.
    static void AppendOuterJoin(std::string &out, const CSQLField *kept, const CSQLField *other);

private:
    CSQLField *secondField = nullptr; // the field dragged onto the other one
    CSQLField *firstField = nullptr;  // the field dropped on
};

class CInnerJoin : public CFieldJoin {
public:
    using CFieldJoin::CFieldJoin;
    UINT GetKind() const override { return IDC_INNER_JOIN; }
    // "<first field> = <second field> "
    void AppendSQL(std::string &out) const override;
};

class CLeftOuterJoin : public CFieldJoin {
public:
    using CFieldJoin::CFieldJoin;
    UINT GetKind() const override { return IDC_LEFT_OUTER_JOIN; }
    // "{ oj <first table> LEFT OUTER JOIN <second table> ON <first> = <second> } "
    void AppendSQL(std::string &out) const override;
};

class CRightOuterJoin : public CFieldJoin {
public:
    using CFieldJoin::CFieldJoin;
    UINT GetKind() const override { return IDC_RIGHT_OUTER_JOIN; }
    // The left outer join with the sides exchanged: every row of the second
    // field's table.
    void AppendSQL(std::string &out) const override;
    // The four records without the version byte.
    void Serialize(Archive &ar) override;
};
