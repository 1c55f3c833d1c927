#include "entry_points.h"
#include "database_open.h"
#include "kelmodbc_app.h"
#include "message_box.h"
#include "platform/exceptions.h"
#include "platform/ui/property_sheet.h"
#include "prompt_expand.h"
#include "query_file.h"
#include "string_table.h"
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// A copy in a block of at least size bytes from the C allocator, or null.
char *CopyToBlock(const std::string &text, size_t size)
{
    char *block = static_cast<char *>(std::malloc(size));
    if (block) {
        std::memcpy(block, text.data(), text.size());
        block[text.size()] = '\0';
    }
    return block;
}

int Length(const std::string &text) { return text.size() > INT_MAX ? INT_MAX : static_cast<int>(text.size()); }

CDatabaseOpen *FindQuery(QUERY_HANDLE query) { return CKELMODBCApp::Get().FindQuery(query); }

// One message for a query file that failed, naming it once: what failed
// and why (the cause without the file's name again).
void ReportFileError(const char *path, const std::exception &error, bool saving)
{
    std::string text = QwLoadString(saving ? IDS_QUERY_FILE_NOT_WRITTEN : IDS_QUERY_FILE_NOT_READ);
    if (const size_t at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, std::string("\"") + path + "\"");
    std::string cause;
    if (const auto *fileError = dynamic_cast<const FileException *>(&error))
        cause = fileError->GetOsError() ? std::strerror(fileError->GetOsError()) : FileException::CauseText(fileError->GetCause());
    else if (dynamic_cast<const ArchiveException *>(&error))
        cause = QwLoadString(IDS_NOT_A_QUERY_FILE);
    else
        cause = error.what();
    if (!cause.empty())
        text += "\n" + cause;
    QwMessageBox(text, QwBoxIcon::exclamation);
}

// The text handed out after Finish: prompts resolved, the password warning
// and "Execute." around it unless the output choice hands it over as it is,
// then a line feed and the variable labels.
int FinishedText(CDatabaseOpen &query, char **text, int *flag)
{
    std::string syntax = query.GetSyntax();
    char *expanded = nullptr;
    const int answer = ExpandQueryPrompts(syntax.c_str(), &expanded, 1);
    if (answer != QUERY_STATUS_OK && answer != QUERY_STATUS_NO_PROMPT) {
        std::free(expanded);
        query.ResetWizard();
        return QUERY_STATUS_PROMPT_FAILED;
    }
    if (expanded) {
        syntax = expanded;
        std::free(expanded);
    }
    const int handedAsIs = query.GetStepData().results.outputChoice == RESULTS_CHOICE_TEXT ? 1 : 0;
    if (flag)
        *flag = handedAsIs;
    if (!handedAsIs)
        syntax = QwLoadString(IDS_PASSWORD_WARNING) + syntax + QwLoadString(IDS_SYNTAX_EXECUTE);
    syntax += '\n';
    syntax += query.GetLabelsText();
    char *block = CopyToBlock(syntax, std::max(2 * syntax.size(), syntax.size() + 1));
    if (text)
        *text = block;
    else
        std::free(block);
    query.ReleaseSelection();
    query.ResetWizard();
    return block ? QUERY_STATUS_OK : QUERY_STATUS_NO_MEMORY;
}

// The caller's window belongs to this library's windowing layer only when
// the caller shares it (a program linked with the library); any other
// handle leaves the wizard without an owner.
Window *OwnerWindow(void *parent)
{
    return parent ? Window::FromHandle(static_cast<HWND>(parent)) : nullptr;
}

// Runs the wizard on the query; the status it ends with.
int RunModally(CDatabaseOpen &query, void *parent, char **text, int *flag)
{
    query.SetModalParent(parent);
    INT_PTR ended = IDCANCEL;
    try {
        ended = query.RunWizard(OwnerWindow(parent));
    } catch (...) {
        ended = IDCANCEL;
    }
    query.SetModalParent(nullptr);
    if (ended == static_cast<INT_PTR>(ID_WIZFINISH))
        return FinishedText(query, text, flag);
    query.ResetWizard();
    return QUERY_STATUS_CANCELLED;
}

} // namespace

QUERY_HANDLE RunCaptureWizard(QUERY_HANDLE query, void *parent, char **text, int *flag, int *status, const char *appName)
{
    int answer = QUERY_STATUS_OK;
    QUERY_HANDLE result = query;
    if (text)
        *text = nullptr;
    CKELMODBCApp &app = CKELMODBCApp::Get();
    try {
        if (appName)
            SetWizardAppName(appName);
        app.SetMainWindow(parent);
        CDatabaseOpen *object = query ? FindQuery(query) : nullptr;
        if (query && !object) {
            answer = QUERY_STATUS_BAD_HANDLE;
        } else if (!app.EnsureWindowing()) {
            answer = QUERY_STATUS_NOT_AVAILABLE; // no screen to show the wizard on
        } else {
            if (!object)
                object = new CDatabaseOpen(IDS_QUERY_WIZARD, parent, 0);
            result = object;
            answer = RunModally(*object, parent, text, flag);
        }
    } catch (...) {
        QwMessageBox(QwLoadString(IDS_UNKNOWN_ODBC_EXCEPTION));
    }
    app.SetMainWindow(nullptr);
    if (status)
        *status = answer;
    return result;
}

int DestroyCaptureQuery(QUERY_HANDLE query)
{
    CDatabaseOpen *object = FindQuery(query);
    if (!object)
        return QUERY_STATUS_BAD_HANDLE;
    try {
        delete object;
    } catch (...) {
    }
    return QUERY_STATUS_OK;
}

// A file that cannot be opened, is not a query file or is damaged gives no
// query: the user is told why, and the status says that the path was bad.
QUERY_HANDLE LoadCaptureQuery(const char *path, int *status)
{
    int answer = QUERY_STATUS_BAD_ARGUMENT;
    CDatabaseOpen *query = nullptr;
    if (path) {
        try {
            query = ReadQueryFile(path).release();
            answer = QUERY_STATUS_OK;
        } catch (const std::exception &error) {
            ReportFileError(path, error, false);
        } catch (...) {
            QwMessageBox(QwLoadString(IDS_UNKNOWN_ODBC_EXCEPTION));
        }
    }
    if (status)
        *status = answer;
    return query;
}

// A file that cannot be written is reported and leaves the old file as it
// was; the answer is then -7.
int SaveCaptureQuery(QUERY_HANDLE query, const char *path)
{
    CDatabaseOpen *object = FindQuery(query);
    if (!object)
        return QUERY_STATUS_BAD_HANDLE;
    if (!path)
        return QUERY_STATUS_BAD_ARGUMENT;
    try {
        WriteQueryFile(*object, path);
        return QUERY_STATUS_OK;
    } catch (const std::exception &error) {
        ReportFileError(path, error, true);
    } catch (...) {
        QwMessageBox(QwLoadString(IDS_UNKNOWN_ODBC_EXCEPTION));
    }
    return QUERY_STATUS_BAD_ARGUMENT;
}

int ExpandQueryPrompts(const char *text, char **out, int mode)
{
    if (!text || !out)
        return QUERY_STATUS_BAD_ARGUMENT;
    *out = nullptr;
    try {
        std::string expanded;
        const int result = ExpandPrompts(text, mode, expanded);
        if (result != EXPAND_DONE && result != EXPAND_NO_PROMPT)
            return result;
        if (!expanded.empty() && !(*out = CopyToBlock(expanded, expanded.size() + 10)))
            return QUERY_STATUS_NO_MEMORY;
        return result;
    } catch (...) {
        return QUERY_STATUS_PROMPT_FAILED;
    }
}

int GetQuerySyntaxLength(QUERY_HANDLE query)
{
    CDatabaseOpen *object = FindQuery(query);
    if (!object)
        return QUERY_STATUS_BAD_HANDLE;
    try {
        return Length(object->GetSyntax());
    } catch (...) {
        return QUERY_STATUS_PROMPT_FAILED;
    }
}

int GetQuerySyntax(QUERY_HANDLE query, char **out)
{
    CDatabaseOpen *object = FindQuery(query);
    if (!object)
        return QUERY_STATUS_BAD_HANDLE;
    if (!out)
        return QUERY_STATUS_BAD_ARGUMENT;
    *out = nullptr;
    try {
        std::string expanded;
        const int result = ExpandPrompts(object->GetSyntax(), 1, expanded);
        if (result != EXPAND_DONE && result != EXPAND_NO_PROMPT)
            return QUERY_STATUS_PROMPT_FAILED;
        expanded += '\n';
        expanded += object->GetLabelsText();
        if (!(*out = CopyToBlock(expanded, expanded.size() + 1)))
            return QUERY_STATUS_PROMPT_FAILED;
        return Length(expanded);
    } catch (...) {
        return QUERY_STATUS_PROMPT_FAILED;
    }
}

int SetQueryFlag(QUERY_HANDLE query, int)
{
    CDatabaseOpen *object = FindQuery(query);
    if (!object)
        return QUERY_STATUS_BAD_HANDLE;
    object->SetQueryFlag(1);
    return QUERY_STATUS_OK;
}

void SetWizardAppName(const char *name)
{
    try {
        CKELMODBCApp::Get().SetAppName(name);
    } catch (...) {
    }
}
