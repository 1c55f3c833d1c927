// Document templates: what a kind of document is made of (document,
// frame and view classes, created dynamically) and its resources (the
// frame menu, accelerators and the document string, all under one resource
// id). The document string holds, separated by '\n': the window title,
// the document name, the name of new files, the filter name, the filter
// extension, the file type's registry id and its name.
#pragma once
#include "cmd_target.h"
#include "menu.h"
#include "ui_types.h"
#include <string>
#include <vector>

class DocTemplate;
class Document;
class FrameWnd;
class View;

// What a frame is created with: the view class for its pane and the document.
struct CreateContext {
    const RuntimeClass *newViewClass = nullptr;
    Document *currentDoc = nullptr;
    DocTemplate *newDocTemplate = nullptr;
    View *lastView = nullptr;
    FrameWnd *currentFrame = nullptr;
};

class DocTemplate : public CmdTarget {
    KV_DECLARE_DYNAMIC(DocTemplate)
public:
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
    enum Confidence { noAttempt, maybeAttemptForeign, maybeAttemptNative, yesAttemptForeign, yesAttemptNative,
                      yesAlreadyOpen };

    DocTemplate(UINT resourceId, const RuntimeClass *documentClass, const RuntimeClass *frameClass,
                const RuntimeClass *viewClass);
    ~DocTemplate() override;

    // Loads the document string, the shared menu and the accelerators.
    virtual void LoadTemplate();
    virtual BOOL GetDocString(std::string &text, DocStringIndex index) const;
    UINT GetResourceId() const { return resourceId; }
    Menu *GetSharedMenu() { return menu.GetSafeHmenu() ? &menu : nullptr; }
    HACCEL GetSharedAccelerator() const { return accelerators; }

    // A new document (null path) or the file opened; null on failure.
    virtual Document *OpenDocumentFile(const char *path, BOOL makeVisible = TRUE) = 0;
    virtual Document *CreateNewDocument();
    virtual FrameWnd *CreateNewFrame(Document *document, FrameWnd *other);
    virtual void InitialUpdateFrame(FrameWnd *frame, Document *document, BOOL makeVisible = TRUE);
    virtual void SetDefaultTitle(Document *document) = 0;
    // How well the file suits this template: open already, by its extension, or not.
    virtual Confidence MatchDocType(const char *path, Document *&match);

    virtual void AddDocument(Document *document);
    virtual void RemoveDocument(Document *document);
    const std::vector<Document *> &GetDocuments() const { return documents; }
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL endSession);

    // The OLE resources, kept for the programs that name them.
    void SetContainerInfo(UINT inPlaceId) { containerId = inPlaceId; }
    void SetServerInfo(UINT embeddedId, UINT inPlaceId = 0, const RuntimeClass *inPlaceFrameClass = nullptr,
                       const RuntimeClass *serverViewClass = nullptr);

protected:
    UINT resourceId;
    const RuntimeClass *documentClass;
    const RuntimeClass *frameClass;
    const RuntimeClass *viewClass;
    std::string docString;
    Menu menu;
    HACCEL accelerators = nullptr;
    std::vector<Document *> documents;
    UINT containerId = 0;
    UINT serverEmbeddedId = 0, serverInPlaceId = 0;
    const RuntimeClass *inPlaceFrameClass = nullptr;
};

// Any number of documents, each in its own child frame of an MDI frame.
class MultiDocTemplate : public DocTemplate {
public:
    using DocTemplate::DocTemplate;
    Document *OpenDocumentFile(const char *path, BOOL makeVisible = TRUE) override;
    // The new-file name and a number: "Dorvin1", "Dorvin2", ...
    void SetDefaultTitle(Document *document) override;

private:
    UINT untitledCount = 0;
};

// One document at a time in the main frame.
class SingleDocTemplate : public DocTemplate {
public:
    using DocTemplate::DocTemplate;
    Document *OpenDocumentFile(const char *path, BOOL makeVisible = TRUE) override;
    void SetDefaultTitle(Document *document) override;
};
