// The query object of the wizard library: everything the user chose for one
// query (its session, the selected fields, the variable names) and the
// command text built from it:
//   GET CAPTURE ODBC /CONNECT='<connect string>' /SELECT <select list>
//   <FROM part>[ WHERE <joins>[ and ]<criteria>].
// and, separately, "VARIABLE LABELS <name> "<label>" ... ." and a line feed.
// The connect string's password stands in the text only as "#" and a token
// number of this library's private password table.
//
// A query file is this object stored: its session, its selected fields and
// what each step keeps (WizardStepData).
//
// The query object is also the wizard: a wizard-mode property sheet whose
// six steps share its session and selected fields and tell each other of
// changes through WMU_QUERY_CHANGED, which the sheet passes on to them.
#pragma once
#include "command_parts.h"
#include "data_source_selection.h"
#include "later_steps.h"
#include "odbc_session.h"
#include "platform/ui/property_sheet.h"
#include "query_messages.h"
#include "results_page.h"
#include "sql_lists.h"
#include "string_map.h"
#include "table_select.h"
#include "wizard_step_data.h"
#include <cstdint>
#include <string>

class CDatabaseOpen : public PropertySheet, public SessionOwner {
    KV_DECLARE_DYNAMIC(CDatabaseOpen)
public:
    // The caption's string number, the parent window and the start page: 0
    // for a new query, 5 for one read from a file (Finish shown at once).
    CDatabaseOpen(UINT captionId, void *parent, int startPage);
    CDatabaseOpen() : CDatabaseOpen(0, nullptr, 0) {}
    // Deletes the selected fields' tables and releases the password token.
    ~CDatabaseOpen() override;
    CDatabaseOpen(const CDatabaseOpen &) = delete;
    CDatabaseOpen &operator=(const CDatabaseOpen &) = delete;

    // The step-6 text when it is not empty, else the text built anew; the
    // variable labels are built from the selection either way.
    std::string GetSyntax();
    // Builds the command text into out and the variable-labels text.
    void BuildSyntax(std::string &out);
    std::string GetLabelsText() const { return labelsText; }

    // Replaces the value of the connect string's password item ("PWD=", any
    // case; a value in braces included) by "#" and its token. An empty
    // password changes nothing.
    void MaskPassword(std::string &connect);
    // Puts the stored password back into the connect part of the step-6
    // text (after "/CONNECT=" and the delimiter, up to the delimiter that
    // ends it) in place of its mask, and masks it again, so that the text
    // holds this library's token for it. The password is the session's, or
    // the source's password item when the session has none. A text without
    // a password item stays as it is.
    void RestorePassword(const std::string &source, char delimiter);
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

    // The query file: version, the 21 bytes "KELM ODBC Query File" and 0x1A,
    // the session, the selected fields with their tables, the six steps'
    // records. Loading is done on a new, empty query; a damaged file raises
    // ArchiveException and the object is to be deleted.
    void Serialize(Archive &ar);

    CODBCSession &GetSession() { return session; }
    WizardStepData &GetStepData() { return steps; }
    // An outer join with more than two tables becomes inner (with a
    // message) before the text is built on Finish from any step.
    void CheckOuterJoinTables() { joinsPage.CheckOuterJoinTables(); }
    CSQLTables *GetTableList() const { return tableList; }
    CSQLFields &GetSelectedFields() { return selectedFields; }
    StringMap &GetVariableNames() { return variableNames; }
    StringMap &GetFieldMap() { return fieldMap; }
    // Replaces the steps' parts of the command text (for tests and callers
    // without windows); null returns them to the steps.
    void SetCommandParts(CommandParts *steps) { parts = steps; }

    // The wizard's buttons: PSWIZB_BACK and PSWIZB_NEXT enable Back and
    // Next, PSWIZB_FINISH enables Finish, PSWIZB_DISABLEDFINISH shows it
    // disabled. Next stays in its place; Finish shows beside it once shown.
    void SetStepButtons(DWORD flags);
    void ShowFinishButton(BOOL show);
    DWORD GetStepButtons() const { return stepButtons; }

    // The steps in step order (0 to 5).
    CDataSourcePropertyBase *GetStep(int index) const;
    CDataSourceSelection &GetDataSourceStep() { return dataSourcePage; }
    CTableSelect &GetTableSelectStep() { return tableSelectPage; }
    CWherePage &GetWhereStep() { return wherePage; }
    CDefineVariables &GetVariablesStep() { return variablesPage; }
    CResultsPage &GetResultsStep() { return resultsPage; }

    // Runs the wizard modally over the owner, from the start page; the
    // command that ended it (ID_WIZFINISH, IDCANCEL) or -1.
    INT_PTR RunWizard(Window *owner);

    // The change notice: passed on to steps 4, 3, 5, 2 and 6.
    LRESULT OnQueryChanged(WPARAM code, LPARAM item) override;
    BOOL OnInitDialog() override;

protected:
    LRESULT OnQueryChangedMessage(WPARAM code, LPARAM item);
    void OnDestroy();
    KV_DECLARE_MESSAGE_MAP()

private:
    void ArrangeButtons();
    void ApplyButtons();

    std::string BuildLabels() const;
    // The selected fields: LONG count; per field its record, then LONG 1
    // and its table's record (without fields) the first time the table
    // comes, else LONG 0 and the table's key (its qualified name).
    void StoreSelectedFields(Archive &ar);
    void LoadSelectedFields(Archive &ar);

    int helpContext = 0;
    int queryFlag = 0; // set by entry 9; both branches of the text take the same connect string
    CSQLTables *tableList = nullptr;
    CSQLFields selectedFields; // the fields belong to their tables
    CODBCSession session;
    StringMap variableNames; // a field's qualified name -> its variable name
    StringMap fieldMap;      // the second map steps 2 and 5 share
    WizardStepData steps;
    CDataSourceSelection dataSourcePage;
    CTableSelect tableSelectPage;
    CJoinsPage joinsPage;
    CWherePage wherePage;
    CResultsPage resultsPage;
    CDefineVariables variablesPage;
    uint16_t passwordToken = 0;
    std::string labelsText;
    int showFinish = 0;
    BYTE finished = 0;
    std::string caption;
    void *parent = nullptr;
    CommandParts *parts = nullptr;
    DWORD stepButtons = PSWIZB_NEXT;
    BOOL finishShown = FALSE;
};
