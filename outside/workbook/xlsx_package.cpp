// Sections: the zip container, XML helpers, the workbook part and its
// relationships, shared strings, worksheets. The small parts are read as
// trees; shared strings and worksheets, which may be large, are read as a
// stream of nodes, so that memory follows the cells and not the markup.
#include "outside/workbook/xlsx_package.h"
#include "outside/workbook/regular_source.h"
#include <cstring>
#include <gsf/gsf.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlreader.h>
#include <map>
#include <memory>
#include <mutex>

namespace {

// The workbook part and its relationships are read as trees: they are
// small in any sound file.
constexpr uint64_t SMALL_PART = 16u << 20;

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

// The library's own warnings about a damaged container, which the reading
// reports as its own error, stay off standard error while a package is read.
class QuietLibrary {
public:
    QuietLibrary()
    {
        const auto levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE);
        for (size_t i = 0; i < std::size(DOMAINS); ++i)
            handlers[i] = g_log_set_handler(DOMAINS[i], levels, [](const gchar *, GLogLevelFlags, const gchar *, gpointer) {},
                                            nullptr);
    }
    ~QuietLibrary()
    {
        for (size_t i = 0; i < std::size(DOMAINS); ++i)
            g_log_remove_handler(DOMAINS[i], handlers[i]);
    }
    QuietLibrary(const QuietLibrary &) = delete;
    QuietLibrary &operator=(const QuietLibrary &) = delete;

private:
    static constexpr const char *DOMAINS[] = {"libgsf:zip", "libgsf", nullptr}; // the last: messages without one
    guint handlers[std::size(DOMAINS)] = {};
};

// The parts of one package, read whole while a budget of unpacked bytes
// lasts: a container that claims more than the budget is refused before
// anything of that size is held.
class Package {
public:
    // Reads the file at path; messages name it by name.
    Package(const std::string &path, const std::string &name, uint64_t budget) : budget(budget)
    {
        static std::once_flag once;
        std::call_once(once, gsf_init);
        GError *error = nullptr;
        file.reset(gsf_input_stdio_new(path.c_str(), &error));
        if (error)
            g_error_free(error), error = nullptr;
        if (!file)
            throw XlsxError("cannot open \"" + name + "\"");
        zip.reset(gsf_infile_zip_new(file.get(), &error));
        if (error)
            g_error_free(error);
        if (!zip)
            throw XlsxError("\"" + name + "\" is not a zip container");
    }

    // The part's bytes, or false when the package has no such part; a part
    // larger than limit is refused.
    bool Read(const std::string &name, std::string &bytes, uint64_t limit = UINT64_MAX)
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
        if (size < 0 || uint64_t(size) > budget || uint64_t(size) > limit)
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
    QuietLibrary quiet;
    uint64_t budget;
    GObjectPtr<GsfInput> file;
    GObjectPtr<GsfInfile> zip;
};

// ---- XML ----

struct XmlDocFree {
    void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};
using XmlDoc = std::unique_ptr<xmlDoc, XmlDocFree>;

// A part that declares a document type is refused before it is read: no
// part of a package has one, and the entities it could declare expand a
// small part into gigabytes. A first parse that builds nothing stops at the
// declaration, so that what is found is what the reading would see.
void RefuseDocumentType(const std::string &bytes, const std::string &name)
{
    if (bytes.size() > size_t(INT32_MAX))
        throw XlsxError("the part \"" + name + "\" is too large");
    xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(bytes.data(), int(bytes.size()));
    if (!ctxt)
        throw XlsxError("the part \"" + name + "\" cannot be read");
    xmlCtxtUseOptions(ctxt, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    xmlSAXHandler sax{};
    sax.initialized = XML_SAX2_MAGIC;
    sax.internalSubset = [](void *context, const xmlChar *, const xmlChar *, const xmlChar *) {
        const auto parser = static_cast<xmlParserCtxtPtr>(context);
        parser->_private = parser; // found
        xmlStopParser(parser);
    };
    sax.serror = [](void *, xmlErrorPtr) {};
    *ctxt->sax = sax;
    ctxt->userData = ctxt;
    ctxt->_private = nullptr;
    xmlParseDocument(ctxt);
    const bool declared = ctxt->_private != nullptr;
    xmlFreeParserCtxt(ctxt);
    if (declared)
        throw XlsxError("the part \"" + name + "\" declares a document type");
}

// No network, no document type (so no entities), no messages on standard error.
XmlDoc ParseXml(const std::string &bytes, const std::string &name)
{
    RefuseDocumentType(bytes, name);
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
    if (!package.Read("xl/_rels/workbook.xml.rels", bytes, SMALL_PART))
        return targets;
    const XmlDoc doc = ParseXml(bytes, "workbook.xml.rels");
    for (const xmlNode *relation : Children(xmlDocGetRootElement(doc.get()), "Relationship"))
        targets[Attribute(relation, "Id")] = ResolveTarget(Attribute(relation, "Target"));
    return targets;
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

// A part read node by node (libxml2's reader: no network, no document
// type, no messages).
class XmlStream {
public:
    XmlStream(const std::string &bytes, const std::string &name) : name(name)
    {
        RefuseDocumentType(bytes, name);
        reader = xmlReaderForMemory(bytes.data(), int(bytes.size()), name.c_str(), nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        if (!reader)
            throw XlsxError("the part \"" + name + "\" cannot be read");
    }
    ~XmlStream() { xmlFreeTextReader(reader); }
    XmlStream(const XmlStream &) = delete;
    XmlStream &operator=(const XmlStream &) = delete;

    // The next node; false at the end. A part that is not well-formed XML
    // is refused.
    bool Next()
    {
        const int read = xmlTextReaderRead(reader);
        if (read < 0)
            throw XlsxError("the part \"" + name + "\" is not well-formed XML");
        return read == 1;
    }
    bool Opens(const char *localName) const { return Type() == XML_READER_TYPE_ELEMENT && Is(localName); }
    bool Closes(const char *localName) const
    {
        return (Type() == XML_READER_TYPE_END_ELEMENT || (Type() == XML_READER_TYPE_ELEMENT && Empty())) && Is(localName);
    }
    bool IsText() const
    {
        const int type = Type();
        return type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA || type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE;
    }
    std::string Value() const
    {
        const xmlChar *value = xmlTextReaderConstValue(reader);
        return value ? reinterpret_cast<const char *>(value) : "";
    }
    std::string Attribute(const char *localName) const
    {
        xmlChar *value = xmlTextReaderGetAttribute(reader, reinterpret_cast<const xmlChar *>(localName));
        std::string out = value ? reinterpret_cast<const char *>(value) : "";
        xmlFree(value);
        return out;
    }

private:
    int Type() const { return xmlTextReaderNodeType(reader); }
    bool Empty() const { return xmlTextReaderIsEmptyElement(reader) == 1; }
    bool Is(const char *localName) const
    {
        const xmlChar *local = xmlTextReaderConstLocalName(reader);
        return local && std::strcmp(reinterpret_cast<const char *>(local), localName) == 0;
    }

    std::string name;
    xmlTextReaderPtr reader = nullptr;
};

// The text of string items (<si> in the shared strings, <is> in a cell):
// their <t>, or the <t> of each run; phonetic readings (<rPh>) are not
// part of it. Fed node by node.
class StringItem {
public:
    void Take(const XmlStream &xml)
    {
        if (xml.Opens("rPh"))
            phonetic = true;
        else if (xml.Closes("rPh"))
            phonetic = false;
        else if (xml.Opens("t"))
            inText = !phonetic;
        else if (xml.Closes("t"))
            inText = false;
        else if (inText && xml.IsText())
            text += xml.Value();
    }
    std::string text;

private:
    bool phonetic = false, inText = false;
};

std::vector<std::string> ReadSharedStrings(Package &package)
{
    std::vector<std::string> strings;
    std::string bytes;
    if (!package.Read("xl/sharedStrings.xml", bytes))
        return strings;
    XmlStream xml(bytes, "sharedStrings.xml");
    bytes.clear();
    std::unique_ptr<StringItem> item;
    while (xml.Next()) {
        if (xml.Opens("si"))
            item = std::make_unique<StringItem>();
        if (item)
            item->Take(xml);
        if (xml.Closes("si") && item) {
            strings.push_back(std::move(item->text));
            item.reset();
        }
    }
    return strings;
}

// A cell as the worksheet gives it: its type, the texts of <v>, <f> and
// <is>, and the shared formula's attributes.
struct CellParts {
    std::string type, value, formula, formulaType, sharedIndex;
    StringItem inlineText;
    bool hasValue = false, hasFormula = false, hasInline = false;
};

// Every cell naming a shared string holds a copy of it: the copies are
// charged to the book's budget of text, so that a few cells naming one
// long string cannot ask for gigabytes.
XLSX_CELL MakeCell(const CellParts &parts, int row, int col, const std::vector<std::string> &strings, uint64_t &textBudget)
{
    XLSX_CELL cell;
    cell.row = row;
    cell.col = col;
    cell.formula = parts.formula;
    if (parts.hasFormula && parts.formulaType == "shared")
        cell.sharedGroup = ParseSmallNumber(parts.sharedIndex, -1);
    const std::string &type = parts.type, &value = parts.value;
    if (type == "s") {
        const int index = ParseSmallNumber(value, -1);
        if (index < 0 || size_t(index) >= strings.size())
            throw XlsxError("a cell names a shared string the workbook does not have");
        const std::string &text = strings[size_t(index)];
        if (text.size() > textBudget)
            throw XlsxError("the cells' texts take more memory than a workbook may");
        textBudget -= text.size();
        cell.value = text;
    } else if (type == "inlineStr") {
        cell.value = parts.inlineText.text;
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

// Reads a worksheet's rows and cells in file order. A cell without a
// reference follows the one before it; a row without a number follows the
// row before it.
class SheetReader {
public:
    SheetReader(const std::vector<std::string> &strings, const SheetLimits &limits, uint64_t &textBudget, XLSX_SHEET &sheet)
        : strings(strings), limits(limits), textBudget(textBudget), sheet(sheet)
    {
    }
    void Take(const XmlStream &xml)
    {
        if (cell && (xml.Opens("c") || xml.Opens("row")))
            throw XlsxError("a cell of \"" + sheet.name + "\" does not end before the next begins");
        if (xml.Opens("chartsheet"))
            sheet.chart = true;
        if (xml.Opens("row")) {
            row = ParseSmallNumber(xml.Attribute("r"), row + 1);
            col = 0;
        } else if (xml.Opens("c")) {
            StartCell(xml);
        } else if (cell) {
            TakeCellPart(xml);
        }
        if (cell && xml.Closes("c"))
            EndCell();
    }

private:
    void StartCell(const XmlStream &xml)
    {
        cellRow = row;
        cellCol = col + 1;
        const std::string reference = xml.Attribute("r");
        if (!reference.empty() && !ParseCellName(reference, cellRow, cellCol))
            throw XlsxError("a cell of \"" + sheet.name + "\" has the bad name \"" + reference + "\"");
        col = cellCol;
        cell = std::make_unique<CellParts>();
        cell->type = xml.Attribute("t");
    }
    void TakeCellPart(const XmlStream &xml)
    {
        if (xml.Opens("v")) {
            cell->hasValue = true;
            part = &cell->value;
        } else if (xml.Opens("f")) {
            cell->hasFormula = true;
            cell->formulaType = xml.Attribute("t");
            cell->sharedIndex = xml.Attribute("si");
            part = &cell->formula;
        } else if (xml.Opens("is")) {
            cell->hasInline = inInline = true;
        }
        if (xml.Closes("v") || xml.Closes("f")) {
            part = nullptr;
        } else if (xml.Closes("is")) {
            inInline = false;
        } else if (inInline) {
            cell->inlineText.Take(xml);
        } else if (part && xml.IsText()) {
            *part += xml.Value();
        }
    }
    void EndCell()
    {
        // A formatted empty cell holds nothing, wherever it stands.
        if (cell->hasValue || cell->hasFormula || cell->hasInline) {
            if (cellRow < 1 || cellRow > limits.maxRow || cellCol < 1 || cellCol > limits.maxCol)
                throw XlsxError("\"" + sheet.name + "\" reaches past " + std::to_string(limits.maxRow) + " rows by " +
                                std::to_string(limits.maxCol) + " columns");
            sheet.cells.push_back(MakeCell(*cell, cellRow, cellCol, strings, textBudget));
        }
        cell.reset();
        part = nullptr;
        inInline = false;
    }

    const std::vector<std::string> &strings;
    SheetLimits limits;
    uint64_t &textBudget;
    XLSX_SHEET &sheet;
    int row = 0, col = 0, cellRow = 0, cellCol = 0;
    std::unique_ptr<CellParts> cell;
    std::string *part = nullptr;
    bool inInline = false;
};

void ReadSheetCells(const std::string &bytes, const std::string &name, const std::vector<std::string> &strings,
                    const SheetLimits &limits, uint64_t &textBudget, XLSX_SHEET &sheet)
{
    XmlStream xml(bytes, name);
    SheetReader reader(strings, limits, textBudget, sheet);
    while (xml.Next())
        reader.Take(xml);
}

} // namespace

bool LooksLikeZip(const uint8_t *bytes, size_t size)
{
    return size >= 4 && std::memcmp(bytes, "PK\x03\x04", 4) == 0;
}

XLSX_BOOK ReadXlsxPackage(const std::string &path, int maxRow, int maxCol, int maxSheets, uint64_t maxBytes)
{
    const REGULAR_SOURCE source(path);
    if (!source.IsOpen())
        throw XlsxError("cannot open \"" + path + "\": " + source.Why());
    Package package(source.Path(), path, maxBytes);
    std::string bytes;
    if (!package.Read("xl/workbook.xml", bytes, SMALL_PART))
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
    uint64_t textBudget = maxBytes;
    for (const SheetEntry &entry : entries) {
        XLSX_SHEET sheet;
        sheet.name = entry.name;
        const auto target = targets.find(entry.relation);
        if (target == targets.end() || !package.Read(target->second, bytes))
            throw XlsxError("the worksheet \"" + entry.name + "\" of \"" + path + "\" is missing");
        ReadSheetCells(bytes, target->second, strings, {maxRow, maxCol}, textBudget, sheet);
        book.sheets.push_back(std::move(sheet));
    }
    return book;
}
