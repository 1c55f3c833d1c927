// The Notes binding without a Notes client, as this system always runs:
// every call reports that Notes is not there and no Notes data is made.
#include "sample_diagram.h"
#include "document/notes_session.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include <gtest/gtest.h>

namespace {

// Checks how a NOTES_SESSION answers when no Notes client is there, which info blocks it takes a
// note handle from, and how SummaryText lays out a model. DocInfo builds those blocks: zeros, a
// 16-bit first word, and a 32-bit handle at offset 308, both low byte first. A size below 312 cuts
// the handle short, but size must be at least 2.
std::vector<uint8_t> DocInfo(uint16_t first, uint32_t handle, size_t size = 312)
{
    std::vector<uint8_t> data(size, 0);
    data[0] = uint8_t(first);
    data[1] = uint8_t(first >> 8);
    for (size_t i = 0; i < 4 && 308 + i < size; ++i)
        data[308 + i] = uint8_t(handle >> (8 * i));
    return data;
}

TEST(NotesSession, WithoutTheClientEveryCallReportsItsAbsence)
{
    NOTES_SESSION session;
    EXPECT_NE(session.noteshNoteFormat, 0u);
    EXPECT_NE(session.notesDocInfoFormat, session.noteshNoteFormat);
    EXPECT_EQ(session.Load(), NOTES_SESSION::NOT_AVAILABLE);
    EXPECT_EQ(session.Unload(), NOTES_SESSION::NOT_AVAILABLE);
    EXPECT_EQ(session.NotesInitExtended(), NOTES_SESSION::NOT_AVAILABLE);
    EXPECT_EQ(session.NotesTerm(), NOTES_SESSION::NOT_AVAILABLE);
    // The 7 is a marker: finding it afterwards shows that a failed copy leaves the output handle
    // untouched.
    NOTES_SESSION::HANDLE32 copy = 7;
    EXPECT_EQ(session.NSFNoteCopy(5, &copy), NOTES_SESSION::NOT_AVAILABLE);
    EXPECT_EQ(copy, 7u);
    EXPECT_EQ(session.OSMemFree(5), NOTES_SESSION::NOT_AVAILABLE);
    EXPECT_EQ(session.SetNoteText(5, "Summary", "x", 2), NOTES_SESSION::NOT_AVAILABLE);
    // A note handed over still gives no "NoteshNote" data.
    VANTO_DOC document;
    kvtest::TypeDiagram(document);
    std::vector<uint8_t> block;
    EXPECT_EQ(session.RenderSummary(block, &document.model), 0);
    // Four different bytes, stored as 78 56 34 12, make a wrong offset or byte order show in
    // session.note.
    const std::vector<uint8_t> info = DocInfo(0, 0x12345678);
    ASSERT_TRUE(session.TakeDocInfo(info.data(), info.size()));
    EXPECT_EQ(session.note, 0x12345678u);
    EXPECT_EQ(session.RenderSummary(block, &document.model), 0);
    EXPECT_TRUE(block.empty());
    EXPECT_FALSE(session.IsLoaded());
    EXPECT_EQ(session.noteCopy, 0u);
}

TEST(NotesSession, DocInfoGivesTheNoteOnlyWhenWellFormed)
{
    NOTES_SESSION session;
    const std::vector<uint8_t> marked = DocInfo(1, 99);
    EXPECT_FALSE(session.TakeDocInfo(marked.data(), marked.size()));
    // 310 bytes hold only the handle's low half, so the block must be refused although its first
    // word is 0.
    const std::vector<uint8_t> tooShort = DocInfo(0, 99, 310);
    EXPECT_FALSE(session.TakeDocInfo(tooShort.data(), tooShort.size()));
    EXPECT_EQ(session.note, 0u);
}

TEST(NotesSession, SummaryIndentsEveryLineOfABoxByItsFlowLevel)
{
    VANTO_DOC document;
    kvtest::TypeDiagram(document, "Plan\n  Start\n    Two lines\n");
    // The loop runs to the end, so this is the last box; the tail comparison below relies on that.
    BOX *second = nullptr;
    for (BOX *box : Elements<BOX>(document.model))
        second = box;
    ASSERT_NE(second, nullptr);
    second->SetOwnText("One\r\nTwo");
    const int level = second->treeNode->flowLevel;
    // At level 0 the indent would be empty and the comparison would prove nothing.
    ASSERT_GT(level, 0);
    const std::string indent(size_t(level), ' ');
    const std::string summary = NOTES_SESSION::SummaryText(document.model);
    // The CR LF inside the text becomes a NUL, and each line is indented anew. At level 2 the tail
    // is 12 bytes: two lines of 2 spaces, 3 letters and a NUL.
    const std::string expectedTail = indent + "One" + std::string(1, '\0') + indent + "Two" + std::string(1, '\0');
    ASSERT_GE(summary.size(), expectedTail.size());
    EXPECT_EQ(summary.substr(summary.size() - expectedTail.size()), expectedTail);
    EXPECT_EQ(summary[0], '\0');
}

} // namespace
