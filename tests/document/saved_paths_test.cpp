// The saved paths in the document file (section 27) and in full undo
// snapshots: written and read back byte for byte, older versions filled
// in, damaged sections refused, and a stored simulation run replayed from
// its seed.
#include "analysis/analysis_engine.h"
#include "analysis/analysis_run.h"
#include "analysis/simulation_rng.h"
#include "doc_file_fixture.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "platform/compound_file.h"
#include "platform/ui/message_box.h"
#include "sample_diagram.h"
#include "settings/preferences.h"
#include "common/test_util.h"
#include "common/message_recorder.h"
#include <gtest/gtest.h>
#include <ctime>

using namespace kvtest;

namespace {

// The sample flowchart with an analysis, a manual path through a deleted
// box, a path without boxes, and two simulation runs.
void AddPaths(VANTO_DOC &document)
{
    DIAGRAM_MODEL &model = document.model;
    ANALYSIS_ENGINE::Of(model).Rebuild();
    ANALYSIS_SETTINGS settings;
    ASSERT_EQ(AnalyzeProcess(model, settings), RUN_COMPLETED);
    g_simulationRng.state = 777;
    for (int run = 0; run < 2; ++run)
        ASSERT_EQ(SimulateRun(model, 5, settings), RUN_COMPLETED);
    model.pathTrace.Clear();
    model.pathTrace.type = PATH_MANUAL;
    for (BOX *box : model.Boxes())
        model.pathTrace.AddStep(box);
    model.SaveCurrentPath();
    model.pathTrace.Clear();
    model.paths.AddRecord(new PATH_RECORD); // no boxes
    model.paths.nextId = 40;
    model.DeleteBox(model.Boxes()[2]);
    model.Renumber();
}

struct PATH_FIELDS {
    int32_t id, type, seed, termination, cycles, creationTime, startBoxNumber;
    float probability;
    std::vector<int32_t> boxNumbers, values;
    bool inSync;
    friend bool operator==(const PATH_FIELDS &, const PATH_FIELDS &) = default;
};

std::vector<PATH_FIELDS> Fields(const PATH_LIST &list)
{
    std::vector<PATH_FIELDS> all;
    for (const PATH_RECORD *r : list.Records()) {
        PATH_FIELDS f{r->id, r->type, r->seed, r->termination, r->cycles, r->creationTime, r->startBoxNumber,
                      r->probability, {}, r->values, r->IsInSync()};
        for (const BOX *box : r->boxes)
            f.boxNumbers.push_back(box ? box->index : -1);
        all.push_back(f);
    }
    return all;
}

// One record as the section stores it.
Bytes Record(std::initializer_list<int32_t> fields)
{
    return Int32s(fields);
}

Bytes Section(int32_t count, int32_t nextId, std::initializer_list<Bytes> records)
{
    Bytes section = Int32s({count, nextId});
    for (const Bytes &record : records)
        section.insert(section.end(), record.begin(), record.end());
    return section;
}

class SavedPathsTest : public kvtest::MessageRecorderTest {
protected:

    // A file of the version with the paths section and, from version 6274
    // on (whose box records are the current ones), three boxes.
    static Bytes FileWithPaths(int32_t version, const Bytes &paths)
    {
        if (version < 6274)
            return Crafted(version, {{27, paths}});
        DIAGRAM_MODEL boxes;
        for (const char *text : {"A", "B", "C"})
            boxes.AddBox(new BOX(text));
        const Bytes saved = Save(boxes);
        return Crafted(version, {{2, SectionOf(saved, 2)}, {27, paths}});
    }

    static Bytes Contents(const std::string &path)
    {
        return CompoundFile::Open(path).Root().GetStream("Contents");
    }

    TempFolder folder;
};

} // namespace

TEST_F(SavedPathsTest, PathsSavedAndOpenedAreTheSameAndSaveTheSameBytes)
{
    VANTO_DOC document, opened;
    document.model.fonts.AddDefaultFonts(); // as an opened document has them
    TypeDiagram(document);
    AddPaths(document);
    DIAGRAM_MODEL &model = document.model;
    ASSERT_EQ(model.paths.GetCount(), 6); // two analysis paths, two runs, manual, empty
    const std::string first = folder.File("paths.kvm"), second = folder.File("again.kvm");
    ASSERT_TRUE(document.OnSaveDocument(first.c_str()));
    ASSERT_TRUE(opened.OnOpenDocument(first.c_str()));
    ASSERT_TRUE(opened.OnSaveDocument(second.c_str()));
    EXPECT_EQ(Contents(second), Contents(first));

    // The sync states are not stored: entering analysis mode finds again
    // the paths through the deleted box.
    DIAGRAM_MODEL &read = opened.model;
    ANALYSIS_ENGINE::Of(read).Rebuild();
    EXPECT_EQ(Fields(read.paths), Fields(model.paths));
    EXPECT_EQ(read.paths.nextId, 40);
    EXPECT_FALSE(read.paths.FindById(5)->IsInSync()); // the manual path

    // A full undo snapshot holds the same list, and reading it back
    // replaces the paths present.
    const Bytes snapshot = Stored([&](Archive &ar) { read.WriteUndoFull(ar); });
    read.paths.DeleteById(1);
    read.paths.AddRecord(new PATH_RECORD);
    Loaded(snapshot, [&](Archive &ar) { read.ReadUndoFull(ar); });
    ANALYSIS_ENGINE::Of(read).Rebuild();
    EXPECT_EQ(Fields(read.paths), Fields(model.paths));
}

// A simulation path keeps the generator state its run started from: run
// again from it on the reopened diagram, it gives the same boxes and
// visit counts.
TEST_F(SavedPathsTest, AStoredRunReplaysToTheSamePathAndTotals)
{
    VANTO_DOC document;
    TypeDiagram(document);
    ANALYSIS_ENGINE::Of(document.model).Rebuild();
    ANALYSIS_SETTINGS settings;
    g_simulationRng.state = 2024;
    ASSERT_EQ(SimulateRun(document.model, 30, settings), RUN_COMPLETED);
    const std::string path = folder.File("runs.kvm");
    ASSERT_TRUE(document.OnSaveDocument(path.c_str()));

    VANTO_DOC opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
    ANALYSIS_ENGINE::Of(opened.model).Rebuild();
    auto *stored = static_cast<PATH_RECORD *>(opened.model.paths.GetHead());
    ASSERT_NE(stored, nullptr);
    g_simulationRng.state = 99; // other runs came between
    g_simulationRng.state = stored->seed;
    ASSERT_EQ(SimulateRun(opened.model, stored->cycles, settings), RUN_COMPLETED);
    const auto *again = static_cast<PATH_RECORD *>(opened.model.paths.GetTail());
    ASSERT_NE(again, stored);
    EXPECT_EQ(Fields(opened.model.paths).back().boxNumbers, Fields(opened.model.paths).front().boxNumbers);
    EXPECT_EQ(again->values, stored->values);
    EXPECT_EQ(again->startBoxNumber, stored->startBoxNumber);
}

// Older files lack fields that are filled in; a next id of 0 reads as 1,
// one that lies below a stored id is raised above it, and a box number
// outside the diagram reads as a missing box, written back as -1.
TEST_F(SavedPathsTest, OlderAndOddSectionsReadWithTheirFillIns)
{
    const int32_t prob = 0x3F000000; // 0.5f
    const struct {
        const char *name;
        int32_t version;
        Bytes section;
        int32_t cycles, startBox, nextId;
        bool timeOfReading;
        std::vector<int32_t> boxNumbers, values;
    } cases[] = {
        {"6272: no cycles, time, start box or boxes", 6272,
         Section(1, 2, {Record({1, 2, 0, 0, prob, 0, 2, 0, 1, 2, 9})}), 1, 0, 2, true, {-1, -1}, {2, 9}},
        {"6274: no start box", 6274, Section(1, 2, {Record({1, 1, 2, 5, 0, 0, 3, 1000, 1, 0})}), 3, 0, 2, false, {1}, {}},
        {"6276", 6276, Section(1, 2, {Record({1, 1, 2, 5, 0, 0, 3, 1000, 2, 1, 0})}), 3, 2, 2, false, {1}, {}},
        {"next id 0", 6276, Section(1, 0, {Record({1, 0, 1, 0, 0, 0, 1, 1000, 0})}), 1, 0, 2, false, {}, {}},
        {"next id below the ids", 6276, Section(1, 3, {Record({7, 0, 1, 0, 0, 0, 1, 1000, 0})}), 1, 0, 8, false, {}, {}},
        {"box numbers outside", 6276, Section(1, 2, {Record({1, 2, 1, 0, 0, 0, 1, 1000, 0, 3, -7, 0})}), 1, 0, 2,
         false, {-1, -1}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DIAGRAM_MODEL model;
        const int32_t before = int32_t(std::time(nullptr));
        Load(FileWithPaths(c.version, c.section), model);
        ASSERT_EQ(model.loadStatus, 0);
        ASSERT_EQ(model.paths.GetCount(), 1);
        const PATH_RECORD &record = *static_cast<PATH_RECORD *>(model.paths.GetHead());
        EXPECT_EQ(record.cycles, c.cycles);
        EXPECT_EQ(record.startBoxNumber, c.startBox);
        EXPECT_EQ(record.creationTime >= before, c.timeOfReading);
        EXPECT_EQ(model.paths.nextId, c.nextId);
        model.Renumber();
        const PATH_FIELDS fields = Fields(model.paths).front();
        EXPECT_EQ(fields.boxNumbers, c.boxNumbers);
        EXPECT_EQ(fields.values, c.values);

        // Written back in the current form: all nine fields, then the arrays.
        const Bytes section = SectionOf(Save(model), 27);
        const size_t n = c.boxNumbers.size();
        EXPECT_EQ(section.size(), 8 + 36 + (n ? 4 * n + 4 + 4 * c.values.size() : 0));
        for (size_t i = 0; i < n; ++i)
            EXPECT_EQ(Int32At(section, 44 + 4 * i), c.boxNumbers[i]);
    }
}

TEST_F(SavedPathsTest, DamagedSectionsAreRefused)
{
    const struct {
        const char *name;
        Bytes section;
    } cases[] = {
        {"more records than bytes", Section(1000000, 2, {})},
        {"cut in a record", Section(1, 2, {Record({1, 2, 0, 0, 0, 0})})},
        {"negative box count", Section(1, 2, {Record({1, -1, 0, 0, 0, 0, 1, 0, 0})})},
        {"box count beyond the data", Section(1, 2, {Record({1, 100000, 0, 0, 0, 0, 1, 0, 0, 1})})},
        {"no has-values word", Section(1, 2, {Record({1, 1, 0, 0, 0, 0, 1, 0, 0, 1})})},
        {"values beyond the data", Section(1, 2, {Record({1, 2, 0, 0, 0, 0, 1, 0, 0, 1, 2, 1, 5})})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = FileWithPaths(6276, c.section);
        DIAGRAM_MODEL model;
        EXPECT_THROW(Load(file, model), ArchiveException);
        EXPECT_EQ(model.paths.GetCount(), 0);

        const std::string path = folder.File("damaged.kvm");
        WriteBytes(path, file);
        messages.clear();
        VANTO_DOC document;
        EXPECT_FALSE(document.OnOpenDocument(path.c_str()));
        EXPECT_EQ(messages,
                  std::vector<std::string>{"The document " + path + " could not be opened.\nUnexpected file format."});
        EXPECT_EQ(document.model.paths.GetCount(), 0);
    }
}
