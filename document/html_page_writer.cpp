// Sections: construction and writing; templates and their defaults; the
// fillers of the markers.
#include "html_page_writer.h"
#include "export_names.h"
#include "graphics_export_job.h"
#include "html_export_windows.h"
#include "html_output.h"
#include "image_map_area.h"
#include "vanto_doc.h"
#include "model/attachment_list.h"
#include "model/diagram_title.h"
#include "platform/exceptions.h"
#include "platform/file_replace.h"
#include "platform/folders.h"
#include "platform/win_types.h"
#include <algorithm>
#include <cctype>
#include <array>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

constexpr size_t TEMPLATE_MAX = 1 << 20; // a larger "template" is not one
constexpr const char *CREDIT =
    "<p align=\"center\"><font size=\"1\"><a href=\"https://www.example.com/kestrova/\">Made with "
    "Kestrova</a></font></p>";
constexpr const char *TEMPLATES_MISSING = "Some templates are missing or corrupted.\nDefaults will be used instead.";

// A template's file name in the program's "html" folder, and the markers it must contain to be
// accepted. Markers that are filled when present but not demanded, such as the title, are not
// listed.
struct TemplateKind {
    const char *file;
    std::vector<std::string> markers;
};

std::vector<std::string> PageMarkers(bool multiPage)
{
    // A single page needs these two markers. A page of a multi-page export needs 19: these, the
    // page number, and a link and an image marker for each of the eight neighbours.
    std::vector<std::string> markers{"<!--kv image ref-->", "<!--kv image map-->"};
    if (multiPage) {
        markers.push_back("<!--kv page-->");
        for (int i = 0; i < 8; ++i)
            markers.push_back("<!--kv ref" + std::to_string(i) + "-->");
        for (int i = 0; i < 8; ++i)
            markers.push_back("<!--kv ancor" + std::to_string(i) + "-->");
    }
    return markers;
}

TemplateKind KindOf(int kind, bool multiPage, int32_t pageMapTemplate)
{
    // The page map choice matters only for the frames and the page map, where any style but
    // vertical takes the horizontal file. Whether there are several pages matters only for the
    // default case.
    switch (kind) {
    case HTML_TEMPLATE_FRAMES:
        return {pageMapTemplate == PAGE_MAP_VERTICAL ? "vertical_frame.html" : "horizontal_frame.html",
                {"<!--kv frames-->"}};
    case HTML_TEMPLATE_PAGE_MAP:
        return {pageMapTemplate == PAGE_MAP_VERTICAL ? "page_map_vertical.html" : "page_map_horizontal.html",
                {"<!--kv page map-->"}};
    case HTML_TEMPLATE_FIRST_PAGE_MAP:
        return {"first_page_map.html", {"<!--kv diagram title-->", "<!--kv page map-->"}};
    default:
        return {multiPage ? "diagram_page.html" : "one_page.html", PageMarkers(multiPage)};
    }
}

// The whole file, or false when it cannot be read or is too large to be a
// template.
bool ReadTemplateFile(const std::string &path, std::string &text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    // One byte more than the limit is asked for, so that a file that is too large shows in the
    // count without being read whole.
    std::string read(TEMPLATE_MAX + 1, '\0');
    file.read(read.data(), std::streamsize(read.size()));
    // Reaching the end early sets the stream's fail bit for every file of normal size, so only
    // bad() counts as an error here. The caller's text is untouched on failure.
    if (file.bad() || size_t(file.gcount()) > TEMPLATE_MAX)
        return false;
    read.resize(size_t(file.gcount()));
    text = std::move(read);
    return true;
}

std::string NavigationCell(int k, bool rowStart, bool rowEnd)
{
    // The link marker comes directly before the image marker, so that the anchor FillNavigation
    // puts in the first wraps the image it puts in the second.
    const std::string n = std::to_string(k);
    return std::string(rowStart ? "<tr>" : "") + "<td width=\"33%\" valign=\"middle\" align=\"center\" nowrap><!--kv ref" +
           n + "--><!--kv ancor" + n + "--></td>" + (rowEnd ? "</tr>" : "") + "\r\n";
}

std::string NavigationTable()
{
    // Three rows of three cells, with the page number in the middle and the neighbours numbered 0
    // to 7 row by row around it. FillNavigation's offset and image tables use the same numbering,
    // so the two must change together.
    std::string table = "<table align=\"center\" border=\"1\" width=\"11%\" cellspacing=\"0\">\r\n";
    table += NavigationCell(0, true, false) + NavigationCell(1, false, false) + NavigationCell(2, false, true);
    table += NavigationCell(3, true, false) +
             "<td width=\"33%\" valign=\"middle\" align=\"center\" nowrap><!--kv page--></td>\r\n" +
             NavigationCell(4, false, true);
    table += NavigationCell(5, true, false) + NavigationCell(6, false, false) + NavigationCell(7, false, true);
    return table + "</table><br>\r\n";
}

// Links a page map may carry to the web; anything else is a file.
bool IsWebLink(const std::string &upper)
{
    // The marks are in capitals, so the caller has to pass text already converted to upper case. A
    // mark counts wherever it stands in the text.
    static const std::array<const char *, 8> marks{"HTTP://", "HTTPS://", "FTP://", "GOPHER://",
                                                   "NEWS://", "MAILTO:",  "WWW.",   "FTP."};
    return std::any_of(marks.begin(), marks.end(),
                       [&](const char *mark) { return upper.find(mark) != std::string::npos; });
}

// A file name of the export as a relative address: every byte but the
// unreserved ones percent-encoded, so that a blank, "#", "?" or "%" in a
// document's name still names the file (and the result needs no escaping).
std::string UrlName(const std::string &name)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string url;
    for (char c : name) {
        // The unsigned value keeps isalnum defined and the shifts below within the table. A blank
        // is hexadecimal 20 and becomes "%20", so "a b#.html" turns into "a%20b%23.html". A slash
        // is encoded too, which is why RelativeHref splits the path first.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '.' || c == '_' || c == '-' || c == '~') {
            url += c;
        } else {
            url += '%';
            url += hex[byte >> 4];
            url += hex[byte & 15];
        }
    }
    return url;
}

// A relative file name as a relative address: each step percent-encoded,
// so that no part of it reads as a scheme.
std::string RelativeHref(const std::string &path)
{
    std::string href;
    size_t start = 0;
    // The slashes stay as separators and only the steps between them are encoded: "docs/my
    // file.txt" becomes "docs/my%20file.txt", and "a:b" becomes "a%3Ab". A path ending in a slash
    // keeps it, because the last step is then empty.
    for (size_t slash = path.find('/'); ; slash = path.find('/', start)) {
        href += UrlName(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            return href;
        href += '/';
        start = slash + 1;
    }
}

std::string Unquoted(const std::string &text)
{
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

} // namespace

// --- Construction and writing

HTML_PAGE_WRITER::HTML_PAGE_WRITER(GRAPHICS_EXPORT_JOB *job, HTML_OUTPUT &output, const std::string &imagePath,
                                   int32_t pageNumber, bool frames)
    : Output(output)
{
    // Constructing the object does the whole job, so a null job or a page number below 1 means
    // that no file is written. The members are set before the write calls because those take
    // everything from them.
    if (pageNumber < 1 || !job)
        return;
    ImagePath = imagePath;
    Job = job;
    Document = &job->Document;
    MultiPage = job->PerPage ? 1 : 0;
    PageNumber = pageNumber;
    // Both calls are made whatever the style, and each decides for itself: the vertical and
    // horizontal styles write a map and a frame set, the first-page style writes a map alone, and
    // no page map writes neither.
    if (frames) {
        WritePageMap();
        WriteFrameSet();
    } else {
        WriteSinglePage();
    }
}

void HTML_PAGE_WRITER::WriteSinglePage()
{
    // Once a page has failed, the later pages of the run are skipped.
    if (!Output.Options.Succeeded)
        return;
    // Loading comes first because it replaces Text; the fillers then edit Text in place, and
    // WritePage saves the result.
    LoadTemplate(GetProgramFolder(), HTML_TEMPLATE_PAGE);
    FillImage();
    if (MultiPage)
        FillNavigation();
    WritePage(ReplaceExportExtension(ImagePath, ".HTML"));
}

void HTML_PAGE_WRITER::WritePageMap()
{
    const int32_t style = PageMapTemplate();
    if (!Output.Options.Succeeded || style == PAGE_MAP_NONE)
        return;
    const bool first = style == PAGE_MAP_FIRST_PAGE;
    LoadTemplate(GetProgramFolder(), first ? HTML_TEMPLATE_FIRST_PAGE_MAP : HTML_TEMPLATE_PAGE_MAP);
    FillPageMap();
    // A first-page map is itself the main page and takes the plain name. The other styles leave
    // that name to the frame set, so for "plan.jpg" the map goes to "plan_map.html" once WritePage
    // has lowered the case.
    WritePage(ReplaceExportExtension(ImagePath, first ? ".HTML" : "_map.HTML"));
}

void HTML_PAGE_WRITER::WriteFrameSet()
{
    const int32_t style = PageMapTemplate();
    // Only these two styles show the map in a frame beside the page.
    if (!Output.Options.Succeeded || (style != PAGE_MAP_VERTICAL && style != PAGE_MAP_HORIZONTAL))
        return;
    LoadTemplate(GetProgramFolder(), HTML_TEMPLATE_FRAMES);
    FillFrames();
    WritePage(ReplaceExportExtension(ImagePath, ".HTML"));
}

void HTML_PAGE_WRITER::WritePage(const std::string &pagePath)
{
    // Only an active run moves the page into the destination folder; otherwise it is written
    // beside the path it was given.
    std::string path = Output.Active ? Output.Options.JoinDestination(pagePath) : pagePath;
    // Links between the pages are built from lower-case names, so the files must have them too, or
    // the links would break on a file system that tells case apart.
    path = LowerFileName(path);
    HtmlExportWindows &windows = HtmlExportWindows::Current();
    if (windows.IsProcessingOpen())
        windows.ShowProcessingFile(path);
    // The log lists only files that were written. A failure clears Succeeded, which makes the
    // other writers return early and NextDocument end the chain; Finish reports it and sets the
    // flag again.
    if (WriteTextFile(path, Text))
        Output.AppendLog(path);
    else
        Output.Options.Succeeded = 0;
}

// The page replaces an older one only when it is complete.
bool HTML_PAGE_WRITER::WriteTextFile(const std::string &path, const std::string &text) const
{
    try {
        SaveFileSafely(path, reinterpret_cast<const uint8_t *>(text.data()), text.size());
    } catch (const std::exception &) {
        // The user is told here, so callers need only the result and should not show a second
        // message.
        HtmlExportWindows::Current().Message("An error occurred while writing " + path + ".", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

// --- Templates

bool HTML_PAGE_WRITER::CheckTemplates(HTML_OUTPUT &output)
{
    HTML_PAGE_WRITER writer(output);
    // LoadTemplate only fills Text and the two flags, so nothing is written. The check ends at the
    // first bad template, which gives one message however many are affected. The page map style
    // set at this moment decides which frame and map files are looked at.
    for (int kind : {HTML_TEMPLATE_PAGE, HTML_TEMPLATE_FRAMES, HTML_TEMPLATE_PAGE_MAP, HTML_TEMPLATE_FIRST_PAGE_MAP}) {
        writer.LoadTemplate(GetProgramFolder(), kind);
        if (writer.TemplateMissing || writer.TemplateIncomplete) {
            HtmlExportWindows::Current().Message(TEMPLATES_MISSING, MB_OK);
            return false;
        }
    }
    return true;
}

void HTML_PAGE_WRITER::LoadTemplate(const std::string &folder, int kind)
{
    TemplateMissing = 0;
    TemplateIncomplete = 0;
    const TemplateKind what = KindOf(kind, MultiPage != 0, PageMapTemplate());
    // The built-in text goes in first, so that both early returns below leave a usable page. The
    // file replaces it only after every required marker has been found.
    Text = DefaultText(kind);
    std::string file;
    if (!ReadTemplateFile(folder + "/html/" + what.file, file)) {
        TemplateMissing = 1;
        return;
    }
    for (const std::string &marker : what.markers)
        if (file.find(marker) == std::string::npos) {
            // A file lacking even one marker is refused whole, as the part meant for that marker
            // would silently be missing from the page.
            TemplateIncomplete = 1;
            return;
        }
    Text = std::move(file);
}

std::string HTML_PAGE_WRITER::DefaultText(int kind) const
{
    std::string text = "<!--KV DEFAULT-->\r\n<HTML>\r\n";
    // The built-in text depends on the same style and MultiPage values as the choice of file, so
    // both must be set before a template is loaded.
    const int32_t style = PageMapTemplate();
    switch (kind) {
    case HTML_TEMPLATE_FRAMES:
        text += "<head><title><!--kv title--></title></head>\r\n";
        text += style == PAGE_MAP_VERTICAL ? "<frameset framespacing=\"0\" frameborder=\"1\" cols=\"131,*\">\r\n"
                                           : "<frameset framespacing=\"0\" frameborder=\"1\" rows=\"200,*\">\r\n";
        return text + "<!--kv frames-->\r\n</frameset></HTML>";
    case HTML_TEMPLATE_PAGE_MAP:
        text += "<body bgcolor=\"#C0C0C0\">\r\n<p><strong><font face=\"Arial\">Page Map:</font></strong></p>\r\n";
        text += "<table border=\"0\" width=\"6%\" cellspacing=\"0\" cellpadding=\"2\">\r\n<!--kv page map--></table>";
        if (style == PAGE_MAP_VERTICAL)
            text += "<table border=\"0\" width=\"100%\" cellpadding=\"0\">\r\n"
                    "<tr><td width=\"10%\" valign=\"top\"><font face=\"Arial\" size=\"2\">Use this map<br>"
                    "to navigate to<br> other pages.</font></td> </tr></table>\r\n";
        else
            text += "<br>Use this map to navigate to other pages.\r\n";
        return text + "</BODY></HTML>\r\n";
    case HTML_TEMPLATE_FIRST_PAGE_MAP:
        text += "<head><title><!--kv title--></title></head>\r\n<body bgcolor=\"#C0C0C0\" vlink=\"#000080\">\r\n";
        text += "<p align=\"center\"><font face=\"Arial\" size=\"4\"><strong>\r\n<!--kv diagram title-->";
        text += "</strong></font></p><div align=\"center\"><center>\r\n<!--kv page map--></center></div>\r\n";
        return text + "<hr size=\"3\">" + CREDIT + "\r\n</BODY></HTML>";
    default:
        text += "<head><title><!--kv title--></title></head>";
        text += "<body bgcolor=\"#C0C0C0\" vlink=\"#000080\">";
        // WriteSinglePage fills the navigation only for multi-page exports, so the table is left
        // out otherwise and no empty cells appear.
        if (MultiPage)
            text += NavigationTable();
        // The image reference brings its own "<IMG".
        text += "<!--kv image ref-->BORDER=\"0\">\r\n<!--kv image map-->";
        return text + CREDIT + "</BODY></HTML>";
    }
}

void HTML_PAGE_WRITER::ReplaceMarker(const std::string &marker, const std::string &replacement)
{
    // Only the first occurrence is replaced, and a marker that is absent is no error, so a
    // template may leave out the optional ones. A marker nobody fills stays in the page as an HTML
    // comment, which browsers do not show.
    const size_t at = Text.find(marker);
    if (at != std::string::npos)
        Text.replace(at, marker.size(), replacement);
}

// --- Fillers

void HTML_PAGE_WRITER::FillImage()
{
    // Already escaped by DiagramTitle, so it can go into the title element and the quoted ALT text
    // as it is.
    const std::string title = DiagramTitle();
    ReplaceMarker("<!--kv title-->", title);
    // The name "#dmap" has to match the MAP element that ImageMapText writes.
    ReplaceMarker("<!--kv image ref-->", "<IMG SRC=\"" + UrlName(ImageName()) + "\" ALT=\"" + title +
                                             "\" USEMAP=\"#dmap\" ismap \r\n");
    FillDataLinks();
    // ImageMapText indexes the records with PageNumber - 1 and makes no check of its own, so this
    // condition keeps that index in range.
    if (Output.Options.CreateImageMap && Job && PageNumber >= 1 &&
        size_t(PageNumber) <= Job->pageLinks.records.size())
        ReplaceMarker("<!--kv image map-->", ImageMapText());
}

// One area per box with a link that may be followed: a local file gets the
// file scheme, an attached diagram links to its exported main page, and a
// link that could run script is left out.
std::string HTML_PAGE_WRITER::ImageMapText() const
{
    std::string map = "<MAP NAME=\"dmap\">\r\n";
    for (const IMAGE_MAP_AREA &area : Job->pageLinks.records[size_t(PageNumber - 1)]) {
        // The attachment is judged as written: the file scheme put in
        // front would hide a script scheme from the later check.
        std::string link = SafeHref(area.Link());
        if (link.empty())
            continue;
        // Kept without the file scheme, because the test for a relative name and RelativeHref
        // below need the link as it was before the prefix.
        const std::string given = link;
        const bool local = !IsWebLink(UpperText(link));
        if (local)
            link = "FILE://" + link;
        if (IsDiagramLink(link))
            link = UrlName(LowerText(Job->AttachedDiagramLink(UpperText(link))));
        else if (local && given[0] != '/' && AddressScheme(given).empty())
            link = RelativeHref(given);
        // Checked a second time because the branches above may have rebuilt the link; one that
        // comes back empty gets no area.
        const std::string href = SafeHref(link);
        if (href.empty())
            continue;
        // Escaping keeps a quote or an ampersand in the address from ending or altering the HREF
        // attribute.
        map += "<AREA SHAPE=\"Rect\" COORDS=\"" + std::to_string(area.left) + "," + std::to_string(area.top) + "," +
               std::to_string(area.right) + "," + std::to_string(area.bottom) + "\" HREF=\"" + HtmlEscape(href) +
               "\" target=\"_top\">\r\n";
    }
    return map + "</MAP>";
}

void HTML_PAGE_WRITER::FillDataLinks()
{
    const HTML_OPTIONS &options = Output.Options;
    // The links are references into the options, so the table is good only while this call runs.
    // Each label begins with the ">" that closes the anchor's opening tag, which lets the code
    // below put together the exact anchor text it looks for.
    struct Sheet {
        int32_t included;
        const char *marker;
        const std::string &link;
        const char *label;
        const char *replacement;
    } sheets[] = {
        {options.IncludeDataSheet, "<!--kv data ref-->", options.DataLink, ">Box Data</a>&nbsp;&nbsp;", "</a>"},
        {options.IncludeAnalysisSheet, "<!--kv analysis ref-->", options.AnalysisLink,
         ">Analysis Data</a>&nbsp;&nbsp;", "</a>"},
        {options.IncludeWorkSheet, "<!--kv work ref-->", options.WorkLink, ">Work Data</a>", "</a>"},
    };
    // The sheets belong to the run's first document: an attached diagram's
    // pages do not link to them, nor to a sheet whose page was not written.
    const bool ownSheets = options.HasWorksheets && (!options.Document || options.Document == Document);
    bool any = false;
    for (const Sheet &sheet : sheets) {
        // A sheet is linked only if it belongs to this document, was asked for, and has a file
        // name inside its quotes; an empty pair of quotes counts as no page.
        if (ownSheets && sheet.included && !Unquoted(sheet.link).empty()) {
            // The link is a quoted file name the worksheet view wrote.
            std::string quoted(1, '"');
            // The quotes are taken off before encoding and put back after it, as UrlName would
            // otherwise turn them into "%22" and leave the attribute unquoted.
            quoted.append(UrlName(Unquoted(sheet.link))).push_back('"');
            ReplaceMarker(sheet.marker, quoted);
            any = true;
        } else if (const std::string anchor = std::string("<a href=") + sheet.marker + sheet.label;
                   Text.find(anchor) != std::string::npos) {
            // A link without a target goes, text and all.
            ReplaceMarker(anchor, "");
        } else {
            ReplaceMarker(sheet.label, sheet.replacement);
            ReplaceMarker(sheet.marker, "");
        }
    }
    // With no sheet linked, the line breaks that set the links apart would leave only a gap, so
    // they go as well.
    if (!any)
        ReplaceMarker("<!--kv break--><br><!--kv break--><br>", "");
}

void HTML_PAGE_WRITER::FillNavigation()
{
    const auto &grid = Document->model.pageBreaks;
    // A grid without page breaks still counts as one page, which also keeps the divisions below
    // from dividing by zero.
    const int across = std::max(1, grid.pagesAcross), down = std::max(1, grid.pagesDown);
    if (PageNumber < 1 || PageNumber > across * down)
        return;
    // Column and row steps to neighbour k, in the order of the table's cells: 0 is up and left, 4
    // is right, 7 is down and right.
    static const int dx[8] = {-1, 0, 1, -1, 1, -1, 0, 1}, dy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
    static const char *const images[8] = {"upleft.gif", "up.gif",       "upright.gif", "left.gif",
                                          "right.gif",  "downleft.gif", "down.gif",    "downright.gif"};
    // Pages are numbered from 1, row by row. With 3 across and 2 down, page 5 is row 1, column 1:
    // the neighbour above is 0 * 3 + 1 + 1 = 2, and the one below would be in row 2, outside the
    // grid, so it gets no link.
    const int row = (PageNumber - 1) / across, column = (PageNumber - 1) % across;
    // The page files are named after the image, up to its page suffix.
    const std::string name = ImageName();
    // The last "_page" is the suffix, so one inside the document's own name survives:
    // "my_page_plan_page5.jpg" gives "my_page_plan".
    const size_t suffix = name.rfind("_page");
    const std::string stem = UrlName(suffix == std::string::npos ? name : name.substr(0, suffix));
    for (int k = 0; k < 8; ++k) {
        if (k == 4)
            ReplaceMarker("<!--kv page-->", "<p align=\"center\">p. " + std::to_string(PageNumber) + "</p>");
        const int r = row + dy[k], c = column + dx[k];
        std::string link;
        if (r >= 0 && r < down && c >= 0 && c < across)
            link = "<a href=\"" + stem + "_page" + std::to_string(r * across + c + 1) + ".html\" target=\"_self\">";
        // At the edge of the grid the link is empty: its marker is removed and the image marker
        // stays behind as an invisible comment, so the cell shows nothing.
        ReplaceMarker("<!--kv ref" + std::to_string(k) + "-->", link);
        if (!link.empty())
            ReplaceMarker("<!--kv ancor" + std::to_string(k) + "-->",
                          std::string("<img src=\"") + images[k] +
                              "\" width=\"16\" height=\"16\" alt=\"Goto next page\" border=\"0\">");
    }
}

void HTML_PAGE_WRITER::FillPageMap()
{
    const HTML_OPTIONS &options = Output.Options;
    const bool first = PageMapTemplate() == PAGE_MAP_FIRST_PAGE;
    // The maps shown in a frame take no title here, as the frame set carries it.
    if (first) {
        ReplaceMarker("<!--kv title-->", DiagramTitle());
        ReplaceMarker("<!--kv diagram title-->", DiagramTitle());
    }
    const auto &grid = Document->model.pageBreaks;
    const int across = std::max(1, grid.pagesAcross), down = std::max(1, grid.pagesDown);
    // The page suffix is added below, so the image path of a map must not already have one:
    // "plan.jpg" leads to "plan_page1.html" and so on.
    const std::string base = UrlName(BaseName());
    const std::string name = ImageName();
    const size_t dot = name.find_last_of('.');
    // Thumbnails are the exported page images themselves, shown small, so they need the extension
    // of the image and not that of the page.
    const std::string extension = UrlName(dot == std::string::npos ? std::string() : name.substr(dot));
    // The leading quote closes the HREF begun below. In a frame set the target must equal the name
    // FillFrames gives the second frame, or a click would open a new window instead of changing
    // the page; a first-page map has no frames and replaces itself.
    const std::string target =
        first ? "\" target = \"_self\">" : "\" target = \"" + HtmlEscape(BaseName()) + "\">";
    std::string map;
    for (int row = 0; row < down; ++row) {
        map += "<tr>\r\n";
        for (int column = 0; column < across; ++column) {
            // With 3 pages across, row 1 and column 0 give 1 * 3 + 0 + 1 = 4, the same numbering
            // FillNavigation uses.
            const std::string n = std::to_string(row * across + column + 1);
            const std::string label = options.Thumbnails ? "<img src=\"" + base + "_page" + n + extension +
                                                               "\" width=\"34\" height=\"44\" alt=\"Page " + n +
                                                               "\" border=\"1\">"
                                                         : "Page " + n;
            map += "<td NOWRAP width=\"100%\"><a href=\"" + base + "_page" + n + ".html" + target + label +
                   "</a></td>\r\n";
        }
        map += "</tr>";
    }
    ReplaceMarker("<!--kv page map-->", map);
}

void HTML_PAGE_WRITER::FillFrames()
{
    ReplaceMarker("<!--kv title-->", DiagramTitle());
    const std::string base = UrlName(BaseName());
    // The left or upper frame loads the file WritePageMap wrote, and the other starts at page 1.
    // Its name is escaped but not percent-encoded, just like the map's target, so that the two
    // compare equal.
    ReplaceMarker("<!--kv frames-->", "<frame name=\"Page Map\" src=\"" + base + "_map.html\"><frame name=\"" +
                                          HtmlEscape(BaseName()) + "\" src=\"" + base + "_page1.html\">");
}

std::string HTML_PAGE_WRITER::DiagramTitle() const
{
    // No document, no title and a title without text all give an empty string. Escaping happens
    // here once, so callers must not escape the result again.
    if (!Document)
        return {};
    const DIAGRAM_TITLE *title = Document->model.titles.First();
    const char *text = title ? title->GetText() : nullptr;
    return HtmlEscape(text ? text : "");
}

std::string HTML_PAGE_WRITER::ImageName() const
{
    // Lower case to agree with the names WritePage gives the pages, which the links are derived
    // from.
    return LowerText(FileNameOf(ImagePath));
}

// Cut at the extension's dot: a dot inside the document's name stays.
std::string HTML_PAGE_WRITER::BaseName() const
{
    const std::string name = ImageName();
    const size_t dot = name.find_last_of('.');
    // For "plan.v2.jpg" this gives "plan.v2"; a name without a dot is returned whole.
    return dot == std::string::npos ? name : name.substr(0, dot);
}

int32_t HTML_PAGE_WRITER::PageMapTemplate() const
{
    // Read from the shared options on each call, so the style must stay the same while a page is
    // loaded, filled and written.
    return Output.Options.PageMapTemplate;
}
