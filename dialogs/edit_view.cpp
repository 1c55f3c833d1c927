/*
 * Shows an edit control that fills its view and prints its text under a title. The title is fixed
 * at construction from the active document's name. A print job runs in order: OnBeginPrinting
 * makes the font and splits the text into printLines, OnPrint draws one page's slice of them, and
 * OnEndPrinting frees both. The line height and page size measured at the start serve every page
 * of the job.
 */
#include "edit_view.h"
#include "tab_dialog.h"
#include "document/vanto_doc.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/font.h"
#include "platform/ui/framework_ids.h"
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace {

constexpr int TITLE_LINES = 4; // the title's band and the space under it
constexpr int PRINT_POINTS = 10;

std::string DocumentName()
{
    VANTO_DOC *document = GetActiveDocument();
    if (!document)
        return {};
    if (!document->GetPathName().empty())
        return document->GetPathName();
    // The error_code overload does not throw; if the folder cannot be read, the name simply starts
    // at the slash.
    std::error_code error;
    const std::string folder = std::filesystem::current_path(error).string();
    return folder + "/" + document->GetTitle() + ".KVM";
}

std::string Formatted(const std::string &pattern, const std::string &name)
{
    // Only the first %s is replaced, and by plain text handling, so other percent signs in the
    // pattern or the name stay literal: "Text of %s" with "a.KVM" gives "Text of a.KVM".
    const size_t mark = pattern.find("%s");
    if (mark == std::string::npos)
        return pattern;
    return pattern.substr(0, mark).append(name).append(pattern.substr(mark + 2));
}

// The text's lines, "\r\n" or "\n" between them.
std::vector<std::string> SplitLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // Blank lines are kept, but a line end at the very end adds no line: "a\r\n\r\nb\r\n" gives
    // "a", "" and "b".
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

} // namespace

KV_IMPLEMENT_DYNCREATE(EDIT_VIEW, View)

KV_BEGIN_MESSAGE_MAP(EDIT_VIEW, View)
    MapWm<WM_SIZE>(&EDIT_VIEW::OnSize),
    MapCommand(ID_FILE_PRINT_DIRECT, &EDIT_VIEW::OnPrintDirect),
    MapCommand(ID_FILE_PRINT, &EDIT_VIEW::OnPrintDirect),
KV_END_MESSAGE_MAP()

EDIT_VIEW::EDIT_VIEW() = default;

EDIT_VIEW::~EDIT_VIEW() = default;

EDIT_VIEW::EDIT_VIEW(std::string titlePattern) : printTitle(Formatted(titlePattern, DocumentName())) {}

BOOL EDIT_VIEW::CreateIn(Window *parent, const RECT &rect, UINT id)
{
    if (!Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER, rect, parent, id))
        return FALSE;
    // The edit is a child of this view, so its rectangle starts at 0,0 instead of at the parent's
    // coordinates.
    const RECT inside{0, 0, rect.right - rect.left, rect.bottom - rect.top};
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | ES_MULTILINE | ES_AUTOHSCROLL |
                        ES_AUTOVSCROLL | ES_WANTRETURN | ES_NOHIDESEL;
    return edit.Create(style, inside, this, IDC_TEXT);
}

void EDIT_VIEW::SetText(const std::string &text)
{
    edit.SetWindowText(text.c_str());
}

std::string EDIT_VIEW::GetText() const
{
    std::string text;
    edit.GetWindowText(text);
    return text;
}

void EDIT_VIEW::OnSize(UINT, int cx, int cy)
{
    // WM_SIZE already arrives while the view itself is being created, before the edit exists.
    if (edit.GetSafeHwnd())
        edit.MoveWindow(0, 0, cx, cy, TRUE);
}

void EDIT_VIEW::OnPrintDirect()
{
    OnFilePrint();
}

BOOL EDIT_VIEW::OnPreparePrinting(PrintInfo *info)
{
    info->direct = TRUE;
    return DoPreparePrinting(info);
}

// The user's text is printed as it stands: the title takes the first four
// lines' place instead of lines put into the text.
void EDIT_VIEW::OnBeginPrinting(DeviceContext *dc, PrintInfo *info)
{
    LOGFONT look{};
    // A negative height asks for character height without internal leading. At 600 dots per inch,
    // 10 * 600 / 72 gives 83, so -83; the minimum of 1 avoids 0, which would mean a default size.
    look.lfHeight = -std::max(1, PRINT_POINTS * dc->GetDeviceCaps(LOGPIXELSY) / 72);
    look.lfWeight = 400;
    std::snprintf(look.lfFaceName, sizeof look.lfFaceName, "%s", "Courier New");
    printFont = std::make_unique<Font>();
    printFont->CreateFontIndirect(&look);
    Font *old = dc->SelectObject(printFont.get());
    TEXTMETRIC metrics{};
    dc->GetTextMetrics(&metrics);
    dc->SelectObject(old);
    lineHeight = std::max<int>(1, metrics.tmHeight + metrics.tmExternalLeading);
    // At least one line per page, since the page count below divides by this.
    linesPerPage = std::max(1, (info->rectDraw.bottom - info->rectDraw.top) / lineHeight);
    printLines.assign(TITLE_LINES, std::string());
    for (std::string &line : SplitLines(GetText()))
        printLines.push_back(std::move(line));
    // Rounds up: 100 lines at 60 per page give (100 + 59) / 60 = 2 pages.
    const int pages = int((printLines.size() + size_t(linesPerPage) - 1) / size_t(linesPerPage));
    info->SetMaxPage(UINT(std::max(1, pages)));
}

void EDIT_VIEW::OnPrint(DeviceContext *dc, PrintInfo *info)
{
    Font *old = dc->SelectObject(printFont.get());
    const RECT &area = info->rectDraw;
    if (info->curPage == 1) {
        const SIZE title = dc->GetTextExtent(printTitle);
        // A title wider than the page starts at the left edge instead of left of it.
        const int x = area.left + std::max(0, int((area.right - area.left - title.cx) / 2));
        dc->TextOut(x, area.top + 2 * title.cy, printTitle);
    }
    // Pages count from 1: at 60 lines each, page 2 starts at index 60.
    const size_t first = size_t(info->curPage - 1) * size_t(linesPerPage);
    for (size_t i = first; i < printLines.size() && i < first + size_t(linesPerPage); ++i)
        if (!printLines[i].empty())
            dc->TextOut(area.left, area.top + int(i - first) * lineHeight, printLines[i]);
    dc->SelectObject(old);
}

void EDIT_VIEW::OnEndPrinting(DeviceContext *, PrintInfo *)
{
    printLines.clear();
    printFont.reset();
}
