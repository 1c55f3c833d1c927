// Process files imported with a converter that hands back the text, view
// and value tables, the converter missing or failing (the diagram then comes
// without the tables' values), and damaged process files.
#include "common/test_util.h"
#include "idle_worksheet.h"
#include "document/kvp_importer.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/connection_line.h"
#include "outside/workbook/cf1book.h"
#include "platform/metafile/byte_io.h"
#include "platform/ui/message_box.h"
#include <filesystem>
#include "common/message_recorder.h"
#include "common/process_file_builder.h"
#include <gtest/gtest.h>
#include <map>

namespace {

std::vector<uint8_t> ProcessFile(const std::map<int, std::vector<uint8_t>> &sections)
{
    return kvtest::ProcessFile(sections);
}

std::vector<uint8_t> RawTable(size_t size)
{
    ByteWriter out;
    out.I32(int32_t(size));
    for (size_t i = 0; i < size; ++i)
        out.U8(uint8_t(i * 7));
    return out.Bytes();
}

using kvtest::Look;

// Boxes: half sizes, text rows and looks.
std::vector<uint8_t> BoxSection(const std::vector<std::tuple<int, int, int, uint16_t>> &boxes)
{
    ByteWriter out;
    out.I16(int32_t(boxes.size()));
    for (const auto &[width, height, row, code] : boxes) {
        out.I32(0);
        out.I16(width);
        out.I16(height);
        out.U16(uint16_t(row));
        Look(out, code, 2);
    }
    return out.Bytes();
}

std::vector<uint8_t> LineSection(const std::vector<std::pair<int, int>> &lines)
{
    ByteWriter out;
    out.I16(int32_t(lines.size()));
    for (const auto &[from, to] : lines) {
        out.U16(uint16_t(from));
        out.U16(uint16_t(to));
        out.Zeros(2);
        out.U8(3);     // colour 3
        out.U8(0);
        out.U8(0x30);  // style bits 4 to 7
        out.Zeros(3);
        out.U16(2);
        out.Zeros(8);
    }
    return out.Bytes();
}

std::vector<uint8_t> LineTextSection(int row, int from, int to)
{
    ByteWriter out;
    out.I16(1);
    out.Zeros(4 + 4 + 2 + 3);
    out.U16(uint16_t(row));
    out.U16(uint16_t(from));
    out.U16(uint16_t(to));
    return out.Bytes();
}

std::vector<uint8_t> TitleSection(int row)
{
    ByteWriter out;
    out.I16(1);
    out.Zeros(8);
    out.U16(uint16_t(row));
    Look(out, 7, 0);
    return out.Bytes();
}

// The worksheet's "Data" sheet as the import sees it: a workbook whose
// data fields are the names in row 1 from column 4.
class DataSheet : public kvtest::IdleWorksheet {
public:
    CF1Book *DataWorkbook() override { return &book; }
    void UpdateDataColumns() override
    {
        for (fields = 0; !book.Text(1, 4 + fields).empty();)
            ++fields;
    }
    int DataFieldCount() override { return fields; }

    CF1Book book;
    int fields = 0;
};

class KvpImporterTest : public kvtest::MessageRecorderTest {
protected:

    // A converter that puts a workbook with the texts in column 2 in place
    // of the text table.
    void InstallConverter(const std::vector<std::string> &texts, std::map<std::string, CF1Book *> tables = {})
    {
        CF1Book book;
        for (size_t i = 0; i < texts.size(); ++i)
            book.SetText(int(i) + 1, 2, texts[i]);
        tables["txt$$$.$$$"] = &book;
        std::string script = "#!/bin/sh\n";
        for (const auto &[name, table] : tables) {
            table->WriteFile(program.File(name + ".vts"), WB_FILE_NATIVE_BOOK);
            script += "cp '" + program.File(name + ".vts") + "' '" + work.File(name) + "'\n";
        }
        kvtest::WriteBytes(program.File("kvpconvert"), std::vector<uint8_t>(script.begin(), script.end()));
        std::filesystem::permissions(program.File("kvpconvert"), std::filesystem::perms::owner_all);
    }
    int Import(const std::vector<uint8_t> &file, const std::string &programFolder, int32_t *flag = nullptr)
    {
        kvtest::WriteBytes(source.File("process.kvp"), file);
        KVP_IMPORTER importer(&document.model, source.File("process.kvp"), work.Path(), programFolder, &sheet);
        if (flag)
            *flag = importer.flag;
        if (importer.flag == 1)
            return -1;
        const int result = importer.Import();
        extracted = importer.extractedFiles;
        return result;
    }
    std::vector<BOX *> Boxes()
    {
        std::vector<BOX *> boxes;
        for (BOX *box : Elements<BOX>(document.model))
            boxes.push_back(box);
        return boxes;
    }

    kvtest::TempFolder source, work, program;
    VANTO_DOC document;
    DataSheet sheet;
    std::vector<std::string> extracted;
};

TEST_F(KvpImporterTest, BoxesLinesTextsAndTitleComeFromTheProcessFile)
{
    InstallConverter({"Process", "Receive", "Check", "Send", "if ok"});
    const auto file = ProcessFile({{1, RawTable(10)},
                                   {5, BoxSection({{60, 30, 2, 7}, {50, 25, 3, 0}, {40, 20, 4, 210}})},
                                   {6, LineSection({{0, 1}, {1, 2}, {2, 9}})},
                                   {7, LineTextSection(5, 1, 2)},
                                   {8, TitleSection(1)}});
    ASSERT_EQ(Import(file, program.Path()), 1);
    const std::vector<BOX *> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_STREQ(boxes[0]->GetText(), "Receive");
    EXPECT_STREQ(boxes[2]->GetText(), "Send");
    EXPECT_EQ(boxes[0]->attributes.shape, 35);
    EXPECT_EQ(boxes[2]->attributes.shape, 210);
    EXPECT_EQ(boxes[0]->attributes.fillColor, 43);
    CONNECTION_LINE *line = document.model.flowConnections.Find(boxes[1], boxes[2]);
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line->GetText(), "if ok");
    EXPECT_EQ(line->attrs.lineColor, 40);
    EXPECT_EQ(line->attrs.styleWord & 0xF0, 0x30);
    EXPECT_EQ(document.model.flowConnections.GetCount(), 2); // the line to box 9 is skipped
    ASSERT_NE(document.model.titles.GetHead(), nullptr);
    EXPECT_STREQ(static_cast<BOX *>(document.model.titles.GetHead())->GetText(), "Process");
    // One message: no older diagram beside it, and what came in.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "process.kvp: 3 boxes and 2 connections came in.\nThe corresponding KVO file is not found: "
                           "the diagram was built from the process file alone.");
}

TEST_F(KvpImporterTest, RawTablesAreCopiedWhole)
{
    InstallConverter({});
    const auto file = ProcessFile({{1, RawTable(10)}, {5, BoxSection({{60, 30, 0, 0}})}, {11, RawTable(65000)}});
    ASSERT_EQ(Import(file, program.Path()), 1);
    ASSERT_EQ(extracted.size(), 2u);
    EXPECT_EQ(extracted[1], work.File("value$$$.$$$") + "#");
    EXPECT_EQ(std::filesystem::file_size(work.File("value$$$.$$$")), 65000u);
    const std::vector<uint8_t> copied = kvtest::ReadBytes(work.File("value$$$.$$$"));
    EXPECT_EQ(copied[64999], uint8_t(64999 * 7));
}

// The data-field names and views, and one row of values per box; the
// first box's values become the initial ones.
TEST_F(KvpImporterTest, DataFieldNamesViewsAndValuesFillTheDataSheet)
{
    CF1Book values, views;
    values.SetText(1, 3, "Cost");
    values.SetText(1, 4, "Minutes");
    for (int box = 0; box < 3; ++box) {
        values.SetNumber(4 + box, 3, 10 * (box + 1));
        values.SetNumber(4 + box, 4, box + 1);
    }
    views.SetText(1, 3, "x"); // Cost shown, Minutes not, a third column's mark set
    views.SetText(1, 5, "x");
    InstallConverter({"Receive", "Check", "Send"}, {{"value$$$.$$$", &values}, {"view$$$.$$$", &views}});
    const auto file = ProcessFile({{1, RawTable(4)},
                                   {5, BoxSection({{60, 30, 1, 0}, {50, 25, 2, 0}, {40, 20, 3, 0}})},
                                   {11, RawTable(4)},
                                   {15, RawTable(4)}});
    ASSERT_EQ(Import(file, program.Path()), 1);
    CF1Book &data = sheet.book;
    EXPECT_EQ(sheet.fields, 2);
    EXPECT_EQ(data.Text(1, 4), "Cost");
    EXPECT_EQ(data.Text(1, 5), "Minutes");
    EXPECT_EQ(data.Number(5, 4), 10);
    EXPECT_EQ(data.Number(7, 4), 30);
    EXPECT_EQ(data.Number(7, 5), 3);
    EXPECT_EQ(data.Number(2, 4), 10);
    EXPECT_EQ(data.Number(2, 5), 1);
    EXPECT_FALSE(data.FormatOf(4, 4).hidden);
    EXPECT_TRUE(data.FormatOf(4, 5).hidden);
    EXPECT_FALSE(data.FormatOf(4, 6).hidden);
    ASSERT_EQ(messages.size(), 1u); // only that no older diagram lies beside it
    EXPECT_NE(messages[0].find("KVO file is not found"), std::string::npos) << messages[0];
}

// Without the converter the import fails with its message; when the
// converter cannot read the tables (the shipped one reads none), the diagram
// comes without their values and one message says what came in (the boxes
// and connections, with no older diagram beside them) and names the tables
// whose contents did not.
TEST_F(KvpImporterTest, TablesThatCannotBeReadLeaveOnlyTheirValuesOut)
{
    const auto file = ProcessFile({{1, RawTable(4)},
                                   {5, BoxSection({{60, 30, 1, 0}, {50, 25, 2, 0}})},
                                   {6, LineSection({{0, 1}})},
                                   {11, RawTable(4)}});
    EXPECT_EQ(Import(file, program.Path()), 0); // no converter in that folder
    EXPECT_EQ(messages, std::vector<std::string>{"KVP data conversion failed."});
    messages.clear();
    ASSERT_EQ(Import(file, KV_BUILD_PROGRAM_DIR), 1);
    const std::vector<BOX *> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_STREQ(boxes[0]->GetText(), "");
    EXPECT_NE(document.model.flowConnections.Find(boxes[0], boxes[1]), nullptr);
    ASSERT_EQ(messages.size(), 1u);
    const std::string &named = messages[0];
    EXPECT_EQ(named.find("process.kvp: 2 boxes and 1 connection came in.\nThe corresponding KVO file is not found"),
              0u) << named;
    EXPECT_NE(named.find("KVP data conversion failed."), std::string::npos) << named;
    EXPECT_NE(named.find("txt$$$.$$$"), std::string::npos) << named;
    EXPECT_NE(named.find("value$$$.$$$"), std::string::npos) << named;
    EXPECT_EQ(named.find("view$$$.$$$"), std::string::npos) << named; // not in this file
    EXPECT_EQ(sheet.fields, 0);
}

TEST_F(KvpImporterTest, DamagedProcessFilesFailCleanly)
{
    InstallConverter({"a"});
    int32_t flag = 0;
    EXPECT_EQ(Import(ProcessFile({{1, RawTable(4)}}), program.Path(), &flag), -1); // no section 5
    EXPECT_EQ(flag, 1);
    std::vector<uint8_t> shortHead(100, 0xFF);
    EXPECT_EQ(Import(shortHead, program.Path(), &flag), -1);
    ByteWriter huge;
    huge.I32(0x7FFFFFF0);
    ByteWriter manyBoxes;
    manyBoxes.I16(30000);
    const struct {
        const char *name;
        std::vector<uint8_t> file;
    } cases[] = {
        {"raw table longer than the file", ProcessFile({{1, huge.Bytes()}, {5, BoxSection({{6, 3, 0, 0}})}})},
        {"more boxes than bytes", ProcessFile({{1, RawTable(4)}, {5, manyBoxes.Bytes()}})},
    };
    for (const auto &c : cases) {
        VANTO_DOC fresh;
        kvtest::WriteBytes(source.File("bad.kvp"), c.file);
        KVP_IMPORTER importer(&fresh.model, source.File("bad.kvp"), work.Path(), program.Path());
        EXPECT_EQ(importer.flag == 0 ? importer.Import() : 0, 0) << c.name;
    }
}

} // namespace
