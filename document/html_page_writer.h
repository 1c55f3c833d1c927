// The web pages of an HTML export, filled from the page templates of the
// program's "html" folder: the page around one image (with its image map,
// navigation arrows and worksheet links), the page map of a multi-page
// export and the frame set that shows the map beside the pages. A template
// is HTML holding "<!--kv ...-->" markers; a missing or incomplete one is
// replaced by a built-in default. Every text taken from a diagram is
// escaped and every link passes the scheme check of the image maps.
#pragma once
#include <cstdint>
#include <string>

class GRAPHICS_EXPORT_JOB;
class HTML_OUTPUT;
class VANTO_DOC;
struct HTML_OPTIONS;

// Template kinds.
constexpr int HTML_TEMPLATE_PAGE = 0, HTML_TEMPLATE_FRAMES = 1, HTML_TEMPLATE_PAGE_MAP = 2,
              HTML_TEMPLATE_FIRST_PAGE_MAP = 3;

class HTML_PAGE_WRITER {
public:
    // With a page number of 1 or more, writes at once: the page map and the
    // frame set (frames) or the page of the image at imagePath, as the
    // conversion job named it before it went into the destination folder.
    HTML_PAGE_WRITER(GRAPHICS_EXPORT_JOB *job, HTML_OUTPUT &output, const std::string &imagePath, int32_t pageNumber,
                     bool frames);
    // A writer that only loads templates (the wizard's check and tests).
    explicit HTML_PAGE_WRITER(HTML_OUTPUT &output) : Output(output) {}

    // Loads every kind in turn; at the first missing or incomplete one says
    // so once. True when all are sound.
    static bool CheckTemplates(HTML_OUTPUT &output);
    // Text becomes the kind's template from the folder's "html" folder, or
    // its default when the file is unreadable or lacks a marker.
    void LoadTemplate(const std::string &folder, int kind);
    // The built-in text of a kind.
    std::string DefaultText(int kind) const;
    // Replaces the first occurrence of the marker; nothing when absent.
    void ReplaceMarker(const std::string &marker, const std::string &replacement);

    int32_t MultiPage = 0;          // one image per printed page
    int32_t TemplateMissing = 0;    // the last template file was unreadable
    int32_t TemplateIncomplete = 0; // the last template file lacked a marker
    int32_t PageNumber = 0;
    std::string Text;      // the page being built
    std::string ImagePath; // the image as the job named it
    VANTO_DOC *Document = nullptr;
    GRAPHICS_EXPORT_JOB *Job = nullptr;

private:
    void WriteSinglePage();
    void WritePageMap();
    void WriteFrameSet();
    void FillImage();
    void FillDataLinks();
    void FillNavigation();
    void FillPageMap();
    void FillFrames();
    std::string ImageMapText() const;
    // Places the page in the destination, tells the processing window,
    // writes it and logs it, or marks the run failed.
    void WritePage(const std::string &pagePath);
    bool WriteTextFile(const std::string &path, const std::string &text) const;
    // The escaped title of the diagram (its first title object), empty
    // without one.
    std::string DiagramTitle() const;
    std::string ImageName() const; // the image's file name, lower case
    std::string BaseName() const;  // the image name without its extension
    int32_t PageMapTemplate() const;

    HTML_OUTPUT &Output;
};
