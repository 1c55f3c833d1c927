// The page grid of a read document as export and printing walk it: the
// input is opened as a document (compound, or the plain "Contents" stream
// of one); then the diagram is exported as one metafile per printed page,
// the HTML export's image maps are made per page and its pages are written
// with their navigation, page map and frames, and the first and the last
// printed page are painted.
#include "diagram_drawing.h"
#include "fuzz_support.h"
#include "document/graphics_export_job.h"
#include "document/html_output.h"
#include "document/html_page_writer.h"
#include "document/metafile_exporter.h"
#include "document/vanto_doc.h"
#include "platform/ui/message_box.h"
#include <filesystem>

namespace {

void ExportPages(VANTO_DOC &document)
{
    const std::string folder = kvfuzz::PrivateFolder() + "/pages";
    std::filesystem::create_directories(folder);
    METAFILE_EXPORTER(document.model).SaveWmf(folder + "/diagram.wmf", 1);

    HTML_OUTPUT output;
    output.Options.DestinationFolder = folder;
    GRAPHICS_EXPORT_OPTIONS options;
    options.html = &output;
    options.quiet = 1;
    GRAPHICS_EXPORT_JOB job(document, folder + "/diagram.png", 1, 1, options);
    job.BuildPageImageMaps();
    const int pages = document.model.pageBreaks.GridPageCount();
    for (int page : {1, pages}) {
        HTML_PAGE_WRITER(&job, output, folder + "/diagram_page" + std::to_string(page) + ".png", page, false);
        HTML_PAGE_WRITER(&job, output, folder + "/diagram_page" + std::to_string(page) + ".png", page, true);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kvfuzz::LoadProgramShapesOnce();
    const std::string path = kvfuzz::WriteFile("input.kvm", data, size);
    SetMessageBoxScript([](const MessageBoxRequest &) { return IDOK; });
    {
        VANTO_DOC document;
        if (document.OnOpenDocument(path.c_str())) {
            ExportPages(document);
            kvfuzz::DrawDiagram(document.model);
        }
    }
    SetMessageBoxScript({});
    kvfuzz::ResetDiagramState();
    return 0;
}
