// Sections: the zip container, XML helpers, the workbook part and its
// relationships, shared strings, worksheets.
#include "outside/workbook/xlsx_package.h"
#include <cstring>
#include <gsf/gsf.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <map>
#include <memory>
#include <mutex>

namespace {

// ---- the zip container ----

template <typename T>
struct GObjectFree {
    void operator()(T *object) const
    {
        if (object)
            g_object_unref(object);
    }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectFree<T>>;

// The parts of one package, read whole while a budget of unpacked bytes
// lasts: a container that claims more than the budget is refused before
// anything of that size is held.
class Package {
public:
    Package(const std::string &path, uint64_t budget) : budget(budget)
    {
        static std::once_flag once;
        std::call_once(once, gsf_init);
        GError *error = nullptr;
        file.reset(gsf_input_stdio_new(path.c_str(), &error));
        if (error)
            g_error_free(error), error = nullptr;
        if (!file)
            throw XlsxError("cannot open \"" + path + "\"");
        zip.reset(gsf_infile_zip_new(file.get(), &error));
        if (error)
            g_error_free(error);
        if (!zip)
            throw XlsxError("\"" + path + "\" is not a zip container");
    }

    // The part's bytes, or false when the package has no such part.
    bool Read(const std::string &name, std::string &bytes)
    {
        std::vector<std::string> pieces;
        for (size_t start = 0; start <= name.size();) {
            const size_t slash = std::min(name.find('/', start), name.size());
            if (slash > start)
                pieces.push_back(name.substr(start, slash - start));
            start = slash + 1;
        }
        std::vector<const char *> names;
        for (const std::string &piece : pieces)
            names.push_back(piece.c_str());
        names.push_back(nullptr);
        GObjectPtr<GsfInput> part(names.size() > 1 ? gsf_infile_child_by_aname(zip.get(), names.data()) : nullptr);
        if (!part)
            return false;
        const gsf_off_t size = gsf_input_size(part.get());
        if (size < 0 || uint64_t(size) > budget)
            throw XlsxError("the part \"" + name + "\" is too large");
        budget -= uint64_t(size);
        bytes.resize(size_t(size));
        for (size_t done = 0; done < bytes.size();) {
            const size_t piece = std::min<size_t>(bytes.size() - done, 1 << 16);
            if (!gsf_input_read(part.get(), piece, reinterpret_cast<guint8 *>(bytes.data() + done)))
                throw XlsxError("the part \"" + name + "\" cannot be read");
            done += piece;
        }
        return true;
    }

private:
    uint64_t budget;
    GObjectPtr<GsfInput> file;
    GObjectPtr<GsfInfile> zip;
};

// ---- XML ----

struct XmlDocFree {
    void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};
using XmlDoc = std::unique_ptr<xmlDoc, XmlDocFree>;

// No network, no entity expansion, no messages on standard error.
XmlDoc ParseXml(const std::string &bytes, const std::string &name)
{
    if (bytes.size() > size_t(INT32_MAX))
        throw XlsxError("the part \"" + name + "\" is too large");
    XmlDoc doc(xmlReadMemory(bytes.data(), int(bytes.size()), name.c_str(), nullptr,
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc || !xmlDocGetRootElement(doc.get()))
        throw XlsxError("the part \"" + name + "\" is not well-formed XML");
    return doc;
}

bool Is(const xmlNode *node, const char *localName)
{
    return node && node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char *>(node->name), localName) == 0;
}

// The element children of a node with that local name.
std::vector<xmlNode *> Children(const xmlNode *node, const char *localName)
{
    std::vector<xmlNode *> out;
    for (xmlNode *child = node ? node->children : nullptr; child; child = child->next)
        if (Is(child, localName))
            out.push_back(child);
    return out;
}

xmlNode *Child(const xmlNode *node, const char *localName)
{
    for (xmlNode *child = node ? node->children : nullptr; child; child = child->next)
        if (Is(child, localName))
            return child;
    return nullptr;
}

// An attribute by local name; withNamespace picks a prefixed one (r:id)
// or an unprefixed one.
std::string Attribute(const xmlNode *node, const char *localName, bool withNamespace = false)
{
    for (const xmlAttr *a = node->properties; a; a = a->next)
        if (std::strcmp(reinterpret_cast<const char *>(a->name), localName) == 0 && (a->ns != nullptr) == withNamespace) {
            xmlChar *value = xmlNodeListGetString(node->doc, a->children, 1);
            std::string out = value ? reinterpret_cast<const char *>(value) : "";
            xmlFree(value);
            return out;
        }
    return {};
}

std::string Text(const xmlNode *node)
{
    xmlChar *value = xmlNodeGetContent(node);
    std::string out = value ? reinterpret_cast<const char *>(value) : "";
    xmlFree(value);
    return out;
}

// The text of a string item: its <t>, or the <t> of each run; phonetic
// readings are not part of it.
std::string StringItemText(const xmlNode *item)
{
    std::string out;
    for (const xmlNode *child = item->children; child; child = child->next) {
        if (Is(child, "t"))
            out += Text(child);
        else if (Is(child, "r"))
            if (const xmlNode *t = Child(child, "t"))
                out += Text(t);
    }
    return out;
}

// ---- the workbook part ----

struct SheetEntry {
    std::string name, relation;
};

// "worksheets/sheet1.xml" beside "xl/workbook.xml", or a target from the
// package's root.
std::string ResolveTarget(const std::string &target)
{
    std::string path = target.rfind('/', 0) == 0 ? target.substr(1) : "xl/" + target;
    std::vector<std::string> kept;
    for (size_t start = 0; start <= path.size();) {
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string piece = path.substr(start, slash - start);
        if (piece == "..") {
            if (!kept.empty())
                kept.pop_back();
        } else if (!piece.empty() && piece != ".") {
            kept.push_back(piece);
        }
        start = slash + 1;
    }
    std::string out;
    for (const std::string &piece : kept)
        out += (out.empty() ? "" : "/") + piece;
    return out;
}

std::map<std::string, std::string> ReadRelations(Package &package)
{
    std::map<std::string, std::string> targets;
    std::string bytes;
    if (!package.Read("xl/_rels/workbook.xml.rels", bytes))
        return targets;
    const XmlDoc doc = ParseXml(bytes, "workbook.xml.rels");
    for (const xmlNode *relation : Children(xmlDocGetRootElement(doc.get()), "Relationship"))
        targets[Attribute(relation, "Id")] = ResolveTarget(Attribute(relation, "Target"));
    return targets;
}

std::vector<std::string> ReadSharedStrings(Package &package)
{
    std::vector<std::string> strings;
    std::string bytes;
    if (!package.Read("xl/sharedStrings.xml", bytes))
        return strings;
    const XmlDoc doc = ParseXml(bytes, "sharedStrings.xml");
    for (const xmlNode *item : Children(xmlDocGetRootElement(doc.get()), "si"))
        strings.push_back(StringItemText(item));
    return strings;
}

// ---- worksheets ----

// "AB12" into row 12, column 28; false for anything else.
bool ParseCellName(const std::string &name, int &row, int &col)
{
    size_t i = 0;
    long c = 0, r = 0;
    for (; i < name.size() && name[i] >= 'A' && name[i] <= 'Z' && c <= 100000; ++i)
        c = c * 26 + (name[i] - 'A' + 1);
    const size_t letters = i;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && r <= 10000000; ++i)
        r = r * 10 + (name[i] - '0');
    if (letters == 0 || i == letters || i != name.size() || r < 1 || c < 1)
        return false;
    row = int(r);
    col = int(c);
    return true;
}

// A small unsigned number, or the fallback.
int ParseSmallNumber(const std::string &text, int fallback)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return fallback;
    return std::stoi(text);
}

struct SheetLimits {
    int maxRow, maxCol;
};

XLSX_CELL ReadCell(const xmlNode *c, int row, int col, const std::vector<std::string> &strings)
{
    XLSX_CELL cell;
    cell.row = row;
    cell.col = col;
    const std::string type = Attribute(c, "t");
    const xmlNode *v = Child(c, "v");
    const std::string value = v ? Text(v) : std::string();
    if (const xmlNode *f = Child(c, "f")) {
        cell.formula = Text(f);
        if (Attribute(f, "t") == "shared")
            cell.sharedGroup = ParseSmallNumber(Attribute(f, "si"), -1);
    }
    if (type == "s") {
        const std::string &index = value;
        if (index.empty() || index.size() > 9 || index.find_first_not_of("0123456789") != std::string::npos ||
            std::stoul(index) >= strings.size())
            throw XlsxError("a cell names a shared string the workbook does not have");
        cell.value = strings[std::stoul(index)];
    } else if (type == "inlineStr") {
        const xmlNode *is = Child(c, "is");
        cell.value = is ? StringItemText(is) : std::string();
    } else if (type == "b") {
        cell.kind = XLSX_CELL::LOGICAL;
        cell.value.assign(1, value == "1" || value == "true" ? '1' : '0');
    } else if (type == "e") {
        cell.kind = XLSX_CELL::ERROR;
        cell.value = value;
    } else if (type == "str" || type == "d") {
        cell.value = value;
    } else {
        cell.kind = XLSX_CELL::NUMBER;
        cell.value = value;
    }
    return cell;
}

void ReadSheetCells(const std::string &bytes, const std::string &name, const std::vector<std::string> &strings,
                    const SheetLimits &limits, XLSX_SHEET &sheet)
{
    const XmlDoc doc = ParseXml(bytes, name);
    const xmlNode *data = Child(xmlDocGetRootElement(doc.get()), "sheetData");
    int row = 0;
    for (const xmlNode *r : Children(data, "row")) {
        row = ParseSmallNumber(Attribute(r, "r"), row + 1);
        int col = 0;
        for (const xmlNode *c : Children(r, "c")) {
            int cellRow = row, cellCol = col + 1;
            const std::string reference = Attribute(c, "r");
            if (!reference.empty() && !ParseCellName(reference, cellRow, cellCol))
                throw XlsxError("a cell of \"" + sheet.name + "\" has the bad name \"" + reference + "\"");
            if (cellRow < 1 || cellRow > limits.maxRow || cellCol < 1 || cellCol > limits.maxCol)
                throw XlsxError("\"" + sheet.name + "\" reaches past " + std::to_string(limits.maxRow) + " rows by " +
                                std::to_string(limits.maxCol) + " columns");
            col = cellCol;
            if (!Child(c, "v") && !Child(c, "f") && !Child(c, "is"))
                continue; // a formatted empty cell
            sheet.cells.push_back(ReadCell(c, cellRow, cellCol, strings));
        }
    }
}

} // namespace

bool LooksLikeZip(const uint8_t *bytes, size_t size)
{
    return size >= 4 && std::memcmp(bytes, "PK\x03\x04", 4) == 0;
}

XLSX_BOOK ReadXlsxPackage(const std::string &path, int maxRow, int maxCol, int maxSheets, uint64_t maxBytes)
{
    Package package(path, maxBytes);
    std::string bytes;
    if (!package.Read("xl/workbook.xml", bytes))
        throw XlsxError("\"" + path + "\" holds no workbook");
    const XmlDoc doc = ParseXml(bytes, "workbook.xml");
    const xmlNode *root = xmlDocGetRootElement(doc.get());
    std::vector<SheetEntry> entries;
    for (const xmlNode *sheet : Children(Child(root, "sheets"), "sheet"))
        entries.push_back({Attribute(sheet, "name"), Attribute(sheet, "id", true)});
    if (entries.empty() || int(entries.size()) > maxSheets)
        throw XlsxError("\"" + path + "\" holds no worksheet, or more than " + std::to_string(maxSheets));
    XLSX_BOOK book;
    for (const xmlNode *name : Children(Child(root, "definedNames"), "definedName")) {
        std::string reference = Text(name);
        if (!reference.empty() && reference[0] == '=')
            reference.erase(0, 1);
        book.names.push_back({Attribute(name, "name"), reference});
    }
    const std::map<std::string, std::string> targets = ReadRelations(package);
    const std::vector<std::string> strings = ReadSharedStrings(package);
    for (const SheetEntry &entry : entries) {
        XLSX_SHEET sheet;
        sheet.name = entry.name;
        const auto target = targets.find(entry.relation);
        if (target == targets.end() || !package.Read(target->second, bytes))
            throw XlsxError("the worksheet \"" + entry.name + "\" of \"" + path + "\" is missing");
        ReadSheetCells(bytes, target->second, strings, {maxRow, maxCol}, sheet);
        book.sheets.push_back(std::move(sheet));
    }
    return book;
}
