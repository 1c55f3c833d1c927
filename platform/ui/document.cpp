/*
 * Holds a document's title, path, modified flag and views, and takes it through new, open, save
 * and close. Both save commands end in DoSave, which settles the path, lets OnSaveDocument write
 * the file and then adopts the path. The contents pass through Serialize and DeleteContents, which
 * are empty here and are meant for derived classes. While autoDelete is set, losing the last view
 * or closing deletes the object, so nothing may touch it after OnCloseDocument.
 */
#include "document.h"
#include "app.h"
#include "common_dialogs.h"
#include "doc_template.h"
#include "frame_wnd.h"
#include "framework_ids.h"
#include "message_box.h"
#include "resources.h"
#include "view.h"
#include "../archive.h"
#include "../exceptions.h"
#include "../file.h"
#include "../folders.h"
#include <algorithm>
#include <filesystem>

KV_IMPLEMENT_DYNAMIC(Document, CmdTarget)

KV_BEGIN_MESSAGE_MAP(Document, CmdTarget)
    MapCommand(ID_FILE_CLOSE, &Document::OnFileClose),
    MapCommand(ID_FILE_SAVE, &Document::OnFileSave),
    MapCommand(ID_FILE_SAVE_AS, &Document::OnFileSaveAs),
KV_END_MESSAGE_MAP()

Document::Document() = default;

Document::~Document()
{
    if (docTemplate)
        docTemplate->RemoveDocument(this);
}

void Document::SetTitle(const char *newTitle)
{
    title = newTitle ? newTitle : "";
    for (View *view : views)
        if (FrameWnd *frame = view->GetParentFrame())
            frame->OnUpdateFrameTitle(TRUE);
}

void Document::SetPathName(const char *path, BOOL addToRecentFiles)
{
    pathName = path ? path : "";
    // The title follows the path: "/tmp/plan.txt" gives "plan.txt", replacing any title set
    // before, and a null path empties both.
    SetTitle(std::filesystem::path(pathName).filename().string().c_str());
    if (addToRecentFiles && GetApp())
        GetApp()->AddToRecentFileList(pathName.c_str());
}

BOOL Document::IsModified()
{
    return modified;
}

void Document::SetModifiedFlag(BOOL value)
{
    modified = value;
}

void Document::AddView(View *view)
{
    // A view listed twice would get each update twice.
    if (std::find(views.begin(), views.end(), view) == views.end())
        views.push_back(view);
}

void Document::RemoveView(View *view)
{
    // The object may be gone when this returns, if this was the last view and autoDelete is set.
    views.erase(std::remove(views.begin(), views.end(), view), views.end());
    if (views.empty() && autoDelete)
        OnCloseDocument(); // deletes the document
}

void Document::UpdateAllViews(View *sender, LPARAM hint, CmdTarget *hintObject)
{
    // A copy, so a view added or removed during an OnUpdate does not upset the loop.
    const std::vector<View *> current = views;
    for (View *view : current)
        if (view != sender)
            view->OnUpdate(sender, hint, hintObject);
}

BOOL Document::OnNewDocument()
{
    // The title is left alone: the templates set it before they call this.
    DeleteContents();
    pathName.clear();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL Document::OnOpenDocument(const char *path)
{
    try {
        File file(path, File::modeRead);
        DeleteContents();
        SetModifiedFlag(TRUE); // while loading
        Archive archive(file, Archive::load);
        Serialize(archive);
        archive.Close();
        file.Close();
    } catch (const std::exception &error) {
        // A failure at any step above, even in opening the file, ends here and empties the
        // document. Neither half-read contents nor the former ones remain.
        ReportSaveLoadException(path, &error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        DeleteContents();
        SetModifiedFlag(FALSE);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL Document::OnSaveDocument(const char *path)
{
    const std::filesystem::path target(path);
    // A bare file name has no parent path and is saved in the current folder.
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
    std::string temporary;
    try {
        int counter = 0;
        std::string prefix(1, '.');
        prefix.append(target.filename().string()).append(".saving");
        // The new contents go to a file of their own beside the target: for "plan.txt" its name
        // begins with ".plan.txt.saving". The target is touched only by the rename at the end, so
        // a failure while writing leaves the old file whole, and the shared folder keeps the
        // rename on one file system.
        temporary = CreateNumberedFile(folder, prefix, "", counter);
        File file(temporary, File::modeWrite | File::modeCreate);
        Archive archive(file, Archive::store);
        Serialize(archive);
        // The archive is closed before the file, so that what it still buffers is written, and the
        // file is flushed and closed before it takes the target's name.
        archive.Close();
        file.Flush();
        file.Close();
        File::Rename(temporary, path);
    } catch (const std::exception &error) {
        // The name is empty when the failure came before the temporary file was made. An error in
        // removing it is ignored, so the first error is the one reported.
        if (!temporary.empty()) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
        }
        ReportSaveLoadException(path, &error, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void Document::OnCloseDocument()
{
    const BOOL deleteAfter = autoDelete;
    autoDelete = FALSE; // the frames' views must not delete it on the way
    // The frames are gathered before any is destroyed, because a frame's views leave the list as
    // they go. Each is taken once, since two views can share a frame.
    std::vector<FrameWnd *> frames;
    for (View *view : views)
        if (FrameWnd *frame = view->GetParentFrame())
            if (std::find(frames.begin(), frames.end(), frame) == frames.end())
                frames.push_back(frame);
    for (FrameWnd *frame : frames) {
        PreCloseFrame(frame);
        frame->DestroyWindow();
    }
    // Put back only after the last frame is gone, so the deletion happens once, below.
    autoDelete = deleteAfter;
    DeleteContents();
    if (autoDelete)
        delete this;
}

void Document::DeleteContents() {}

void Document::Serialize(Archive &) {}

BOOL Document::SaveModified()
{
    // TRUE tells the caller to go on, FALSE to stop. Yes returns the result of the save, so a
    // cancelled file dialog or a failed write also stops the closing; No goes on and leaves the
    // flag set.
    if (!IsModified())
        return TRUE;
    // The question names a document: its window comes to the front, so the
    // user sees what would be saved or lost.
    if (!views.empty())
        if (FrameWnd *frame = views.front()->GetParentFrame(); frame && frame->IsWindowVisible())
            frame->ActivateFrame();
    std::string name = pathName.empty() ? title : std::filesystem::path(pathName).filename().string();
    if (name.empty())
        name = LoadResourceString(AFX_IDS_UNTITLED);
    switch (AppMessageBox(FormatResourceString(AFX_IDP_ASK_TO_SAVE, {name}).c_str(), MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL: return FALSE;
    case IDYES: return DoFileSave();
    default: return TRUE;
    }
}

BOOL Document::CanCloseFrame(FrameWnd *frame)
{
    // Other frames still show the document: it stays open.
    for (View *view : views)
        if (view->GetParentFrame() != frame)
            return TRUE;
    // Reached only when no view is in another frame, so the last frame to close is the one that
    // asks.
    return SaveModified();
}

void Document::PreCloseFrame(FrameWnd *) {}

// Another open document kept in the file: saving this one over it would
// leave two windows of the same name, each replacing the other's work.
Document *Document::OpenElsewhere(const std::string &path) const
{
    App *app = GetApp();
    if (!app || path.empty())
        return nullptr;
    for (DocTemplate *docTemplate : app->GetDocTemplates()) {
        Document *match = nullptr;
        // Saving under the document's own path finds the document itself, which must not count as
        // another.
        if (docTemplate->MatchDocType(path.c_str(), match) == DocTemplate::yesAlreadyOpen && match && match != this)
            return match;
    }
    return nullptr;
}

BOOL Document::DoSave(const char *path, BOOL replace)
{
    // A null or empty path asks the user for one. With replace FALSE the document keeps its old
    // path and title after the write.
    std::string target = path ? path : "";
    if (target.empty()) {
        std::string filter, extension, name;
        // A filter name "Text" and extension ".txt" give "Text|*.txt|"; the entry for all files
        // follows, and its double bar ends the list.
        if (docTemplate && docTemplate->GetDocString(name, DocTemplate::filterName) && !name.empty() &&
            docTemplate->GetDocString(extension, DocTemplate::filterExt))
            filter = name + "|*" + extension + "|";
        filter += LoadResourceString(AFX_IDS_ALLFILTER) + "|*.*||";
        const std::string proposed = pathName.empty() ? title + extension : pathName;
        // The default extension is passed without its dot: ".txt" becomes "txt".
        FileDialog dialog(FALSE, extension.empty() ? nullptr : extension.c_str() + (extension[0] == '.' ? 1 : 0),
                          proposed.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(), GetMainWnd());
        if (dialog.DoModal() != IDOK)
            return FALSE;
        target = dialog.GetPathName();
    }
    // Tested before anything is written, for a path from the dialog and for a given one alike.
    if (OpenElsewhere(target)) {
        const std::string name = std::filesystem::path(target).filename().string();
        AppMessageBox(FormatResourceString(AFX_IDP_OPEN_ELSEWHERE, {name}).c_str(), MB_OK | MB_ICONEXCLAMATION,
                      AFX_IDP_OPEN_ELSEWHERE);
        return FALSE;
    }
    if (!OnSaveDocument(target.c_str()))
        return FALSE;
    if (replace)
        SetPathName(target.c_str());
    return TRUE;
}

BOOL Document::DoFileSave()
{
    // A document that has no path yet passes null, so its first Save asks like Save As.
    return DoSave(pathName.empty() ? nullptr : pathName.c_str());
}

// Data that the archive found malformed is reported as a file of the wrong
// format, after the sentence that names the file.
void Document::ReportSaveLoadException(const char *path, const std::exception *error, BOOL saving, UINT defaultId)
{
    // Any other kind of exception, or null, gives the cause none.
    const auto *archiveError = dynamic_cast<const ArchiveException *>(error);
    const ArchiveException::Cause cause = archiveError ? archiveError->GetCause() : ArchiveException::none;
    // A failure of a reader that is neither the file's nor the archive's own
    // (a text or a count the bytes made impossible) is a damaged file too:
    // the program's message stands, never the library's.
    const bool readerFailure = error && !archiveError && !dynamic_cast<const FileException *>(error);
    std::string text = FormatResourceString(defaultId, {path ? path : ""});
    // Applies to loading only. Errors in saving, file errors and the other archive causes go on
    // below, where the exception's own text is added if it has one.
    if (!saving && (cause == ArchiveException::badIndex || cause == ArchiveException::badClass ||
                    cause == ArchiveException::badSchema || readerFailure)) {
        text.append(1, '\n').append(LoadResourceString(AFX_IDP_FAILED_INVALID_FORMAT));
        AppMessageBox(text.c_str(), MB_ICONEXCLAMATION, AFX_IDP_FAILED_INVALID_FORMAT);
        return;
    }
    if (error && *error->what())
        text += std::string("\n") + error->what();
    AppMessageBox(text.c_str(), MB_ICONEXCLAMATION, defaultId);
}

Menu *Document::GetDefaultMenu()
{
    return nullptr;
}

HACCEL Document::GetDefaultAccelerator()
{
    return nullptr;
}

BOOL Document::OnCmdMsg(UINT id, int code, void *extra, CmdHandlerInfo *info)
{
    // The document's own handlers come first, so the template sees only commands that they did not
    // take.
    if (CmdTarget::OnCmdMsg(id, code, extra, info))
        return TRUE;
    return docTemplate && docTemplate->OnCmdMsg(id, code, extra, info);
}

void Document::OnFileClose()
{
    if (SaveModified())
        OnCloseDocument();
}

void Document::OnFileSave()
{
    DoFileSave();
}

void Document::OnFileSaveAs()
{
    // Null makes DoSave ask for a name even when the document has a path.
    DoSave(nullptr);
}
