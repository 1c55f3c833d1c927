#include "outside/workbook/cell_format.h"

FormatTable::FormatTable()
{
    Clear();
}

void FormatTable::Clear()
{
    formats.assign(1, CellFormat{});
}

uint32_t FormatTable::Intern(const CellFormat &format)
{
    // Books hold few distinct formats, so a linear look-up stays cheap.
    for (size_t i = 0; i < formats.size(); ++i)
        if (formats[i] == format)
            return static_cast<uint32_t>(i);
    formats.push_back(format);
    return static_cast<uint32_t>(formats.size() - 1);
}

const CellFormat &FormatTable::At(uint32_t index) const
{
    return index < formats.size() ? formats[index] : formats[0];
}
