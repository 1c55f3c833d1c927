/*
 * Prepares the state an HTML export run works from and clears it afterwards. InitFromDocument ties
 * the options to a document, derives the destination folder from its export path, and has the two
 * scans recompute the flags from the boxes and the worksheet. The constructor registers the
 * engine, so that Current hands every caller the same object. Log lines gather in memory until
 * WriteLog saves them in one go. Reset then empties the log and both name lists, so the log has to
 * be written before it.
 */
#include "html_output.h"
#include "export_names.h"
#include "vanto_doc.h"
#include "worksheet_link.h"
#include "model/box.h"
#include "platform/file_replace.h"
#include "platform/folders.h"
#include "settings/app_settings.h"
#include <cctype>
#include <filesystem>

namespace {

HTML_OUTPUT *g_htmlOutput = nullptr;

std::string Upper(std::string text)
{
    // toupper is undefined for negative values, which a plain char can hold for bytes above 127,
    // hence the cast.
    for (char &c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

constexpr const char *NAVIGATION_IMAGES[] = {"left.gif",   "right.gif",  "up.gif",       "down.gif",
                                             "upleft.gif", "upright.gif", "downleft.gif", "downright.gif"};

} // namespace

HTML_OPTIONS::HTML_OPTIONS()
{
    if (const APP_SETTINGS *settings = APP_SETTINGS::Current())
        if (const std::string *folder = settings->GetDirectory(DIR_DIAGRAMS))
            DestinationFolder = *folder;
}

void HTML_OPTIONS::InitFromDocument(VANTO_DOC *document)
{
    // Set before the scans below, which read Document. With null the destination and the flags
    // keep their earlier values.
    Document = document;
    if (!document)
        return;
    const std::string path = document->ExportFilePath();
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot inside a folder name is no extension.
    DestinationFolder = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path
                                                                                                 : path.substr(0, dot);
    ScanAttachments();
    ScanWorksheets();
}

void HTML_OPTIONS::ScanAttachments()
{
    HasAttachedDiagrams = 0;
    HasAttachments = 0;
    if (!Document)
        return;
    for (BOX *box : Document->model.Boxes()) {
        if (!box->HasAttachments())
            continue;
        HasAttachments = 1;
        // Both flags are settled once one box names a diagram, so the scan stops there; a box with
        // other attachments sets only the first flag and the search goes on.
        if (Upper(box->GetAttachments()).find(".KVM") != std::string::npos) {
            HasAttachedDiagrams = 1;
            break;
        }
    }
}

void HTML_OPTIONS::ScanWorksheets()
{
    HasWorksheets = Document && Document->worksheet && Document->worksheet->DataFieldCount() > 0 ? 1 : 0;
}

// Without a destination the file stays where the path names it.
std::string HTML_OPTIONS::JoinDestination(const std::string &path) const
{
    return DestinationFolder.empty() ? path : DestinationFolder + "/" + FileNameOf(path);
}

void HTML_OPTIONS::CopyNavigationImages() const
{
    if (!DestinationFolder.empty())
        CopyNavigationImages(DestinationFolder);
}

void HTML_OPTIONS::CopyNavigationImages(const std::string &folder) const
{
    const std::filesystem::path from = std::filesystem::path(GetProgramFolder()) / "html";
    for (const char *name : NAVIGATION_IMAGES) {
        // The overload with an error code does not throw on a file error, so one missing image
        // does not stop the others from being copied.
        std::error_code error;
        std::filesystem::copy_file(from / name, std::filesystem::path(folder) / name,
                                   std::filesystem::copy_options::overwrite_existing, error);
    }
}

bool HTML_NAME_LIST::Contains(const std::string &name) const
{
    for (const HTML_LINK_ENTRY &entry : entries)
        if (entry.name == name)
            return true;
    return false;
}

bool HTML_NAME_LIST::ContainsNoCase(const std::string &name) const
{
    const std::string upper = Upper(name);
    for (const HTML_LINK_ENTRY &entry : entries)
        if (Upper(entry.name) == upper)
            return true;
    return false;
}

HTML_OUTPUT::HTML_OUTPUT()
{
    g_htmlOutput = this;
}

HTML_OUTPUT::~HTML_OUTPUT()
{
    // An engine made later has taken over the pointer and must stay registered when an older one
    // goes.
    if (g_htmlOutput == this)
        g_htmlOutput = nullptr;
}

HTML_OUTPUT *HTML_OUTPUT::Current()
{
    return g_htmlOutput;
}

std::string HTML_OUTPUT::MainPageName(const std::string &path, const std::string &extension) const
{
    const size_t dot = path.find_last_of('.');
    // A dot in a folder's name is no extension.
    if (dot == std::string::npos || dot < path.size() - FileNameOf(path).size() || extension.empty())
        return path;
    const std::string stem = path.substr(0, dot);
    // The test is case-sensitive, so callers pass ".HTML" in capitals. Without a page map and with
    // a file per page, "/out/plan.kvm" gives "/out/plan_page1.HTML", since page 1 is then the
    // entry page; ".log" gives "/out/plan.log".
    if (extension.find(".HTML") != std::string::npos && Options.PageMapTemplate == PAGE_MAP_NONE &&
        Options.FilePerPage == 1)
        return stem + "_page1" + extension;
    return stem + extension;
}

// An older log is replaced only by a complete one; a failure is silent.
void HTML_OUTPUT::WriteLog(const std::string &path) const
{
    try {
        SaveFileSafely(path, reinterpret_cast<const uint8_t *>(Log.data()), Log.size());
    } catch (const std::exception &) {
    }
}

void HTML_OUTPUT::Reset()
{
    Active = 0;
    FollowUpDocument = 0;
    FollowUpWasOpen = false;
    // The entries hold plain pointers: clearing the lists closes and deletes no document.
    PendingDocuments.DeleteAll();
    DoneDocuments.DeleteAll();
    Log.clear();
}
