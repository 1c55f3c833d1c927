/*
 * Ties a dialog page to a workbook grid control and works it through window messages. The control
 * pointer is fetched once in OnInitDialog and stays null if the control is missing, so the code
 * here tests it, directly or through Book(). A derived page supplies LoadDefaultBook, which
 * OnLoadBook runs before fitting the grid to the client area. The heading style and the look from
 * the preferences come with messages of their own, WMU_PAGE_SETUP_GRID and WMU_SETTINGS_CHANGED.
 */
#include "boxinfo_grid_page.h"
#include "document/wmu_messages.h"
#include "outside/workbook/ui/book_control.h"
#include "outside/workbook/wb_types.h"
#include "platform/folders.h"
#include "platform/gdi/color_palette.h"
#include "platform/ui/resources.h"
#include "settings/preferences.h"
#include <cmath>
#include <filesystem>

KV_IMPLEMENT_DYNAMIC(BOXINFO_GRID_PAGE, BOXINFO_PAGE)

KV_BEGIN_MESSAGE_MAP(BOXINFO_GRID_PAGE, BOXINFO_PAGE)
    MapMessage(WMU_PAGE_LOAD_BOOK, &BOXINFO_GRID_PAGE::OnLoadBook),
    MapMessage(WMU_PAGE_SETUP_GRID, &BOXINFO_GRID_PAGE::OnSetupGrid),
    MapMessage(WMU_PAGE_LEAVE, &BOXINFO_GRID_PAGE::OnLeave),
    MapMessage(WMU_PAGE_CUT, &BOXINFO_GRID_PAGE::OnCut),
    MapMessage(WMU_PAGE_COPY, &BOXINFO_GRID_PAGE::OnCopy),
    MapMessage(1144, &BOXINFO_GRID_PAGE::OnFitRows),
    MapMessage(WMU_SETTINGS_CHANGED, &BOXINFO_GRID_PAGE::OnSettingsChanged),
    MapWm<WM_SIZE>(&BOXINFO_GRID_PAGE::OnSize),
KV_END_MESSAGE_MAP()

namespace {

constexpr uint32_t DARK_GREY = 0x323232, WHITE = 0xFFFFFF;

} // namespace

BOOL BOXINFO_GRID_PAGE::OnInitDialog()
{
    BOXINFO_PAGE::OnInitDialog();
    grid = dynamic_cast<BookControl *>(GetDlgItem(IDC_GRID));
    // The page receives the grid's events itself, through its BookEventSink base.
    if (grid)
        grid->SetEventSink(this);
    return FALSE;
}

CF1Book *BOXINFO_GRID_PAGE::Book() const
{
    // Null until OnInitDialog has found the control, so callers must test the result.
    return grid ? &grid->Book() : nullptr;
}

void BOXINFO_GRID_PAGE::LoadBook(const char *fileName, const std::vector<HEADING> &headings, int activeCol)
{
    CF1Book *book = Book();
    if (!book)
        return;
    const std::string folder = GetProgramFolder();
    const std::string path = folder + "/" + fileName;
    std::error_code error;
    // With an error_code the test gives false instead of throwing, so an unreadable path leads to
    // the defaults. An empty folder is ruled out first, or the path would become "/" and the name,
    // at the root.
    if (!folder.empty() && std::filesystem::is_regular_file(path, error)) {
        try {
            // A file that loads ends the method here: the headings and activeCol count only for
            // the defaults.
            book->ReadFile(path, WB_FILE_NATIVE);
            return;
        } catch (const std::exception &) {
            // A damaged grid file: the defaults below.
        }
    }
    for (size_t i = 0; i < headings.size(); ++i) {
        // Sheet columns count from 1, so headings[0] goes to column 1.
        const int col = int(i) + 1;
        book->SetColHeading(col, LoadResourceString(headings[i].stringId));
        book->SetColWidth(col, col, headings[i].twips);
    }
    book->MakeActive(1, activeCol);
}

void BOXINFO_GRID_PAGE::SetupGrid()
{
    CF1Book *book = Book();
    if (!book)
        return;
    // A page shows one sheet: no tabs.
    if (grid)
        grid->ShowFrame(true, false, true);
    book->SetColsInUse(columnCount);
    book->Select(1, 1, 1, columnCount);
    book->SetFill(0, DARK_GREY, WHITE);
}

// The font height of the preferences is in pixels at 96 dots per inch.
void BOXINFO_GRID_PAGE::FormatFromPreferences()
{
    CF1Book *book = Book();
    if (!book)
        return;
    const DATA_DIALOG_PREFS &prefs = GetProgramPreferences().dataDialogs;
    // Formatting the whole grid replaces the user's selection, so it is kept as text and put back
    // at the end.
    const std::string selection = book->SelectionText();
    const COLORREF back = PaletteColor(prefs.dataBackColor);
    const LOGFONT &font = prefs.dataFont;
    // A LOGFONT height may be negative, hence the abs. A height of -16 gives 12 points; -13 gives
    // 9.75, rounded to 10.
    const int points = int(std::lround(std::abs(font.lfHeight) * 72.0 / 96.0));
    book->Select(-1, -1, -1, -1);
    book->SetFill(1, back, back);
    book->SetFont(font.lfFaceName, points, font.lfWeight == 700, font.lfItalic != 0, font.lfUnderline != 0,
                  font.lfStrikeOut != 0, PaletteColor(prefs.dataTextColor));
    book->SetBorder(-1, 1, 1, 1, 1, 0, 0, 0, 0, 0);
    // A grid without used rows has no range to fit.
    if (prefs.autoRowHeight && book->LastUsedRow() > 0)
        book->FitRowHeights(1, book->LastUsedRow());
    if (!selection.empty())
        book->SetSelectionText(selection);
    if (grid)
        grid->Refresh();
}

void BOXINFO_GRID_PAGE::ShowEmptyText(bool empty, int textId, UINT stringId)
{
    Window *text = GetDlgItem(textId);
    if (text) {
        text->SetWindowText(LoadResourceString(stringId).c_str());
        text->ShowWindow(empty ? SW_SHOW : SW_HIDE);
    }
    // The grid gives way only if the text control exists; otherwise it stays visible even for an
    // empty list.
    if (grid)
        grid->ShowWindow(empty && text ? SW_HIDE : SW_SHOW);
}

void BOXINFO_GRID_PAGE::OnSize(UINT, int cx, int cy)
{
    Layout(cx, cy);
}

void BOXINFO_GRID_PAGE::Layout(int width, int height)
{
    // A margin of 7 on each side: a 300 by 200 page gives a grid of 286 by 186.
    if (grid)
        grid->MoveWindow(7, 7, width - 14, height - 14);
}

// The loaded widths are fitted to the page at once.
LRESULT BOXINFO_GRID_PAGE::OnLoadBook(WPARAM, LPARAM)
{
    LoadDefaultBook();
    RECT client{};
    GetClientRect(&client);
    Layout(client.right, client.bottom);
    return 0;
}

LRESULT BOXINFO_GRID_PAGE::OnSetupGrid(WPARAM, LPARAM)
{
    SetupGrid();
    return 0;
}

LRESULT BOXINFO_GRID_PAGE::OnLeave(WPARAM, LPARAM)
{
    if (grid && grid->Editing())
        grid->EndEdit();
    return 0;
}

LRESULT BOXINFO_GRID_PAGE::OnCut(WPARAM, LPARAM)
{
    if (CF1Book *book = Book())
        book->EditCut();
    return 0;
}

LRESULT BOXINFO_GRID_PAGE::OnCopy(WPARAM, LPARAM)
{
    if (CF1Book *book = Book())
        book->EditCopy();
    return 0;
}

LRESULT BOXINFO_GRID_PAGE::OnFitRows(WPARAM, LPARAM)
{
    CF1Book *book = Book();
    if (book && book->SelectionCount() > 0) {
        // Only the first range of a multiple selection is fitted.
        const CellRange range = book->SelectionRange(0);
        book->FitRowHeights(range.r1, range.r2);
    }
    return 0;
}

LRESULT BOXINFO_GRID_PAGE::OnSettingsChanged(WPARAM, LPARAM)
{
    FormatFromPreferences();
    return 0;
}
