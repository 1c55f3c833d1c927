// The conversion driver with the stand-in converter: its option texts, the
// version check, the log, and outlines converted end to end into diagrams:
// the same outline laid out by columns in an .xls, .xlsx, Lotus or dBASE
// file gives the same diagram as in text. The workbooks and tables are made
// here by libxlsxwriter and shapelib or written byte by byte (Lotus); the
// .xls fixture was made by Spreadsheet::WriteExcel (inputs/make_outline_xls.pl).
#include "older_files.h"
#include "common/outline_text.h"
#include "common/stored_zip.h"
#include "common/test_util.h"
#include "document/outline_text_export.h"
#include "document/kvo_importer.h"
#include "document/kvo_reader.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/box_text_fitter.h"
#include "model/program_shapes.h"
#include "platform/gdi/device_context.h"
#include "model/connection_line.h"
#include "model/diagram_title.h"
#include "model/tree_fixture.h"
#include "platform/ui/message_box.h"
#include "platform/metafile/byte_io.h"
#include <filesystem>
#include <fstream>
#include <set>
#include "common/message_recorder.h"
#include <gtest/gtest.h>
#include <shapefil.h>
#include <xlsxwriter.h>

namespace {

// Level, line type, construct and text of each outline line.
std::string OutlineLines(VANTO_DOC &document)
{
    std::string out;
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(document.model.outline)) {
        const BOX *box = line->GetBox();
        out += std::to_string(line->level) + " " + std::to_string(int(line->lineType)) + " " +
               (box ? std::to_string(int(box->attributes.constructType)) : "-") + " " + line->GetText() + "\n";
    }
    return out;
}

struct SourceRow {
    int column;
    std::string text;
};

// The rows of a text outline: a line's leading tabs give its column.
std::vector<SourceRow> RowsOfText(const std::string &path)
{
    std::ifstream in(path);
    std::vector<SourceRow> rows;
    for (std::string line; std::getline(in, line);) {
        const size_t tabs = line.find_first_not_of('\t');
        rows.push_back(tabs == std::string::npos ? SourceRow{0, ""} : SourceRow{int(tabs), line.substr(tabs)});
    }
    return rows;
}

void WriteXlsx(const std::string &path, const std::vector<SourceRow> &rows)
{
    lxw_workbook *book = workbook_new(path.c_str());
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Outline");
    for (size_t r = 0; r < rows.size(); ++r)
        if (!rows[r].text.empty())
            worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(rows[r].column), rows[r].text.c_str(), nullptr);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

// A workbook package as another program writes it: each sheet a name and
// its part (a worksheet's sheetData, or a whole chart sheet part).
std::vector<uint8_t> XlsxBook(const std::vector<std::pair<std::string, std::string>> &sheets)
{
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    std::string list, relations;
    std::vector<std::pair<std::string, std::string>> members;
    for (size_t i = 0; i < sheets.size(); ++i) {
        const std::string n = std::to_string(i + 1), part = "sheets/sheet" + n + ".xml";
        list += "<sheet name=\"" + sheets[i].first + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        relations += "<Relationship Id=\"rId" + n + "\" Target=\"" + part + "\"/>";
        const std::string &content = sheets[i].second;
        members.push_back({"xl/" + part, content.starts_with("<chartsheet")
                                             ? content
                                             : "<worksheet xmlns=\"" + main + "\"><sheetData>" + content +
                                                   "</sheetData></worksheet>"});
    }
    members.push_back({"xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\"><sheets>" + list +
                                              "</sheets></workbook>"});
    members.push_back({"xl/_rels/workbook.xml.rels", "<Relationships>" + relations + "</Relationships>"});
    return kvtest::StoredZip(members);
}

// A worksheet row of inline texts, each at its column (from 0).
std::string XlsxRow(int row, const std::vector<SourceRow> &cells)
{
    std::string xml = "<row r=\"" + std::to_string(row) + "\">";
    for (const SourceRow &cell : cells)
        xml += "<c r=\"" + std::string(1, char('A' + cell.column)) + std::to_string(row) +
               "\" t=\"inlineStr\"><is><t>" + cell.text + "</t></is></c>";
    return xml + "</row>";
}

void WriteDbase(const std::string &path, const std::vector<SourceRow> &rows, const char *codePage = nullptr)
{
    DBFHandle table = codePage ? DBFCreateEx(path.c_str(), codePage) : DBFCreate(path.c_str());
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(DBFAddField(table, "STEP", FTString, 40, 0), 0);
    ASSERT_EQ(DBFAddField(table, "BRANCH", FTString, 40, 0), 1);
    for (size_t r = 0; r < rows.size(); ++r) {
        DBFWriteStringAttribute(table, int(r), 0, rows[r].column == 0 ? rows[r].text.c_str() : "");
        DBFWriteStringAttribute(table, int(r), 1, rows[r].column == 1 ? rows[r].text.c_str() : "");
    }
    DBFClose(table);
}

// A Lotus 1-2-3 release 2 worksheet: records of an opcode and a length
// (both u16), then the data. BOF (0x00) with version 0x0406, the sheet's
// range (0x06: first column, first row, last column, last row, u16 each),
// a label (0x0F: format byte, column u16, row u16, prefix "'", the text,
// NUL) per filled cell, EOF (0x01).
std::vector<uint8_t> LotusBytes(const std::vector<SourceRow> &rows)
{
    ByteWriter out;
    out.U16(0x00), out.U16(2), out.U16(0x0406);
    out.U16(0x06), out.U16(8), out.U16(0), out.U16(0), out.U16(1), out.U16(uint16_t(rows.size() - 1));
    for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].text.empty())
            continue;
        const std::string label = "'" + rows[r].text;
        out.U16(0x0F), out.U16(uint16_t(5 + label.size() + 1));
        out.U8(0xFF), out.U16(uint16_t(rows[r].column)), out.U16(uint16_t(r));
        out.Append(label.c_str(), label.size() + 1);
    }
    out.U16(0x01), out.U16(0);
    return out.Bytes();
}

class KvoImporterTest : public kvtest::MessageRecorderTest {
protected:
    void WriteText(const std::string &name, const std::string &text)
    {
        kvtest::WriteBytes(source.File(name), std::vector<uint8_t>(text.begin(), text.end()));
    }

    // Reads what the converter made from the source into a new document,
    // which (as one made from the blank template) has an untitled title.
    bool ReadConverted(const std::string &path, VANTO_DOC &document)
    {
        auto *title = new DIAGRAM_TITLE("");
        document.model.titles.AddTail(title);
        auto *titleLine = new OUTLINE_ITEM(title);
        titleLine->lineType = OUTLINE_TITLE;
        document.model.outline.AddTail(titleLine);
        KVO_READER reader(&document.model, path.c_str(), work.Path());
        reader.Read();
        return reader.state == 0;
    }
    // The outline lines of a new document made from the source, or the
    // converter's log when it failed.
    std::string Convert(const std::string &path)
    {
        KVO_IMPORTER importer(path, work.Path(), KV_BUILD_PROGRAM_DIR);
        if (!importer.Succeeded()) {
            importer.ReadLog();
            return "failed: " + importer.log;
        }
        VANTO_DOC document;
        return ReadConverted(path, document) ? OutlineLines(document) : "unread";
    }

    kvtest::TempFolder source;
    kvtest::TempFolder work;
};

TEST_F(KvoImporterTest, TextOutlineConvertsAndOpensAsADiagram)
{
    WriteText("plan.txt", "Plan {draft}\n\tGather\n\t\tAsk\n\tDecide\n\n");
    KVO_IMPORTER importer(source.File("plan.txt"), work.Path(), KV_BUILD_PROGRAM_DIR);
    ASSERT_TRUE(importer.Succeeded()) << importer.result;
    EXPECT_EQ(importer.kind, 9);
    EXPECT_EQ(importer.boxCount, 4);
    VANTO_DOC document;
    KVO_READER reader(&document.model, source.File("plan.txt").c_str(), work.Path());
    reader.Read();
    ASSERT_EQ(reader.state, 0);
    std::vector<BOX *> boxes;
    for (BOX *box : Elements<BOX>(document.model))
        boxes.push_back(box);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_STREQ(boxes[0]->GetText(), "Plan");
    EXPECT_NE(document.model.flowConnections.Find(boxes[0], boxes[1]), nullptr);
    EXPECT_NE(document.model.flowConnections.Find(boxes[1], boxes[2]), nullptr);
    EXPECT_NE(document.model.flowConnections.FindFirstTo(boxes[3]), nullptr);
    EXPECT_TRUE(messages.empty());
}

// What the outline's text export writes, opened again through the
// converter and the reader, is the same diagram: the outline line by line
// (level, kind, text), each box's construct or Stop and branch mark, the
// box tree and the goto connections; exporting it again gives the same
// text. Each case's outline is typed as the line editor commits it; a
// fix-up then gives boxes what other ways of making them leave behind.
// Goto lines stand at the level of the box they leave, where the program
// puts them: the reader gives them that level.
struct RoundTripCase {
    const char *name;
    const char *outline;
    void (*fixUp)(DIAGRAM_MODEL &model);
};

BOX *BoxWithText(DIAGRAM_MODEL &model, const char *text)
{
    for (BOX *box : Elements<BOX>(model))
        if (std::string(box->GetText()) == text)
            return box;
    return nullptr;
}

const RoundTripCase ROUND_TRIPS[] = {
    {"order handling", "Orders\n"
                       "Receive order\n"
                       "  -L0000\n"
                       "  Check credit?\n"
                       "    (Yes) Check stock?\n"
                       "      (Yes) Pack\n"
                       "      (No) Reorder\n"
                       "    (No) Cancel order!\n"
                       "  Ship:\n"
                       "    (Post) Label\n"
                       "    (Courier) Book\n"
                       "    (Pickup) Hold\n"
                       "  More items;\n"
                       "    (Yes) Pick next\n"
                       "    >L0000\n"
                       "    (No) Seal parcels\n"
                       "  Invoice.\n"
                       "  Archive\n",
     [](DIAGRAM_MODEL &model) {
         // The Loop template's Stop box renamed: its type byte stays 5, but
         // the flow goes on.
         BoxWithText(model, "(No) Seal parcels")->attributes.constructType = BOX_STOP;
     }},
    {"flows, labels and gotos", "Plan\n"
                                "Start here\n"
                                "  Step one\n"
                                "  Decide?\n"
                                "  (Yes) >L0001\n"
                                "    (No) Go on\n"
                                "  (Late) !Give up\n"
                                "-L0001\n"
                                "Second flow\n"
                                "  -L0002\n"
                                "  -L0003\n"
                                "  Landing\n"
                                "  Again?\n"
                                "  (Yes) >L0002\n"
                                "    (No) Onward\n"
                                "    >L0003\n"
                                "  End.\n"
                                "Alone\n",
     nullptr},
    {"a Stop made by Automation", "Shop\n"
                                  "Browse\n"
                                  "  Cancel order!\n"
                                  "  Pay\n",
     [](DIAGRAM_MODEL &model) {
         // SetText on a new item: a step box whose Stop flag the text set.
         BoxWithText(model, "Cancel order!")->attributes.constructType = BOX_FLOW_STEP;
     }},
    {"a case with a decision in its last branch", "Route\n"
                                                  "Start\n"
                                                  "  Choose:\n"
                                                  "    (A) Pack\n"
                                                  "    (B) Book\n"
                                                  "    (C) Hold\n"
                                                  "    Present?\n"
                                                  "      (Yes) X\n"
                                                  "      (No) Y\n"
                                                  "  Send\n",
     nullptr},
    {"a first box at level 1, then a flow at level 0", "Notes\n"
                                                        "  First\n"
                                                        "  Second\n"
                                                        "Next flow\n"
                                                        "  Step\n",
     nullptr},
    {"steps and heads that end in each end marker", "Checks\n"
                                                    "Start\n"
                                                    "  Verify address;\n"
                                                    "  Ask why?\n"
                                                    "  Options:\n"
                                                    "  Wow!\n"
                                                    "  Up\\\n"
                                                    "  Salt&\n"
                                                    "  Fin.\n"
                                                    "  Repeat;\n"
                                                    "    (Yes) Again\n"
                                                    "    (No) Leave\n"
                                                    "  Last\n",
     [](DIAGRAM_MODEL &model) {
         // Texts typed over step lines with keyboard macros off: the boxes
         // stay steps, whatever their end marker says.
         for (const char *text : {"Verify address;", "Ask why?", "Options:", "Wow!", "Up\\", "Salt&", "Fin."}) {
             BOX *box = BoxWithText(model, text);
             box->attributes.constructType = BOX_FLOW_STEP;
             box->attributes.flagWord &= uint16_t(~0x0008);
         }
     }},
    {"decisions whose texts end in another end marker", "Heads\n"
                                                       "Start\n"
                                                       "  Decide?\n"
                                                       "    (Yes) A\n"
                                                       "    (No) B\n"
                                                       "  Why?\n"
                                                       "    (Yes) C\n"
                                                       "    (No) D\n"
                                                       "  Ready??\n"
                                                       "    (Yes) E\n"
                                                       "    (No) F\n"
                                                       "  Pick:\n"
                                                       "    (A) X\n"
                                                       "    (B) Y\n"
                                                       "  Options::\n"
                                                       "    (A) P\n"
                                                       "    (B) Q\n"
                                                       "  Last\n",
     [](DIAGRAM_MODEL &model) {
         // Texts edited over heads with keyboard macros off: the boxes keep
         // their constructs.
         const std::pair<const char *, const char *> edits[] = {
             {"Decide?", "Decide."}, {"Why?", "Why.?"}, {"Pick:", "Pick;"}};
         for (const auto &[before, after] : edits) {
             BOX *box = BoxWithText(model, before);
             box->SetText(after);
             for (OUTLINE_ITEM *line = model.outline.FirstLine(); line; line = line->NextLine())
                 if (line->GetBox() == box)
                     line->SetText(after);
         }
     }},
    {"a tree", "Org\n"
               "Staff\n"
               "  Head\\\n"
               "    Ann\n"
               "    Bob\n"
               "      Cy\n",
     nullptr},
};

std::string BoxKind(const BOX &box)
{
    switch (box.attributes.constructType) {
    case BOX_IF: return "if";
    case BOX_CASE: return "case";
    case BOX_TREE: return "tree";
    default: return box.attributes.IsStop() ? "stop" : "step";
    }
}

std::string Described(VANTO_DOC &document)
{
    std::string out;
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(document.model.outline)) {
        out += std::to_string(line->level) + " " + std::to_string(int(line->lineType)) + " ";
        if (const BOX *box = line->GetBox())
            out += BoxKind(*box) + (box->attributes.IsBranchChild() ? " branch " : " ");
        out += std::string(line->GetText()) + "\n";
    }
    out += kvtest::Shape(&document.model.treeRoot) + "\n";
    std::multiset<std::string> gotos;
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(document.model.gotoConnections))
        gotos.insert(std::string(line->GetFromBox()->GetText()) + " > " + line->GetToBox()->GetText() + " " +
                     (line->GetText() ? line->GetText() : ""));
    for (const std::string &line : gotos)
        out += line + "\n";
    return out;
}

TEST_F(KvoImporterTest, ExportedOutlineTextOpensAsTheSameDiagram)
{
    for (const RoundTripCase &c : ROUND_TRIPS) {
        SCOPED_TRACE(c.name);
        VANTO_DOC original;
        kvtest::FillOutline(original.model.outline, c.outline);
        if (c.fixUp)
            c.fixUp(original.model);
        original.model.outline.SyncGotoLines();
        original.model.outline.BuildBoxArray();
        original.model.outline.BuildTree();
        const std::string text = OutlineExportText(original.model.outline);
        WriteText("outline.txt", text);
        KVO_IMPORTER importer(source.File("outline.txt"), work.Path(), KV_BUILD_PROGRAM_DIR);
        ASSERT_TRUE(importer.Succeeded()) << importer.result;
        // A new document has an untitled title and its outline line.
        VANTO_DOC reopened;
        auto *title = new DIAGRAM_TITLE("");
        reopened.model.titles.AddTail(title);
        auto *titleLine = new OUTLINE_ITEM(title);
        titleLine->lineType = OUTLINE_TITLE;
        reopened.model.outline.AddTail(titleLine);
        KVO_READER reader(&reopened.model, source.File("outline.txt").c_str(), work.Path());
        reader.Read();
        ASSERT_EQ(reader.state, 0);
        EXPECT_EQ(Described(reopened), Described(original)) << text;
        EXPECT_EQ(OutlineExportText(reopened.model.outline), text);
    }
    EXPECT_TRUE(messages.empty());
}

// The marks the export writes for the faults a round trip showed: a step
// keeps its text (a "!" that no longer ends the flow, a period of its own),
// a Stop is written with one "!", and a flow's first box at level 0 is told
// from the steps after it by an empty line of its own.
TEST_F(KvoImporterTest, ExportedLinesCarryTheMarksTheReaderNeeds)
{
    VANTO_DOC document;
    kvtest::FillOutline(document.model.outline, ROUND_TRIPS[0].outline);
    ROUND_TRIPS[0].fixUp(document.model);
    BoxWithText(document.model, "(No) Cancel order!")->attributes.constructType = BOX_FLOW_STEP;
    const std::string text = OutlineExportText(document.model.outline);
    for (const char *line : {"Orders\r\n\r\n\r\nReceive order.\r\n-L0000\r\nCheck credit?\r\n", "\t(No) Cancel order!\r\n",
                             "\t(No) Seal parcels.\r\n", "\nInvoice..\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

// The boxes of a text outline show their whole texts, as typed boxes do.
TEST_F(KvoImporterTest, BoxesOfATextOutlineGrowToShowTheirTexts)
{
    LoadProgramShapes(std::string(KV_BUILD_PROGRAM_DIR) + "/shapes");
    WriteText("credit.txt", "Credit\n\nReceive the order from the customer\nIs the customer's credit OK?\n"
                            "\t(Yes) Ship\n\t(No) Cancel order!\n");
    KVO_IMPORTER importer(source.File("credit.txt"), work.Path(), KV_BUILD_PROGRAM_DIR);
    ASSERT_TRUE(importer.Succeeded()) << importer.result;
    VANTO_DOC document;
    KVO_READER reader(&document.model, source.File("credit.txt").c_str(), work.Path());
    reader.Read();
    ASSERT_EQ(reader.state, 0);
    for (BOX *box : Elements<BOX>(document.model)) {
        DeviceContext dc;
        dc.CreateCompatibleDC(nullptr);
        BOX_TEXT_FITTER(dc, *box).Fit();
        EXPECT_TRUE(box->attributes.TextFits()) << box->GetText();
    }
    FreeProgramShapes();
}

// inputs/outline.xls: "Plan" in A1, "Gather" in B2, "Ask" in C3, "Decide" in B4.
TEST_F(KvoImporterTest, WorkbookRowsBecomeBoxesAtTheirColumnsLevels)
{
    std::filesystem::copy_file(KV_DOCUMENT_INPUTS "/outline.xls", source.File("outline.xls"));
    KVO_IMPORTER importer(source.File("outline.xls"), work.Path(), KV_BUILD_PROGRAM_DIR);
    ASSERT_TRUE(importer.Succeeded()) << importer.result;
    EXPECT_EQ(importer.boxCount, 4);
    VANTO_DOC document;
    KVO_READER reader(&document.model, source.File("outline.xls").c_str(), work.Path());
    reader.Read();
    ASSERT_EQ(reader.state, 0);
    std::vector<BOX *> boxes;
    for (BOX *box : Elements<BOX>(document.model))
        boxes.push_back(box);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_STREQ(boxes[2]->GetText(), "Ask");
    EXPECT_NE(document.model.flowConnections.Find(boxes[1], boxes[2]), nullptr);
    EXPECT_EQ(boxes[2]->treeNode->parent, boxes[1]->treeNode);
}

TEST_F(KvoImporterTest, OptionTextsFollowTheStyleKindAndKeepLongPaths)
{
    kvtest::StyleFile style;
    style.Word(0, 2); // kind index 2, converter code 4, found beside a source without a dot
    kvtest::WriteBytes(source.File("old"), {});
    kvtest::WriteBytes(source.File("old.sty"), style.Bytes());
    const std::string longFolder = work.Path() + "/" + std::string(120, 'w');
    std::filesystem::create_directories(longFolder);
    KVO_IMPORTER importer(source.File("old"), longFolder, "");
    EXPECT_EQ(importer.result, KVO_IMPORTER::RESULT_NO_PROGRAM_FOLDER);
    const std::vector<std::string> texts = importer.ConverterArguments();
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[1], "-4");
    EXPECT_EQ(texts[2], "-*" + longFolder);
    EXPECT_EQ(texts[3], "-o" + longFolder + "/KVO.1");
    EXPECT_EQ(texts[4], "-x" + longFolder + "/KVO.2");
    EXPECT_EQ(texts[5], "-(3");
    EXPECT_EQ(texts[6], "-u" + source.File("old"));
    EXPECT_EQ(texts[7], "-q{}");
}

TEST_F(KvoImporterTest, UnreadSourcesFailWithTheConvertersLog)
{
    kvtest::WriteBytes(work.File("error.dat"), {'o', 'l', 'd', '\n'});
    WriteText("chart.kvo", "not read here");
    KVO_IMPORTER importer(source.File("chart.kvo"), work.Path(), KV_BUILD_PROGRAM_DIR);
    EXPECT_FALSE(importer.Succeeded());
    importer.ReadLog();
    EXPECT_NE(importer.log.find("chart.kvo"), std::string::npos);
    EXPECT_EQ(importer.log.find("old"), std::string::npos); // the earlier run's log is gone
    EXPECT_EQ(importer.log.substr(importer.log.size() - 2), "\r\n");
    // A log of one byte shows nothing, even for a failure code.
    kvtest::WriteBytes(work.File("error.dat"), {'x'});
    importer.ReadLog();
    EXPECT_TRUE(importer.log.empty());
}

TEST_F(KvoImporterTest, EmptyOutlineAndWrongVersionAreReported)
{
    WriteText("empty.txt", "\n\n");
    KVO_IMPORTER empty(source.File("empty.txt"), work.Path(), KV_BUILD_PROGRAM_DIR);
    EXPECT_EQ(empty.result, KVO_IMPORTER::RESULT_EMPTY);
    EXPECT_EQ(messages.size(), 1u);
    // The version check reads the first result file; a different version
    // leaves kind and box count as they were.
    messages.clear();
    kvtest::WriteBytes(work.File("KVO.1"), kvtest::BoxesFile({{1, 0, "A", 0}}, 1, "", "Version 4.0.2"));
    WriteText("one.txt", "One\n");
    KVO_IMPORTER importer(source.File("one.txt"), work.Path(), KV_BUILD_PROGRAM_DIR);
    EXPECT_TRUE(importer.Succeeded());
    EXPECT_EQ(importer.boxCount, 1); // the converter wrote this run's file
    EXPECT_TRUE(messages.empty());
}

TEST_F(KvoImporterTest, EverySheetSourceGivesTheDiagramOfTheSameOutlineInText)
{
    const std::string text = KV_DOCUMENT_INPUTS "/outline_orders.txt";
    const std::vector<SourceRow> rows = RowsOfText(text);
    const std::string expected = Convert(text);
    ASSERT_NE(expected.find("Check stock"), std::string::npos) << expected;
    std::filesystem::copy_file(KV_DOCUMENT_INPUTS "/outline_orders.xls", source.File("orders.xls"));
    WriteXlsx(source.File("orders.xlsx"), rows);
    WriteXlsx(source.File("exported.xls"), rows); // an Excel export of old: .xlsx under an .xls name
    WriteDbase(source.File("orders.dbf"), rows);
    kvtest::WriteBytes(source.File("orders.wk1"), LotusBytes(rows));
    for (const char *name : {"orders.xls", "orders.xlsx", "exported.xls", "orders.dbf", "orders.wk1"})
        EXPECT_EQ(Convert(source.File(name)), expected) << name;
    EXPECT_TRUE(messages.empty());
}

TEST_F(KvoImporterTest, DeletedTableRecordsAreLeftOut)
{
    WriteDbase(source.File("steps.dbf"), {{0, "One"}, {0, "Gone"}, {1, "Two"}});
    DBFHandle table = DBFOpen(source.File("steps.dbf").c_str(), "rb+");
    ASSERT_NE(table, nullptr);
    DBFMarkRecordDeleted(table, 1, TRUE);
    DBFClose(table);
    const std::string lines = Convert(source.File("steps.dbf"));
    EXPECT_NE(lines.find("One"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("Gone"), std::string::npos) << lines;
}

// A table whose header claims more records than the file holds, a Lotus
// file cut short and a zip that is no workbook fail with the converter's
// log, never a long run or a crash.
TEST_F(KvoImporterTest, DamagedSourcesFailWithTheLog)
{
    WriteDbase(source.File("cut.dbf"), {{0, "One"}, {0, "Two"}});
    std::vector<uint8_t> bytes = kvtest::ReadBytes(source.File("cut.dbf"));
    bytes[4] = bytes[5] = bytes[6] = 0xFF; // about 16 million records
    kvtest::WriteBytes(source.File("cut.dbf"), bytes);
    std::vector<uint8_t> lotus = LotusBytes({{0, "One"}, {1, "Two"}});
    lotus.resize(lotus.size() - 9);
    kvtest::WriteBytes(source.File("cut.wk1"), lotus);
    kvtest::WriteBytes(source.File("empty.xlsx"), {'P', 'K', 3, 4, 0, 0});
    for (const char *name : {"cut.dbf", "cut.wk1", "empty.xlsx"}) {
        const std::string result = Convert(source.File(name));
        EXPECT_NE(result.find("failed: "), std::string::npos) << name << ": " << result;
        EXPECT_NE(result.find(name), std::string::npos) << name << ": " << result;
    }
}

// A number shows as the sheet shows it, a formula stored without its value
// and an empty formatted cell are no boxes, a chart sheet is passed over
// for the first worksheet, and a table of a DOS program is read in its
// code page: each gives the diagram of the same outline in text.
TEST_F(KvoImporterTest, WorksheetCellsComeInAsTheSheetShowsThem)
{
    const std::string number = "<c r=\"B2\"><v>1234567</v></c><c r=\"C2\" s=\"1\"/>";
    const std::string formula = "<c r=\"B3\"><f>B2*2</f></c><c r=\"C3\"><v>3.14159265</v></c>";
    const std::string rows = XlsxRow(1, {{0, "Count"}}) + "<row r=\"2\">" + number + "</row><row r=\"3\">" + formula +
                             "</row>" + XlsxRow(4, {{1, "Done"}});
    const std::string chart = "<chartsheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"/>";
    const struct {
        const char *name;
        std::vector<uint8_t> bytes;
        std::string text; // the same outline in text (Windows-1252)
    } cases[] = {
        {"numbers.xlsx", XlsxBook({{"Outline", rows}}), "Count\n\t1234567\n\t\t3.14159265\n\tDone\n"},
        {"charted.xlsx", XlsxBook({{"Chart1", chart}, {"Outline", rows}}), "Count\n\t1234567\n\t\t3.14159265\n\tDone\n"},
        {"wide.xlsx",
         XlsxBook({{"Zeta", XlsxRow(1, {{0, "Plan"}}) + "<row r=\"2\"><c r=\"IW2\" s=\"2\"/><c r=\"XFD2\" s=\"2\"/></row>" +
                                XlsxRow(3, {{1, "Step"}}) + "<row r=\"70000\"><c r=\"A70000\" s=\"2\"/></row>"}}),
         "Plan\n\n\tStep\n"},
    };
    for (const auto &c : cases) {
        kvtest::WriteBytes(source.File(c.name), c.bytes);
        WriteText(std::string(c.name) + ".txt", c.text);
        const std::string expected = Convert(source.File(std::string(c.name) + ".txt"));
        EXPECT_EQ(Convert(source.File(c.name)), expected) << c.name;
    }
    WriteDbase(source.File("dos.dbf"), {{0, "Kunden"}, {1, "M\x81ller pr\x81""fen"}, {1, "Stra\xE1""e"}}, "LDID/1");
    WriteText("dos.txt", "Kunden\n\tM\xFCller pr\xFC""fen\n\tStra\xDF""e\n");
    EXPECT_EQ(Convert(source.File("dos.dbf")), Convert(source.File("dos.txt")));
    EXPECT_TRUE(messages.empty());
}

// A workbook without rows, or of charts only, says so; data past 65536 rows
// by 256 columns is left out and the log says so, the rest comes in.
TEST_F(KvoImporterTest, WorkbooksWithoutRowsOrPastTheLimitsSaySo)
{
    const std::string chart = "<chartsheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"/>";
    kvtest::WriteBytes(source.File("empty.xlsx"), XlsxBook({{"Chart1", chart}, {"Blank", "<row r=\"1\"><c r=\"A1\" s=\"1\"/></row>"}}));
    kvtest::WriteBytes(source.File("charts.xlsx"), XlsxBook({{"Chart1", chart}}));
    const std::pair<const char *, const char *> refused[] = {{"empty.xlsx", "holds no rows"}, {"charts.xlsx", "only charts"}};
    for (const auto &[name, why] : refused) {
        const std::string result = Convert(source.File(name));
        EXPECT_EQ(result.find("failed: "), 0u) << result;
        EXPECT_NE(result.find(why), std::string::npos) << result;
    }
    kvtest::WriteBytes(source.File("long.xlsx"),
                       XlsxBook({{"Zeta", XlsxRow(1, {{0, "Plan"}}) + XlsxRow(2, {{1, "Step"}}) +
                                              "<row r=\"70000\"><c r=\"B70000\"><v>5</v></c></row>" +
                                              "<row r=\"70001\"><c r=\"IW70001\"><v>6</v></c></row>"}}));
    KVO_IMPORTER importer(source.File("long.xlsx"), work.Path(), KV_BUILD_PROGRAM_DIR);
    ASSERT_TRUE(importer.Succeeded()) << importer.result;
    EXPECT_EQ(importer.boxCount, 2);
    importer.ReadLog();
    const std::string note = "\"Zeta\" reaches past 65536 rows by 256 columns: 2 cells there were left out.";
    EXPECT_NE(importer.log.find(note), std::string::npos) << importer.log;
}

// A loop head typed into the outline ("More 7;") is an If with both its
// branches; so is the same line in a text outline.
TEST_F(KvoImporterTest, ALoopLineOfATextOutlineIsALoopHead)
{
    WriteText("loop.txt", "Orders\n\nPick:\n\t(A) More 7;\n\t\t(Yes) Add one.\n\t\t(No) Pack.\n\t(B) Skip.\n");
    KVO_IMPORTER importer(source.File("loop.txt"), work.Path(), KV_BUILD_PROGRAM_DIR);
    ASSERT_TRUE(importer.Succeeded()) << importer.result;
    VANTO_DOC document;
    ASSERT_TRUE(ReadConverted(source.File("loop.txt"), document));
    const BOX *loop = BoxWithText(document.model, "(A) More 7;");
    const BOX *pick = BoxWithText(document.model, "Pick:");
    ASSERT_NE(loop, nullptr);
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(loop->attributes.constructType, BOX_IF);
    EXPECT_EQ(loop->treeNode->GetChildCount(), 2);
    EXPECT_EQ(pick->treeNode->GetChildCount(), 2);
    EXPECT_EQ(BoxWithText(document.model, "(Yes) Add one")->treeNode->parent, loop->treeNode);
}

// A named pipe of any source kind is refused before anything is read:
// opening one alone would wait for a writer for good.
TEST_F(KvoImporterTest, NamedPipesAreRefusedUnread)
{
    const kvtest::NamedPipes pipes(source, {"pipe.txt", "pipe.xls", "pipe.xlsx", "pipe.wk1", "pipe.dbf", "pipe.kvo"});
    for (const std::string &pipe : pipes.Paths()) {
        const std::string result = Convert(pipe);
        EXPECT_NE(result.find("failed: " + pipe + ": not a regular file"), std::string::npos) << result;
    }
}

} // namespace

namespace {

// Worksheet cells with the code page's punctuation come in as the text
// source has them: nothing becomes "?", so no step turns into a decision.
TEST_F(KvoImporterTest, WorksheetPunctuationOfTheCodePageIsKept)
{
    const std::vector<SourceRow> utf8 = {{0, "Orders"}, {0, ""}, {0, "Check the customer’s order."},
                                         {0, "Pay €5 – “now”…"}, {1, "Done!"}};
    std::vector<SourceRow> bytes = utf8;
    bytes[2].text = "Check the customer\x92s order.";
    bytes[3].text = "Pay \x80" "5 \x96 \x93now\x94\x85";
    WriteText("orders.txt", "Orders\n\nCheck the customer\x92s order.\nPay \x80" "5 \x96 \x93now\x94\x85\n\tDone!\n");
    const std::string expected = Convert(source.File("orders.txt"));
    ASSERT_NE(expected.find("Check the customer\x92s order\n"), std::string::npos) << expected;
    ASSERT_EQ(expected.find('?'), std::string::npos) << expected;
    WriteXlsx(source.File("orders.xlsx"), utf8);
    kvtest::WriteBytes(source.File("orders.wk1"), LotusBytes(bytes));
    for (const char *name : {"orders.xlsx", "orders.wk1"})
        EXPECT_EQ(Convert(source.File(name)), expected) << name;
}

// A worksheet whose texts hold characters the code page lacks is not
// imported: the log names each such cell and its characters.
TEST_F(KvoImporterTest, WorksheetCharactersOutsideTheCodePageRefuseTheImport)
{
    WriteXlsx(source.File("tokyo.xlsx"), {{0, "Ship"}, {1, "Tokyo 東京 café"}, {0, "Done 🚚?"}, {2, "ok"}});
    const std::string result = Convert(source.File("tokyo.xlsx"));
    EXPECT_EQ(result.rfind("failed: ", 0), 0u) << result;
    EXPECT_NE(result.find("Row 2, column B: U+6771 U+4EAC\r\n"), std::string::npos) << result;
    EXPECT_NE(result.find("Row 3, column A: U+1F69A\r\n"), std::string::npos) << result;
    EXPECT_EQ(result.find("Row 4"), std::string::npos) << result;
}

} // namespace
