// CF1Book: objects over the cells, and the numbers a chart shows.
#include "outside/workbook/cf1book.h"
#include <algorithm>

// Searches the current sheet only, as ids are counted per sheet. The reference points into the
// sheet's vector, so don't keep it across AddObject or DeleteObject.
SheetObject &CF1Book::ObjectRef(int id)
{
    for (SheetObject &object : Cur().objects)
        if (object.id == static_cast<uint32_t>(id))
            return object;
    throw WorkbookError("no object " + std::to_string(id));
}

const SheetObject &CF1Book::Object(int id) const
{
    // The cast lets the const form share one search; ObjectRef itself changes nothing.
    return const_cast<CF1Book *>(this)->ObjectRef(id);
}

const std::vector<SheetObject> &CF1Book::Objects() const { return Cur().objects; }

int CF1Book::AddObject(int kind, double x1, double y1, double x2, double y2)
{
    if (!ValidObjectKind(kind))
        throw WorkbookError("object kind " + std::to_string(kind) + " is not supported");
    if (!ValidObjectRect(x1, y1, x2, y2))
        throw WorkbookError("the object's place is outside the sheet");
    Sheet &sheet = Cur();
    // The counter reaches 0 only by wrapping round, which means the ids are used up. All checks
    // come before an id is taken, so a refused object uses none.
    if (sheet.nextObjectId == 0 || sheet.objects.size() >= WB_MAX_OBJECTS)
        throw WorkbookError("the sheet holds too many objects");
    SheetObject object;
    // Ids only go up here, and deleting an object doesn't give its id back.
    object.id = sheet.nextObjectId++;
    object.kind = static_cast<uint8_t>(kind);
    object.x1 = x1;
    object.y1 = y1;
    object.x2 = x2;
    object.y2 = y2;
    // The first selected range becomes the data that ChartSeries reads. Without a selection the
    // source keeps its default.
    if (!sheet.selection.empty())
        object.source = sheet.selection.front();
    sheet.objects.push_back(object);
    Touch();
    return static_cast<int>(object.id);
}

void CF1Book::DeleteObject(int id)
{
    std::vector<SheetObject> &objects = Cur().objects;
    const auto at = std::find_if(objects.begin(), objects.end(),
                                 [id](const SheetObject &o) { return o.id == static_cast<uint32_t>(id); });
    if (at == objects.end())
        throw WorkbookError("no object " + std::to_string(id));
    // Later objects move down one place, so positions in the vector change while ids stay valid.
    objects.erase(at);
    Touch();
}

void CF1Book::SetObjectRect(int id, double x1, double y1, double x2, double y2)
{
    // The id is looked up first, so an unknown object is reported before a bad rectangle.
    SheetObject &object = ObjectRef(id);
    if (!ValidObjectRect(x1, y1, x2, y2))
        throw WorkbookError("the object's place is outside the sheet");
    object.x1 = x1;
    object.y1 = y1;
    object.x2 = x2;
    object.y2 = y2;
    Touch();
}

void CF1Book::SetObjectName(int id, const std::string &name)
{
    ObjectRef(id).name = name;
    Touch();
}

void CF1Book::SetObjectText(int id, const std::string &text)
{
    ObjectRef(id).text = text;
    Touch();
}

void CF1Book::SetObjectValue(int id, int value)
{
    // The accepted values are 0, 1 and 2.
    if (value < 0 || value > 2)
        throw WorkbookError("object value " + std::to_string(value) + " is out of range");
    ObjectRef(id).value = value;
    Touch();
}

void CF1Book::SetChartType(int id, int type)
{
    if (type != CHART_BAR && type != CHART_LINE)
        throw WorkbookError("chart type " + std::to_string(type) + " is not supported");
    ObjectRef(id).chartType = static_cast<uint8_t>(type);
    Touch();
}

std::vector<std::vector<double>> CF1Book::ChartSeries(int id)
{
    const SheetObject &object = ObjectRef(id);
    // Whole rows or columns shrink to the used part of the sheet.
    CellRange r = object.source;
    // The inner max keeps at least one row when the source starts below the used part. With the
    // last used row at 20, rows 1 to the end shrink to 1 to 20, and a source starting at row 30
    // keeps row 30 alone.
    r.r2 = std::min(r.r2, std::max(r.r1, LastUsedRow()));
    r.c2 = std::min(r.c2, std::max(r.c1, LastUsedCol()));
    // Decided after shrinking. A single row is one series read across; otherwise each column is a
    // series read downwards.
    const bool byRow = r.r1 == r.r2;
    // Columns and points beyond the chart limits are left out.
    const int series = std::min(byRow ? 1 : r.Cols(), CHART_MAX_SERIES);
    const int points = std::min(byRow ? r.Cols() : r.Rows(), CHART_MAX_POINTS);
    std::vector<std::vector<double>> values(static_cast<size_t>(series), std::vector<double>(static_cast<size_t>(points)));
    const int sheet = model.data.current;
    for (int s = 0; s < series; ++s)
        for (int p = 0; p < points; ++p) {
            const CellValue v = byRow ? model.ValueAt(sheet, r.r1, r.c1 + p) : model.ValueAt(sheet, r.r1 + p, r.c1 + s);
            // Anything that isn't a number, empty cells included, counts as 0, so the series all
            // keep the same length.
            values[static_cast<size_t>(s)][static_cast<size_t>(p)] = v.kind == ValueKind::NUMBER ? v.number : 0;
        }
    return values;
}
