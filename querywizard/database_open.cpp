#include "database_open.h"
#include "connect_password.h"
#include "kelm_text.h"
#include "kelmodbc_app.h"
#include "password_table.h"
#include "sql_field.h"
#include "sql_table.h"
#include "string_table.h"
#include <unordered_set>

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
    std::string text = parts ? parts->GetResultsText() : steps.results.commandText;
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
    if (!FindConnectPassword(connect, begin, end) || begin == end)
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

// The steps' resets in step order (steps 1 and 2 keep nothing), then step
// 4's once more, as the sheet calls them.
void CDatabaseOpen::ResetWizard()
{
    ReleaseSelection();
    labelsText.clear();
    steps.joins.ResetJoins();
    steps.where.Reset();
    steps.variables.gridContents.clear();
    steps.variables.reloadFlag = 1;
    variableNames.RemoveAll();
    steps.results.Reset();
    steps.where.Reset();
}

void CDatabaseOpen::RestorePassword(const std::string &source, char delimiter)
{
    std::string &text = steps.results.commandText;
    const std::string opening = std::string("/CONNECT=") + delimiter;
    const size_t start = text.find(opening);
    if (start == std::string::npos)
        return;
    // The connect part ends at the first delimiter that is not doubled.
    const size_t begin = start + opening.size();
    size_t end = begin;
    std::string connect;
    for (; end < text.size(); ++end) {
        if (text[end] == delimiter && !(end + 1 < text.size() && text[end + 1] == delimiter))
            break;
        connect += text[end];
        if (text[end] == delimiter)
            ++end;
    }
    size_t valueBegin = 0, valueEnd = 0;
    if (!FindConnectPassword(connect, valueBegin, valueEnd))
        return;
    std::string password = session.GetPassword();
    if (size_t from = 0, to = 0; password.empty() && FindConnectPassword(source, from, to))
        password = source.substr(from, to - from);
    connect.replace(valueBegin, valueEnd - valueBegin, password);
    MaskPassword(connect);
    DoubleChar(connect, delimiter);
    text.replace(begin, end - begin, connect);
}
