// The macro file and the blank template written at build time, read back
// as the program reads them.
#include "model/diagram_model.h"
#include "document/doc_file_header.h"
#include "document/document_file.h"
#include "model/box.h"
#include "platform/archive.h"
#include "platform/file.h"
#include "platform/folders.h"
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>

namespace {

void ReadShipped(const char *name, DIAGRAM_MODEL &model)
{
    const char *folder = std::getenv("KV_PROGRAM_DIR");
    ASSERT_NE(folder, nullptr);
    File file(JoinPath(folder, name), File::modeRead);
    Archive ar(file, Archive::load);
    ReadDocumentFile(ar, model);
    ASSERT_EQ(model.loadStatus, 0);
}

// Top-level templates by construct type, in order.
std::map<int, std::vector<BOX_NODE *>> Families(DIAGRAM_MODEL &model)
{
    std::map<int, std::vector<BOX_NODE *>> families;
    for (BOX_NODE *node = model.treeRoot.firstChild; node; node = node->nextSibling)
        families[node->box->attributes.constructType].push_back(node);
    return families;
}

int RepeatableBoxes(const BOX_NODE *node)
{
    int count = node->box->attributes.fillColor == 40;
    for (const BOX_NODE *child = node->firstChild; child; child = child->nextSibling)
        count += RepeatableBoxes(child);
    return count;
}

} // namespace

TEST(ShippedFiles, TheMacroFileHoldsTheTemplatesOfEveryFamily)
{
    DIAGRAM_MODEL model;
    ReadShipped("macro001.tml", model);
    auto families = Families(model);
    ASSERT_EQ(families[BOX_FLOW_STEP].size(), 1u);
    EXPECT_EQ(families[BOX_FLOW_STEP][0], model.treeRoot.firstChild); // single boxes copy it
    EXPECT_EQ(families[BOX_FLOW_STEP][0]->firstChild, nullptr);
    EXPECT_EQ(families[BOX_IF].size(), 13u);   // twelve buttons and the loop
    EXPECT_EQ(families[BOX_CASE].size(), 14u);
    EXPECT_EQ(families[BOX_TREE].size(), 9u);

    // Each cluster has one repeatable box; the loop has none but a Stop.
    for (int type : {BOX_IF, BOX_CASE, BOX_TREE})
        for (size_t i = 0; i < families[type].size(); ++i)
            EXPECT_EQ(RepeatableBoxes(families[type][i]), type == BOX_IF && i == 12 ? 0 : 1) << type << " " << i;
    const BOX_NODE *loop = families[BOX_IF][12];
    ASSERT_NE(loop->firstChild, nullptr);
    ASSERT_NE(loop->firstChild->nextSibling, nullptr);
    EXPECT_TRUE(loop->firstChild->nextSibling->box->attributes.IsStop());

    // The pieces that close an If or a Case follow the branches; the Case
    // piece that adds a choice is a head with one choice.
    EXPECT_NE(families[BOX_IF][2]->FirstChildOfBranch(0), nullptr);
    EXPECT_NE(families[BOX_CASE][2]->FirstChildOfBranch(0), nullptr);
    EXPECT_EQ(families[BOX_CASE][1]->GetChildCount(), 1);
    EXPECT_TRUE(families[BOX_TREE][2]->firstChild->box->attributes.IsAssistant());
    EXPECT_EQ(families[BOX_IF][5]->box->attributes.GetClusterKind(), 14);

    // Each box has the default look of its role; the single step is a
    // plain step although it stands at the top level.
    EXPECT_EQ(families[BOX_FLOW_STEP][0]->box->attributes.shape, 0);
    EXPECT_EQ(families[BOX_IF][0]->box->attributes.shape, 1);
    EXPECT_EQ(families[BOX_CASE][0]->box->attributes.shape, 6);
    EXPECT_EQ(families[BOX_TREE][0]->box->attributes.shape, 2);
}

TEST(ShippedFiles, TheBlankTemplateIsAnEmptyDiagramWithTheDefaults)
{
    DIAGRAM_MODEL model;
    ReadShipped("shapes/General/Blank.Kvt", model);
    EXPECT_EQ(model.GetCount(), 0);
    EXPECT_EQ(model.titles.GetCount(), 0);
    EXPECT_EQ(model.fonts.GetCount(), 2);
    EXPECT_EQ(model.settings.orientation, 0);
    EXPECT_EQ(model.settings.zoom, 50);
    EXPECT_EQ(model.itemDefaults.halfWidth, 48);
    // Letter paper less one-inch margins.
    EXPECT_EQ(model.pageBreaks.pageWidth, 624);
    EXPECT_EQ(model.pageLayout.GetPageSize(), (SIZE{624, 864}));
    EXPECT_EQ(model.pageLayout.GetMargins(), (RECT{96, 96, 96, 96}));
    EXPECT_EQ(model.codePage, 1252);
}
