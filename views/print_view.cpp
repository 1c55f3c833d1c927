/*
 * Prints, previews and exports the outline as plain text held in the edit control of a hidden
 * child window. A fill method puts the text and font in place first; printing and export then read
 * the text back from the control. For a print job OnPreparePrinting keeps the dialog's result,
 * OnBeginPrinting builds the font and splits the text into lines and pages, and OnPrint draws one
 * page from them. When its work is done the view posts itself a close message.
 */
#include "print_view.h"
#include "multi_edit_view.h"
#include "document/outline_text_export.h"
#include "model/outline_list.h"
#include "platform/file_replace.h"
#include "platform/gdi/device_context.h"
#include "platform/win_math.h"
#include "platform/ui/framework_ids.h"
#include "platform/ui/message_box.h"
#include "settings/outline_prefs.h"
#include <algorithm>
#include <sstream>

KV_IMPLEMENT_DYNCREATE(PRINT_VIEW, View)

KV_BEGIN_MESSAGE_MAP(PRINT_VIEW, View)
    MapCommand(ID_FILE_PRINT, &PRINT_VIEW::OnFilePrintCommand),
    MapCommand(ID_FILE_PRINT_DIRECT, &PRINT_VIEW::OnFilePrintCommand),
    MapCommand(ID_FILE_PRINT_PREVIEW, &PRINT_VIEW::OnFilePreviewCommand),
KV_END_MESSAGE_MAP()

PRINT_VIEW::PRINT_VIEW() = default;

PRINT_VIEW::~PRINT_VIEW() = default;

BOOL PRINT_VIEW::CreateHidden(MULTI_EDIT_VIEW *parent)
{
    outlineView = parent;
    const RECT rect{100, 100, 300, 300};
    if (!Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER, rect, parent, ID))
        return FALSE;
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_HSCROLL | WS_VSCROLL | ES_MULTILINE |
                        ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL;
    if (!edit.Create(style, RECT{0, 0, 200, 200}, this, 1))
        return FALSE;
    ShowWindow(SW_HIDE);
    return TRUE;
}

void PRINT_VIEW::TakeOutlineFont()
{
    textFont = GetOutlinePrefs().font;
    // The font on screen wins; the one from the preferences stays when there is no outline view or
    // its font cannot be read.
    LOGFONT shown{};
    if (outlineView && outlineView->GetTextFont()->GetLogFont(&shown))
        textFont = shown;
}

void PRINT_VIEW::FillFromOutline()
{
    TakeOutlineFont();
    OUTLINE_LIST *outline = outlineView ? outlineView->GetOutline() : nullptr;
    SetText(outline ? OutlinePrintText(*outline, GetOutlinePrefs().showLineNumbers != 0) : std::string());
}

void PRINT_VIEW::FillForExport()
{
    TakeOutlineFont();
    OUTLINE_LIST *outline = outlineView ? outlineView->GetOutline() : nullptr;
    SetText(outline ? OutlineExportText(*outline) : std::string());
}

void PRINT_VIEW::AppendLine(std::string_view text, int indent, int number)
{
    SetText(GetText() + FormatOutlineLine(text, indent, number));
}

std::string PRINT_VIEW::GetText() const
{
    std::string text;
    edit.GetWindowText(text);
    return text;
}

void PRINT_VIEW::SetText(const std::string &text)
{
    edit.SetWindowText(text.c_str());
}

void PRINT_VIEW::RunPrintCommand(UINT id)
{
    SendMessage(WM_COMMAND, id, 0);
    // SendMessage returns after the command was handled, so printDialogResult is already the one
    // OnPreparePrinting stored. If that failed, the close is requested here instead of in
    // OnEndPrinting.
    if (id == ID_FILE_PRINT && !printDialogResult)
        CloseSoon();
}

BOOL PRINT_VIEW::ExportText(const std::string &path)
{
    FillForExport();
    const std::string text = GetText();
    BOOL written = TRUE;
    try {
        SaveFileSafely(path, reinterpret_cast<const uint8_t *>(text.data()), text.size());
    } catch (const std::exception &) {
        written = FALSE;
    }
    CloseSoon();
    return written;
}

void PRINT_VIEW::CloseSoon()
{
    // Posted rather than sent, so the method that asks for the close can still finish and use its
    // members before the message is handled.
    PostMessage(WM_CLOSE);
}

void PRINT_VIEW::OnFilePrintCommand()
{
    OnFilePrint();
}

void PRINT_VIEW::OnFilePreviewCommand()
{
    if (!DoPrintPreviewJob())
        AppMessageBox("Command failed.", MB_ICONEXCLAMATION);
    CloseSoon();
}

// The text keeps an inch from the paper's edges.
BOOL PRINT_VIEW::OnPreparePrinting(PrintInfo *info)
{
    info->paper.minMargins = RECT{1000, 1000, 1000, 1000};
    printDialogResult = DoPreparePrinting(info);
    return printDialogResult;
}

// The outline's font at the printer's resolution; the page count follows
// from the lines that fit a page.
void PRINT_VIEW::OnBeginPrinting(DeviceContext *dc, PrintInfo *info)
{
    LOGFONT look = textFont;
    if (look.lfHeight == 0)
        look.lfHeight = -13;
    // Scales from 96 dots per inch to the printer's: -13 becomes -81 at 600. The sign survives, so
    // a negative height still means character height.
    look.lfHeight = MulDiv(look.lfHeight, dc->GetDeviceCaps(LOGPIXELSY), 96);
    printFont = std::make_unique<Font>();
    printFont->CreateFontIndirect(&look);
    Font *old = dc->SelectObject(printFont.get());
    TEXTMETRIC metrics{};
    dc->GetTextMetrics(&metrics);
    dc->SelectObject(old);
    lineHeight = std::max<int>(1, metrics.tmHeight + metrics.tmExternalLeading);
    tabWidth = std::max<int>(1, 8 * metrics.tmAveCharWidth);
    // At least 1, as are lineHeight and tabWidth, because each is a divisor. An area 6000 high
    // with lines of 100 holds 60.
    linesPerPage = std::max(1, int(info->rectDraw.bottom - info->rectDraw.top) / lineHeight);
    printLines.clear();
    std::istringstream in(GetText());
    for (std::string line; std::getline(in, line);) {
        // The edit control separates lines with CR LF and getline removes only the LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        printLines.push_back(line);
    }
    // Rounds up: 121 lines at 60 a page give (121 + 59) / 60 = 3 pages. An empty text still gets
    // one page.
    const size_t pages = (printLines.size() + size_t(linesPerPage) - 1) / size_t(linesPerPage);
    info->SetMaxPage(UINT(std::max<size_t>(1, pages)));
}

void PRINT_VIEW::PrintTabbedLine(DeviceContext &dc, int x, int y, const std::string &line) const
{
    int at = x;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        const std::string_view piece = std::string_view(line).substr(start, tab == std::string::npos ? tab : tab - start);
        if (!piece.empty()) {
            dc.TextOut(at, y, piece.data(), int(piece.size()));
            at += dc.GetTextExtent(piece).cx;
        }
        if (tab == std::string::npos)
            return;
        // Tab stops are measured from the left edge x. With x 100 and tabWidth 80, text ending at
        // 150 goes on at 180, and text ending exactly at 180 goes on at 260, so a tab moves at
        // least one unit.
        at = x + ((at - x) / tabWidth + 1) * tabWidth;
        start = tab + 1;
    }
}

void PRINT_VIEW::OnPrint(DeviceContext *dc, PrintInfo *info)
{
    Font *old = dc->SelectObject(printFont.get());
    const RECT &area = info->rectDraw;
    // Pages count from 1: page 3 at 60 lines a page starts at index 120.
    const size_t first = size_t(info->curPage - 1) * size_t(linesPerPage);
    for (size_t i = first; i < printLines.size() && i < first + size_t(linesPerPage); ++i)
        PrintTabbedLine(*dc, area.left, area.top + int(i - first) * lineHeight, printLines[i]);
    dc->SelectObject(old);
}

void PRINT_VIEW::OnEndPrinting(DeviceContext *, PrintInfo *info)
{
    printFont.reset();
    // After a preview the close comes from OnFilePreviewCommand instead.
    if (!info->preview)
        CloseSoon();
}

// The preview's Print prints the outline again from its view: this view
// is gone by then.
Window *PRINT_VIEW::PreviewPrintTarget()
{
    return outlineView ? static_cast<Window *>(outlineView) : this;
}
