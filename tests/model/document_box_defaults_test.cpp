// A new box takes its diagram's look for its role: the default attributes
// and size, then the shape, palette, fill colour and fill pattern of the
// role's box slot.
#include "model/document_box_defaults.h"
#include "outline_fixture.h"
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

// Settings whose eight slots can be told apart: slot s has shape 10 + s,
// palette 20 + s, fill colour 30 + s and fill pattern 1 + s.
void DistinctSlots(DIAGRAM_SETTINGS &settings)
{
    for (int slot = 0; slot < BOX_SLOT_COUNT; ++slot) {
        settings.boxShapes[slot] = int16_t(10 + slot);
        settings.boxPalettes[slot] = int16_t(20 + slot);
        settings.boxFillColors[slot] = int16_t(30 + slot);
        settings.boxFillPatterns[slot] = int16_t(1 + slot);
    }
}

// The slot whose look the box has, or -1.
int SlotOf(const BOX *box)
{
    const ITEM_ATTRIBUTES &a = box->attributes;
    const int slot = a.shape - 10;
    if (slot < 0 || slot >= BOX_SLOT_COUNT || a.palette != 20 + slot || a.fillColor != 30 + slot ||
        a.GetFillPattern() != 1 + slot)
        return -1;
    return slot;
}

// Each line of a typed outline makes a box with the look of its role.
TEST(DocumentBoxDefaults, TypedBoxesTakeTheLookOfTheirSlot)
{
    const struct {
        const char *line;
        const char *text; // of its box
        int slot;
    } cases[] = {
        {"Take the order", "Take the order", SLOT_START}, // a flow step that starts a flow
        {"  Check stock?", "Check stock?", SLOT_IF_HEAD},
        {"    (Yes) Pack", "(Yes) Pack", SLOT_CHOICE},
        {"    (No) Cancel!", "(No) Cancel!", SLOT_CHOICE}, // a branch before a Stop
        {"  Ship by:", "Ship by:", SLOT_CASE_HEAD},
        {"    (Post) Mail", "(Post) Mail", SLOT_CHOICE},
        {"  Send the invoice", "Send the invoice", SLOT_FLOW_STEP},
        {"  Done!", "Done!", SLOT_STOP},
        {"!Halt", "!Halt", SLOT_STOP}, // the Stop marker in front, at the top level
        {"Staff\\", "Staff\\", SLOT_TREE},
        {"  Clerk", "Clerk", SLOT_TREE}, // below a Tree box
        {"  &Aide", "&Aide", SLOT_ASSISTANT},
    };
    OutlineFixture f("Orders", false);
    DistinctSlots(f.model.settings);
    f.model.itemDefaults.boxLook.textColor = 5;
    f.model.itemDefaults.halfWidth = 60;
    f.model.itemDefaults.halfHeight = 30;
    for (const auto &c : cases)
        f.Type(c.line);
    f.Build();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const BOX *box = f.Box(c.text);
        ASSERT_TRUE(box);
        EXPECT_EQ(SlotOf(box), c.slot);
        EXPECT_EQ(box->attributes.textColor, 5);
        EXPECT_EQ(box->width, 60);
        EXPECT_EQ(box->height, 30);
    }
    // The look leaves the role alone: the head keeps its cluster layout.
    EXPECT_EQ(f.Box("Check stock?")->attributes.GetClusterKind(), 9);
    EXPECT_TRUE(f.Box("Done!")->attributes.IsStop());
}

// With the settings' own defaults a decision is a diamond (shape 1), a
// Case head shape 6, a Stop shape 3 and a start shape 4.
TEST(DocumentBoxDefaults, DefaultSettingsGiveTheFlowchartShapes)
{
    OutlineFixture f("Orders\nTake the order\n  Check stock?\n    (Yes) Pack\n  Ship by:\n    (Post) Mail\n  Done!");
    EXPECT_EQ(f.Box("Take the order")->attributes.shape, 4);
    EXPECT_EQ(f.Box("Check stock?")->attributes.shape, 1);
    EXPECT_EQ(f.Box("(Yes) Pack")->attributes.shape, 0);
    EXPECT_EQ(f.Box("Ship by:")->attributes.shape, 6);
    EXPECT_EQ(f.Box("Done!")->attributes.shape, 3);
}

TEST(DocumentBoxDefaults, NothingWithoutADocumentOrARole)
{
    DIAGRAM_MODEL model;
    DistinctSlots(model.settings);
    BOX box("A");
    box.width = 70;
    const ITEM_ATTRIBUTES before = box.attributes;
    ApplyDocumentBoxDefaults(&box, STYLE_DERIVED, nullptr);
    ApplyDocumentBoxDefaults(&box, 9, &model);
    ApplyDocumentBoxDefaults(&box, -1, &model);
    ApplyDocumentBoxDefaults(nullptr, STYLE_FLOW_STEP, &model);
    EXPECT_EQ(box.attributes, before);
    EXPECT_EQ(box.width, 70);
    // A start is never derived: the caller names it.
    ApplyDocumentBoxDefaults(&box, STYLE_START, &model);
    EXPECT_EQ(SlotOf(&box), SLOT_START);
    EXPECT_EQ(box.width, 48);
}

} // namespace
