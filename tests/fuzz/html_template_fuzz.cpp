// The HTML export's page templates: the input's first byte chooses the page
// map style and the rest is the text of every template file, placed in the
// "html" folder of a program folder of the run's own. A small diagram of
// two printed pages, with attachments and a title, is then written as the
// pages of one image, the pages of each printed page with their
// navigation, and the page map and frame set.
#include "diagram_drawing.h"
#include "fuzz_support.h"
#include "common/outline_text.h"
#include "document/graphics_export_job.h"
#include "document/html_output.h"
#include "document/html_page_writer.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/diagram_title.h"
#include "platform/ui/message_box.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

constexpr const char *TEMPLATE_FILES[] = {"one_page.html",       "diagram_page.html",      "vertical_frame.html",
                                          "horizontal_frame.html", "page_map_vertical.html", "page_map_horizontal.html",
                                          "first_page_map.html"};

void MakeDiagram(VANTO_DOC &document)
{
    DIAGRAM_MODEL &model = document.model;
    model.fonts.AddDefaultFonts();
    kvtest::FillOutline(model.outline, "Plan <b>\"&\"</b>\nStart\nCheck?\n  (Yes) Ship\n  (No) Hold\nDone\n");
    model.outline.BuildTree();
    model.Rebuild(0);
    model.titles.AddTail(new DIAGRAM_TITLE("Plan <b>\"&\"</b>"));
    for (BOX *box : model.Boxes())
        box->SetAttachments("www.example.com/a?b=\"c\"&&&&&&Web&&&#;other.kvm&&&&&&&&&;");
    model.pageBreaks.pagesAcross = 2;
    model.pageBreaks.pagesDown = 1;
    model.pageBreaks.pageCount = 2;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    kvfuzz::LoadProgramShapesOnce();
    const std::string program = kvfuzz::PrivateFolder() + "/program";
    std::filesystem::create_directories(program + "/html");
    for (const char *name : TEMPLATE_FILES)
        std::ofstream(program + "/html/" + name, std::ios::binary)
            .write(reinterpret_cast<const char *>(data + 1), std::streamsize(size - 1));
    const std::string site = kvfuzz::PrivateFolder() + "/site";
    std::filesystem::create_directories(site);
    setenv("KV_PROGRAM_DIR", program.c_str(), 1);
    SetMessageBoxScript([](const MessageBoxRequest &) { return IDOK; });
    {
        VANTO_DOC document;
        document.SetPathName((site + "/plan.kvm").c_str(), FALSE);
        MakeDiagram(document);
        HTML_OUTPUT output;
        output.Options.DestinationFolder = site;
        output.Options.PageMapTemplate = data[0] % 4;
        output.Options.Thumbnails = data[0] / 4 % 2;
        GRAPHICS_EXPORT_OPTIONS options;
        options.html = &output;
        options.quiet = 1;
        {
            GRAPHICS_EXPORT_JOB whole(document, site + "/plan.png", 0, 1, options);
            whole.BuildSingleImageMap();
            HTML_PAGE_WRITER(&whole, output, site + "/plan.png", 1, false);
        }
        GRAPHICS_EXPORT_JOB paged(document, site + "/plan.png", 1, 1, options);
        paged.BuildPageImageMaps();
        for (int page : {1, 2})
            HTML_PAGE_WRITER(&paged, output, site + "/plan_page" + std::to_string(page) + ".png", page, false);
        HTML_PAGE_WRITER(&paged, output, site + "/plan_page1.png", 1, true);
    }
    SetMessageBoxScript({});
    setenv("KV_PROGRAM_DIR", kvfuzz::ProgramFolder().c_str(), 1);
    std::error_code ignored;
    std::filesystem::remove_all(site, ignored);
    kvfuzz::ResetDiagramState();
    return 0;
}
