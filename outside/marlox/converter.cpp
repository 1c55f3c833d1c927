#include "converter.h"
#include "intermediate_writer.h"
#include "outline_source.h"
#include "sheet_sources.h"
#include "outside/workbook/cell_reference.h"
#include "outside/workbook/cp1252.h"
#include "outside/workbook/regular_source.h"
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr int32_t BAD_OPTIONS = 2;
constexpr int32_t NOT_READ = 3;
constexpr int32_t CANNOT_OPEN = 4;

struct OPTIONS {
    int32_t kindCode = 9;
    std::string workFolder, boxesPath, linksPath, source, symbols = "{}";
};

OPTIONS ParseOptions(int32_t argc, char **argv)
{
    OPTIONS options;
    for (int32_t i = 1; i < argc && argv[i]; ++i) {
        const std::string text = argv[i];
        if (text.size() < 2 || text[0] != '-')
            continue;
        const std::string value = text.substr(2);
        switch (text[1]) {
        case '*': options.workFolder = value; break;
        case 'o': options.boxesPath = value; break;
        case 'x': options.linksPath = value; break;
        case 'u': options.source = value; break;
        case 'q': options.symbols = value; break;
        default:
            if (std::isdigit(static_cast<unsigned char>(text[1])))
                options.kindCode = std::atoi(text.c_str() + 1);
        }
    }
    return options;
}

// Writes the log the driver shows: why the conversion failed, or what a
// conversion that succeeded left out.
int32_t Log(const OPTIONS &options, int32_t code, const std::string &text)
{
    std::ofstream log((options.workFolder.empty() ? std::string(".") : options.workFolder) + "/error.dat");
    log << text << "\n";
    return code;
}


std::string UpperExtension(const std::string &path)
{
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string extension = path.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return extension;
}

using SheetReader = bool (*)(const std::string &, SHEET_READING &);

// Whether the file begins like a zip container (an .xlsx workbook).
bool IsZip(const std::string &path)
{
    char head[4] = {};
    std::ifstream in(path, std::ios::binary);
    return in.read(head, sizeof head) && std::string(head, sizeof head) == std::string("PK\3\4", 4);
}

// Worksheets and tables: .xls and .xlsx workbooks by what they hold (Excel
// exports were long written as .xlsx under .xls names), Lotus .wk1 (and the
// later .wk? files), dBASE .dbf.
SheetReader SheetReaderFor(const std::string &extension, const std::string &path)
{
    if (extension == ".XLS" || extension == ".XLSX")
        return IsZip(path) ? ReadXlsxRows : ReadXlsRows;
    if (extension.size() == 4 && extension.compare(0, 3, ".WK") == 0)
        return ReadLotusRows;
    if (extension == ".DBF")
        return ReadDbaseRows;
    return nullptr;
}

// The rows whose text holds characters the code page cannot keep, a line
// each (the first few); empty when there are none.
std::string UnkeptCells(const std::vector<SOURCE_ROW> &rows)
{
    constexpr int NAMED = 5;
    std::string named;
    int count = 0;
    for (size_t row = 0; row < rows.size(); ++row) {
        if (rows[row].unkept.empty())
            continue;
        if (++count <= NAMED)
            named += "Row " + std::to_string(row + 1) + ", column " + ColumnLetters(rows[row].indent + 1) + ": " +
                     CodePointNames(rows[row].unkept) + "\n";
    }
    if (count > NAMED)
        named += "and " + std::to_string(count - NAMED) + " more rows.\n";
    return named;
}

} // namespace

int32_t RunConversion(int32_t argc, char **argv)
{
    const OPTIONS options = argv ? ParseOptions(argc, argv) : OPTIONS{};
    if (options.boxesPath.empty() || options.linksPath.empty() || options.source.empty())
        return Log(options, BAD_OPTIONS, "The converter was called without its result files or source.");
    // Refused before anything is read: a named pipe would block every reader.
    const REGULAR_SOURCE source(options.source);
    if (!source.IsOpen())
        return Log(options, CANNOT_OPEN, options.source + ": " + source.Why() + "; it cannot be read.");
    const std::string extension = UpperExtension(options.source);
    std::string title;
    std::vector<OUTLINE_SOURCE_BOX> boxes;
    bool read = false;
    SHEET_READING sheet;
    if (extension == ".TXT") {
        read = ReadTextOutline(source.Path(), options.symbols, title, boxes);
    } else if (const SheetReader reader = SheetReaderFor(extension, source.Path())) {
        // The dBASE library finds a table by its name (it puts the extension
        // back on), so it is given the name that was checked.
        read = reader(extension == ".DBF" ? options.source : source.Path(), sheet);
        if (read && sheet.rows.empty())
            return Log(options, CANNOT_OPEN, options.source + ": the file holds no rows to convert.");
        if (const std::string unkept = read ? UnkeptCells(sheet.rows) : std::string(); !unkept.empty())
            return Log(options, CANNOT_OPEN,
                       options.source + ": these cells hold characters a diagram cannot keep (its texts are "
                                        "Windows-1252), named by their code points:\n" + unkept +
                           "Nothing was imported: change those characters in the worksheet and open it again.");
        if (read)
            ReadOutlineRows(sheet.rows, options.symbols, title, boxes);
    } else {
        return Log(options, NOT_READ, options.source + ": files of this type cannot be converted.");
    }
    if (!read)
        return Log(options, CANNOT_OPEN,
                    options.source + ": the file cannot be read." + (sheet.note.empty() ? "" : "\n" + sheet.note));
    if (!WriteBoxesFile(options.boxesPath, options.kindCode, title, boxes) || !WriteLinksFile(options.linksPath))
        return Log(options, CANNOT_OPEN, "The result files cannot be written.");
    return sheet.note.empty() ? 0 : Log(options, 0, options.source + ": " + sheet.note);
}
