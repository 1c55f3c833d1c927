/*
 * Shows the active cell's format on up to six pages and writes the differences to the selection.
 * The constructor takes the format into initial and each page method fills its widgets from it,
 * except for the borders, which start as unchanged. Apply compares the widgets with initial page
 * by page and calls the book's setter only for a page that was asked for and differs. List
 * positions double as the format's code numbers, so the order of entries matters throughout.
 */
#include "format_cells_dialog.h"
#include "book_control.h"
#include "color_button.h"
#include "outside/workbook/cf1book.h"
#include "platform/text_codec.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const char *const NUMBER_FORMATS[] = {"General", "0", "0.00", "#,##0", "#,##0.00", "0%", "0.00%", "$#,##0.00",
                                      "m/d/yy", "d-mmm-yy", "d-mmm", "mmm-yy", "h:mm", "m/d/yy h:mm", "m/d/yyyy"};
// Each position is the style number plus one, because the first entry means leave alone: "Thin" is
// at index 2 and goes to the book as 1.
const char *const BORDER_STYLES[] = {"(unchanged)", "None", "Thin", "Medium", "Dashed", "Dotted", "Thick", "Double"};
// The order is that of the borderStyle array, and Apply passes the styles to SetBorder in the same
// order.
const char *const BORDER_SIDES_TEXT[] = {"&Outline:", "&Left:", "&Right:", "&Top:", "&Bottom:"};

// The index chosen is used directly as the format's value, so the items have to be listed in the
// order of the codes, beginning with 0. The parent given owns the box.
QComboBox *Choices(QWidget *parent, std::initializer_list<const char *> items, int current)
{
    auto *box = new QComboBox(parent);
    for (const char *item : items)
        box->addItem(item);
    box->setCurrentIndex(current);
    return box;
}

} // namespace

// A page mask of 0 becomes 63, which has the six lowest bits set. The parameter hides the member
// of the same name, so the body has to read this->pages to see the replaced value.
FormatCellsDialog::FormatCellsDialog(CF1Book &book, int pages, QWidget *parent)
    : BookDialog(book, "Format Cells", parent), tabs(new QTabWidget(this)), pages(pages == 0 ? 63 : pages),
      initial(book.FormatOf(book.ActiveRow(), book.ActiveCol()))
{
    Body()->addWidget(tabs);
    setMinimumWidth(480);
    const std::pair<int, QWidget *(FormatCellsDialog::*)()> all[] = {
        {FORMAT_PAGE_NUMBER, &FormatCellsDialog::NumberPage}, {FORMAT_PAGE_ALIGNMENT, &FormatCellsDialog::AlignmentPage},
        {FORMAT_PAGE_FONT, &FormatCellsDialog::FontPage},     {FORMAT_PAGE_BORDER, &FormatCellsDialog::BorderPage},
        {FORMAT_PAGE_FILL, &FormatCellsDialog::FillPage},     {FORMAT_PAGE_PROTECTION, &FormatCellsDialog::ProtectionPage}};
    const char *titles[] = {"Number", "Alignment", "Font", "Border", "Fill", "Protection"};
    for (size_t i = 0; i < std::size(all); ++i) {
        // A page that was not asked for is built as well, so that the public widget pointers are
        // set for all pages. It stays a child of the dialog, and without the hide it would appear
        // over the other contents.
        QWidget *page = (this->*all[i].second)();
        if (this->pages & all[i].first)
            tabs->addTab(page, titles[i]);
        else
            page->hide();
    }
}

QWidget *FormatCellsDialog::NumberPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    numberFormat = new QComboBox(page);
    numberFormat->setEditable(true);
    for (const char *f : NUMBER_FORMATS)
        numberFormat->addItem(f);
    // The text is set after the items, because the first item added to an empty combo box becomes
    // current and would replace it. A format outside the list can be shown since the box is
    // editable.
    numberFormat->setEditText(AnsiToQString(initial.numberFormat));
    form->addRow("&Format:", numberFormat);
    return page;
}

QWidget *FormatCellsDialog::AlignmentPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    horizontal = Choices(page, {"General", "Left", "Center", "Right"}, initial.alignHorizontal);
    vertical = Choices(page, {"Top", "Center", "Bottom"}, initial.alignVertical);
    wrap = new QCheckBox("&Wrap text", page);
    wrap->setChecked(initial.wordWrap);
    form->addRow("&Horizontal:", horizontal);
    form->addRow("&Vertical:", vertical);
    form->addRow(wrap);
    return page;
}

QWidget *FormatCellsDialog::FontPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    fontName = new QComboBox(page);
    fontName->setEditable(true);
    fontName->addItems(QFontDatabase::families());
    fontName->setEditText(AnsiToQString(initial.fontName));
    fontSize = new QSpinBox(page);
    fontSize->setRange(1, 409);
    // The format keeps the size in twentieths of a point, so 200 shows as 10. Apply multiplies by
    // 20 again to compare.
    fontSize->setValue(initial.fontSize / 20);
    form->addRow("&Font:", fontName);
    form->addRow("&Size:", fontSize);
    const char *styles[] = {"&Bold", "&Italic", "&Underline", "Stri&keout"};
    // Check box i stands for bit i of the style, and Apply packs the boxes the same way. The order
    // of the captions must therefore agree with the FONT_ bits.
    for (int i = 0; i < 4; ++i) {
        fontStyle[i] = new QCheckBox(styles[i], page);
        fontStyle[i]->setChecked(initial.fontStyle & (1 << i));
        form->addRow(fontStyle[i]);
    }
    fontColor = new ColorButton(page);
    fontColor->SetColor(initial.fontColor);
    form->addRow("&Colour:", fontColor);
    return page;
}

QWidget *FormatCellsDialog::BorderPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    // The boxes are left on their first entry, "(unchanged)", and do not show the borders the
    // active cell has.
    for (int i = 0; i < 5; ++i) {
        borderStyle[i] = new QComboBox(page);
        for (const char *s : BORDER_STYLES)
            borderStyle[i]->addItem(s);
        form->addRow(BORDER_SIDES_TEXT[i], borderStyle[i]);
    }
    borderColor = new ColorButton(page);
    form->addRow("&Colour:", borderColor);
    return page;
}

QWidget *FormatCellsDialog::FillPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    fillPattern = new QComboBox(page);
    fillPattern->addItem("None");
    fillPattern->addItem("Solid");
    // The entries continue the numbering of the two before them, so that the index equals the
    // pattern number, from 0 for none to 18.
    for (int p = 2; p <= 18; ++p)
        fillPattern->addItem(QString("Pattern %1").arg(p));
    fillPattern->setCurrentIndex(initial.fillPattern);
    fillForeground = new ColorButton(page);
    fillForeground->SetColor(initial.fillForeground);
    fillBackground = new ColorButton(page);
    fillBackground->SetColor(initial.fillBackground);
    form->addRow("&Pattern:", fillPattern);
    form->addRow("&Foreground:", fillForeground);
    form->addRow("&Background:", fillBackground);
    return page;
}

QWidget *FormatCellsDialog::ProtectionPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    locked = new QCheckBox("&Locked", page);
    hidden = new QCheckBox("&Hidden", page);
    locked->setChecked(initial.locked);
    hidden->setChecked(initial.hidden);
    layout->addWidget(locked);
    layout->addWidget(hidden);
    layout->addStretch();
    return page;
}

// The comparison is with the active cell's format alone. In a mixed selection, a setting that
// already matches the active cell counts as unchanged, even if other selected cells differ from
// it.
void FormatCellsDialog::Apply()
{
    if (book.SelectionCount() == 0)
        throw WorkbookError("Select the cells to format.");
    if (pages & FORMAT_PAGE_NUMBER) {
        const std::string format = QStringToAnsi(numberFormat->currentText().trimmed());
        // Clearing the box counts as a change if the cell had a format, and then sets "General".
        if (format != initial.numberFormat)
            book.SetNumberFormat(format.empty() ? "General" : format);
    }
    // SetAlignment takes the three settings together, so a change to one of them sends the other
    // two along as the page shows them.
    if ((pages & FORMAT_PAGE_ALIGNMENT) &&
        (horizontal->currentIndex() != initial.alignHorizontal || vertical->currentIndex() != initial.alignVertical ||
         wrap->isChecked() != static_cast<bool>(initial.wordWrap)))
        book.SetAlignment(horizontal->currentIndex(), wrap->isChecked(), vertical->currentIndex());
    if (pages & FORMAT_PAGE_FONT) {
        int style = 0;
        // Collects the boxes into bits: bold and underline checked give 1 + 4 = 5.
        for (int i = 0; i < 4; ++i)
            style |= fontStyle[i]->isChecked() ? 1 << i : 0;
        const std::string name = QStringToAnsi(fontName->currentText().trimmed());
        if (name != initial.fontName || fontSize->value() * 20 != initial.fontSize || style != initial.fontStyle ||
            fontColor->Color() != initial.fontColor)
            book.SetFont(name, fontSize->value(), style & FONT_BOLD, style & FONT_ITALIC, style & FONT_UNDERLINE,
                         style & FONT_STRIKEOUT, fontColor->Color());
    }
    if (pages & FORMAT_PAGE_BORDER) {
        int s[5];
        // Stays false while the five sides are left on "(unchanged)", and then SetBorder is not
        // called. Choosing only a colour thus has no effect; once a side has a style, the one
        // colour is passed for all five.
        bool any = false;
        for (int i = 0; i < 5; ++i) {
            s[i] = borderStyle[i]->currentIndex() - 1; // -1 unchanged, 0 none, 1.. styles
            any = any || s[i] >= 0;
        }
        const uint32_t c = borderColor->Color();
        if (any)
            book.SetBorder(s[0], s[1], s[2], s[3], s[4], c, c, c, c, c);
    }
    // A change to the pattern or to either colour sends all three, as SetFill takes them together.
    if ((pages & FORMAT_PAGE_FILL) &&
        (fillPattern->currentIndex() != initial.fillPattern || fillForeground->Color() != initial.fillForeground ||
         fillBackground->Color() != initial.fillBackground))
        book.SetFill(fillPattern->currentIndex(), fillForeground->Color(), fillBackground->Color());
    // The format's flags are cast to bool so that they compare correctly with the check boxes
    // whatever nonzero value stands for true.
    if ((pages & FORMAT_PAGE_PROTECTION) &&
        (locked->isChecked() != static_cast<bool>(initial.locked) || hidden->isChecked() != static_cast<bool>(initial.hidden)))
        book.SetProtection(locked->isChecked(), hidden->isChecked());
}
