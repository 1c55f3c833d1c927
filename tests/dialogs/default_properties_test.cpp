// The defaults dialogs and the Change Cluster Layout window: slots kept
// across box types, sizes halved, box counts kept per family, and a new
// layout given to the current cluster, which is laid out again.
#include "dialog_fixture.h"
#include "document/sample_diagram.h"
#include "dialogs/box_size_page.h"
#include "dialogs/cluster_layout_dlg.h"
#include "dialogs/default_box_properties_dlg.h"
#include "dialogs/default_box_shapes_dlg.h"
#include "dialogs/default_cluster_layout_dlg.h"
#include "dialogs/dialog_ids.h"
#include "dialogs/layout_picker_page.h"
#include "dialogs/shape_palette_page.h"
#include "document/wmu_messages.h"
#include "model/box.h"

using namespace kvtest;

namespace {

class DefaultPropertiesTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        TypeDiagram(document);
        frame.document = &document;
    }
    void TearDown() override
    {
        DialogTest::TearDown();
        frame.document = nullptr;
    }
    BOX *FirstOfType(int type)
    {
        for (BOX *box : document.model.Boxes())
            if (box->attributes.constructType == type)
                return box;
        return nullptr;
    }
    VANTO_DOC document;
};

// "If Head" edited, "Stop" shown, "If Head" again: the edit is there, and
// the result holds it in the If slot (4) and nowhere else.
TEST_F(DefaultPropertiesTest, DefaultBoxShapesKeepEachSlot)
{
    DIAGRAM_ATTR_SET set;
    set.CopyFrom(document.model.settings);
    DEFAULT_BOX_SHAPES_DLG dialog(&frame);
    dialog.SetAttributes(set);
    ASSERT_TRUE(dialog.Create(DEFAULT_BOX_SHAPES_DLG::IDD, &frame));
    SHAPE_PALETTE_PAGE *page = dialog.GetShapePage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->shape, document.model.settings.boxShapes[SLOT_FLOW_STEP]);
    page->SelectBoxType(1);
    page->shape = 11;
    page->SelectBoxType(7);
    EXPECT_EQ(page->shape, document.model.settings.boxShapes[SLOT_STOP]);
    page->SelectBoxType(1);
    EXPECT_EQ(page->shape, 11);
    dialog.Apply();
    EXPECT_EQ(dialog.GetAttributes().words[SLOT_IF_HEAD], 11);
    EXPECT_EQ(dialog.GetAttributes().words[SLOT_STOP], document.model.settings.boxShapes[SLOT_STOP]);

    // The document takes the set as one undo step and is marked modified.
    const int steps = document.undoSteps.GetCount();
    document.SetModifiedFlag(FALSE);
    EXPECT_TRUE(document.ApplyDefaultSettings(dialog.GetAttributes()));
    EXPECT_EQ(document.model.settings.boxShapes[SLOT_IF_HEAD], 11);
    EXPECT_EQ(document.undoSteps.GetCount(), steps + 1);
    EXPECT_TRUE(document.IsModified());
    EXPECT_FALSE(document.ApplyDefaultSettings(dialog.GetAttributes())) << "nothing new";
}

// A default of 48 by 24 halves opens on "Small"; 150 by 70 typed gives
// halves of 75 by 35, which new boxes take until Undo.
TEST_F(DefaultPropertiesTest, DefaultBoxPropertiesHalveTheSize)
{
    DEFAULT_BOX_PROPERTIES_DLG dialog(&frame);
    dialog.SetAttributes(document.model.itemDefaults.boxLook, document);
    dialog.SetSize(48, 24);
    ASSERT_TRUE(dialog.Create(DEFAULT_BOX_PROPERTIES_DLG::IDD, &frame));
    auto *size = static_cast<BOX_SIZE_PAGE *>(dialog.GetBoxPage(DEFAULT_BOX_PROPERTIES_DLG::PAGE_SIZE));
    EXPECT_EQ(size->choice, BOX_SIZE_PAGE::SMALL);
    size->choice = BOX_SIZE_PAGE::CUSTOM;
    size->width = 150;
    size->height = 70;
    size->ShowValues();
    size->SyncSpinners(0);
    dialog.Apply();
    EXPECT_EQ(dialog.GetSize().cx, 75);
    EXPECT_EQ(dialog.GetSize().cy, 35);
    const int before = document.model.itemDefaults.halfWidth;
    EXPECT_TRUE(document.ApplyDefaultBoxProperties(dialog.GetChanges(), dialog.GetSize()));
    EXPECT_EQ(document.model.itemDefaults.halfWidth, 75);
    EXPECT_EQ(document.model.itemDefaults.halfHeight, 35);
    document.OnEditUndo();
    EXPECT_EQ(document.model.itemDefaults.halfWidth, before) << "Undo takes the defaults back";
}

// Counts are kept per tab; OK on the Case tab stores its count; a stored
// If default outside the If family shows no choice and is kept.
TEST_F(DefaultPropertiesTest, DefaultClusterLayoutKeepsCountsPerFamily)
{
    DIAGRAM_ATTR_SET set;
    set.CopyFrom(document.model.settings);
    set.words[DIAGRAM_ATTR_SET::WORD_IF_LAYOUT] = 5;
    DEFAULT_CLUSTER_LAYOUT_DLG dialog(&frame);
    dialog.SetAttributes(set);
    ASSERT_TRUE(dialog.Create(DEFAULT_CLUSTER_LAYOUT_DLG::IDD, &frame));
    int32_t chosen = -1;
    dialog.GetPicker(0)->SendMessage(WMU_GET_LAYOUT_CHOICE, 0, reinterpret_cast<LPARAM>(&chosen));
    EXPECT_EQ(chosen, -1);

    dialog.SendDlgItemMessage(DEFAULT_CLUSTER_LAYOUT_DLG::IDC_COUNT, WMU_SPINNER_SET, 5);
    dialog.SelectPage(1);
    dialog.SelectPage(0);
    EXPECT_EQ(dialog.count, 5);
    dialog.SelectPage(1);
    dialog.SendDlgItemMessage(DEFAULT_CLUSTER_LAYOUT_DLG::IDC_COUNT, WMU_SPINNER_SET, 7);
    dialog.Apply();
    const DIAGRAM_ATTR_SET &out = dialog.GetAttributes();
    EXPECT_EQ(out.words[DIAGRAM_ATTR_SET::WORD_IF_COUNT], 5);
    EXPECT_EQ(out.words[DIAGRAM_ATTR_SET::WORD_CASE_COUNT], 7);
    EXPECT_EQ(out.words[DIAGRAM_ATTR_SET::WORD_IF_LAYOUT], 5);
    EXPECT_EQ(out.words[DIAGRAM_ATTR_SET::WORD_CASE_LAYOUT], document.model.settings.caseLayout);
}

// An If head current: the If tab is shown and enabled; a new layout
// applied reaches the head, the diagram is laid out again, one undo step.
TEST_F(DefaultPropertiesTest, ChangeClusterLayoutLaysTheClusterOutAgain)
{
    BOX *head = FirstOfType(BOX_IF);
    ASSERT_NE(head, nullptr);
    head->selected = true;
    document.currentObject.Set(0, head);
    auto *window = new CLUSTER_LAYOUT_DLG;
    ASSERT_TRUE(window->Create(CLUSTER_LAYOUT_DLG::IDD, &frame));
    toolWindows.Add(window, CLUSTER_LAYOUT_DLG::TOOL_ID);
    Pump();
    EXPECT_EQ(window->GetCurrentPage(), CLUSTER_LAYOUT_DLG::TAB_IF);
    LAYOUT_PICKER_PAGE *page = window->GetPicker(CLUSTER_LAYOUT_DLG::TAB_IF);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->GetBar().IsWindowEnabled());

    const int before = head->attributes.GetClusterKind();
    const int layout = before == 12 ? 13 : 12;
    page->SelectLayout(layout);
    const int steps = document.undoSteps.GetCount();
    window->Apply();
    EXPECT_EQ(head->attributes.GetClusterKind(), layout);
    EXPECT_EQ(document.model.settings.clusterLayout, layout);
    EXPECT_EQ(document.undoSteps.GetCount(), steps + 1);

    // A flow step current: the pages are disabled.
    BOX *step = FirstOfType(BOX_FLOW_STEP);
    document.currentObject.Set(0, step);
    window->SendMessage(WMU_REFRESH_FROM_SELECTION);
    EXPECT_FALSE(window->GetPicker(window->GetCurrentPage())->GetBar().IsWindowEnabled());
    EXPECT_EQ(document.SetClusterLayout(33), -1);
}

} // namespace
