// The HTML export engine: one per application, made at start-up after the
// settings and deleted at exit. It holds the settings of an export
// (HTML_OPTIONS, which persist from one run to the next but are never
// stored in the registry), names the files of a run, keeps its log and
// drives the chain of attached diagrams that a run exports one by one.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class VANTO_DOC;

// Page map choices of PageMapTemplate.
constexpr int32_t PAGE_MAP_NONE = 0, PAGE_MAP_VERTICAL = 1, PAGE_MAP_HORIZONTAL = 2, PAGE_MAP_FIRST_PAGE = 3;

// The settings of one export; the wizard edits a copy and the command
// copies it back whole.
struct HTML_OPTIONS {
    HTML_OPTIONS(); // DestinationFolder: the diagrams folder of the settings

    int32_t HasWorksheets = 0;          // recomputed per export: the worksheet view has data fields
    int32_t IncludeDataSheet = 1;
    int32_t IncludeAnalysisSheet = 1;
    int32_t IncludeWorkSheet = 1;
    int32_t CreateImageMap = 1;         // image maps and links from boxes with attachments
    int32_t ExportAttachedDiagrams = 1; // also export every diagram an attachment names
    int32_t UnderlineAttachedBoxes = 1;
    int32_t UsePng = 0;                 // 1 PNG images, 0 JPG images
    int32_t FilePerPage = 1;            // one image and page per printed page, 0 one of the whole diagram
    int32_t Thumbnails = 1;             // page maps show thumbnails (1) or text labels (0)
    int32_t HasAttachedDiagrams = 1;    // recomputed per export: an attachment names a .kvm
    int32_t HasAttachments = 1;         // recomputed per export: some box has attachments
    int32_t Succeeded = 1;              // 0 once a page could not be written
    int32_t PageMapTemplate = PAGE_MAP_VERTICAL;
    int32_t JpegQuality = 100;          // 50 low, 75 medium, 100 high
    std::string DestinationFolder;      // receives every file of the run
    std::string DataLink;               // the worksheet pages' file names, each in double quotes
    std::string AnalysisLink;
    std::string WorkLink;
    VANTO_DOC *Document = nullptr;      // the document being exported

    // Document, the destination (the document's path without its
    // extension) and the scanned flags, for a new run.
    void InitFromDocument(VANTO_DOC *document);
    void ScanAttachments();
    void ScanWorksheets();
    // The destination folder joined with the file name of the path.
    std::string JoinDestination(const std::string &path) const;
    // The eight arrow images from the program's "html" folder into the
    // destination (or the given folder); failures are ignored.
    void CopyNavigationImages() const;
    void CopyNavigationImages(const std::string &folder) const;
};

// A file named by an attachment, and its document once it is opened.
struct HTML_LINK_ENTRY {
    explicit HTML_LINK_ENTRY(std::string name) : name(std::move(name)) {}
    std::string name;
    VANTO_DOC *document = nullptr;
};

// The names of a run, in the order they were added.
class HTML_NAME_LIST {
public:
    // Exact, case-sensitive comparison.
    bool Contains(const std::string &name) const;
    // Comparison without regard to case, as the target file system matches.
    bool ContainsNoCase(const std::string &name) const;
    void Add(const std::string &name) { entries.emplace_back(name); }
    void DeleteAll() { entries.clear(); }
    bool IsEmpty() const { return entries.empty(); }

    std::vector<HTML_LINK_ENTRY> entries;
};

class HTML_OUTPUT {
public:
    HTML_OUTPUT();
    ~HTML_OUTPUT();
    HTML_OUTPUT(const HTML_OUTPUT &) = delete;
    HTML_OUTPUT &operator=(const HTML_OUTPUT &) = delete;

    // The application's engine (the one made last and not yet deleted), or
    // null in a program that has none.
    static HTML_OUTPUT *Current();

    void SetDocumentTitle(const std::string &path) { Title = path; }
    // The name of the run's main page or log for the path and extension.
    std::string MainPageName(const std::string &path, const std::string &extension) const;
    void AppendLog(const std::string &path) { Log += path + "\r\n"; }
    // Writes the log into the file; a file error is swallowed.
    void WriteLog(const std::string &path) const;
    // Ends a run with nothing in progress; the options keep their values.
    void Reset();

    // --- The run (html_output_run.cpp)
    // The processing window, unless it is open, showing the first document.
    void OpenProcessingWindow();
    // One document's export is done: the next attached diagram is opened
    // and its export started, or the run is finished (or cancelled).
    void NextDocument();
    // Closes the processing window, writes the log and shows the
    // completion dialog (or says the export failed); then Reset.
    void Finish();
    // The document was exported in this run (or could not be opened): by
    // name without regard to case, or as the same file under another name;
    // or a done one of another folder has its file name, so that its pages
    // would replace those already written.
    bool AlreadyDone(const std::string &name) const;
    // The exported page a preview opens for the document's path.
    std::string PreviewPage(const std::string &documentPath) const;

    int32_t Active = 0;           // a run with a destination folder is in progress
    int32_t FollowUpDocument = 0; // set after the first document of a run is exported
    HTML_OPTIONS Options;
    HTML_NAME_LIST PendingDocuments; // attached diagrams still to export
    HTML_NAME_LIST DoneDocuments;    // exported in this run, or that could not be opened
    std::string Title;               // the full path of the run's first document
    std::string Log;                 // one written file per line, each ended by "\r\n"
    int32_t StartedByAutomation = 0; // no completion dialog at the end of a run
    // Opens an attached diagram as a document; null when it cannot be
    // opened. Unset, the application opens it.
    std::function<VANTO_DOC *(const std::string &path)> OpenDocument;
    // The document of the application that has the file open already, or
    // null. Unset, the application's document templates are asked.
    std::function<VANTO_DOC *(const std::string &path)> FindOpenDocument;
    // Closes a diagram the chain opened, once it is exported. Unset, its
    // window is asked to close.
    std::function<void(VANTO_DOC &)> CloseDocument;
    // The chain's current diagram was open before the chain reached it: the
    // user's document stays open after its export.
    bool FollowUpWasOpen = false;
};
