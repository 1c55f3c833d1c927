// Raster exports through the graphics filters: the binding's status
// callback and its progress window's Cancel, the filters driven directly,
// a diagram saved as PNG and JPEG and read back, and the image maps over
// boxes with attachments, hostile texts included.
#include "common/test_util.h"
#include "document/filter_status.h"
#include "document/filter_status_dlg.h"
#include "document/graphics_export_job.h"
#include "document/graphics_filter.h"
#include "document/html_output.h"
#include "document/image_map_area.h"
#include "document/metafile_exporter.h"
#include "document/export_filters.h"
#include "document/sample_diagram.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/program_shapes.h"
#include "platform/folders.h"
#include "platform/gdi/color_palette.h"
#include "platform/registry.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_messages.h"
#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using kvtest::TempFolder;

using kvtest::RegisterFilters;

// Opens a filter status on construction and closes it on destruction, so each test works on a
// fresh one. The handle is the FILTER_STATUS address passed as an integer; casting it back lets
// the tests read flags and percentages that the callback itself doesn't return.
struct ShownStatus {
    ShownStatus()
    {
        FILTER_STATUS_REQUEST request;
        handle = FilterStatusOpen(request, "/tmp/source.wmf", "/tmp/target.png", "PNG", 0x02010007);
        status = reinterpret_cast<FILTER_STATUS *>(handle);
    }
    ~ShownStatus() { FilterStatusClose(handle); }
    // Calls the status callback as a filter would, with ten zero arguments. A result of 0 lets the
    // conversion go on and 1 stops it.
    int32_t Report(int32_t type, int32_t kind, int32_t value1 = 0, int32_t value2 = 0)
    {
        const int32_t args[10] = {};
        return FilterStatusCallback(handle, type, kind, value1, value2, 0, args);
    }
    intptr_t handle = 0;
    FILTER_STATUS *status = nullptr;
};

// Replaces message boxes with a script that records the request and returns the current answer.
// The answer is read when a box is raised, so a test can change it between two reports.
class FilterStatusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMessageBoxScript([this](const MessageBoxRequest &request) {
            shown.push_back(request);
            return answer;
        });
    }
    // The script holds a pointer to this fixture, so it has to be removed before the fixture is
    // destroyed.
    void TearDown() override { SetMessageBoxScript({}); }
    std::vector<MessageBoxRequest> shown;
    int answer = IDOK;
};

TEST_F(FilterStatusTest, ProgressFollowsTheRangePairsAndDrawsOnlyGrowthOfTwo)
{
    ShownStatus s;
    ASSERT_NE(s.status->window, nullptr);
    EXPECT_EQ(s.Report(FILTER_REPORT_PROGRESS, 0, 40), 0);
    EXPECT_EQ(s.status->lastPercent, 40);
    // Kind -1 sets a range pair instead of reporting a percentage: one value scales later progress
    // and the other is added to it. With 50 and 50, a report of 40 becomes 40 * 50 / 100 + 50 =
    // 70.
    s.Report(FILTER_REPORT_PROGRESS, -1, 50, 50);
    s.Report(FILTER_REPORT_PROGRESS, 0, 40);
    EXPECT_EQ(s.status->lastPercent, 70); // 50% of 100% of 40, plus 50
    // While nested the ranges are ignored and progress reads 0.
    s.Report(FILTER_REPORT_PROGRESS, -7);
    // This pair arrives between kinds -7 and -8, which open and close the nesting, so it must be
    // dropped. Had it been taken, r1a would no longer be 50 below.
    s.Report(FILTER_REPORT_PROGRESS, -1, 0, 100);
    s.Report(FILTER_REPORT_PROGRESS, -8);
    EXPECT_EQ(s.status->r1a, 50);

    FILTER_STATUS plain;
    std::vector<int> drawn;
    for (int percent : {0, 1, 2, 3, 5}) {
        // A change of lastPercent stands for a redraw here. From 0, the reports 0 and 1 grow too
        // little, 2 is taken, 3 is just one more than 2, and 5 is taken as a growth of three.
        const int before = plain.lastPercent;
        FilterStatusProgress(&plain, percent);
        if (plain.lastPercent != before)
            drawn.push_back(percent);
    }
    EXPECT_EQ(drawn, (std::vector<int>{2, 5}));
}

TEST_F(FilterStatusTest, CancelStopsTheNextProgressReportOnce)
{
    ShownStatus s;
    // SendMessage returns after the window has handled the command, so the flag can be checked at
    // once without a message loop.
    s.status->window->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(s.status->cancelFlag, 1);
    // The report that returns 1 also clears the flag, so one press of Cancel stops one report and
    // the following one goes on.
    EXPECT_EQ(s.Report(FILTER_REPORT_PROGRESS, 0, 10), 1);
    EXPECT_EQ(s.status->cancelFlag, 0);
    EXPECT_EQ(s.Report(FILTER_REPORT_PROGRESS, 0, 20), 0);
}

TEST_F(FilterStatusTest, WarningsNoticesAndErrorsAnswerAsTheUserChose)
{
    ShownStatus s;
    answer = IDOK;
    EXPECT_EQ(s.Report(FILTER_REPORT_WARNING, 2), 0);
    // Cancel on a warning both stops the filter and sets refusedFlag. That flag doesn't block
    // later reports by itself: the notices below still return 0.
    answer = IDCANCEL;
    EXPECT_EQ(s.Report(FILTER_REPORT_WARNING, 2), 1);
    EXPECT_EQ(s.status->refusedFlag, 1);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "Warning!");
    EXPECT_EQ(shown[0].text, "The picture file could not be read.");

    shown.clear();
    EXPECT_EQ(s.Report(FILTER_REPORT_NOTICE, 59), 0);  // code 59 has no text: nothing shown
    EXPECT_EQ(s.Report(FILTER_REPORT_WARNING, 59), 1); // and a warning of it stops
    EXPECT_TRUE(shown.empty());

    // The answer is still IDCANCEL at this point, so a notice goes on even when its box is not
    // answered with OK.
    EXPECT_EQ(s.Report(FILTER_REPORT_NOTICE, 300), 0); // no text of its own: the fallback with the code
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Message");

    EXPECT_EQ(s.Report(FILTER_REPORT_ERROR, 3), 1);
    EXPECT_EQ(shown.back().caption, "Error!");
    EXPECT_EQ(shown.back().text, "The image file could not be written.");
    const size_t count = shown.size();
    // An error leaves the status stopped. From then on even a notice whose code has a text returns
    // 1 and raises no box, which spares the user a row of messages after one failure.
    EXPECT_EQ(s.Report(FILTER_REPORT_ERROR, 3), 1); // already stopped: no second message
    EXPECT_EQ(s.Report(FILTER_REPORT_NOTICE, 2), 1);
    EXPECT_EQ(shown.size(), count);
}

TEST(FilterBinding, NamesPathsAndMessageIds)
{
    EXPECT_EQ(FilterNameOf("/opt/kestrova/expng9.flt"), "PNG");
    EXPECT_EQ(FilterNameOf("a.flt"), "");
    EXPECT_EQ(FilterNameOf(""), "");
    // An id of 0 means there is no text. In the last pair the high byte is 0x41 = 65, so the id is
    // 16641 - 246 * 65 + 3260 = 3911; codes of that form advance by ten ids for each step of the
    // high byte.
    for (const auto &[code, id] : std::vector<std::pair<uint32_t, uint32_t>>{
             {0, 0}, {59, 0}, {2, 2902}, {1207, 4057}, {1412, 4012}, {0x4101, 0x4101 - 246 * 0x41 + 3260}})
        EXPECT_EQ(FilterErrorToMessageId(code), id) << code;

    // One unit a character: the later folders go first, then the name's end.
    auto measure = [](const std::string &text) { return int(text.size()); };
    // The ampersand comes back doubled so that a Windows label draws it instead of underlining the
    // next character. The four results are 38, 25, 20 and 13 units long; the third fills its limit
    // of 20 exactly, so an exact fit is accepted.
    const std::string path = "/Diagrams/Reports/2001/Page1&2.wmf";
    EXPECT_EQ(FitPathToWidth("to ", path, "", 60, measure), "to /diagrams/reports/2001/page1&&2.wmf");
    EXPECT_EQ(FitPathToWidth("to ", path, "", 26, measure), "to /.../2001/page1&&2.wmf");
    EXPECT_EQ(FitPathToWidth("to ", path, "", 20, measure), "to /.../page1&&2.wmf");
    EXPECT_EQ(FitPathToWidth("to ", path, "", 14, measure), "to /.../pa...");
}

// A metafile of the sample diagram, as Save As .wmf writes it.
class RasterExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registers PNG and JPG but not GIF, which the refusal test relies on. It has to come
        // before any save, since the export looks up its filter there.
        RegisterFilters();
        LoadProgramShapes(GetProgramFolder() + "/shapes");
        ASSERT_TRUE(document.OnNewDocument());
        kvtest::TypeDiagram(document);
        // Boxes are answered with OK and their texts kept, so a test can prove that an export ran
        // without a message or gave exactly one.
        SetMessageBoxScript([this](const MessageBoxRequest &request) {
            messages.push_back(request.text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        SetMessageBoxScript({});
        FreeProgramShapes();
    }

    VANTO_DOC document;
    TempFolder folder;
    std::vector<std::string> messages;
};

// The image has the size of the diagram's area, the box's fill colour
// covers much of the box where the image shows it, the margin is white.
TEST_F(RasterExport, DiagramSavedAsPngAndJpegReadsBack)
{
    BOX *box = document.model.Boxes()[1];
    box->attributes.fillColor = 4;
    const COLORREF fill = PaletteColor(4);
    const RECT area = document.metafileExporter.DiagramArea();
    const RECT bounds = document.model.GetBoundingRect();
    const RECT r = box->GetRect();
    // Turns diagram coordinates into image pixels: the top left of the bounds lands at the margin.
    // With a margin of 15 and bounds.left at 100, a box edge at 120 falls on pixel 35.
    const int dx = METAFILE_EXPORTER::MARGIN - bounds.left, dy = METAFILE_EXPORTER::MARGIN - bounds.top;
    for (const char *name : {"out.png", "out.jpg"}) {
        const std::string path = folder.File(name);
        // A second argument of 0 asks for one image of the whole diagram; 1, used in the next
        // test, asks for a file per page.
        ASSERT_TRUE(document.SaveByExtension(path.c_str(), 0)) << name;
        QImage image(QString::fromStdString(path));
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_EQ(image.width(), area.right - area.left) << name;
        EXPECT_EQ(image.height(), area.bottom - area.top) << name;
        int filled = 0, total = 0;
        // Leaves out two pixels on each side so that the box's border doesn't count as unfilled.
        for (int y = r.top + dy + 2; y < r.bottom + dy - 2; ++y)
            for (int x = r.left + dx + 2; x < r.right + dx - 2; ++x, ++total) {
                const QRgb p = image.pixel(x, y);
                // JPEG is lossy, so each channel may differ from the palette colour by up to 23.
                filled += std::abs(qRed(p) - int(GetRValue(fill))) < 24 &&
                          std::abs(qGreen(p) - int(GetGValue(fill))) < 24 &&
                          std::abs(qBlue(p) - int(GetBValue(fill))) < 24;
            }
        // A third is enough because text and the box's shape also take up part of the rectangle.
        EXPECT_GT(filled, total / 3) << name;
        EXPECT_GT(qGray(image.pixel(5, 5)), 240) << name; // the margin stays white
    }
    EXPECT_TRUE(messages.empty());
    // The intermediate metafile in the temp folder must be gone once both exports are done.
    EXPECT_FALSE(std::filesystem::exists(GetTempFolder() + "/metatemp.wmf"));
}

TEST_F(RasterExport, EachPageGetsItsOwnFile)
{
    const std::string path = folder.File("pages.png");
    ASSERT_TRUE(document.SaveByExtension(path.c_str(), 1));
    const auto &grid = document.model.pageBreaks;
    // Page numbers start at 1, so a grid two across and three down yields files 1 to 6. Each image
    // has the full page size, however little of the diagram falls on it.
    for (int i = 1; i <= grid.pagesAcross * grid.pagesDown; ++i) {
        QImage image(QString::fromStdString(METAFILE_EXPORTER::PagePath(path, i)));
        ASSERT_FALSE(image.isNull()) << i;
        EXPECT_EQ(image.size(), QSize(grid.pageWidth, grid.pageHeight));
    }
}

TEST_F(RasterExport, AnUnregisteredExtensionIsRefused)
{
    const std::string path = folder.File("out.gif");
    // A refusal gives one message and must not leave an empty target behind.
    EXPECT_FALSE(document.SaveByExtension(path.c_str(), 0));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The filters driven as the job drives them, with a callback of the test's.
class FilterModules : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string program = GetProgramFolder();
        support = FilterLoadSupport(program + "/imwmf2.flt");
        importer = FilterLoad(program + "/imwmf2.flt");
        exporter = FilterLoad(program + "/expng9.flt");
        ASSERT_TRUE(support && importer && exporter);
        importSetup = FilterCreateSetup(importer, 0, 0, 0);
        exportSetup = FilterCreateSetup(exporter, 0, 0, 0);
        // Hands the importer the support module by the address of the handle, with the handle's
        // size as the length. This is done before any conversion uses the import setup.
        FilterEscape(importer, importSetup, FILTER_ESCAPE_SUPPORT, int32_t(sizeof support), &support, 0, 0, 0);
        // The lambda captures nothing and finds the fixture through the status value, which is set
        // to this below. It records each report but answers 1 just for progress that has reached
        // stopAt; errors and warnings are answered with 0.
        io.callback = [](intptr_t status, int32_t type, int32_t kind, int32_t value1, int32_t, int32_t,
                         const int32_t *) -> int32_t {
            auto *self = reinterpret_cast<FilterModules *>(status);
            self->reports.push_back({type, kind, value1});
            return type == FILTER_REPORT_PROGRESS && value1 >= self->stopAt ? 1 : 0;
        };
        io.status = reinterpret_cast<intptr_t>(this);
        params.importSetup = importSetup;
        params.exportSetup = exportSetup;
        params.io = &io;
        ASSERT_TRUE(document.OnNewDocument());
        kvtest::TypeDiagram(document);
        ASSERT_TRUE(document.metafileExporter.SaveWmf(source, 0));
    }
    // Setups are destroyed through the module that created them, so both must go before the
    // modules are freed.
    void TearDown() override
    {
        FilterDestroySetup(importer, importSetup);
        FilterDestroySetup(exporter, exportSetup);
        FilterFree(importer);
        FilterFree(exporter);
        FilterFreeSupport(support);
    }

    TempFolder folder;
    // Uses folder in its initialiser, so folder must stay declared above it.
    std::string source = folder.File("in.wmf");
    VANTO_DOC document;
    FILTER_MODULE support = nullptr, importer = nullptr, exporter = nullptr;
    intptr_t importSetup = 0, exportSetup = 0;
    FILTER_IO_BLOCK io;
    FILTER_CONVERT_PARAMS params;
    std::vector<std::array<int32_t, 3>> reports;
    // Above the final 100 percent, so conversions run to the end unless a test lowers it.
    int32_t stopAt = 1000;
};

TEST_F(FilterModules, ConvertReportsProgressAndStopsWhenTheCallbackSaysSo)
{
    const std::string target = folder.File("a.png");
    EXPECT_EQ(FilterConvert(importer, exporter, source, target, &params), FILTER_OK);
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(reports.back()[2], 100);

    // The first progress report of 50 or more is answered with 1. The conversion must then return
    // the cancel code and leave no partial target.
    stopAt = 50;
    const std::string stopped = folder.File("b.png");
    EXPECT_EQ(FilterConvert(importer, exporter, source, stopped, &params), FILTER_ERR_CANCELLED);
    EXPECT_FALSE(std::filesystem::exists(stopped));
}

TEST_F(FilterModules, DamagedSourcesAndMissingPiecesFailCleanly)
{
    const std::string damaged = folder.File("bad.wmf");
    std::vector<uint8_t> bytes = kvtest::ReadBytes(source);
    // The placeable header takes 22 bytes, which leaves 8 of the 18 that the Windows-metafile
    // header needs.
    bytes.resize(30); // the placeable header and a cut Windows-metafile header
    kvtest::WriteBytes(damaged, bytes);
    const std::string target = folder.File("c.png");
    EXPECT_EQ(FilterConvert(importer, exporter, damaged, target, &params), FILTER_ERR_READ);
    // The failure has to reach the callback as an error report too, not just the return value; the
    // status window learns of errors that way.
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back()[0], FILTER_REPORT_ERROR);
    EXPECT_EQ(FilterConvert(importer, exporter, folder.File("none.wmf"), target, &params), FILTER_ERR_READ);
    EXPECT_FALSE(std::filesystem::exists(target));

    EXPECT_EQ(FilterConvert(importer, importer, source, target, &params), 1); // no dd_entry
    EXPECT_EQ(FilterCreateSetup(support, 0, 0, 0), 0);                        // no CreateSetup
    EXPECT_EQ(FilterDestroySetup(support, 0), 1);
    EXPECT_EQ(FilterLoad("expng9.flt"), nullptr); // never through the search path
    EXPECT_EQ(FilterFree(nullptr), 1);
    // Starts at a nonzero value so that the 0 below proves the failed call cleared it.
    uint32_t version = 7;
    EXPECT_EQ(FilterGetVersion(support, &version), 0);
    EXPECT_EQ(version, 0u);
    EXPECT_EQ(FilterGetVersion(importer, &version), 1);
    EXPECT_EQ(version >> 24, 2u);
}

TEST(ImageMapArea, LinksOfAttachmentTexts)
{
    const std::vector<std::pair<const char *, const char *>> cases{
        {"c:\\docs\\sub.kvm&&&Sub diagram&&&", "c:\\docs\\sub.kvm"},
        {"c:\\docs\\sub.kvm", ""},
        {"  WwW.example.com&&&Site&&&", "http://WwW.example.com"},
        {"http://www.example.com&&&Site&&&", "http://www.example.com"},
        {"c:\\a.kvm&&&A&&&;c:\\b.kvm&&&B&&&#x", "c:\\b.kvm"},
    };
    for (const auto &[text, link] : cases)
        EXPECT_EQ(IMAGE_MAP_AREA(0, 0, 0, 0, text).Link(), link) << text;

    IMAGE_MAP_AREA area(1300, 900, 1400, 950, "");
    // Pages are counted row by row from 1. Left 1300 over a width of 600 is column 2 and top 900
    // over a height of 800 is row 1, so with three pages across the number is 1 * 3 + 2 + 1 = 6.
    EXPECT_EQ(area.PageNumber(3, 600, 800), 6);

    // Which links name a diagram to export beside the pages.
    for (const char *diagram : {"c:\\docs\\sub.kvm", "/home/u/Sub Parts.KVM", "FILE:///X/SUB.KVM", "sub.kvm "})
        EXPECT_TRUE(IsDiagramLink(diagram)) << diagram;
    // The extension must end the link, and a web address is not a diagram to export even when it
    // ends in .kvm.
    for (const char *other : {"http://www.kvmtools.org/guide", "http://server/sub.kvm", "/x/sub.kvm.bak",
                              "/x/notes.kvmx", ""})
        EXPECT_FALSE(IsDiagramLink(other)) << other;
}

TEST(ImageMapArea, HostileLinksAndTextsCannotBecomeScript)
{
    // Case, a leading blank or a tab inside the scheme must not hide it, since browsers ignore
    // them when they read a link.
    for (const char *bad : {"javascript:alert(1)", " JavaScript:alert(1)", "java\tscript:alert(1)",
                            "vbscript:msgbox", "data:text/html,<script>"})
        EXPECT_EQ(SafeHref(bad), "") << bad;
    // A colon alone is no reason to refuse: here it sits in a query, after a drive letter, in a
    // mail link and behind a slash.
    for (const char *good : {"http://example.com/a?b=c:d", "sub.html", "c:\\docs\\a.doc", "mailto:a@b.c", "a/b:c"})
        EXPECT_EQ(SafeHref(good), good) << good;

    // The first link tries to close the href attribute and must come out escaped. The second loses
    // its link altogether, so its area is left out and a single one remains in the map.
    const std::vector<IMAGE_MAP_AREA> areas{
        {10, 20, 30, 40, "x.html?a=\"><script>alert(1)</script>&&&t&&&"},
        {1, 2, 3, 4, "javascript:alert(1)&&&t&&&"},
    };
    const std::string html = ImageMapHtml("map\"<1>", areas);
    EXPECT_EQ(html, "<map name=\"map&quot;&lt;1&gt;\">\n"
                    "<area shape=\"rect\" coords=\"10,20,30,40\" "
                    "href=\"x.html?a=&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;\">\n"
                    "</map>\n");
}

// The areas sit at the boxes' rectangles in each image's coordinates; an
// attached diagram is queued once; the boxes get their fonts back.
TEST_F(RasterExport, ImageMapsFollowTheImagesAndFontsComeBack)
{
    // Two boxes share one target under different titles, so the single queued entry below shows
    // that the link alone decides what is a duplicate.
    auto boxes = document.model.Boxes();
    boxes[1]->SetAttachments("c:\\docs\\sub.kvm&&&Sub&&&");
    boxes[2]->SetAttachments("c:\\docs\\sub.kvm&&&Again&&&");
    std::vector<uint8_t> fonts;
    // Taken before the job exists, because its constructor already switches linked boxes to an
    // underlined font.
    for (BOX *box : boxes)
        fonts.push_back(box->attributes.fontIndex);
    HTML_NAME_LIST pending;
    GRAPHICS_EXPORT_OPTIONS options;
    options.pendingDocuments = &pending;
    options.quiet = 1;
    {
        // The job lives in its own block: the fonts are compared after it has been destroyed, when
        // they must be back.
        GRAPHICS_EXPORT_JOB job(document, folder.File("site.html"), 0, 1, options);
        EXPECT_EQ(job.TargetPath, folder.File("site.jpg"));
        LOGFONT underlined{};
        boxes[1]->GetLogFont(&underlined);
        EXPECT_EQ(underlined.lfUnderline, 1);
        job.BuildImageMap();
        ASSERT_EQ(job.pageLinks.records.size(), 1u);
        const RECT bounds = document.model.GetBoundingRect();
        const RECT r = boxes[1]->GetBoundingRect();
        const IMAGE_MAP_AREA &a = job.pageLinks.records[0][0];
        // In the image of the whole diagram, an area is shifted by the bounds and a margin of 15,
        // the same shift the drawing gets. Its width stays that of the box.
        EXPECT_EQ(a.left, r.left + 15 - bounds.left);
        EXPECT_EQ(a.top, r.top + 15 - bounds.top);
        EXPECT_EQ(a.right - a.left, r.right - r.left);

        job.PerPage = 1;
        // A second build replaces the records of the first; otherwise the count below would be one
        // more than the number of pages.
        job.BuildImageMap();
        const auto &grid = document.model.pageBreaks;
        EXPECT_EQ(job.pageLinks.records.size(), size_t(grid.pagesAcross * grid.pagesDown));
        const IMAGE_MAP_AREA &p = job.pageLinks.records[0][0];
        // A page image has no margin; the widths of the pages to its left are taken off instead.
        // On page 6 of a grid three across that is (6 - 1) % 3 = 2 widths, so with pages 600 wide,
        // 1300 becomes 100.
        EXPECT_EQ(p.left, r.left - ((p.pageNumber - 1) % grid.pagesAcross) * grid.pageWidth);
    }
    // Two boxes and two builds have named the same diagram by now, and it is still queued once.
    ASSERT_EQ(pending.entries.size(), 1u);
    EXPECT_EQ(pending.entries[0].name, "c:\\docs\\sub.kvm");
    for (size_t i = 0; i < boxes.size(); ++i)
        EXPECT_EQ(boxes[i]->attributes.fontIndex, fonts[i]);
}

} // namespace
