// The document's life without windows: its undo file from construction to
// destruction, a new diagram with or without the pending template, and a
// diagram saved, reopened and compared, with the modified flag at each step.
#include "document/doc_file_fixture.h"
#include "document/document_file.h"
#include "document/sample_diagram.h"
#include "document/vanto_doc.h"
#include "layout/layout_engine.h"
#include "common/ended_process.h"
#include "common/test_util.h"
#include "model/box.h"
#include "model/coordinate_limits.h"
#include "platform/archive.h"
#include "platform/compound_file.h"
#include "platform/file.h"
#include "platform/folders.h"
#include "platform/ui/message_box.h"
#include <filesystem>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <regex>

using namespace kvtest;

namespace {

bool Exists(const std::string &path)
{
    return std::filesystem::exists(path);
}

std::map<std::string, POINT> BoxPositions(VANTO_DOC &document)
{
    std::map<std::string, POINT> all;
    for (BOX *box : document.model.Boxes())
        all[box->GetText() ? box->GetText() : ""] = {box->x, box->y};
    return all;
}

// Binds a pending template for the test's duration.
class PendingTemplate {
public:
    PendingTemplate(int32_t use, std::string file) : flag(use), path(std::move(file))
    {
        VANTO_DOC::BindPendingTemplate(&flag, &path);
    }
    ~PendingTemplate() { VANTO_DOC::BindPendingTemplate(nullptr, nullptr); }
    int32_t flag;
    std::string path;
};

TEST(DocLifecycle, EachDocumentOwnsItsUndoFileUntilItIsDestroyed)
{
    auto first = std::make_unique<VANTO_DOC>();
    auto second = std::make_unique<VANTO_DOC>();
    const std::string a = first->undoFilePath, b = second->undoFilePath;
    const std::regex name(R"(undo[0-9]+\.und)");
    for (const std::string &path : {a, b}) {
        ASSERT_TRUE(Exists(path)) << path;
        EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(GetTempFolder()));
        EXPECT_TRUE(std::regex_match(std::filesystem::path(path).filename().string(), name)) << path;
        EXPECT_EQ(std::filesystem::file_size(path), 0u);
    }
    EXPECT_NE(a, b);
    first.reset();
    EXPECT_FALSE(Exists(a));
    EXPECT_TRUE(Exists(b));
    second.reset();
    EXPECT_FALSE(Exists(b));
}

TEST(DocLifecycle, NewDiagramWithoutTemplateHasItsTitleDefaultFontsAndLevelRule)
{
    VANTO_DOC document;
    ASSERT_TRUE(document.OnNewDocument());
    DIAGRAM_MODEL &model = document.model;
    ASSERT_EQ(model.titles.GetCount(), 1);
    const BOX *title = static_cast<const BOX *>(model.titles.GetHead());
    EXPECT_STREQ(title->GetText(), "Title");
    EXPECT_EQ(title->x, model.pageBreaks.pageWidth / 2); // placed at its default
    EXPECT_EQ(model.fonts.GetCount(), 2);
    EXPECT_EQ(model.settings.levelRule, 0);
    EXPECT_EQ(document.templateLoaded, 0);
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(document.FindView(VIEW_KIND_CANVAS), nullptr);
}

TEST(DocLifecycle, PendingTemplateIsLoadedOnceAndThenForgotten)
{
    TempFolder folder;
    const std::string templatePath = folder.File("Plan.kvt");
    {
        VANTO_DOC source;
        ASSERT_TRUE(source.OnNewDocument());
        TypeDiagram(source);
        source.model.settings.orientation = 3;
        File file(templatePath, File::modeCreate | File::modeWrite);
        Archive ar(file, Archive::store);
        WriteDocumentFile(ar, source.model);
        ar.Close();
    }
    PendingTemplate pending(1, templatePath);
    VANTO_DOC document;
    ASSERT_TRUE(document.OnNewDocument());
    const int boxes = document.model.GetCount();
    EXPECT_GT(boxes, 0);
    EXPECT_EQ(document.model.settings.orientation, 3);
    EXPECT_EQ(document.templateLoaded, 1);
    EXPECT_STREQ(static_cast<BOX *>(document.model.titles.GetHead())->GetText(), "Title");
    EXPECT_EQ(pending.flag, 0);
    EXPECT_TRUE(pending.path.empty());
    // A second load into the same document changes nothing.
    pending.path = templatePath;
    document.LoadTemplate();
    EXPECT_EQ(document.model.GetCount(), boxes);

    // A template that does not open leaves the defaults, without a message.
    PendingTemplate missing(1, folder.File("Gone.kvt"));
    VANTO_DOC plain;
    ASSERT_TRUE(plain.OnNewDocument());
    EXPECT_EQ(plain.model.GetCount(), 0);
    EXPECT_EQ(plain.model.fonts.GetCount(), 2);
}

TEST(DocLifecycle, SavedDiagramReopensAsItWasAndTheModifiedFlagFollows)
{
    TempFolder folder;
    const std::string path = folder.File("orders.kvm");
    VANTO_DOC saved;
    ASSERT_TRUE(saved.OnNewDocument());
    TypeDiagram(saved);
    EXPECT_TRUE(saved.IsModified()); // the rebuild marks it
    ASSERT_TRUE(saved.OnSaveDocument(path.c_str()));
    EXPECT_FALSE(saved.IsModified());

    VANTO_DOC opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
    EXPECT_FALSE(opened.IsModified());
    EXPECT_EQ(BoxPositions(opened), BoxPositions(saved));
    EXPECT_EQ(opened.model.flowConnections.GetCount(), saved.model.flowConnections.GetCount());
    EXPECT_EQ(opened.model.titles.GetCount(), 1);
    opened.SetModified();
    EXPECT_TRUE(opened.IsModified());
    ASSERT_TRUE(opened.OnSaveDocument(path.c_str()));
    EXPECT_FALSE(opened.IsModified());
    EXPECT_EQ(ReadBytes(path).size(), std::filesystem::file_size(path));
}

// The new file a save killed part way left beside the diagram goes when
// the diagram is opened; the diagram opens as it was saved.
TEST(DocLifecycle, OpeningRemovesTheNewFileOfASaveThatDied)
{
    TempFolder folder;
    const std::string path = folder.File("orders.kvm");
    VANTO_DOC saved;
    ASSERT_TRUE(saved.OnNewDocument());
    TypeDiagram(saved);
    ASSERT_TRUE(saved.OnSaveDocument(path.c_str()));
    const std::string partial = path + ".new-" + std::to_string(EndedProcessId()) + "-1";
    WriteBytes(partial, {0xD0, 0xCF});
    VANTO_DOC opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
    EXPECT_EQ(BoxPositions(opened), BoxPositions(saved));
    EXPECT_FALSE(Exists(partial));
}

// A template that opens but cannot be read whole makes no new document and
// is reported as a damaged document is, by its own path; the pending
// template is used up all the same.
TEST(DocLifecycle, DamagedTemplateIsRefusedByName)
{
    TempFolder folder;
    Bytes good;
    {
        VANTO_DOC source;
        ASSERT_TRUE(source.OnNewDocument());
        TypeDiagram(source);
        good = Save(source.model);
    }
    Bytes refusedVersion = good;
    PutInt32(refusedVersion, 0, 6277);
    Bytes pastTheEnd = good;
    PutInt32(pastTheEnd, 4 * 3, int32_t(good.size() + 10)); // the flow connections
    const struct {
        const char *what;
        Bytes file;
    } cases[] = {
        {"cut inside the boxes", Bytes(good.begin(), good.begin() + Slot(good, 2) + 60)},
        {"a version not read", refusedVersion},
        {"a section past the end", pastTheEnd},
    };
    std::vector<std::string> messages;
    SetMessageBoxScript([&](const MessageBoxRequest &request) {
        messages.push_back(request.text);
        return IDOK;
    });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.File("Damaged.kvt");
        WriteBytes(path, c.file);
        PendingTemplate pending(1, path);
        messages.clear();
        VANTO_DOC document;
        EXPECT_FALSE(document.OnNewDocument());
        EXPECT_EQ(messages,
                  std::vector<std::string>{"The document " + path + " could not be opened.\nUnexpected file format."});
        EXPECT_EQ(document.model.GetCount(), 0);
        EXPECT_EQ(document.model.titles.GetCount(), 0);
        EXPECT_EQ(pending.flag, 0);
        EXPECT_TRUE(pending.path.empty());
    }
    SetMessageBoxScript({});
}

// A compound file whose "Contents" stream is empty; a file of no bytes at
// all is refused (document_file_test).
TEST(DocLifecycle, EmptyContentsOpenAsANewDiagram)
{
    TempFolder folder;
    const std::string empty = folder.File("empty.kvm");
    CompoundFile file;
    file.Root().SetStream("Contents", {});
    file.Save(empty);
    VANTO_DOC document;
    ASSERT_TRUE(document.OnOpenDocument(empty.c_str()));
    ASSERT_EQ(document.model.titles.GetCount(), 1);
    EXPECT_STREQ(static_cast<BOX *>(document.model.titles.GetHead())->GetText(), "Title");
    EXPECT_EQ(document.model.fonts.GetCount(), 2);
    EXPECT_FALSE(document.IsModified());
}

// Save As decides by the extension of the file name alone: the document
// (which takes the path), a template or the outline text (which do not); a
// type this build cannot write is refused with a message naming the path,
// and the document stays modified.
std::string ReadTextFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DocLifecycle, SaveAsGoesByTheFinalExtension)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.File("x.kvm.d"));
    enum { REFUSED, DOCUMENT, TEMPLATE, TEXT };
    const struct {
        const char *name;
        int writes;
    } cases[] = {
        {"plan.kvm", DOCUMENT}, {"PLAN.KVM", DOCUMENT}, {"plan.txt.Kvm", DOCUMENT}, {"x.kvm.d/plan.txt", TEXT},
        {"plan.kvm.txt", TEXT}, {"plan.kvm.bak", REFUSED}, {"plan", REFUSED},       {"plan.", REFUSED},
        {"plan.kvt", TEMPLATE}, {"plan.gif", REFUSED},     {"plan.html", REFUSED},
    };
    std::vector<std::string> messages;
    SetMessageBoxScript([&](const MessageBoxRequest &request) {
        messages.push_back(request.text);
        return IDOK;
    });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        const std::string path = folder.File(c.name);
        VANTO_DOC document;
        ASSERT_TRUE(document.OnNewDocument());
        TypeDiagram(document);
        ASSERT_TRUE(document.IsModified());
        EXPECT_EQ(document.SaveByExtension(path.c_str(), 0), c.writes != REFUSED ? TRUE : FALSE);
        EXPECT_EQ(Exists(path), c.writes != REFUSED);
        EXPECT_EQ(document.IsModified(), c.writes != DOCUMENT);
        EXPECT_EQ(document.GetPathName(), c.writes == DOCUMENT ? path : std::string());
        if (c.writes == REFUSED) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], path + "\nThis file type is not supported by Kestrova.");
            continue;
        }
        EXPECT_TRUE(messages.empty());
        if (c.writes == TEXT) {
            // The outline's text export: end markers, one level less of indent.
            EXPECT_EQ(ReadTextFile(path), "Orders\r\n\r\nTake the order.\r\nIn stock?\r\n\t(Yes) Ship it.\r\n"
                                          "\t(No) Reorder.\r\nSend the invoice.\r\n");
            continue;
        }
        VANTO_DOC reopened;
        EXPECT_TRUE(reopened.OnOpenDocument(path.c_str()));
        EXPECT_EQ(reopened.model.GetCount(), document.model.GetCount());
    }
    // A folder named like a document gets only the text written into it.
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder.File("x.kvm.d")))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"plan.txt"});
    SetMessageBoxScript({});
}

// A box list section of a version before 6270: the count, then the
// records without their two newest fields.
Bytes OldBoxes(std::vector<BOX *> boxes)
{
    Bytes section = Int32s({int32_t(boxes.size())});
    for (BOX *box : boxes) {
        Bytes record = Stored([&](Archive &ar) { WriteBoxRecord(ar, *box); });
        record.resize(record.size() - 8);
        section.insert(section.end(), record.begin(), record.end());
    }
    return section;
}

// The boxes of a laid-out diagram as a file before version 6266 holds them:
// its box list (each box moved by a step of its own, as a user had placed
// them), its settings and its box tree.
Bytes OldDiagram(int32_t version, VANTO_DOC &source, std::map<std::string, POINT> &stored)
{
    const auto list = source.model.Boxes();
    std::vector<BOX *> boxes(list.begin(), list.end());
    int i = 0;
    for (BOX *box : boxes) {
        box->OffsetBy(40 + 15 * i, 10 * (i % 3));
        stored[box->GetText()] = {box->x, box->y};
        ++i;
    }
    const Bytes file = Save(source.model);
    // The tree last: the embedded items follow it.
    return Crafted(version, {{2, OldBoxes(boxes)}, {11, SectionOf(file, 11)}, {10, SectionOf(file, 10)}});
}

// Before version 6266 a file kept only positions: the diagram is laid out
// and each box goes back where the file had it, keeping the move as its
// offset; from 6266 on the stored positions stand without a layout. Two
// flows side by side, and one flow with a decision and its branches, in
// every orientation; saved again, the positions stay.
TEST(DocLifecycle, OldFilesShowTheirBoxesWhereTheyWere)
{
    TempFolder folder;
    const std::string path = folder.File("old.kvm");
    for (const char *outline : {"Flows\n  First\nSecond\n", SAMPLE_FLOWCHART}) {
        for (int orientation = 0; orientation < 4; ++orientation) {
            for (int32_t version : {6265, 6267}) {
                SCOPED_TRACE(std::to_string(version) + " orientation " + std::to_string(orientation) + " " + outline);
                VANTO_DOC source;
                ASSERT_TRUE(source.OnNewDocument());
                source.model.settings.orientation = orientation;
                TypeDiagram(source, outline);
                std::map<std::string, POINT> stored;
                WriteBytes(path, OldDiagram(version, source, stored));
                VANTO_DOC document;
                ASSERT_TRUE(document.OnOpenDocument(path.c_str()));
                ASSERT_EQ(document.model.GetCount(), source.model.GetCount());
                EXPECT_EQ(BoxPositions(document), stored);
                bool moved = false;
                for (const BOX *box : document.model.Boxes())
                    moved = moved || box->branchOffset != SIZE{};
                EXPECT_EQ(moved, version < 6266);
                EXPECT_TRUE(document.model.oldPositions.empty());
                EXPECT_FALSE(document.IsModified());
                ASSERT_TRUE(document.OnSaveDocument(path.c_str()));
                VANTO_DOC reopened;
                ASSERT_TRUE(reopened.OnOpenDocument(path.c_str()));
                EXPECT_EQ(BoxPositions(reopened), stored);
            }
        }
    }
}

// Positions an old file holds may lie anywhere: the boxes go back as far as
// the layout's coordinate space reaches, the diagram as a whole then moved
// into view as any layout does.
TEST(DocLifecycle, OldFilesWithFarPositionsOpen)
{
    TempFolder folder;
    const std::string path = folder.File("far.kvm");
    VANTO_DOC source;
    ASSERT_TRUE(source.OnNewDocument());
    TypeDiagram(source);
    const auto list = source.model.Boxes();
    std::vector<BOX *> boxes(list.begin(), list.end());
    // The farthest positions a box record may hold, beyond the layout's reach.
    const LONG far[] = {LONG(-MODEL_COORD_LIMIT), LONG(MODEL_COORD_LIMIT)};
    for (size_t i = 0; i < boxes.size(); ++i) {
        boxes[i]->x = far[i % 2];
        boxes[i]->y = far[(i / 2) % 2];
    }
    WriteBytes(path, Crafted(6265, {{2, OldBoxes(boxes)}, {10, SectionOf(Save(source.model), 10)}}));
    VANTO_DOC document;
    ASSERT_TRUE(document.OnOpenDocument(path.c_str()));
    ASSERT_EQ(document.model.GetCount(), int(boxes.size()));
    const BOX *first = document.model.Boxes()[0];
    const int64_t span = 2 * LAYOUT_ENGINE::COORD_LIMIT; // from one edge of the space to the other
    for (size_t i = 0; i < boxes.size(); ++i) {
        const BOX *box = document.model.Boxes()[i];
        EXPECT_EQ(int64_t{box->x} - first->x, i % 2 ? span : 0) << box->GetText();
        EXPECT_EQ(int64_t{box->y} - first->y, (i / 2) % 2 ? span : 0) << box->GetText();
    }
}

} // namespace
