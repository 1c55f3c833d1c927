/*
 * Turns the page metafiles of one document export into raster files by joining an import filter
 * module to an export filter module found in the registry. The constructor settles the target
 * name, changes the fonts of boxes with attachments in HTML mode and picks the export filter; the
 * destructor puts the fonts back, so the job's lifetime brackets the underlining. Run builds the
 * image maps first and then converts one image or one per page. In HTML mode a page writer is run
 * with the job itself, which carries the finished maps in pageLinks.
 */
#include "graphics_export_job.h"
#include "filter_status.h"
#include "export_names.h"
#include "graphics_filter.h"
#include "html_export_windows.h"
#include "html_output.h"
#include "html_page_writer.h"
#include "metafile_exporter.h"
#include "vanto_doc.h"
#include "model/box.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/ui/app.h"
#include "platform/ui/resources.h"
#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

constexpr UINT IDS_APP_TITLE = 57344;
constexpr const char *APP_TITLE = "Kestrova 5.1";
constexpr const char *FILTERS_KEY = "SOFTWARE\\HALVERN\\Kestrova\\";
constexpr const char *IMPORT_FILTER = "imwmf2.flt";
constexpr size_t FILTER_NAME_MAX = 63; // a 64-byte field with its zero

std::string Upper(std::string text)
{
    for (char &c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string ReadString(HKEY key, const char *name)
{
    char buffer[64] = {};
    // One byte of the zeroed buffer is held back, so a string stored without its terminator still
    // ends in a zero. A value of more than 63 bytes makes the query fail and reads as empty, like
    // a value of another type.
    DWORD type = 0, size = sizeof buffer - 1;
    if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE *>(buffer), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return {};
    return buffer;
}

// A filter is named by its file in the program folder; a name with a
// folder in it is not loaded from anywhere else.
bool PlainFileName(const std::string &name)
{
    return !name.empty() && name.size() <= FILTER_NAME_MAX && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name != "." && name != "..";
}

// The result keeps its dot: "out/chart.png" gives ".PNG". In "out.v2/chart" the last dot lies
// before the last slash and belongs to the folder, so the result is empty.
std::string FinalExtensionUpper(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return Upper(path.substr(dot));
}

} // namespace

// The document is held by reference and must outlive the job, because the destructor writes font
// indexes back into its boxes.
GRAPHICS_EXPORT_JOB::GRAPHICS_EXPORT_JOB(VANTO_DOC &document, const std::string &targetPath, int32_t perPage,
                                         int32_t htmlMode, const GRAPHICS_EXPORT_OPTIONS &options)
    : Document(document), TargetPath(targetPath), PerPage(perPage), HtmlMode(htmlMode), options(options)
{
    if (HtmlMode) {
        // The extension must be replaced before FindExportFilter runs below, since the filter is
        // chosen by the target's extension.
        TargetPath = ReplaceExportExtension(TargetPath, options.usePng ? ".PNG" : ".JPG");
        if (options.underlineAttachedBoxes) {
            // Saving comes first: UnderlineBoxes overwrites the very indexes SaveFonts records.
            SaveFonts();
            UnderlineBoxes();
        }
    }
    ExportFilter = FindExportFilter(TargetPath);
}

GRAPHICS_EXPORT_JOB::~GRAPHICS_EXPORT_JOB()
{
    // Tests the job's own copy of the options, which is public. If underlineAttachedBoxes were
    // cleared during the job's life, the boxes would stay underlined.
    if (HtmlMode && options.underlineAttachedBoxes)
        RestoreFonts();
}

// Each subkey of the local machine's "Export Options" names an extension
// and a DLL; subkeys without an extension are passed over.
std::vector<GRAPHICS_EXPORT_JOB::FILTER_ENTRY> GRAPHICS_EXPORT_JOB::ListExportFilters()
{
    std::vector<FILTER_ENTRY> filters;
    std::string title = LoadResourceString(IDS_APP_TITLE);
    if (title.empty())
        title = APP_TITLE;
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, (FILTERS_KEY + title + "\\Export Options").c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return filters;
    for (DWORD index = 0;; ++index) {
        char name[256];
        // Reset on each turn, because RegEnumKeyEx replaces the buffer size with the length of the
        // name it returned.
        DWORD nameSize = sizeof name;
        if (RegEnumKeyEx(key, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY sub = nullptr;
        // A subkey that cannot be opened is skipped, while a failed enumeration ends the list.
        if (RegOpenKeyEx(key, name, 0, KEY_READ, &sub) != ERROR_SUCCESS)
            continue;
        FILTER_ENTRY entry{name, ReadString(sub, "Extension"), ReadString(sub, "DLL")};
        RegCloseKey(sub);
        if (!entry.extension.empty())
            filters.push_back(std::move(entry));
    }
    RegCloseKey(key);
    return filters;
}

// The filter registered for the target's final extension.
std::string GRAPHICS_EXPORT_JOB::FindExportFilter(const std::string &target)
{
    const std::string extension = FinalExtensionUpper(target);
    if (extension.empty())
        return {};
    // The first match in registry order wins. The dot is added for the comparison, so "chart.png"
    // finds an entry registered as "PNG"; an entry whose DLL is not a plain file name is passed
    // over and the search goes on.
    for (const FILTER_ENTRY &filter : ListExportFilters())
        if ("." + filter.extension == extension && PlainFileName(filter.dll))
            return filter.dll;
    return {};
}

bool GRAPHICS_EXPORT_JOB::HasExportFilters()
{
    return !ListExportFilters().empty();
}

// SavedFonts runs parallel to the box list, and RestoreFonts pairs the two by position, so boxes
// must not be reordered in between. The mark -1 cannot be mistaken for an index, as those lie in 0
// to 255.
void GRAPHICS_EXPORT_JOB::SaveFonts()
{
    const auto boxes = Document.model.Boxes();
    SavedFonts.assign(boxes.size(), -1);
    for (size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i]->HasAttachments())
            SavedFonts[i] = boxes[i]->attributes.fontIndex;
}

void GRAPHICS_EXPORT_JOB::UnderlineBoxes()
{
    for (BOX *box : Document.model.Boxes()) {
        if (!box->HasAttachments())
            continue;
        LOGFONT font{};
        box->GetLogFont(&font);
        font.lfUnderline = 1;
        // AddFont's result is limited to what a byte holds: without the clamp an index of 300
        // would wrap to 44 instead of becoming 255.
        box->attributes.fontIndex = uint8_t(std::clamp(Document.AddFont(font), 0, 255));
    }
}

void GRAPHICS_EXPORT_JOB::RestoreFonts()
{
    const auto boxes = Document.model.Boxes();
    // The second bound keeps boxes added after SaveFonts from reading past the saved indexes.
    for (size_t i = 0; i < boxes.size() && i < SavedFonts.size(); ++i)
        if (SavedFonts[i] != -1)
            boxes[i]->attributes.fontIndex = uint8_t(SavedFonts[i]);
}

void GRAPHICS_EXPORT_JOB::Run(const std::string &metafilePath)
{
    // Must precede the conversion, as ConvertImage starts a page writer on this job right after
    // each image.
    if (HtmlMode && options.createImageMap)
        BuildImageMap();
    if (PerPage)
        ConvertPages(metafilePath);
    else
        ConvertImage(metafilePath, TargetPath, 1);
}

void GRAPHICS_EXPORT_JOB::BuildImageMap()
{
    pageLinks.DeleteAll();
    if (PerPage)
        BuildPageImageMaps();
    else
        BuildSingleImageMap();
}

void GRAPHICS_EXPORT_JOB::BuildSingleImageMap()
{
    // The record is made even when no box has attachments, so the single image has its record 0.
    pageLinks.records.emplace_back();
    const RECT bounds = Document.model.GetBoundingRect();
    // Moves the drawing's top left corner to the margin: with bounds.left at 300, a box whose left
    // edge is at 320 gets an area starting at MARGIN + 20.
    const int dx = METAFILE_EXPORTER::MARGIN - bounds.left, dy = METAFILE_EXPORTER::MARGIN - bounds.top;
    for (BOX *box : Document.model.Boxes()) {
        if (!box->HasAttachments())
            continue;
        const RECT r = box->GetBoundingRect();
        pageLinks.records[0].emplace_back(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy, box->GetAttachments());
        PendingDiagram(pageLinks.records[0].back());
    }
}

void GRAPHICS_EXPORT_JOB::BuildPageImageMaps()
{
    const auto &grid = Document.model.pageBreaks;
    // At least one column, since the page arithmetic below divides by this number.
    const int across = std::max(1, grid.pagesAcross), pages = grid.GridPageCount();
    pageLinks.records.resize(size_t(pages));
    for (BOX *box : Document.model.Boxes()) {
        if (!box->HasAttachments())
            continue;
        const RECT r = box->GetBoundingRect();
        IMAGE_MAP_AREA area(r.left, r.top, r.right, r.bottom, box->GetAttachments());
        const int p = area.PageNumber(across, grid.pageWidth, grid.pageHeight);
        // An area whose page lies outside the grid is dropped before it reaches a record or the
        // pending list.
        if (p < 1 || p > pages)
            continue;
        // Pages count from 1, row by row. With 3 pages across, page 6 is column 5 % 3 = 2 and row
        // 5 / 3 = 1, so its areas move left by two page widths and up by one page height to become
        // relative to their own image.
        const int dx = ((p - 1) % across) * grid.pageWidth, dy = ((p - 1) / across) * grid.pageHeight;
        area.left -= dx;
        area.right -= dx;
        area.top -= dy;
        area.bottom -= dy;
        pageLinks.records[size_t(p - 1)].push_back(area);
        PendingDiagram(area);
    }
}

void GRAPHICS_EXPORT_JOB::PendingDiagram(const IMAGE_MAP_AREA &area)
{
    if (!options.exportAttachedDiagrams || !options.pendingDocuments)
        return;
    const std::string link = area.Link();
    if (!IsDiagramLink(link))
        return;
    // Several boxes may link to the same diagram; it is queued once.
    if (!options.pendingDocuments->Contains(link))
        options.pendingDocuments->Add(link);
}

void GRAPHICS_EXPORT_JOB::ConvertPages(const std::string &metafilePath)
{
    const auto &grid = Document.model.pageBreaks;
    const int pages = grid.GridPageCount();
    for (int i = 1; i <= pages; ++i) {
        // From the second page on, SetExportOptions takes its branch without a dialog, so the user
        // is asked at most once for the whole set.
        if (i > 1)
            FirstImage = 0;
        ConvertImage(METAFILE_EXPORTER::PagePath(metafilePath, i), METAFILE_EXPORTER::PagePath(TargetPath, i), i);
    }
    // Runs once more after the loop, on the target name without a page number and with the last
    // argument true, where the single images pass false.
    if (HtmlMode && options.html)
        HTML_PAGE_WRITER(this, *options.html, TargetPath, 1, true);
}

// Two names are in play: raster, joined to the destination and lowered in HTML mode, is the file
// written and logged, while the page writer gets rasterPath as it was passed in.
void GRAPHICS_EXPORT_JOB::ConvertImage(const std::string &metafile, const std::string &rasterPath, int32_t page)
{
    HTML_OUTPUT *html = HtmlMode ? options.html : nullptr;
    std::string raster = rasterPath;
    if (HtmlMode) {
        if (html && html->Active)
            raster = html->Options.JoinDestination(raster);
        raster = LowerFileName(raster);
        HtmlExportWindows &windows = HtmlExportWindows::Current();
        if (windows.IsProcessingOpen())
            windows.ShowProcessingFile(raster);
    }
    if (Convert(metafile, raster)) {
        written.push_back(raster);
        if (html)
            html->AppendLog(raster);
    }
    // The metafile is used up here whether or not the conversion succeeded, so a failed image
    // cannot be retried from it. The HTML page below is likewise written in both cases.
    std::remove(metafile.c_str());
    if (html)
        HTML_PAGE_WRITER(this, *html, rasterPath, page, false);
}

bool GRAPHICS_EXPORT_JOB::Silent() const
{
    return options.quiet || (HtmlMode && options.html && options.html->Active);
}

std::string GRAPHICS_EXPORT_JOB::AttachedDiagramLink(const std::string &link) const
{
    if (!IsDiagramLink(link) || !options.html)
        return link;
    const HTML_OUTPUT &html = *options.html;
    const std::string path = html.Active ? html.Options.JoinDestination(link) : link;
    return FileNameOf(html.MainPageName(path, ".HTML"));
}

// The export filter's options: set from the export's own settings, or asked
// of the user for an interactive first image. False when the user cancelled
// the filter's options dialog: then nothing is written.
bool GRAPHICS_EXPORT_JOB::SetExportOptions(FILTER_MODULE exporter, intptr_t exportSetup) const
{
    if (Silent() || !FirstImage) {
        // Two 32-bit values, which is the size of 8 passed below. The escape's result is not
        // looked at, so a filter that refuses it still converts with its own settings.
        const int32_t values[2] = {FILTER_OPTIONS_TAG, options.jpegQuality};
        if (!options.usePng)
            FilterEscape(exporter, exportSetup, FILTER_ESCAPE_OPTIONS, 8, values, 0, 0, 0);
        return true;
    }
    // FilterEditSetup also gives 1 when the filter has no "EditSetup", so such a filter counts as
    // cancelled in an interactive export.
    return FilterEditSetup(exporter, exportSetup, 0, GetMainWnd()) == 0;
}

// Resources nest: support library, filter modules, setups, status window, each released in the
// reverse direction. The early returns happen before anything needs freeing.
bool GRAPHICS_EXPORT_JOB::Convert(const std::string &metafile, const std::string &rasterPath)
{
    const std::string folder = GetProgramFolder();
    if (ExportFilter.empty() || folder.empty())
        return false;
    const std::string importPath = folder + "/" + IMPORT_FILTER;
    FILTER_MODULE support = FilterLoadSupport(importPath);
    if (!support)
        return false;
    FILTER_MODULE importer = FilterLoad(importPath);
    FILTER_MODULE exporter = FilterLoad(folder + "/" + ExportFilter);
    // Starts as failure, so a module that did not load, a setup that was not created or a
    // cancelled dialog all end in false without further marking.
    int32_t result = 1;
    if (importer && exporter) {
        FilterStatusProc callback = FilterCallbackInstance(nullptr, FilterStatusCallback);
        const intptr_t importSetup = FilterCreateSetup(importer, 0, 0, 0);
        const intptr_t exportSetup = FilterCreateSetup(exporter, 0, 0, 0);
        if (importSetup && exportSetup && SetExportOptions(exporter, exportSetup)) {
            uint32_t version = 0;
            FilterGetVersion(importer, &version);
            // The request, I/O block and parameters are locals tied together by pointer, so they
            // must stay in scope until FilterConvert returns.
            FILTER_STATUS_REQUEST request;
            request.owner = GetMainWnd();
            FILTER_IO_BLOCK io;
            io.callback = callback;
            io.blockValue = request.blockValue;
            FILTER_CONVERT_PARAMS params;
            params.importSetup = importSetup;
            params.exportSetup = exportSetup;
            params.io = &io;
            params.parameterValue = request.parameterValue;
            if (request.escapeValue != 0) {
                FilterEscape(importer, importSetup, FILTER_ESCAPE_VALUE, 4, &request.escapeValue, 0, 0, 0);
                FilterEscape(exporter, exportSetup, FILTER_ESCAPE_VALUE, 4, &request.escapeValue, 0, 0, 0);
            }
            // Passes the address of the module handle, so the size is that of a pointer and not
            // the 4 bytes of the value escapes above.
            FilterEscape(importer, importSetup, FILTER_ESCAPE_SUPPORT, int32_t(sizeof support), &support, 0, 0, 0);
            const intptr_t status =
                Silent() ? 0 : FilterStatusOpen(request, metafile, rasterPath, FilterNameOf(ExportFilter), version);
            io.status = status;
            result = FilterConvert(importer, exporter, metafile, rasterPath, &params);
            FilterStatusClose(status);
        }
        // Setups go before their modules are freed, because "DestroySetup" is looked up in the
        // module itself.
        if (importSetup)
            FilterDestroySetup(importer, importSetup);
        if (exportSetup)
            FilterDestroySetup(exporter, exportSetup);
        FilterCallbackRelease(callback);
    }
    // Either module may be null here when its load failed; FilterFree accepts that.
    FilterFree(importer);
    FilterFree(exporter);
    FilterFreeSupport(support);
    return result == 0;
}
