// CF1Book: selection, formats, and the layout and view settings.
#include "outside/workbook/cf1book.h"
#include "outside/workbook/cell_reference.h"
#include <algorithm>

// ---- selection ----

std::string CF1Book::SelectionText() const
{
    // Ranges are joined with commas, in the form SetSelectionText splits again; no selection gives
    // an empty text.
    std::string out;
    for (const CellRange &r : Cur().selection) {
        if (!out.empty())
            out += ',';
        out += RangeText(r, true);
    }
    return out;
}

void CF1Book::SetSelectionText(const std::string &text)
{
    // Ranges are gathered here first, so a bad piece anywhere leaves the present selection intact.
    std::vector<CellRange> ranges;
    size_t start = 0;
    // The test is <= so that an empty text, or an empty piece after a final comma, still reaches
    // ParseRangeText instead of being skipped. After the last piece start is size + 1, which ends
    // the loop. At least one range therefore exists when the loop is done.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        const ParsedRange p = ParseRangeText(std::string_view(text).substr(start, comma - start));
        // A sheet name may be given, but it must be that of the current sheet, because a selection
        // is stored per sheet.
        if (!p.sheet.empty() && model.SheetIndexByName(p.sheet) != model.data.current)
            throw WorkbookError("the range \"" + text + "\" is not on the current sheet");
        ranges.push_back(p.range);
        start = comma + 1;
    }
    Cur().selection = ranges;
    // The active cell jumps to the corner of the first range, whereas Select leaves it alone if it
    // is already inside.
    Cur().activeRow = ranges[0].r1;
    Cur().activeCol = ranges[0].c1;
}

int CF1Book::SelectionCount() const { return static_cast<int>(Cur().selection.size()); }

CellRange CF1Book::SelectionRange(int index) const
{
    // Indexes start at 0.
    if (index < 0 || index >= SelectionCount())
        throw WorkbookError("no selected range " + std::to_string(index));
    return Cur().selection[static_cast<size_t>(index)];
}

CellRange CF1Book::FirstSelection() const
{
    // The editing and format setters go through here, so with nothing selected they throw before
    // changing anything.
    if (Cur().selection.empty())
        throw WorkbookError("nothing is selected");
    return Cur().selection[0];
}

void CF1Book::Select(int r1, int c1, int r2, int c2)
{
    const CellRange r = MakeRange(r1, c1, r2, c2);
    // Replaces all selected ranges by this one.
    Cur().selection.assign(1, r);
    // The active cell must lie within the selection. It moves to the top left corner only if the
    // new range doesn't hold it.
    if (!r.Contains(Cur().activeRow, Cur().activeCol)) {
        Cur().activeRow = r.r1;
        Cur().activeCol = r.c1;
    }
}

// The active cell stays, so the format getters still work while the setters, which need a range,
// throw.
void CF1Book::SelectNone() { Cur().selection.clear(); }

// ---- formats ----

const CellFormat &CF1Book::FormatOf(int row, int col) const
{
    // The bounds check comes before the lookup. The result is a reference to a shared format, not
    // a copy.
    CheckCell(row, col);
    return model.data.formats.At(Cur().FormatAt(row, col));
}

// Applies a change to the format of every cell of the range. Whole rows and
// columns change their lines' formats too, so that their empty cells follow,
// and touch only the cells that exist.
template <typename F>
void CF1Book::ChangeFormats(const CellRange &range, F &&change)
{
    Sheet &sheet = Cur();
    FormatTable &table = model.data.formats;
    // Cells and lines store only an index into the format table, and many can share one entry. So
    // the entry is copied, changed and interned, which gives the index of the result; changing it
    // in place would restyle every other user of it.
    const auto changed = [&](uint32_t index) {
        CellFormat f = table.At(index);
        change(f);
        return table.Intern(f);
    };
    if (range.WholeRows() || range.WholeCols()) {
        // A line without a format starts from format 0.
        if (range.WholeCols())
            for (int c = range.c1; c <= range.c2; ++c) {
                LineInfo &line = sheet.TouchCol(c);
                line.format = changed(line.format == NO_FORMAT ? 0 : line.format);
            }
        // When the range is the whole sheet, the columns already cover every empty cell, so the
        // rows are not all touched here.
        if (range.WholeRows())
            for (int r = range.r1; r <= range.r2 && !range.WholeCols(); ++r) {
                LineInfo &line = sheet.TouchRow(r);
                line.format = changed(line.format == NO_FORMAT ? 0 : line.format);
            }
        // For the whole sheet, rows that have a format of their own still need the change. Those
        // without one are left to the column formats.
        if (range.WholeRows() && range.WholeCols())
            for (auto &[row, line] : sheet.RowInfo())
                if (line.format != NO_FORMAT)
                    line.format = changed(line.format);
        // Existing cells have their own format index and would not follow the line, so each one
        // inside the range is changed as well.
        for (auto &[key, cell] : sheet.MutableCells())
            if (range.Contains(Sheet::KeyRow(key), Sheet::KeyCol(key)))
                cell.format = changed(cell.format);
    } else {
        // FIXME: a huge block that is neither whole rows nor whole columns
        // gets one cell per position; ranges of line formats would be leaner.
        for (int r = range.r1; r <= range.r2; ++r)
            for (int c = range.c1; c <= range.c2; ++c) {
                Cell &cell = sheet.Touch(r, c);
                cell.format = changed(cell.format);
            }
    }
    Touch();
}

void CF1Book::Protection(bool &locked, bool &hidden) const
{
    // The getters report the active cell alone, while the setters change the whole first selected
    // range.
    const CellFormat &f = FormatOf(ActiveRow(), ActiveCol());
    locked = f.locked != 0;
    hidden = f.hidden != 0;
}

void CF1Book::SetProtection(bool locked, bool hidden)
{
    ChangeFormats(FirstSelection(), [&](CellFormat &f) {
        f.locked = locked;
        f.hidden = hidden;
    });
}

std::string CF1Book::NumberFormat() const { return FormatOf(ActiveRow(), ActiveCol()).numberFormat; }

void CF1Book::SetNumberFormat(const std::string &format)
{
    // Length is counted in bytes, from 1 to 255. An empty format is refused, not taken as a reset.
    if (format.empty() || format.size() > 255)
        throw WorkbookError("number format not accepted");
    ChangeFormats(FirstSelection(), [&](CellFormat &f) { f.numberFormat = format; });
}

void CF1Book::SetFontName(const std::string &name)
{
    if (name.empty() || name.size() > 31)
        throw WorkbookError("font name not accepted");
    ChangeFormats(FirstSelection(), [&](CellFormat &f) { f.fontName = name; });
}

void CF1Book::SetFontCharSet(int charSet)
{
    // The bounds keep the value within the uint8_t it is stored in.
    if (charSet < 0 || charSet > 255)
        throw WorkbookError("character set out of range");
    ChangeFormats(FirstSelection(), [&](CellFormat &f) { f.fontCharSet = static_cast<uint8_t>(charSet); });
}

void CF1Book::SetFont(const std::string &name, int points, bool bold, bool italic, bool underline, bool strikeout,
                      uint32_t color)
{
    // An empty name and points of 0 or less pass this check because they mean "leave as it is"
    // below.
    if (name.size() > 31 || points > 409)
        throw WorkbookError("font not accepted");
    ChangeFormats(FirstSelection(), [&](CellFormat &f) {
        if (!name.empty())
            f.fontName = name;
        // The size is stored in twentieths of a point, so 10 points become 200.
        if (points > 0)
            f.fontSize = points * 20;
        // Style and color have no "leave as it is" value: each call replaces all four style bits
        // and the color. The character set is not changed here.
        f.fontStyle = static_cast<uint8_t>((bold ? FONT_BOLD : 0) | (italic ? FONT_ITALIC : 0) |
                                           (underline ? FONT_UNDERLINE : 0) | (strikeout ? FONT_STRIKEOUT : 0));
        f.fontColor = color;
    });
}

void CF1Book::Fill(int &pattern, uint32_t &foreground, uint32_t &background) const
{
    const CellFormat &f = FormatOf(ActiveRow(), ActiveCol());
    pattern = f.fillPattern;
    foreground = f.fillForeground;
    background = f.fillBackground;
}

void CF1Book::SetFill(int pattern, uint32_t foreground, uint32_t background)
{
    // Pattern 0 is accepted like the others, and both colors are stored whatever the pattern.
    if (pattern < 0 || pattern > 18)
        throw WorkbookError("fill pattern out of range");
    ChangeFormats(FirstSelection(), [&](CellFormat &f) {
        f.fillPattern = static_cast<uint8_t>(pattern);
        f.fillForeground = foreground;
        f.fillBackground = background;
    });
}

void CF1Book::SetBorder(int outline, int left, int right, int top, int bottom, uint32_t outlineColor,
                        uint32_t leftColor, uint32_t rightColor, uint32_t topColor, uint32_t bottomColor)
{
    // All five styles are checked before the first cell changes. -1 leaves a border as it is, 0 to
    // 6 set it.
    for (int s : {outline, left, right, top, bottom})
        if (s < -1 || s > 6)
            throw WorkbookError("border style out of range");
    const CellRange range = FirstSelection();
    // The order left, right, top, bottom must match in styles, colors and edge, because one side
    // index runs through all three.
    const int styles[BORDER_SIDES] = {left, right, top, bottom};
    const uint32_t colors[BORDER_SIDES] = {leftColor, rightColor, topColor, bottomColor};
    // Per cell, which sides lie on the outline of the range.
    for (int r = range.r1; r <= range.r2 && !(range.WholeCols() || range.WholeRows()); ++r)
        for (int c = range.c1; c <= range.c2; ++c)
            ChangeFormats(CellRange{r, c, r, c}, [&](CellFormat &f) {
                // The edges differ from cell to cell, so each cell gets its own ChangeFormats
                // call. In a range of one cell all four are true.
                const bool edge[BORDER_SIDES] = {c == range.c1, c == range.c2, r == range.r1, r == range.r2};
                for (int side = 0; side < BORDER_SIDES; ++side) {
                    // The outline is applied second and so wins on the rim. With left and right 1
                    // and outline 2 over two columns, the left cell gets 2 on its left side and 1
                    // on its right.
                    if (styles[side] >= 0)
                        f.borders[side] = CellBorder{static_cast<uint8_t>(styles[side]), colors[side]};
                    if (outline >= 0 && edge[side])
                        f.borders[side] = CellBorder{static_cast<uint8_t>(outline), outlineColor};
                }
            });
    // Whole rows and columns go through one call, so the line formats carry the borders and no
    // cell is made for every position.
    if (range.WholeCols() || range.WholeRows())
        ChangeFormats(range, [&](CellFormat &f) {
            for (int side = 0; side < BORDER_SIDES; ++side)
                if (styles[side] >= 0)
                    f.borders[side] = CellBorder{static_cast<uint8_t>(styles[side]), colors[side]};
        });
}

void CF1Book::Alignment(int &horizontal, bool &wordWrap, int &vertical) const
{
    const CellFormat &f = FormatOf(ActiveRow(), ActiveCol());
    horizontal = f.alignHorizontal;
    wordWrap = f.wordWrap != 0;
    vertical = f.alignVertical;
}

void CF1Book::SetAlignment(int horizontal, bool wordWrap, int vertical)
{
    // Both values are checked before either is stored, so a bad one changes nothing.
    if (horizontal < 0 || horizontal > ALIGN_RIGHT || vertical < 0 || vertical > VALIGN_BOTTOM)
        throw WorkbookError("alignment out of range");
    ChangeFormats(FirstSelection(), [&](CellFormat &f) {
        f.alignHorizontal = static_cast<uint8_t>(horizontal);
        f.wordWrap = wordWrap;
        f.alignVertical = static_cast<uint8_t>(vertical);
    });
}

// ---- layout and view ----

namespace {
// Unlike CheckCell this accepts 0, which stands for no frozen lines. The callers pass the sheet's
// size less one as the limit, so at least one line stays unfrozen.
void CheckLine(int value, int limit, const char *what)
{
    if (value < 0 || value > limit)
        throw WorkbookError(std::string(what) + " out of range");
}
} // namespace

int CF1Book::TopRow() const { return Cur().topRow; }
// The 1 only fills the column argument of CheckCell; the row is what is being checked. The setters
// for single columns do the reverse.
void CF1Book::SetTopRow(int row) { CheckCell(row, 1); Cur().topRow = row; }
int CF1Book::LeftCol() const { return Cur().leftCol; }
void CF1Book::SetLeftCol(int col) { CheckCell(1, col); Cur().leftCol = col; }
int CF1Book::FrozenRows() const { return Cur().frozenRows; }
void CF1Book::SetFrozenRows(int rows) { CheckLine(rows, WB_MAX_ROW - 1, "frozen rows"); Cur().frozenRows = rows; }
int CF1Book::FrozenCols() const { return Cur().frozenCols; }
void CF1Book::SetFrozenCols(int cols) { CheckLine(cols, WB_MAX_COL - 1, "frozen columns"); Cur().frozenCols = cols; }
int CF1Book::FrozenTopRow() const { return Cur().frozenTopRow; }
void CF1Book::SetFrozenTopRow(int row) { CheckCell(row, 1); Cur().frozenTopRow = row; }
int CF1Book::FrozenLeftCol() const { return Cur().frozenLeftCol; }
void CF1Book::SetFrozenLeftCol(int col) { CheckCell(1, col); Cur().frozenLeftCol = col; }
int CF1Book::Zoom() const { return Cur().zoom; }

void CF1Book::SetZoom(int percent)
{
    // The bounds are inclusive: 10 and 400 are accepted.
    if (percent < 10 || percent > 400)
        throw WorkbookError("zoom out of range");
    Cur().zoom = percent;
}

bool CF1Book::ShowFormulaBar() const { return Cur().showFormulaBar; }
void CF1Book::SetShowFormulaBar(bool show) { Cur().showFormulaBar = show; }
bool CF1Book::EditSwitch() const { return Cur().allowEditing; }
void CF1Book::SetEditSwitch(bool allow) { Cur().allowEditing = allow; }
std::string CF1Book::PrintArea() const { return Cur().printArea; }
std::string CF1Book::PrintTitles() const { return Cur().printTitles; }

void CF1Book::SetPrintArea(const std::string &reference)
{
    // Parsed only to refuse a bad reference before it is stored; the result is dropped and the
    // text kept as given. An empty text skips this and clears the area.
    if (!reference.empty())
        ParseRangeText(reference);
    Cur().printArea = reference;
    Touch();
}

void CF1Book::SetPrintTitles(const std::string &reference)
{
    // Checked and cleared in the same way as the print area.
    if (!reference.empty())
        ParseRangeText(reference);
    Cur().printTitles = reference;
    Touch();
}

void CF1Book::InsertPageBreak()
{
    Sheet &sheet = Cur();
    // A break lies before its line, so row 1 and column 1 get none. With the active cell in row 5
    // and column 1 only a row break is set, and at the first cell nothing is. Repeating the call
    // adds no duplicate, since the breaks are sets.
    if (sheet.activeRow > 1)
        sheet.rowBreaks.insert(sheet.activeRow);
    if (sheet.activeCol > 1)
        sheet.colBreaks.insert(sheet.activeCol);
    Touch();
}

void CF1Book::RemovePageBreak()
{
    Sheet &sheet = Cur();
    // Removes both breaks at the active cell. Erasing one that isn't there does nothing.
    sheet.rowBreaks.erase(sheet.activeRow);
    sheet.colBreaks.erase(sheet.activeCol);
    Touch();
}

const std::set<int> &CF1Book::RowPageBreaks() const { return Cur().rowBreaks; }
const std::set<int> &CF1Book::ColPageBreaks() const { return Cur().colBreaks; }

// Uses only the first selected range and throws when there is none.
void CF1Book::SetPrintAreaFromSelection() { SetPrintArea(RangeText(FirstSelection(), true)); }
void CF1Book::SetPrintTitlesFromSelection() { SetPrintTitles(RangeText(FirstSelection(), true)); }
