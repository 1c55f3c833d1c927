/*
 * Keeps one query, builds its command text and variable labels, and runs the sheet whose pages
 * edit it. The constructor gives the pages pointers to members of this object, so they all work on
 * the same data. GetSyntax prefers the text kept for step 6 and builds a new one only when that is
 * empty; a change of source clears it. MaskPassword puts a token in the password's place, and the
 * object holds at most one token, released at the end. The selected fields' tables are owned
 * through the list and deleted by ReleaseSelection.
 */
#include "database_open.h"
#include "connect_password.h"
#include "kelm_text.h"
#include "kelmodbc_app.h"
#include "password_table.h"
#include "sql_field.h"
#include "sql_table.h"
#include "string_table.h"
#include <unordered_set>

KV_IMPLEMENT_DYNAMIC(CDatabaseOpen, PropertySheet)

KV_BEGIN_MESSAGE_MAP(CDatabaseOpen, PropertySheet)
    MapMessage(WMU_QUERY_CHANGED, &CDatabaseOpen::OnQueryChangedMessage),
    MapWm<WM_DESTROY>(&CDatabaseOpen::OnDestroy),
KV_END_MESSAGE_MAP()

CDatabaseOpen::CDatabaseOpen(UINT captionId, void *parent, int startPage)
    : PropertySheet(captionId ? QwLoadString(captionId).c_str() : "", nullptr, static_cast<UINT>(startPage)),
      showFinish(startPage), caption(captionId ? QwLoadString(captionId) : ""), parent(parent),
      finishShown(startPage != 0)
{
    // Added in GetStep's order, so page index and step index agree and start page 5 is the results
    // page.
    for (int i = 0; i < 6; ++i)
        AddPage(GetStep(i));
    tableList = session.GetTableList();
    for (int i = 0; i < 6; ++i)
        GetStep(i)->SetSession(&session);
    for (int i = 0; i < 6; ++i)
        GetStep(i)->SetFieldList(tableList, &selectedFields);
    tableSelectPage.SetStringMaps(&variableNames, &fieldMap);
    variablesPage.SetData(&steps.variables, &variableNames);
    dataSourcePage.SetData(&steps.dataSource);
    joinsPage.SetData(&steps.joins);
    wherePage.SetData(&steps.where);
    resultsPage.SetData(&steps.results);
    SetWizardMode();
    // The application now holds this pointer, so the destructor has to take it out again.
    CKELMODBCApp::Get().AddQuery(this);
}

CDatabaseOpen::~CDatabaseOpen()
{
    CKELMODBCApp::Get().RemoveQuery(this);
    // The steps are members: their windows go before they do.
    if (GetSafeHwnd())
        DestroyWindow();
    // DestroyWindow above has run OnDestroy, which disconnects the session; the tables go only
    // after the page windows that could show them.
    ReleaseSelection();
    if (passwordToken)
        ReleasePassword(passwordToken);
}

std::string CDatabaseOpen::GetSyntax()
{
    std::string text = parts ? parts->GetResultsText() : steps.results.commandText;
    if (text.empty())
        BuildSyntax(text);
    else if (labelsText.empty())
        labelsText = BuildLabels(); // a text read from a file or edited: the labels still follow the selection
    return text;
}

void CDatabaseOpen::BuildSyntax(std::string &out)
{
    // The password is masked before the quotes are doubled, so that a quote
    // inside it cannot end the masking early.
    std::string connect = session.GetFullConnectString();
    MaskPassword(connect);
    // DSN=Shop's becomes DSN=Shop''s, so the quote does not end the quoted connect part.
    DoubleChar(connect, '\'');
    out = QwLoadString(IDS_SYNTAX_CONNECT) + connect + QwLoadString(IDS_SYNTAX_SELECT);

    std::string fromPart, innerJoins, criteria;
    if (parts) {
        out += parts->GetSelectList();
        parts->BuildFromClause(fromPart, innerJoins);
        criteria = parts->GetWhereClause();
    } else {
        tableSelectPage.GetSelectList(out);
        joinsPage.BuildFromClause(innerJoins, fromPart);
        criteria = wherePage.GetWhereClause();
    }
    out += fromPart;
    // The WHERE word is written only when something follows it, and the joining word only between
    // two non-empty parts: joins J and criteria C give "WHERE J and C", either one alone gives
    // just "WHERE J" or "WHERE C".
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
        // A field without a variable name has nothing to label and is left out.
        if (!variable || variable->empty())
            continue;
        std::string label = field->GetDisplayName().empty() ? field->GetName() : field->GetDisplayName();
        // Quotes inside the label are doubled: variable v1 with the label 5" pipe gives v1 "5""
        // pipe".
        DoubleChar(label, '"');
        entries += *variable + " \"" + label + "\" ";
    }
    return entries.empty() ? std::string() : "VARIABLE LABELS " + entries + ".\n";
}

// With token 7, "PWD=abc;" becomes "PWD=#7;": begin is 4, end is 7, and the three characters
// between them are replaced. A second call releases the token of the first, so one at most is
// held.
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

// Not to be applied twice to the same text: a'b becomes a''b, and a second pass makes four quotes
// of it.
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
    // Several fields can share a table, so the set keeps each table once. Deleting inside the loop
    // would free a table twice, and with it fields the loop has still to read.
    std::unordered_set<CSQLTable *> tables;
    for (CSQLField *field : selectedFields) {
        if (CSQLTable *table = field->GetTable())
            tables.insert(table);
        else
            delete field; // a field without a table belongs to the list alone
    }
    // Emptied before the tables are deleted, as the fields go with them and the list would point
    // to freed memory.
    selectedFields.RemoveAll();
    for (CSQLTable *table : tables)
        delete table;
}

// The steps' resets in step order (steps 1 and 2 keep nothing), then step
// 4's once more.
void CDatabaseOpen::ResetWizard()
{
    ReleaseSelection();
    labelsText.clear();
    for (int i = 0; i < 6; ++i)
        GetStep(i)->Reset();
    wherePage.Reset();
}

// This array alone fixes the step order, which differs from the order in which the pages are
// declared. The casts let a const method hand out pages that can be changed. An index outside 0 to
// 5 gives null.
CDataSourcePropertyBase *CDatabaseOpen::GetStep(int index) const
{
    CDataSourcePropertyBase *const order[] = {
        const_cast<CDataSourceSelection *>(&dataSourcePage), const_cast<CTableSelect *>(&tableSelectPage),
        const_cast<CJoinsPage *>(&joinsPage),                const_cast<CWherePage *>(&wherePage),
        const_cast<CDefineVariables *>(&variablesPage),      const_cast<CResultsPage *>(&resultsPage)};
    return index >= 0 && index < 6 ? order[index] : nullptr;
}

LRESULT CDatabaseOpen::OnQueryChanged(WPARAM code, LPARAM item)
{
    // The kept text contains the old source's connect string, so it must be built anew.
    if (code == QC_SOURCE_CHANGED)
        steps.results.commandText.clear();
    // Tested as a range, so the field codes have to stay together, with QC_FIELD_REMOVED lowest
    // and QC_FIELD_ADDED highest.
    if (code < QC_FIELD_REMOVED || code > QC_FIELD_ADDED)
        return 0;
    // Indexes count from 0, so 3 is step 4. Step 1, index 0, is not told.
    for (int index : {3, 2, 4, 1, 5})
        GetStep(index)->OnQueryChanged(code, item);
    return 0;
}

INT_PTR CDatabaseOpen::RunWizard(Window *owner)
{
    // The button state is set back before each run, so nothing carries over from an earlier run of
    // the same object.
    SetStartPage(showFinish);
    finishShown = showFinish != 0;
    stepButtons = PSWIZB_NEXT;
    parentWindow = owner;
    const INT_PTR result = DoModal();
    parentWindow = nullptr;
    return result;
}

LRESULT CDatabaseOpen::OnQueryChangedMessage(WPARAM code, LPARAM item)
{
    return OnQueryChanged(code, item);
}

BOOL CDatabaseOpen::OnInitDialog()
{
    session.SetOwnerWindow(this);
    const BOOL result = PropertySheet::OnInitDialog();
    ArrangeButtons();
    // Flags set before the sheet had a window were only stored; they reach the buttons here.
    ApplyButtons();
    return result;
}

// Back, Next, Finish and Cancel side by side from the right edge, so that
// Finish can show beside Next.
void CDatabaseOpen::ArrangeButtons()
{
    Window *back = GetDlgItem(ID_WIZBACK), *next = GetDlgItem(ID_WIZNEXT);
    Window *finish = GetDlgItem(ID_WIZFINISH), *cancel = GetDlgItem(IDCANCEL);
    if (!back || !next || !finish || !cancel)
        return;
    RECT nextRect, cancelRect;
    next->GetWindowRect(&nextRect);
    cancel->GetWindowRect(&cancelRect);
    ScreenToClient(&nextRect);
    ScreenToClient(&cancelRect);
    // The distance from Next to Cancel serves as the spacing. With Next at 200 and Cancel at 285
    // the step is 85: Finish goes to 200, Next to 115 and Back to 30. Both rectangles are read
    // before any button moves.
    const int step = cancelRect.left - nextRect.left;
    const int width = nextRect.right - nextRect.left, height = nextRect.bottom - nextRect.top;
    finish->MoveWindow(cancelRect.left - step, nextRect.top, width, height);
    next->MoveWindow(cancelRect.left - 2 * step, nextRect.top, width, height);
    back->MoveWindow(cancelRect.left - 3 * step, nextRect.top, width, height);
}

void CDatabaseOpen::SetStepButtons(DWORD flags)
{
    stepButtons = flags;
    ApplyButtons();
}

void CDatabaseOpen::ShowFinishButton(BOOL show)
{
    finishShown = show;
    ApplyButtons();
}

void CDatabaseOpen::ApplyButtons()
{
    // Without a window the callers' values stay stored until OnInitDialog applies them.
    if (!GetSafeHwnd())
        return;
    if (Window *back = GetDlgItem(ID_WIZBACK))
        back->EnableWindow((stepButtons & PSWIZB_BACK) != 0);
    if (Window *next = GetDlgItem(ID_WIZNEXT)) {
        next->ShowWindow(SW_SHOW);
        next->EnableWindow((stepButtons & PSWIZB_NEXT) != 0);
    }
    if (Window *finish = GetDlgItem(ID_WIZFINISH)) {
        // Once finishShown is set the button stays visible whatever the flags say, but only
        // PSWIZB_FINISH enables it.
        const bool shown = finishShown || (stepButtons & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH));
        finish->ShowWindow(shown ? SW_SHOW : SW_HIDE);
        finish->EnableWindow(shown && (stepButtons & PSWIZB_FINISH));
    }
}

void CDatabaseOpen::OnDestroy()
{
    // An exception from the disconnect is dropped, so that the owner is still cleared and the
    // message still gets its default handling.
    try {
        session.Disconnect();
    } catch (...) {
    }
    session.SetOwnerWindow(nullptr);
    Default();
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
    // Collects the connect part with doubled delimiters made single, while end keeps counting in
    // the text as written. From DSN=a''b' it collects DSN=a'b and stops at the last quote, so the
    // replace below covers the whole doubled form. Without a closing delimiter it runs to the end
    // of the text.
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
    // The positions still fit, as connect has not changed since they were found. If no password
    // was found in either place, the value becomes empty and MaskPassword leaves it so.
    connect.replace(valueBegin, valueEnd - valueBegin, password);
    MaskPassword(connect);
    // Doubled only after the masking, as in BuildSyntax, because the positions of the password are
    // found in the undoubled text.
    DoubleChar(connect, delimiter);
    text.replace(begin, end - begin, connect);
}
