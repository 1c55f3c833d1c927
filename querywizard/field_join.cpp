/*
 * Turns joins into SQL text and moves them to and from a query file's archive. StoreFieldAndTable
 * and LoadFieldAndTable mirror each other record by record, so a change to one needs the same
 * change in the other. Both outer joins share AppendOuterJoin and choose the kept side by the
 * order of the arguments.
 */
#include "field_join.h"
#include "query_archive.h"
#include "sql_field.h"
#include "sql_table.h"
#include "string_table.h"

namespace {

// A field's record and then its table's record without the field list.
void StoreFieldAndTable(Archive &ar, CSQLField *field)
{
    // Empty objects fill in for a null field or a missing table, so the archive holds two records
    // per field and the loader stays in step.
    CSQLField noField;
    CSQLTable noTable;
    (field ? *field : noField).Serialize(ar);
    CSQLTable &table = field && field->GetTable() ? *field->GetTable() : noTable;
    // This is the live table, not a copy, so its flag is turned off just for this record and then
    // restored.
    const BOOL withFields = table.HasWithFields();
    table.SetWithFields(FALSE);
    table.Serialize(ar);
    table.SetWithFields(withFields);
}

void LoadFieldAndTable(Archive &ar, CSQLField *&field)
{
    if (!field)
        field = new CSQLField;
    field->Serialize(ar);
    if (!field->GetTable()) {
        field->SetTable(new CSQLTable);
        field->SetOwnsTable(TRUE);
    }
    // The record was stored with this flag off, so it has to be off before reading too.
    field->GetTable()->SetWithFields(FALSE);
    field->GetTable()->Serialize(ar);
}

// The table's qualified name, a blank and its quoted alias.
std::string TablePart(const CSQLField *field)
{
    std::string name;
    if (const CSQLTable *table = field ? field->GetTable() : nullptr) {
        table->BuildQualifiedName(name);
        name += ' ';
        name += table->GetAliasQuoted();
    }
    return name;
}

std::string Reference(const CSQLField *field) { return field ? field->GetSelectReference() : std::string(); }

} // namespace

CFieldJoin::~CFieldJoin()
{
    // Either pointer may be null, as in a join fresh from Create; delete then does nothing.
    delete firstField;
    delete secondField;
}

std::unique_ptr<CFieldJoin> CFieldJoin::Create(UINT kind)
{
    switch (kind) {
    case IDC_INNER_JOIN:
        return std::make_unique<CInnerJoin>();
    case IDC_LEFT_OUTER_JOIN:
        return std::make_unique<CLeftOuterJoin>();
    case IDC_RIGHT_OUTER_JOIN:
        return std::make_unique<CRightOuterJoin>();
    default:
        return nullptr;
    }
}

void CFieldJoin::SerializeFields(Archive &ar)
{
    if (ar.IsStoring()) {
        StoreFieldAndTable(ar, firstField);
        StoreFieldAndTable(ar, secondField);
    } else {
        LoadFieldAndTable(ar, firstField);
        LoadFieldAndTable(ar, secondField);
    }
}

void CFieldJoin::Serialize(Archive &ar)
{
    SerializeFields(ar);
    SerializeVersion(ar);
}

void CRightOuterJoin::Serialize(Archive &ar) { SerializeFields(ar); }

void CFieldJoin::BindAfterLoading(CODBCSession *session)
{
    for (CSQLField *field : {firstField, secondField}) {
        if (!field)
            continue;
        field->SetSession(session);
        if (CSQLTable *table = field->GetTable()) {
            table->SetSession(session);
            field->SetOwnsTable(TRUE);
        }
    }
}

void CInnerJoin::AppendSQL(std::string &out) const
{
    out += FormatStringS(QwLoadString(IDS_INNER_JOIN), {Reference(GetFirstField()), Reference(GetSecondField())});
}

void CFieldJoin::AppendOuterJoin(std::string &out, const CSQLField *kept, const CSQLField *other)
{
    out += FormatStringS(QwLoadString(IDS_OUTER_JOIN),
                         {TablePart(kept), TablePart(other), Reference(kept), Reference(other)});
}

void CLeftOuterJoin::AppendSQL(std::string &out) const { AppendOuterJoin(out, GetFirstField(), GetSecondField()); }

// Swapping the arguments turns right into left: with first field A.x and second B.y, B's table is
// named first and the condition runs B.y = A.x.
void CRightOuterJoin::AppendSQL(std::string &out) const { AppendOuterJoin(out, GetSecondField(), GetFirstField()); }
