// A document: the data of one open file, its views, its title and path,
// the modified flag, loading and saving through an archive (Serialize), and
// the question to save its changes before it closes.
#pragma once
#include "cmd_target.h"
#include "ui_types.h"
#include <exception>
#include <string>
#include <vector>

class Archive;
class DocTemplate;
class FrameWnd;
class Menu;
class View;

class Document : public CmdTarget {
    KV_DECLARE_DYNAMIC(Document)
public:
    Document();
    ~Document() override;

    const std::string &GetTitle() const { return title; }
    virtual void SetTitle(const char *newTitle); // updates the frames' captions
    const std::string &GetPathName() const { return pathName; }
    // Also takes the title from the file's name and (optionally) adds the
    // file to the recent-file list.
    virtual void SetPathName(const char *path, BOOL addToRecentFiles = TRUE);
    DocTemplate *GetDocTemplate() const { return docTemplate; }
    virtual BOOL IsModified();
    virtual void SetModifiedFlag(BOOL modified = TRUE);

    // --- Views
    virtual void AddView(View *view);
    virtual void RemoveView(View *view);
    const std::vector<View *> &GetViews() const { return views; }
    void UpdateAllViews(View *sender, LPARAM hint = 0, CmdTarget *hintObject = nullptr);

    // --- Life and files
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(const char *path);
    // Writes a new file beside the old one and puts it in its place only
    // when it is complete.
    virtual BOOL OnSaveDocument(const char *path);
    // Closes the document's frames and deletes it (when autoDelete).
    virtual void OnCloseDocument();
    virtual void DeleteContents();
    virtual void Serialize(Archive &archive);
    // Asks "Save changes to ...?" while modified; FALSE when the user cancels.
    virtual BOOL SaveModified();
    virtual BOOL CanCloseFrame(FrameWnd *frame);
    virtual void PreCloseFrame(FrameWnd *frame);
    // Saves under the path, or asks for one (Save As) when it is null;
    // refuses a file that another open document was read from.
    virtual BOOL DoSave(const char *path, BOOL replace = TRUE);
    virtual BOOL DoFileSave();
    // The other open document read from or saved to this file, or null.
    Document *OpenElsewhere(const std::string &path) const;
    virtual void ReportSaveLoadException(const char *path, const std::exception *error, BOOL saving, UINT defaultId);
    // The frame menu and accelerators while the document is active; null: the template's.
    virtual Menu *GetDefaultMenu();
    virtual HACCEL GetDefaultAccelerator();

    // The document is deleted when its last view closes.
    BOOL autoDelete = TRUE;

    // The document, then its template.
    BOOL OnCmdMsg(UINT id, int code, void *extra, CmdHandlerInfo *info) override;

    void OnFileClose();
    void OnFileSave();
    void OnFileSaveAs();

protected:
    KV_DECLARE_MESSAGE_MAP()

private:
    friend class DocTemplate;
    std::string title;
    std::string pathName;
    DocTemplate *docTemplate = nullptr;
    BOOL modified = FALSE;
    std::vector<View *> views;
};
