// The query object of the wizard library: everything the user chose for one
// query (its session, the selected fields, the variable names) and the
// command text built from it:
//   GET CAPTURE ODBC /CONNECT='<connect string>' /SELECT <select list>
//   <FROM part>[ WHERE <joins>[ and ]<criteria>].
// and, separately, "VARIABLE LABELS <name> "<label>" ... ." and a line feed.
// The connect string's password stands in the text only as "#" and a token
// number of this library's private password table.
//
// FIXME: the wizard's windows (the sheet and its six steps) are not here
// yet; until they are, the steps' parts of the text come from CommandParts.
#pragma once
#include "command_parts.h"
#include "odbc_session.h"
#include "sql_lists.h"
#include "string_map.h"
#include <cstdint>
#include <string>

class CDatabaseOpen {
public:
    // The caption's string number, the parent window and the start page: 0
    // for a new query, 5 for one read from a file (Finish shown at once).
    CDatabaseOpen(UINT captionId, void *parent, int startPage);
    CDatabaseOpen() : CDatabaseOpen(0, nullptr, 0) {}
    // Deletes the selected fields' tables and releases the password token.
    virtual ~CDatabaseOpen();
    CDatabaseOpen(const CDatabaseOpen &) = delete;
    CDatabaseOpen &operator=(const CDatabaseOpen &) = delete;

    // The step-6 text when it is not empty, else the text built anew.
    std::string GetSyntax();
    // Builds the command text into out and the variable-labels text.
    void BuildSyntax(std::string &out);
    std::string GetLabelsText() const { return labelsText; }

    // Replaces the value of the connect string's password item ("PWD=", any
    // case; a value in braces included) by "#" and its token. An empty
    // password changes nothing.
    void MaskPassword(std::string &connect);
    // Writes every occurrence of the character twice.
    static void DoubleChar(std::string &text, char character);

    // Empties the variable-name map unless a Finish has run.
    void EmptyVariableNames();
    // Deletes the tables of the selected fields (each once, with its fields)
    // and empties the list.
    void ReleaseSelection();
    // Forgets everything chosen; the session stays connected.
    void ResetWizard();

    void SetQueryFlag(int flag) { queryFlag = flag; }
    int GetQueryFlag() const { return queryFlag; }
    void SetFinished(BYTE flag) { finished = flag; }
    BYTE IsFinished() const { return finished; }
    void SetModalParent(void *window) { parent = window; }
    void *GetModalParent() const { return parent; }
    int GetShowFinish() const { return showFinish; }
    uint16_t GetPasswordToken() const { return passwordToken; }

    CODBCSession &GetSession() { return session; }
    CSQLTables *GetTableList() const { return tableList; }
    CSQLFields &GetSelectedFields() { return selectedFields; }
    StringMap &GetVariableNames() { return variableNames; }
    StringMap &GetFieldMap() { return fieldMap; }
    void SetCommandParts(CommandParts *steps) { parts = steps; }

private:
    std::string BuildLabels() const;

    int helpContext = 0;
    int queryFlag = 0; // set by entry 9; both branches of the text take the same connect string
    CSQLTables *tableList = nullptr;
    CSQLFields selectedFields; // the fields belong to their tables
    CODBCSession session;
    StringMap variableNames; // a field's qualified name -> its variable name
    StringMap fieldMap;      // the second map steps 2 and 5 share
    uint16_t passwordToken = 0;
    std::string labelsText;
    int showFinish = 0;
    BYTE finished = 0;
    std::string caption;
    void *parent = nullptr;
    CommandParts *parts = nullptr;
};
