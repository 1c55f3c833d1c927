/*
 * Walks the headings in row 1 from left to right, so the first of two equal names wins.
 */
#include "data_field_sheet.h"
#include "outside/workbook/cf1book.h"

int FindFieldColumn(CF1Book &book, const std::string &name)
{
    for (int c = DataFieldSheet::FIRST_FIELD_COLUMN; c <= DataFieldSheet::LAST_COLUMN; ++c) {
        const std::string heading = book.Text(1, c);
        if (heading.empty())
            return 0;
        if (heading == name)
            return c;
    }
    return 0;
}
