// Worksheet and table sources of the older-format converter: the same
// outline laid out by columns in an .xls, .xlsx, Lotus or dBASE file gives
// the same diagram as in text. The workbooks and tables are made here by
// libxlsxwriter and shapelib or written byte by byte (Lotus); the .xls
// fixture was made by Spreadsheet::WriteExcel (inputs/make_outline_xls.pl).
#include "common/test_util.h"
#include "document/kvo_importer.h"
#include "document/kvo_reader.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/diagram_title.h"
#include "platform/metafile/byte_io.h"
#include "platform/ui/message_box.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <shapefil.h>
#include <xlsxwriter.h>

namespace {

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

void WriteDbase(const std::string &path, const std::vector<SourceRow> &rows)
{
    DBFHandle table = DBFCreate(path.c_str());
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

class SheetSourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMessageBoxScript([this](const MessageBoxRequest &request) {
            messages.push_back(request.text);
            return IDOK;
        });
    }
    void TearDown() override { SetMessageBoxScript({}); }

    // The outline lines of a new document made from the source: level,
    // line type, construct and text of each, and the title.
    std::string Convert(const std::string &path)
    {
        KVO_IMPORTER importer(path, work.Path(), KV_BUILD_PROGRAM_DIR);
        if (!importer.Succeeded()) {
            importer.ReadLog();
            return "failed: " + importer.log;
        }
        VANTO_DOC document;
        auto *title = new DIAGRAM_TITLE("");
        document.model.titles.AddTail(title);
        auto *titleLine = new OUTLINE_ITEM(title);
        titleLine->lineType = OUTLINE_TITLE;
        document.model.outline.AddTail(titleLine);
        KVO_READER reader(&document.model, path.c_str(), work.Path());
        reader.Read();
        if (reader.state != 0)
            return "unread";
        std::string out;
        for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(document.model.outline)) {
            const BOX *box = line->GetBox();
            out += std::to_string(line->level) + " " + std::to_string(int(line->lineType)) + " " +
                   (box ? std::to_string(int(box->attributes.constructType)) : "-") + " " + line->GetText() + "\n";
        }
        return out;
    }

    kvtest::TempFolder source;
    kvtest::TempFolder work;
    std::vector<std::string> messages;
};

TEST_F(SheetSourcesTest, EverySheetSourceGivesTheDiagramOfTheSameOutlineInText)
{
    const std::string text = KV_DOCUMENT_INPUTS "/outline_orders.txt";
    const std::vector<SourceRow> rows = RowsOfText(text);
    const std::string expected = Convert(text);
    ASSERT_NE(expected.find("Check stock"), std::string::npos) << expected;
    std::filesystem::copy_file(KV_DOCUMENT_INPUTS "/outline_orders.xls", source.File("orders.xls"));
    WriteXlsx(source.File("orders.xlsx"), rows);
    WriteDbase(source.File("orders.dbf"), rows);
    kvtest::WriteBytes(source.File("orders.wk1"), LotusBytes(rows));
    for (const char *name : {"orders.xls", "orders.xlsx", "orders.dbf", "orders.wk1"})
        EXPECT_EQ(Convert(source.File(name)), expected) << name;
    EXPECT_TRUE(messages.empty());
}

TEST_F(SheetSourcesTest, DeletedTableRecordsAreLeftOut)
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
TEST_F(SheetSourcesTest, DamagedSourcesFailWithTheLog)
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

} // namespace
