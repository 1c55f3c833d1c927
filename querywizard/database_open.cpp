#include "database_open.h"
#include "kelm_text.h"
#include "kelmodbc_app.h"
#include "password_table.h"
#include "sql_field.h"
#include "sql_table.h"
#include "string_table.h"
#include <unordered_set>

namespace {

// The span [begin, end) of the password item's value in a connect string,
// or false. Items are separated by ';'; a value in braces runs to its
// closing brace ("}}" inside stands for one).
bool FindPasswordValue(const std::string &connect, size_t &begin, size_t &end)
{
    const std::string keyword = QwLoadString(IDS_PWD_KEYWORD); // "PWD="
    const std::string key = keyword.substr(0, keyword.size() - 1);
    for (size_t item = 0; item < connect.size();) {
        const size_t equals = connect.find('=', item);
        const size_t semicolon = connect.find(';', item);
        if (equals == std::string::npos)
            return false;
        if (semicolon < equals) {
            item = semicolon + 1;
            continue;
        }
        size_t valueEnd = equals + 1;
        if (valueEnd < connect.size() && connect[valueEnd] == '{') {
            for (++valueEnd; valueEnd < connect.size(); ++valueEnd) {
                if (connect[valueEnd] != '}')
                    continue;
                if (valueEnd + 1 < connect.size() && connect[valueEnd + 1] == '}')
                    ++valueEnd;
                else
                    break;
            }
            valueEnd = std::min(valueEnd + 1, connect.size());
        }
        valueEnd = std::min(connect.find(';', valueEnd), connect.size());
        if (EqualsNoCase(TrimBlanks(connect.substr(item, equals - item)), key)) {
            begin = equals + 1;
            end = valueEnd;
            return true;
        }
        item = valueEnd + 1;
    }
    return false;
}

} // namespace

CDatabaseOpen::CDatabaseOpen(UINT captionId, void *parent, int startPage)
    : showFinish(startPage), caption(captionId ? QwLoadString(captionId) : ""), parent(parent)
{
    tableList = session.GetTableList();
    CKELMODBCApp::Get().AddQuery(this);
}

CDatabaseOpen::~CDatabaseOpen()
{
    CKELMODBCApp::Get().RemoveQuery(this);
    ReleaseSelection();
    if (passwordToken)
        ReleasePassword(passwordToken);
}

std::string CDatabaseOpen::GetSyntax()
{
    std::string text = parts ? parts->GetResultsText() : std::string();
    if (text.empty())
        BuildSyntax(text);
    return text;
}

void CDatabaseOpen::BuildSyntax(std::string &out)
{
    // The password is masked before the quotes are doubled, so that a quote
    // inside it cannot end the masking early.
    std::string connect = session.GetFullConnectString();
    MaskPassword(connect);
    DoubleChar(connect, '\'');
    out = QwLoadString(IDS_SYNTAX_CONNECT) + connect + QwLoadString(IDS_SYNTAX_SELECT);

    std::string fromPart, innerJoins, criteria;
    if (parts) {
        out += parts->GetSelectList();
        parts->BuildFromClause(fromPart, innerJoins);
        criteria = parts->GetWhereClause();
    }
    out += fromPart;
    if (!innerJoins.empty() || !criteria.empty()) {
        out += QwLoadString(IDS_SYNTAX_WHERE) + innerJoins;
        if (!innerJoins.empty() && !criteria.empty())
            out += QwLoadString(IDS_SYNTAX_AND);
        out += criteria;
    }
    out += ".";
    labelsText = BuildLabels();
}

std::string CDatabaseOpen::BuildLabels() const
{
    std::string entries;
    for (const CSQLField *field : selectedFields) {
        const std::string *variable = variableNames.Find(field->GetQualifiedName());
        if (!variable || variable->empty())
            continue;
        std::string label = field->GetDisplayName().empty() ? field->GetName() : field->GetDisplayName();
        DoubleChar(label, '"');
        entries += *variable + " \"" + label + "\" ";
    }
    return entries.empty() ? std::string() : "VARIABLE LABELS " + entries + ".\n";
}

void CDatabaseOpen::MaskPassword(std::string &connect)
{
    size_t begin = 0, end = 0;
    if (!FindPasswordValue(connect, begin, end) || begin == end)
        return;
    const uint16_t token = RegisterPassword(connect.substr(begin, end - begin));
    if (passwordToken)
        ReleasePassword(passwordToken);
    passwordToken = token;
    std::string mask(1, '#');
    mask += std::to_string(token);
    connect.replace(begin, end - begin, mask);
}

void CDatabaseOpen::DoubleChar(std::string &text, char character)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        out += c;
        if (c == character)
            out += c;
    }
    text = std::move(out);
}

void CDatabaseOpen::EmptyVariableNames()
{
    if (!finished)
        variableNames.RemoveAll();
}

void CDatabaseOpen::ReleaseSelection()
{
    std::unordered_set<CSQLTable *> tables;
    for (CSQLField *field : selectedFields) {
        if (CSQLTable *table = field->GetTable())
            tables.insert(table);
        else
            delete field; // a field without a table belongs to the list alone
    }
    selectedFields.RemoveAll();
    for (CSQLTable *table : tables)
        delete table;
}

void CDatabaseOpen::ResetWizard()
{
    ReleaseSelection();
    labelsText.clear();
}
