/*
 * Builds documents with their frames and views from runtime classes, and opens files or new
 * documents either in a frame each or in one document that is reused. Opening runs in a fixed
 * order: the document, its frame, the contents, then the frame's initial update. A template's list
 * and each document's docTemplate point at each other; AddDocument sets both, and the destructors
 * of the two classes undo the link. MatchDocType tells how well a path suits a template, and finds
 * a document that already has it open.
 */
#include "doc_template.h"
#include "accelerator.h"
#include "app.h"
#include "cursors.h"
#include "document.h"
#include "frame_wnd.h"
#include "mdi_child.h"
#include "mdi_frame.h"
#include "framework_ids.h"
#include "message_box.h"
#include "resources.h"
#include "view.h"
#include <algorithm>
#include <cctype>
#include <filesystem>

KV_IMPLEMENT_DYNAMIC(DocTemplate, CmdTarget)

namespace {

std::string Lower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string NormalPath(const char *path)
{
    std::error_code ec;
    // Resolves links and dots, so two spellings of one path compare equal, and accepts a path
    // whose last parts do not exist. On an error the path is used as given.
    const auto absolute = std::filesystem::weakly_canonical(path, ec);
    return ec ? std::string(path) : absolute.string();
}

} // namespace

DocTemplate::DocTemplate(UINT resourceId, const RuntimeClass *documentClass, const RuntimeClass *frameClass,
                         const RuntimeClass *viewClass)
    : resourceId(resourceId), documentClass(documentClass), frameClass(frameClass), viewClass(viewClass)
{
}

DocTemplate::~DocTemplate()
{
    // The documents are not deleted here. Clearing their pointer keeps ~Document from calling
    // RemoveDocument on a template that is gone.
    for (Document *document : std::vector<Document *>(documents))
        document->docTemplate = nullptr;
}

void DocTemplate::LoadTemplate()
{
    LoadResourceString(resourceId, docString);
    // The two tests let LoadTemplate be called again without loading the menu or the accelerators
    // twice; the document string is read each time.
    if (!menu.GetSafeHmenu())
        menu.LoadMenu(resourceId);
    if (!accelerators)
        accelerators = LoadAccelerators(GetResourceHandle(), resourceId);
}

BOOL DocTemplate::GetDocString(std::string &text, DocStringIndex index) const
{
    // The enum value is the position of the piece, so DocStringIndex must keep the order of the
    // resource string.
    return ExtractSubString(text, docString, static_cast<int>(index));
}

Document *DocTemplate::CreateNewDocument()
{
    // Null when there is no document class or when its object is not a Document.
    auto *document = documentClass ? dynamic_cast<Document *>(documentClass->CreateObject()) : nullptr;
    if (document)
        AddDocument(document);
    return document;
}

FrameWnd *DocTemplate::CreateNewFrame(Document *document, FrameWnd *other)
{
    auto *frame = frameClass ? dynamic_cast<FrameWnd *>(frameClass->CreateObject()) : nullptr;
    if (!frame)
        return nullptr;
    CreateContext context;
    context.newViewClass = viewClass;
    context.currentDoc = document;
    context.newDocTemplate = this;
    context.currentFrame = other;
    if (!frame->LoadFrame(resourceId, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr; // a frame that failed to load has deleted itself
    return frame;
}

void DocTemplate::InitialUpdateFrame(FrameWnd *frame, Document *document, BOOL makeVisible)
{
    frame->InitialUpdateFrame(document, makeVisible);
}

DocTemplate::Confidence DocTemplate::MatchDocType(const char *path, Document *&match)
{
    // Reset first: the caller gets a document here only together with yesAlreadyOpen.
    match = nullptr;
    const std::string wanted = NormalPath(path);
    for (Document *document : documents)
        if (!document->GetPathName().empty() && NormalPath(document->GetPathName().c_str()) == wanted) {
            match = document;
            return yesAlreadyOpen;
        }
    std::string extensions;
    if (GetDocString(extensions, filterExt) && !extensions.empty()) {
        const std::string extension = Lower(std::filesystem::path(path).extension().string());
        size_t start = 0;
        while (start <= extensions.size()) {
            // Without a further ';' the end is the length of the string, and start then passes it
            // and ends the loop. "*.txt;.doc" (10 characters) gives the pieces 0-5 and 6-10, then
            // start is 11. The '*' is dropped, and the dot must stay because extension() returns
            // it too.
            const size_t end = std::min(extensions.find(';', start), extensions.size());
            std::string candidate = Lower(extensions.substr(start, end - start));
            if (!candidate.empty() && candidate[0] == '*')
                candidate.erase(0, 1);
            if (!candidate.empty() && candidate == extension)
                return yesAttemptNative;
            start = end + 1;
        }
    }
    // An unknown extension is no refusal: any path gets at least this answer, and noAttempt is
    // never returned.
    return yesAttemptForeign;
}

void DocTemplate::AddDocument(Document *document)
{
    documents.push_back(document);
    document->docTemplate = this;
}

void DocTemplate::RemoveDocument(Document *document)
{
    documents.erase(std::remove(documents.begin(), documents.end(), document), documents.end());
}

BOOL DocTemplate::SaveAllModified()
{
    // Walks a copy, so the list may change while a document is being saved. The first refusal
    // stops the loop, and documents saved before it stay saved.
    for (Document *document : std::vector<Document *>(documents))
        if (!document->SaveModified())
            return FALSE;
    return TRUE;
}

void DocTemplate::CloseAllDocuments(BOOL)
{
    // Closing a document can delete it, and its destructor takes it out of documents. The copy
    // keeps the loop valid, and the search skips a document that went away while an earlier one
    // was closing.
    for (Document *document : std::vector<Document *>(documents))
        if (std::find(documents.begin(), documents.end(), document) != documents.end())
            document->OnCloseDocument();
}

void DocTemplate::SetServerInfo(UINT embeddedId, UINT inPlaceId, const RuntimeClass *frameClassInPlace,
                                const RuntimeClass *)
{
    serverEmbeddedId = embeddedId;
    serverInPlaceId = inPlaceId;
    inPlaceFrameClass = frameClassInPlace;
}

// --- Several documents

namespace {

// The window the user was in, whether it was maximised and where in it the
// focus was, before a new document's frame took its place; a frame that
// fails gives them back.
struct ActiveChild {
    MdiFrame *frame = nullptr;
    HWND child = nullptr;
    HWND focus = nullptr;
    BOOL maximized = FALSE;

    // Records the state on construction, so the object must exist before the new frame does. The
    // windows are kept as handles and looked up again in Restore.
    ActiveChild()
    {
        App *app = GetApp();
        frame = app ? dynamic_cast<MdiFrame *>(app->GetMainWnd()) : nullptr;
        if (MdiChild *active = frame ? frame->MDIGetActive(&maximized) : nullptr)
            child = active->GetSafeHwnd();
        if (Window *had = Window::GetFocus())
            focus = had->GetSafeHwnd();
    }
    void Restore() const
    {
        auto *active = dynamic_cast<MdiChild *>(Window::FromHandle(child));
        if (!active || !IsWindow(frame->GetSafeHwnd()))
            return;
        // The order matters: the child is activated first, then maximised if it was so before, and
        // the focus goes into it last.
        if (frame->MDIGetActive() != active)
            frame->MDIActivate(active);
        if (maximized && !active->IsZoomed())
            active->ShowWindow(SW_SHOWMAXIMIZED);
        RestoreFocus(active);
        frame->OnUpdateFrameTitle(TRUE);
    }
    // The going frame had the focus last. The main window, active again
    // after the error box, would give it to the first window it holds and
    // so make that window's document active: the focus goes back into the
    // window the user was in first.
    void RestoreFocus(MdiChild *active) const
    {
        Window *target = Window::FromHandle(focus);
        // The old focus window counts only while it is still inside the child; otherwise the
        // child's active view gets the focus, or the child itself when it has no view.
        if (!target || !active->IsChild(target))
            target = active->GetActiveView();
        if (!target)
            target = active;
        target->SetFocus();
    }
};

} // namespace

Document *MultiDocTemplate::OpenDocumentFile(const char *path, BOOL makeVisible)
{
    // Taken first, because creating the frame can change the active child and the focus.
    const ActiveChild before;
    Document *document = CreateNewDocument();
    if (!document) {
        AppMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC, MB_ICONEXCLAMATION);
        return nullptr;
    }
    const BOOL autoDelete = document->autoDelete;
    document->autoDelete = FALSE; // a frame that fails must not take the document with it
    FrameWnd *frame = CreateNewFrame(document, nullptr);
    document->autoDelete = autoDelete;
    if (!frame) {
        AppMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC, MB_ICONEXCLAMATION);
        // The document outlived the failed frame because autoDelete was off, so it is deleted
        // here; its destructor removes it from the list.
        delete document;
        return nullptr;
    }
    if (!path) {
        SetDefaultTitle(document);
        if (!document->OnNewDocument()) {
            frame->DestroyWindow(); // its view takes the document with it
            before.Restore();
            return nullptr;
        }
    } else {
        WaitCursor wait;
        if (!document->OnOpenDocument(path)) {
            frame->DestroyWindow();
            before.Restore();
            return nullptr;
        }
        // Set only after a successful load, so a file that fails reaches neither the title nor the
        // recent files.
        document->SetPathName(path);
    }
    InitialUpdateFrame(frame, document, makeVisible);
    return document;
}

void MultiDocTemplate::SetDefaultTitle(Document *document)
{
    std::string name;
    if (!GetDocString(name, fileNewName) || name.empty())
        name = LoadResourceString(AFX_IDS_UNTITLED);
    // The number grows with each call and is not given back, so a new document that fails in
    // OnNewDocument still uses one up.
    document->SetTitle((name + std::to_string(++untitledCount)).c_str());
}

// --- One document

Document *SingleDocTemplate::OpenDocumentFile(const char *path, BOOL makeVisible)
{
    // An open document is reused with its views and frame; only the first call, or one after it
    // was closed, creates them. A refusal in SaveModified leaves it as it was.
    Document *document = documents.empty() ? nullptr : documents.front();
    FrameWnd *frame = nullptr;
    if (document) {
        if (!document->SaveModified())
            return nullptr;
    } else {
        document = CreateNewDocument();
        if (!document)
            return nullptr;
        const BOOL autoDelete = document->autoDelete;
        // Off while the frame is made: the view of a failing frame could otherwise close and
        // delete the document, and the delete below would free it a second time.
        document->autoDelete = FALSE;
        frame = CreateNewFrame(document, nullptr);
        document->autoDelete = autoDelete;
        if (!frame) {
            delete document;
            return nullptr;
        }
    }
    if (!path) {
        SetDefaultTitle(document);
        if (!document->OnNewDocument())
            return nullptr;
    } else {
        if (!document->OnOpenDocument(path))
            return nullptr;
        document->SetPathName(path);
    }
    // The frame is set only when it was created in this call. A reused document has its views
    // refreshed instead, and the null sender means that none is left out.
    if (frame) {
        InitialUpdateFrame(frame, document, makeVisible);
        if (GetApp() && !GetApp()->mainWindow)
            GetApp()->mainWindow = frame;
    } else {
        document->UpdateAllViews(nullptr);
    }
    return document;
}

void SingleDocTemplate::SetDefaultTitle(Document *document)
{
    std::string name;
    if (!GetDocString(name, fileNewName) || name.empty())
        name = LoadResourceString(AFX_IDS_UNTITLED);
    document->SetTitle(name.c_str());
}
