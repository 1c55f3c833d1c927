// One graphics export of a document: its page metafiles turned into raster
// files (PNG, JPEG) through the registered export filter. In HTML mode the
// job also underlines the boxes with attachments while the pictures are
// drawn, builds the image-map areas of every image and collects the
// attached diagrams still to export.
#pragma once
#include "image_map_area.h"
#include <cstdint>
#include <string>
#include <vector>

class HTML_NAME_LIST;
class HTML_OUTPUT;
class VANTO_DOC;

// The settings a job reads; the HTML export sets them from its options.
struct GRAPHICS_EXPORT_OPTIONS {
    int32_t usePng = 0;                 // HTML images as PNG (1) or JPEG (0)
    int32_t jpegQuality = 100;
    int32_t underlineAttachedBoxes = 1;
    int32_t createImageMap = 1;
    int32_t exportAttachedDiagrams = 1;
    int32_t quiet = 0;                  // no options dialog, no progress window (Automation)
    HTML_NAME_LIST *pendingDocuments = nullptr; // attached diagrams to export
    HTML_OUTPUT *html = nullptr;                // the run in HTML mode: destination, log, pages
};

class GRAPHICS_EXPORT_JOB {
public:
    GRAPHICS_EXPORT_JOB(VANTO_DOC &document, const std::string &targetPath, int32_t perPage, int32_t htmlMode,
                        const GRAPHICS_EXPORT_OPTIONS &options = {});
    ~GRAPHICS_EXPORT_JOB();
    GRAPHICS_EXPORT_JOB(const GRAPHICS_EXPORT_JOB &) = delete;
    GRAPHICS_EXPORT_JOB &operator=(const GRAPHICS_EXPORT_JOB &) = delete;

    // Converts the metafile (or its per-page files) into the raster file(s).
    void Run(const std::string &metafilePath);
    // True when an export filter is registered for the target's extension.
    bool HasFilter() const { return !ExportFilter.empty(); }
    // The file name of the export filter registered for the target's final
    // extension, empty when none is.
    static std::string FindExportFilter(const std::string &target);
    // Some export filter is registered (a subkey with an "Extension").
    static bool HasExportFilters();
    // The registered export filters with an "Extension", in registry order.
    struct FILTER_ENTRY {
        std::string name;      // the subkey's name, shown as the file type
        std::string extension; // without its dot, as registered
        std::string dll;       // the "DLL" value
    };
    static std::vector<FILTER_ENTRY> ListExportFilters();

    // The image maps: one record per image of the last run.
    void BuildImageMap();
    void BuildSingleImageMap();
    void BuildPageImageMaps();

    // The link to an attached diagram's exported main page: its file name
    // only; a link not naming a diagram comes back unchanged.
    std::string AttachedDiagramLink(const std::string &link) const;

    // The raster names of the last run that were written.
    std::vector<std::string> written;

    VANTO_DOC &Document;
    std::string TargetPath;
    int32_t FirstImage = 1;
    int32_t PerPage;
    int32_t HtmlMode;
    std::string ExportFilter;
    std::vector<int32_t> SavedFonts; // font index before underlining, -1 unchanged
    GRAPHICS_EXPORT_OPTIONS options;
    PAGE_LINK_LIST pageLinks;

private:
    void SaveFonts();
    void UnderlineBoxes();
    void RestoreFonts();
    void PendingDiagram(const IMAGE_MAP_AREA &area);
    void ConvertPages(const std::string &metafilePath);
    void ConvertImage(const std::string &metafile, const std::string &rasterPath, int32_t page);
    // No options dialog and no progress window: Automation, or an HTML run.
    bool Silent() const;
    // False when the user cancelled the export filter's options.
    bool SetExportOptions(void *exporter, intptr_t exportSetup) const;
    // The filter conversion proper; true when the raster file was made.
    bool Convert(const std::string &metafile, const std::string &rasterPath);
};
