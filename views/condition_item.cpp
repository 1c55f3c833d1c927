/*
 * Turns the rows of a termination condition into cells of the Data sheet.
 * WriteTerminationCondition() drops the unusable rows, writes the remaining thresholds to their
 * fields' columns and builds one formula that compares the totals with those threshold cells. A
 * single row gives a bare comparison; several are nested by replacing a placeholder with the next
 * piece, which brings a new placeholder along until the first row closes the chain.
 */
#include "condition_item.h"
#include "main_ss_view.h"
#include "outside/workbook/cf1book.h"
#include <algorithm>
#include <string_view>

namespace {

constexpr int DATA_SHEET = 1, PATH_SHEET = 2, TOTALS_ROW = 2;
constexpr const char *PLACEHOLDER = "XXX";

// An index out of range takes entry 0, so a comparison of -1 is written as ">" and a connector of
// -1 as "AND".
const std::string &TextAt(const std::vector<std::string> &texts, int index)
{
    return texts[size_t(index >= 0 && size_t(index) < texts.size() ? index : 0)];
}

// "Path!$D$2 > $D$3"
std::string Comparison(CF1Book &book, const CONDITION_ITEM &item)
{
    return book.SheetName(PATH_SHEET) + "!" + book.ReferenceText(TOTALS_ROW, item.column, true) + " " +
           TextAt(ComparisonTexts(), item.comparison) + " " +
           book.ReferenceText(DATA_CONDITION_ROW, item.column, true);
}

void ReplacePlaceholder(std::string &formula, const std::string &part)
{
    const size_t at = formula.find(PLACEHOLDER);
    if (at != std::string::npos)
        formula = formula.substr(0, at) + part + formula.substr(at + std::string_view(PLACEHOLDER).size());
}

} // namespace

const std::vector<std::string> &ComparisonTexts()
{
    static const std::vector<std::string> texts = {">", "<", "=", ">=", "<=", "<>"};
    return texts;
}

const std::vector<std::string> &ConnectorTexts()
{
    static const std::vector<std::string> texts = {"AND", "OR"};
    return texts;
}

// Several rows nest from the last: for A AND B OR C the formula reads
// OR(C, AND(B, (A))), each connector the one of the row before.
bool WriteTerminationCondition(CF1Book &book, std::vector<CONDITION_ITEM> items)
{
    // Works on the caller's copy. A dropped row takes its connector with it: if B goes from A AND
    // B OR C, A and C are joined by AND.
    std::erase_if(items, [](const CONDITION_ITEM &item) {
        return item.threshold == -1 || item.column < FIRST_FIELD_COL || item.column > LAST_FIELD_COL;
    });
    if (items.empty())
        return false;
    for (const CONDITION_ITEM &item : items)
        book.SetNumberOnSheet(DATA_SHEET, DATA_CONDITION_ROW, item.column, item.threshold);
    std::string formula;
    if (items.size() == 1) {
        formula = Comparison(book, items.front());
    } else {
        formula = PLACEHOLDER;
        // For three rows: XXX, then OR(C, XXX), then OR(C, AND(B, XXX)); the first row fills the
        // last gap.
        for (size_t k = items.size() - 1; k >= 1; --k)
            ReplacePlaceholder(formula, TextAt(ConnectorTexts(), items[k - 1].connector) + "(" +
                                            Comparison(book, items[k]) + ", " + PLACEHOLDER + ")");
        std::string first = "(";
        first += Comparison(book, items.front());
        first += ")";
        ReplacePlaceholder(formula, first);
    }
    book.SetFormulaOnSheet(DATA_SHEET, DATA_CONDITION_ROW, 3, formula);
    return true;
}
