// The library's application object: its display name (the caption of its
// messages), its help file, the caller's window while an entry runs, and the
// query objects it has handed out, so that every handle a caller passes in
// can be checked before it is used.
#pragma once
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class CDatabaseOpen;
class QApplication;

class CKELMODBCApp {
public:
    // The one application object, started on first use.
    static CKELMODBCApp &Get();

    // Replaces the display name with a copy of the text; a null text, or the
    // text that already is the display name, changes nothing.
    virtual void SetAppName(const char *name);
    const std::string &GetAppName() const { return appName; }
    // The help file in the library's folder with its secondary window.
    const std::string &GetHelpFilePath() const { return helpFilePath; }

    // Whether the wizard's windows can be shown: the host's windowing
    // application, or one the library makes for a host without a toolkit
    // of its own. False for a host with a console application, or when no
    // screen can be reached (the library then ends its own application
    // again rather than ending the host).
    bool EnsureWindowing();

    // The caller's window (a handle of the windowing layer) while an entry
    // runs, else null.
    void *GetMainWindow() const { return mainWindow; }
    void SetMainWindow(void *window) { mainWindow = window; }

    // Handles: a query object counts from its registration to its removal.
    void AddQuery(CDatabaseOpen *query) { queries.insert(query); }
    void RemoveQuery(CDatabaseOpen *query) { queries.erase(query); }
    // The live query object the handle stands for, or null.
    CDatabaseOpen *FindQuery(const void *handle) const;
    size_t GetQueryCount() const { return queries.size(); }

    // The library unloads: the query objects still handed out end with it,
    // and its resources leave the program's.
    virtual ~CKELMODBCApp();

private:
    CKELMODBCApp();
    bool InitInstance();

    std::string appName = "KELMODBC";
    std::string helpFilePath;
    void *mainWindow = nullptr;
    std::unordered_set<CDatabaseOpen *> queries;
    // The application made for a host without one, and the arguments it
    // keeps: the program name and the platforms to try.
    std::unique_ptr<QApplication> ownApplication;
    int argumentCount = 0;
    std::vector<std::string> argumentTexts;
    std::vector<char *> arguments;
};
