// The HTML export: a small diagram exported as one page and as one page
// per printed page into a temporary folder, the files, their names and
// what the pages refer to; hostile texts and links; the chain of attached
// diagrams with a cycle; cancelled and failed runs; the page templates.
#include "common/test_util.h"
#include "idle_worksheet.h"
#include "document/export_filters.h"
#include "document/export_names.h"
#include "document/html_export_windows.h"
#include "document/html_output.h"
#include "document/html_page_writer.h"
#include "document/metafile_exporter.h"
#include "document/sample_diagram.h"
#include "document/vanto_doc.h"
#include "analysis/stop_request.h"
#include "model/box.h"
#include "model/diagram_title.h"
#include "model/program_shapes.h"
#include "platform/folders.h"
#include <QImage>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

namespace {

using kvtest::TempFolder;
namespace fs = std::filesystem;

std::string ReadText(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteText(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::set<std::string> FilesIn(const std::string &folder)
{
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// The windows of a run as a test sees them: the wizard takes the test's
// choices, everything shown is recorded.
class RecordingWindows : public HtmlExportWindows {
public:
    bool RunWizard(HTML_OPTIONS &options) override
    {
        ++wizardRuns;
        if (choose)
            choose(options);
        return finish;
    }
    void OpenProcessing(const std::string &title, bool showCancel) override
    {
        processingOpen = true;
        processingTitle = title;
        cancelShown = showCancel;
    }
    bool IsProcessingOpen() const override { return processingOpen; }
    void ShowProcessingFile(const std::string &path) override { shownFiles.push_back(path); }
    void CloseProcessing() override { processingOpen = false; }
    void ShowCompleted(const std::string &logPath, const std::string &mainPage) override
    {
        completedLog = logPath;
        completedPage = mainPage;
        ++completions;
    }
    void OpenPreview(const std::string &page) override { previewed = page; }
    int Message(const std::string &text, UINT type) override
    {
        messages.push_back(text);
        return type == MB_YESNO ? IDYES : IDOK;
    }

    std::function<void(HTML_OPTIONS &)> choose;
    bool finish = true;
    int wizardRuns = 0, completions = 0;
    bool processingOpen = false, cancelShown = false;
    std::string processingTitle, completedLog, completedPage, previewed;
    std::vector<std::string> shownFiles, messages;
};

// A worksheet view with data fields that writes its chosen sheets as the
// real view does: each page named after the document, its link quoted.
class SheetPages : public kvtest::IdleWorksheet {
public:
    int DataFieldCount() override { return 1; }
    bool WriteHtmlPages(const std::string &pagePath, const std::string &folder, HTML_OPTIONS &options,
                        std::string &) override
    {
        const std::string stem = fs::path(pagePath).stem().string();
        for (auto [included, suffix, link] : {std::tuple{options.IncludeDataSheet, "_Data.html", &options.DataLink},
                                              {options.IncludeAnalysisSheet, "_Analysis.html", &options.AnalysisLink},
                                              {options.IncludeWorkSheet, "_Work.html", &options.WorkLink}})
            if (included) {
                WriteText(folder + "/" + stem + suffix, "<table></table>");
                *link = "\"" + stem + suffix + "\"";
            }
        return true;
    }
};

class HtmlExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvtest::RegisterFilters();
        LoadProgramShapes(GetProgramFolder() + "/shapes");
        HtmlExportWindows::SetCurrent(&windows);
        STOP_REQUEST = 0;
        site = folder.File("site");
        fs::create_directory(site);
        windows.choose = [this](HTML_OPTIONS &options) {
            options.DestinationFolder = site;
            options.UsePng = 1;
            options.FilePerPage = 0;
        };
    }
    void TearDown() override
    {
        HtmlExportWindows::SetCurrent(nullptr);
        FreeProgramShapes();
        STOP_REQUEST = 0;
    }
    // A document of the sample diagram saved as name in the temp folder.
    std::unique_ptr<VANTO_DOC> MakeDocument(const std::string &name)
    {
        auto document = std::make_unique<VANTO_DOC>();
        EXPECT_TRUE(document->OnNewDocument());
        kvtest::TypeDiagram(*document);
        document->SetPathName(folder.File(name).c_str(), FALSE);
        return document;
    }
    // The whole run: the command, then the chain the main frame would
    // carry on through posted messages.
    void Run(VANTO_DOC &document)
    {
        document.OnSaveAsHtml();
        for (int guard = 0; output.Active && guard < 50; ++guard)
            output.NextDocument();
        EXPECT_FALSE(output.Active) << "the chain did not end";
    }

    HTML_OUTPUT output;
    RecordingWindows windows;
    TempFolder folder;
    std::string site;
};

// One image of the whole diagram and its page: the page shows the image,
// its map has an area at each box with a link at the box's rectangle in
// the image, and the log lists both files.
TEST_F(HtmlExport, WholeDiagramInOneImageAndPage)
{
    auto document = MakeDocument("Orders.kvm");
    BOX *box = document->model.Boxes()[1];
    box->SetAttachments("www.example.com/stock&&&Stock&&&");
    Run(*document);

    EXPECT_EQ(FilesIn(site), (std::set<std::string>{"orders.png", "orders.html", "Orders.log"}));
    EXPECT_FALSE(QImage(QString::fromStdString(site + "/orders.png")).isNull());
    EXPECT_EQ(Lines(ReadText(site + "/Orders.log")),
              (std::vector<std::string>{site + "/orders.png", site + "/orders.html", site + "/Orders.log"}));
    EXPECT_EQ(windows.completedLog, site + "/Orders.log");
    EXPECT_EQ(windows.completedPage, site + "/orders.html");
    EXPECT_EQ(windows.shownFiles, (std::vector<std::string>{site + "/orders.png", site + "/orders.html"}));
    EXPECT_FALSE(windows.processingOpen);

    const std::string page = ReadText(site + "/orders.html");
    EXPECT_NE(page.find("<IMG SRC=\"orders.png\""), std::string::npos);
    EXPECT_NE(page.find("USEMAP=\"#dmap\""), std::string::npos);
    const RECT bounds = document->model.GetBoundingRect();
    const RECT r = box->GetBoundingRect();
    const int dx = METAFILE_EXPORTER::MARGIN - bounds.left, dy = METAFILE_EXPORTER::MARGIN - bounds.top;
    const std::string area = "<AREA SHAPE=\"Rect\" COORDS=\"" + std::to_string(r.left + dx) + "," +
                             std::to_string(r.top + dy) + "," + std::to_string(r.right + dx) + "," +
                             std::to_string(r.bottom + dy) + "\" HREF=\"http://www.example.com/stock\"";
    EXPECT_NE(page.find(area), std::string::npos) << page;
    // No worksheets: the shipped template's sheet links are gone.
    EXPECT_EQ(page.find("Box Data"), std::string::npos);
    EXPECT_EQ(page.find("<a href=<"), std::string::npos) << page;
    EXPECT_EQ(page.find("<!--kv"), std::string::npos) << page;
    EXPECT_EQ(page.find("<!--kv title"), std::string::npos) << page;
    EXPECT_EQ(page.find("<IMG\r\n<IMG"), std::string::npos);
}

// One image and page per printed page of a 2 x 2 grid, with the page map
// in a frame: arrows only toward pages that exist, the frame set and page
// map refer to the pages, and the log follows the order of production.
TEST_F(HtmlExport, PagePerFileWithFramesAndNavigation)
{
    auto document = MakeDocument("Orders.kvm");
    auto &grid = document->model.pageBreaks;
    grid.pagesAcross = 2;
    grid.pagesDown = 2;
    windows.choose = [this](HTML_OPTIONS &options) {
        options.DestinationFolder = site;
        options.UsePng = 0;
        options.FilePerPage = 1;
        options.PageMapTemplate = PAGE_MAP_VERTICAL;
        options.Thumbnails = 1;
    };
    Run(*document);

    std::set<std::string> expected{"orders.html", "orders_map.html", "Orders.log"};
    std::vector<std::string> log;
    for (int n = 1; n <= 4; ++n) {
        const std::string stem = "orders_page" + std::to_string(n);
        expected.insert({stem + ".jpg", stem + ".html"});
        log.insert(log.end(), {site + "/" + stem + ".jpg", site + "/" + stem + ".html"});
    }
    log.insert(log.end(), {site + "/orders_map.html", site + "/orders.html", site + "/Orders.log"});
    for (const char *arrow : {"left", "right", "up", "down", "upleft", "upright", "downleft", "downright"})
        expected.insert(std::string(arrow) + ".gif");
    EXPECT_EQ(FilesIn(site), expected);
    EXPECT_EQ(Lines(ReadText(site + "/Orders.log")), log);
    EXPECT_EQ(windows.completedPage, site + "/orders.html");

    const std::string first = ReadText(site + "/orders_page1.html");
    EXPECT_NE(first.find("<IMG SRC=\"orders_page1.jpg\""), std::string::npos);
    EXPECT_NE(first.find("<p align=\"center\">p. 1</p>"), std::string::npos);
    const std::regex link("<a href=\"([^\"]*)\" target=\"_self\"><img src=\"([a-z]*)\\.gif\"");
    std::map<std::string, std::string> arrows;
    for (auto it = std::sregex_iterator(first.begin(), first.end(), link); it != std::sregex_iterator(); ++it)
        arrows[(*it)[2]] = (*it)[1];
    EXPECT_EQ(arrows, (std::map<std::string, std::string>{{"right", "orders_page2.html"},
                                                          {"down", "orders_page3.html"},
                                                          {"downright", "orders_page4.html"}}));
    EXPECT_NE(first.find("<!--kv ancor0-->"), std::string::npos); // no page up-left: the marker stays

    const std::string frames = ReadText(site + "/orders.html");
    EXPECT_NE(frames.find("src=\"orders_map.html\""), std::string::npos);
    EXPECT_NE(frames.find("<frame name=\"orders\" src=\"orders_page1.html\">"), std::string::npos);
    const std::string map = ReadText(site + "/orders_map.html");
    for (int n = 1; n <= 4; ++n) {
        const std::string page = "orders_page" + std::to_string(n);
        EXPECT_NE(map.find("<a href=\"" + page + ".html\" target = \"orders\"><img src=\"" + page + ".jpg\""),
                  std::string::npos)
            << map;
    }
}

// Without a page map the first page is the main page, and no map or frame
// set is written.
TEST_F(HtmlExport, WithoutPageMapTheFirstPageIsTheMainPage)
{
    auto document = MakeDocument("Orders.kvm");
    document->model.pageBreaks.pagesAcross = 2;
    windows.choose = [this](HTML_OPTIONS &options) {
        options.DestinationFolder = site;
        options.FilePerPage = 1;
        options.PageMapTemplate = PAGE_MAP_NONE;
    };
    Run(*document);
    EXPECT_EQ(windows.completedPage, site + "/orders_page1.html");
    EXPECT_EQ(windows.completedLog, site + "/Orders.log");
    EXPECT_FALSE(fs::exists(site + "/orders.html"));
    EXPECT_FALSE(fs::exists(site + "/orders_map.html"));
}

// Texts of the diagram are escaped wherever they land; a link that would
// run script leaves no area, a quote cannot leave its attribute.
TEST_F(HtmlExport, HostileTextsAndLinksAreEscaped)
{
    auto document = MakeDocument("Orders.kvm");
    ASSERT_NE(document->model.titles.First(), nullptr);
    document->model.titles.First()->SetText("<script>alert(\"t\")</script> & co");
    auto boxes = document->model.Boxes();
    boxes[1]->SetAttachments("javascript:alert('http://x')&&&Run&&&");
    boxes[2]->SetAttachments(" JaVa\tScRiPt:alert(1)//www.&&&Run&&&");
    boxes[3]->SetAttachments("http://example.com/\"onmouseover=\"alert(1)&&&Quote&&&");
    // Without a web mark in them these would get the file scheme put in front.
    boxes[0]->SetAttachments("javascript:alert(document.cookie)&&&Run&&&");
    boxes[4]->SetAttachments("data:text/html,<b>x</b>&&&Run&&&");
    Run(*document);

    const std::string page = ReadText(site + "/orders.html");
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("<title>&lt;script&gt;alert(&quot;t&quot;)&lt;/script&gt; &amp; co</title>"),
              std::string::npos);
    EXPECT_NE(page.find("ALT=\"&lt;script&gt;"), std::string::npos);
    EXPECT_EQ(UpperText(page).find("JAVASCRIPT"), std::string::npos) << page;
    EXPECT_NE(page.find("HREF=\"http://example.com/&quot;onmouseover=&quot;alert(1)\""), std::string::npos) << page;
    EXPECT_EQ(page.find("\"onmouseover"), std::string::npos);
    EXPECT_EQ(UpperText(page).find("DATA:"), std::string::npos) << page;
    EXPECT_EQ(UpperText(page).find("FILE://"), std::string::npos) << page;
}

// A relative attachment stays a relative link (each step encoded, so that
// none reads as a scheme), an absolute one gets the file scheme; links open
// in the page's own frame, since no frame is named "Main Page".
TEST_F(HtmlExport, RelativeAttachmentsStayRelativeLinks)
{
    auto document = MakeDocument("Orders.kvm");
    auto boxes = document->model.Boxes();
    boxes[0]->SetAttachments("notes/plan a.txt&&&&&&Plan&&&");
    boxes[1]->SetAttachments("x&&&&&&&&&");
    boxes[2]->SetAttachments("/srv/docs/plan.txt&&&&&&Plan&&&");
    Run(*document);
    const std::string page = ReadText(site + "/orders.html");
    EXPECT_NE(page.find("HREF=\"notes/plan%20a.txt\""), std::string::npos) << page;
    EXPECT_NE(page.find("HREF=\"x\""), std::string::npos) << page;
    EXPECT_NE(page.find("HREF=\"FILE:///srv/docs/plan.txt\""), std::string::npos) << page;
    EXPECT_EQ(page.find("Main Page"), std::string::npos) << page;
}

// A document named with blanks, quotes and URL marks: the files keep the
// name (in lower case), the pages address them percent-encoded and name
// their frame escaped.
TEST_F(HtmlExport, AHostileDocumentNameStaysInsideItsLinks)
{
    auto document = MakeDocument("Q&A #1 \"<x>\".kvm");
    document->model.pageBreaks.pagesAcross = 2;
    windows.choose = [this](HTML_OPTIONS &options) {
        options.DestinationFolder = site;
        options.UsePng = 1;
        options.FilePerPage = 1;
        options.PageMapTemplate = PAGE_MAP_HORIZONTAL;
    };
    Run(*document);
    const std::string name = "q&a #1 \"<x>\"", url = "q%26a%20%231%20%22%3Cx%3E%22";
    for (const std::string &file : {name + "_page1.png", name + "_page2.html", name + "_map.html", name + ".html"})
        EXPECT_TRUE(fs::exists(site + "/" + file)) << file;
    const std::string page = ReadText(site + "/" + name + "_page1.html");
    EXPECT_NE(page.find("<IMG SRC=\"" + url + "_page1.png\""), std::string::npos) << page;
    EXPECT_NE(page.find("<a href=\"" + url + "_page2.html\" target=\"_self\">"), std::string::npos) << page;
    const std::string frames = ReadText(site + "/" + name + ".html");
    EXPECT_NE(frames.find("<frame name=\"q&amp;a #1 &quot;&lt;x&gt;&quot;\" src=\"" + url + "_page1.html\">"),
              std::string::npos)
        << frames;
    EXPECT_NE(ReadText(site + "/" + name + "_map.html").find("target = \"q&amp;a #1 &quot;&lt;x&gt;&quot;\""),
              std::string::npos);
}

// A attaches B twice (in two spellings) and itself; B attaches A back and
// another folder's A, whose pages would replace A's. Each diagram is
// exported once, the chain ends, both sites are written and A's map links
// to B's main page.
TEST_F(HtmlExport, AttachedDiagramsAreExportedOnceEvenInACycle)
{
    auto a = MakeDocument("a.kvm");
    auto b = MakeDocument("b.kvm");
    auto otherA = MakeDocument("other/A.kvm");
    auto aBoxes = a->model.Boxes();
    aBoxes[1]->SetAttachments((folder.File("b.kvm") + "&&&B&&&").c_str());
    aBoxes[2]->SetAttachments((folder.Path() + "/./B.KVM&&&B again&&&").c_str());
    aBoxes[3]->SetAttachments((folder.File("a.kvm") + "&&&Myself&&&").c_str());
    // Only ".kvm" inside an address: a web link, no diagram.
    aBoxes[4]->SetAttachments("http://www.kvmtools.org/guide&&&Guide&&&");
    b->model.Boxes()[1]->SetAttachments((folder.File("a.kvm") + "&&&Back&&&").c_str());
    b->model.Boxes()[2]->SetAttachments("missing.kvm&&&Nowhere&&&");
    b->model.Boxes()[3]->SetAttachments((folder.File("other/A.kvm") + "&&&Namesake&&&").c_str());
    b->SetModifiedFlag(FALSE); // as opened from its file
    std::vector<std::string> opened;
    output.OpenDocument = [&](const std::string &path) -> VANTO_DOC * {
        opened.push_back(path);
        const std::string name = fs::path(path).filename().string();
        return name == "b.kvm" ? b.get() : name == "A.kvm" ? otherA.get() : nullptr;
    };
    Run(*a);

    EXPECT_EQ(opened, (std::vector<std::string>{folder.File("b.kvm"), "missing.kvm"}));
    EXPECT_TRUE(windows.cancelShown);
    for (const char *name : {"a.png", "a.html", "b.png", "b.html"})
        EXPECT_TRUE(fs::exists(site + "/" + name)) << name;
    const auto log = Lines(ReadText(site + "/a.log"));
    EXPECT_EQ(log, (std::vector<std::string>{site + "/a.png", site + "/a.html", site + "/b.png", site + "/b.html",
                                             site + "/a.log"}));
    const std::string page = ReadText(site + "/a.html");
    EXPECT_NE(page.find("HREF=\"b.html\""), std::string::npos) << page;
    EXPECT_NE(page.find("HREF=\"http://www.kvmtools.org/guide\""), std::string::npos) << page;
    EXPECT_NE(ReadText(site + "/b.html").find("HREF=\"a.html\""), std::string::npos);
    EXPECT_EQ(windows.completions, 1);
    EXPECT_FALSE(b->IsModified()); // closing it after its export asks nothing
}

// Cancel in the processing window stops before the next diagram: no log,
// no completion, a message; a page that cannot be written fails the run,
// and the next run starts sound again.
TEST_F(HtmlExport, CancelledAndFailedRuns)
{
    auto document = MakeDocument("Orders.kvm");
    document->model.Boxes()[1]->SetAttachments("sub.kvm&&&Sub&&&");
    document->OnSaveAsHtml();
    STOP_REQUEST = 1; // Cancel pressed
    output.NextDocument();
    EXPECT_FALSE(output.Active);
    EXPECT_EQ(windows.messages, std::vector<std::string>{"Export to HTML canceled by user"});
    EXPECT_FALSE(fs::exists(site + "/Orders.log"));
    EXPECT_EQ(windows.completions, 0);

    STOP_REQUEST = 0;
    windows.messages.clear();
    windows.choose = [this](HTML_OPTIONS &options) { options.DestinationFolder = site + "/gone"; };
    Run(*document);
    ASSERT_FALSE(windows.messages.empty());
    EXPECT_EQ(windows.messages.back(), "Export to HTML was not successful");
    EXPECT_EQ(windows.completions, 0);
    EXPECT_EQ(output.Options.Succeeded, 1);

    windows.finish = false; // the wizard's Cancel
    document->OnSaveAsHtml();
    EXPECT_FALSE(output.Active);
    EXPECT_FALSE(METAFILE_EXPORTER::htmlExportRunning);
}

// The chosen worksheets are written beside the pages and linked from them;
// the one left out loses its link text. They are the first document's: an
// attached diagram's page does not link to them.
TEST_F(HtmlExport, ChosenWorksheetsAreLinkedFromThePages)
{
    auto document = MakeDocument("Orders.kvm");
    auto sub = MakeDocument("Sub.kvm");
    document->model.Boxes()[1]->SetAttachments((folder.File("Sub.kvm") + "&&&Sub&&&").c_str());
    output.OpenDocument = [&](const std::string &) { return sub.get(); };
    SheetPages sheets;
    document->worksheet = &sheets;
    windows.choose = [this](HTML_OPTIONS &options) {
        options.DestinationFolder = site;
        options.FilePerPage = 0;
        options.IncludeAnalysisSheet = 0;
    };
    Run(*document);
    document->worksheet = nullptr;
    EXPECT_TRUE(fs::exists(site + "/Orders_Data.html"));
    EXPECT_FALSE(fs::exists(site + "/Orders_Analysis.html"));
    const std::string page = ReadText(site + "/orders.html");
    EXPECT_NE(page.find("<a href=\"Orders_Data.html\">Box Data</a>"), std::string::npos) << page;
    EXPECT_NE(page.find("<a href=\"Orders_Work.html\">Work Data</a>"), std::string::npos) << page;
    EXPECT_EQ(page.find("Analysis Data"), std::string::npos);
    const std::string subPage = ReadText(site + "/sub.html");
    EXPECT_EQ(subPage.find("Orders_"), std::string::npos) << subPage;
    EXPECT_EQ(subPage.find("Data</a>"), std::string::npos) << subPage;
    // The log lists every file written: the worksheet pages first, the log last.
    const std::vector<std::string> log = Lines(ReadText(site + "/Orders.log"));
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], site + "/Orders_Data.html");
    EXPECT_EQ(log[1], site + "/Orders_Work.html");
    EXPECT_EQ(log.back(), site + "/Orders.log");
    for (const std::string &file : log)
        EXPECT_TRUE(fs::exists(file)) << file;
}

// The quick export writes with the default settings and offers the
// preview of its main page.
TEST_F(HtmlExport, QuickExportOffersThePreview)
{
    auto document = MakeDocument("Orders.kvm");
    output.Options.DestinationFolder = site; // ignored: the defaults hold
    document->OnSaveAsHtmlDefault();
    for (int guard = 0; output.Active && guard < 10; ++guard)
        output.NextDocument();
    // The diagrams folder of the settings, or beside the document without them.
    const std::string destination = HTML_OPTIONS().DestinationFolder;
    const std::string page = (destination.empty() ? folder.Path() : destination) + "/orders.html";
    EXPECT_EQ(windows.previewed, page);
    EXPECT_TRUE(fs::exists(page));
    EXPECT_EQ(windows.messages, std::vector<std::string>{"Export to HTML successfully completed"});
}

// Save As under a page's name after a wizard run: the completion lists the
// files written beside the path in a log of that name, and the earlier
// run's destination and log are left alone.
TEST_F(HtmlExport, SaveAsPageLogsItsOwnFiles)
{
    auto document = MakeDocument("Orders.kvm");
    Run(*document);
    const std::string earlierLog = ReadText(site + "/Orders.log");

    const std::string page = folder.File("Other.htm");
    EXPECT_TRUE(document->SaveByExtension(page.c_str(), 0));
    output.NextDocument();

    ASSERT_EQ(windows.completions, 2);
    EXPECT_EQ(windows.completedLog, folder.File("Other.log"));
    EXPECT_EQ(windows.completedPage, folder.File("other.html"));
    EXPECT_EQ(Lines(ReadText(windows.completedLog)),
              (std::vector<std::string>{folder.File("other.png"), folder.File("other.html"), folder.File("Other.log")}));
    EXPECT_EQ(ReadText(site + "/Orders.log"), earlierLog);
}

// The chain closes each attached diagram it opened once exported, but one
// the user had open before stays open.
TEST_F(HtmlExport, AnAttachedDiagramTheUserHadOpenStaysOpen)
{
    auto a = MakeDocument("a.kvm");
    auto b = MakeDocument("b.kvm");
    auto c = MakeDocument("c.kvm");
    a->model.Boxes()[1]->SetAttachments((folder.File("b.kvm") + "&&&B&&&").c_str());
    a->model.Boxes()[2]->SetAttachments((folder.File("c.kvm") + "&&&C&&&").c_str());
    output.OpenDocument = [&](const std::string &path) { return path == folder.File("b.kvm") ? b.get() : c.get(); };
    output.FindOpenDocument = [&](const std::string &path) {
        return path == folder.File("c.kvm") ? c.get() : nullptr;
    };
    std::vector<VANTO_DOC *> closed;
    output.CloseDocument = [&](VANTO_DOC &document) { closed.push_back(&document); };
    Run(*a);
    EXPECT_TRUE(fs::exists(site + "/b.html"));
    EXPECT_TRUE(fs::exists(site + "/c.html"));
    EXPECT_EQ(closed, std::vector<VANTO_DOC *>{b.get()});
}

// Arrows go with every paged diagram: an attached one of two pages when
// the first has one, and the quick export's pages beside the document.
TEST_F(HtmlExport, EveryPagedDiagramGetsItsArrows)
{
    auto a = MakeDocument("a.kvm");
    auto b = MakeDocument("b.kvm");
    b->model.pageBreaks.pagesAcross = 2;
    a->model.Boxes()[1]->SetAttachments((folder.File("b.kvm") + "&&&B&&&").c_str());
    output.OpenDocument = [&](const std::string &) { return b.get(); };
    windows.choose = [this](HTML_OPTIONS &options) {
        options.DestinationFolder = site;
        options.FilePerPage = 1;
    };
    Run(*a);
    EXPECT_TRUE(fs::exists(site + "/b_page2.html"));
    EXPECT_NE(ReadText(site + "/b_page1.html").find("right.gif"), std::string::npos);
    for (const char *arrow : {"left", "right", "up", "down", "upleft", "upright", "downleft", "downright"})
        EXPECT_TRUE(fs::exists(site + "/" + arrow + ".gif")) << arrow;

    auto paged = MakeDocument("Paged.kvm");
    paged->model.pageBreaks.pagesDown = 2;
    paged->OnSaveAsHtmlDefault();
    for (int guard = 0; output.Active && guard < 10; ++guard)
        output.NextDocument();
    const std::string destination = HTML_OPTIONS().DestinationFolder;
    const std::string pages = destination.empty() ? folder.Path() : destination;
    EXPECT_TRUE(fs::exists(pages + "/paged_page2.html"));
    EXPECT_TRUE(fs::exists(pages + "/down.gif"));
}

TEST(HtmlOutput, MainPageNames)
{
    struct Case {
        const char *path, *extension;
        int32_t perPage, map;
        const char *name;
    } cases[] = {
        {"/d/Orders.kvm", ".HTML", 1, PAGE_MAP_NONE, "/d/Orders_page1.HTML"},
        {"/d/Orders.kvm", ".HTML", 1, PAGE_MAP_VERTICAL, "/d/Orders.HTML"},
        {"/d/Orders.kvm", ".HTML", 0, PAGE_MAP_NONE, "/d/Orders.HTML"},
        {"/d/Orders.kvm", ".log", 1, PAGE_MAP_NONE, "/d/Orders.log"},
        {"/d/Orders", ".HTML", 1, PAGE_MAP_NONE, "/d/Orders"},
        {"/d/Orders.kvm", "", 1, PAGE_MAP_NONE, "/d/Orders.kvm"},
    };
    HTML_OUTPUT output;
    for (const Case &c : cases) {
        output.Options.FilePerPage = c.perPage;
        output.Options.PageMapTemplate = c.map;
        EXPECT_EQ(output.MainPageName(c.path, c.extension), c.name) << c.path << c.extension;
    }
}

// A template file with its markers is used; a missing, damaged or oversized
// one gives the default; the shipped templates are complete.
TEST(HtmlTemplates, MissingOrDamagedTemplatesFallBackToTheDefaults)
{
    TempFolder program;
    fs::create_directory(program.File("html"));
    HTML_OUTPUT output;
    HTML_PAGE_WRITER writer(output);
    const std::string own = "<p><!--kv image ref--></p><!--kv image map--><!--kv title-->";
    WriteText(program.File("html/one_page.html"), own);
    writer.LoadTemplate(program.Path(), HTML_TEMPLATE_PAGE);
    EXPECT_EQ(writer.Text, own);
    EXPECT_FALSE(writer.TemplateMissing || writer.TemplateIncomplete);

    WriteText(program.File("html/one_page.html"), "<p><!--kv image ref--></p>");
    writer.LoadTemplate(program.Path(), HTML_TEMPLATE_PAGE);
    EXPECT_EQ(writer.Text.rfind("<!--KV DEFAULT-->", 0), 0u);
    EXPECT_TRUE(writer.TemplateIncomplete);

    WriteText(program.File("html/first_page_map.html"), std::string(3 << 20, 'x') + "<!--kv page map-->");
    writer.LoadTemplate(program.Path(), HTML_TEMPLATE_FIRST_PAGE_MAP);
    EXPECT_TRUE(writer.TemplateMissing);
    writer.LoadTemplate(program.Path(), HTML_TEMPLATE_FRAMES);
    EXPECT_TRUE(writer.TemplateMissing);
    EXPECT_NE(writer.Text.find("<!--kv frames-->"), std::string::npos);

    RecordingWindows windows;
    HtmlExportWindows::SetCurrent(&windows);
    for (int32_t style : {PAGE_MAP_VERTICAL, PAGE_MAP_HORIZONTAL}) {
        output.Options.PageMapTemplate = style;
        EXPECT_TRUE(HTML_PAGE_WRITER::CheckTemplates(output));
    }
    EXPECT_TRUE(windows.messages.empty());
    HtmlExportWindows::SetCurrent(nullptr);
}

} // namespace
