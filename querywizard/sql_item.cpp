#include "sql_item.h"
#include "kelm_text.h"
#include "odbc_session.h"
#include "sql_field.h"
#include "sql_table.h"
#include "string_table.h"

std::string CSQLItem::QuoteText() const { return session ? session->GetQuoteText() : std::string(); }

bool CSQLItem::IsTextDbms() const
{
    return session && EqualsNoCase(session->GetDBMSName(), QwLoadString(IDS_TEXT_DBMS));
}

std::string CSQLItem::QuoteNameParts(bool split) const
{
    const std::string trimmed = TrimBlanks(name);
    if (trimmed.empty())
        return {};
    const std::string quote = QuoteText();
    const size_t dot = trimmed.find('.');
    if (split && dot != std::string::npos)
        return QuoteIdentifier(trimmed.substr(0, dot), quote) + "." + QuoteIdentifier(trimmed.substr(dot + 1), quote);
    return QuoteIdentifier(trimmed, quote);
}

int CSQLItem::BuildQuotedName(std::string &out) const
{
    out = QuoteNameParts(!IsTextDbms());
    return static_cast<int>(out.size());
}

std::string CSQLItem::GetQuotedName() const
{
    std::string out;
    BuildQuotedName(out);
    return out;
}

int CSQLItem::BuildQualifiedName(std::string &out) const { return BuildQuotedName(out); }

std::string CSQLItem::GetQualifiedName() const
{
    std::string out;
    BuildQualifiedName(out);
    return out;
}

CSQLField *CSQLItem::GetFirstColumn(size_t &position) const
{
    position = 0;
    return nullptr;
}

CSQLField *CSQLItem::GetNextColumn(size_t &) const { return nullptr; }

BOOL CSQLItem::IsSameItem(const CSQLItem &other) const
{
    return EqualsNoCase(GetQualifiedName(), other.GetQualifiedName());
}
