// The Line Properties window and the drawing object windows over the
// active document: each shows the current object's look, hands back only
// what the user changed to every selected object of its kind as one undo
// step, and stays disabled while something else is current.
#include "dialog_fixture.h"
#include "document/sample_diagram.h"
#include "dialogs/dialog_ids.h"
#include "dialogs/drawing_box_page.h"
#include "dialogs/drawing_box_properties_dlg.h"
#include "dialogs/drawing_line_properties_dlg.h"
#include "dialogs/drawing_text_properties_dlg.h"
#include "dialogs/default_line_properties_dlg.h"
#include "dialogs/font_page.h"
#include "document/doc_file_fixture.h"
#include "dialogs/line_page.h"
#include "dialogs/line_properties_dlg.h"
#include "dialogs/title_properties_dlg.h"
#include "dialogs/line_text_page.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include "model/connection_line.h"
#include "model/diagram_title.h"
#include "model/outline_item.h"
#include "model/free_object.h"
#include "model/program_shapes.h"
#include "shapes/draw_globals.h"
#include "shapes/shape_library.h"
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

using namespace kvtest;

namespace {

class FormatWindowTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        savedShapes = g_shapeLibrary;
        g_shapeLibrary = nullptr;
        const char *programDir = std::getenv("KV_PROGRAM_DIR");
        ASSERT_NE(programDir, nullptr);
        ASSERT_NE(LoadProgramShapes(std::string(programDir) + "/shapes"), nullptr);
        TypeDiagram(document);
        frame.document = &document;
    }
    void TearDown() override
    {
        DialogTest::TearDown();
        frame.document = nullptr;
        FreeProgramShapes();
        g_shapeLibrary = savedShapes;
    }
    template <typename WINDOW>
    WINDOW *Open()
    {
        auto *window = new WINDOW;
        EXPECT_TRUE(window->Create(WINDOW::IDD, &frame));
        toolWindows.Add(window, WINDOW::TOOL_ID);
        Pump();
        return window;
    }
    static void Click(Window *page, int id)
    {
        page->SendDlgItemMessage(id, BM_CLICK);
        Pump();
    }
    // The user picks a colour on a page's colour button.
    static void PickColor(OBJ_PROPERTY_BASE *page, int id, int32_t index)
    {
        *page->GetColorButton(id - IDC_COLOR_BUTTON_FIRST)->GetBoundValue() = index;
        page->SendMessage(WMU_COLOR_CHOSEN, static_cast<WPARAM>(id));
        Pump();
    }
    static void PickItem(Window *page, int id, int item)
    {
        auto *combo = static_cast<ComboBox *>(page->GetDlgItem(id));
        combo->SetCurSel(item);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
        Pump();
    }
    static void Apply(Window *window)
    {
        window->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_APPLY, BN_CLICKED),
                            reinterpret_cast<LPARAM>(window->GetDlgItem(IDC_APPLY)->GetSafeHwnd()));
        Pump();
    }
    static bool Enabled(Window *page, int id) { return page->GetDlgItem(id)->IsWindowEnabled(); }

    CONNECTION_LINE *AddLine(CONNECTION_LIST &list, uint8_t kind, int type)
    {
        auto *line = new CONNECTION_LINE;
        line->kind = kind;
        line->points = {{0, 0}, {50, 50}, {90, 10}};
        line->attrs.SetLineType(type);
        list.AddTail(line);
        return line;
    }
    FREE_OBJECT *AddObject(const char *text, uint8_t fill)
    {
        auto *object = text ? new FREE_OBJECT(text) : new FREE_OBJECT(POINT{300, 40}, SIZE{100, 50});
        object->attributes.fillColor = fill;
        document.model.freeObjects.AddTail(object);
        return object;
    }
    // Makes the first item current and adds the others to the selection.
    void Select(std::initializer_list<DIAGRAM_ITEM *> items)
    {
        bool first = true;
        for (DIAGRAM_ITEM *item : items) {
            document.currentObject.Set(first ? 0 : CURRENT_OBJECT::TOGGLE, item);
            first = false;
        }
        // The frame refreshes the tool windows after a selection change.
        toolWindows.Broadcast(WMU_REFRESH_FROM_SELECTION, 0, reinterpret_cast<LPARAM>(document.currentObject.Get()));
        Pump();
    }

    VANTO_DOC document;
    SHAPE_LIBRARY *savedShapes = nullptr;
};

// The line page and the text page show the current line's look, one row
// per control and value.
TEST_F(FormatWindowTest, TheLinePagesShowTheCurrentLine)
{
    CONNECTION_LINE *line = AddLine(document.model.flowConnections, ITEM_CONNECTION, LINE_CURVED);
    LINE_ATTRS &a = line->attrs;
    a.lineColor = 9;
    a.arrowColor = 8;
    a.textColor = 36;
    a.styleWord = static_cast<uint16_t>(0x2000 | (LINE_CURVED << 8) | (3 << 4) | 2); // large, weight 3, dotted
    a.startWord = static_cast<uint16_t>(0x8000 | 0x2000 | (2 << 11) | (1 << 9) | 2); // at end, below, centred, arrow 2
    a.endWord = static_cast<uint16_t>((1 << 10) | 4);                               // arched corners, arrow 4
    Select({line});
    auto *window = Open<LINE_PROPERTIES_DLG>();
    LINE_PAGE *page = window->GetLinePage();
    LINE_TEXT_PAGE *text = window->GetTextPage();
    ASSERT_TRUE(page && text);
    EXPECT_EQ(TextOf(window), "Line Properties");
    int32_t id = 0;
    window->SendMessage(WMU_GET_TOOL_ID, 0, reinterpret_cast<LPARAM>(&id));
    EXPECT_EQ(id, 345);

    struct Check {
        Window *on;
        int id;
        bool checked;
    };
    const Check checks[] = {
        {page, 202, true},  {page, 200, false}, {page, 221, true}, {page, 212, true},
        {text, 212, true},  {text, 201, true},  {text, 221, true}, {text, 220, false},
    };
    for (const Check &c : checks)
        EXPECT_EQ(c.on->IsDlgButtonChecked(c.id) == BST_CHECKED, c.checked) << "control " << c.id;
    std::string weight;
    page->GetDlgItemText(250, weight);
    EXPECT_EQ(weight, "3");
    EXPECT_EQ(static_cast<ComboBox *>(page->GetDlgItem(560))->GetCurSel(), 2);
    EXPECT_EQ(static_cast<ComboBox *>(page->GetDlgItem(310))->GetCurSel(), 2);
    EXPECT_EQ(static_cast<ComboBox *>(page->GetDlgItem(311))->GetCurSel(), 4);
    EXPECT_EQ(*page->GetColorButton(0)->GetBoundValue(), 9);
    EXPECT_EQ(*page->GetColorButton(1)->GetBoundValue(), 8);
    EXPECT_EQ(*text->GetColorButton(0)->GetBoundValue(), 36);
}

// Two selected lines of different types: a new colour, end arrow and text
// position reach both, each keeps its own type, and it is one undo step.
TEST_F(FormatWindowTest, ApplyChangesOnlyWhatTheUserChanged)
{
    CONNECTION_LINE *straight = AddLine(document.model.flowConnections, ITEM_CONNECTION, LINE_RIGHT_ANGLED);
    CONNECTION_LINE *curved = AddLine(document.model.flowConnections, ITEM_CONNECTION, LINE_CURVED);
    curved->attrs.SetCorners(2);
    CONNECTION_LINE *other = AddLine(document.model.flowConnections, ITEM_CONNECTION, LINE_SLANTED);
    Select({straight, curved});
    ASSERT_TRUE(straight->selected && curved->selected && !other->selected);
    auto *window = Open<LINE_PROPERTIES_DLG>();
    PickColor(window->GetLinePage(), 270, 9);
    PickItem(window->GetLinePage(), 311, 3);
    Click(window->GetTextPage(), 210);
    EXPECT_TRUE(window->IsModified());
    const int steps = document.undoSteps.GetCount();
    Apply(window);

    for (CONNECTION_LINE *line : {straight, curved}) {
        EXPECT_EQ(line->attrs.lineColor, 9);
        EXPECT_EQ(line->attrs.EndArrow(), 3);
        EXPECT_EQ(line->attrs.TextPosition(), 0);
    }
    EXPECT_EQ(straight->attrs.LineType(), LINE_RIGHT_ANGLED);
    EXPECT_EQ(curved->attrs.LineType(), LINE_CURVED);
    EXPECT_EQ(straight->attrs.Corners(), 0);
    EXPECT_EQ(curved->attrs.Corners(), 2);
    EXPECT_EQ(other->attrs.lineColor, 40) << "an unselected line keeps its look";
    EXPECT_EQ(document.undoSteps.GetCount(), steps + 1);
    EXPECT_TRUE(document.IsModified());

    document.OnEditUndo();
    EXPECT_EQ(straight->attrs.lineColor, 40);
    EXPECT_EQ(curved->attrs.EndArrow(), 1);
}

// A line type no button offers loads with no type checked and is kept.
TEST_F(FormatWindowTest, AnUnofferedTypeIsKept)
{
    CONNECTION_LINE *line = AddLine(document.model.flowConnections, ITEM_CONNECTION, 0);
    Select({line});
    auto *window = Open<LINE_PROPERTIES_DLG>();
    for (int id : {200, 201, 202})
        EXPECT_NE(window->GetLinePage()->IsDlgButtonChecked(id), BST_CHECKED);
    Click(window->GetLinePage(), 211);
    Apply(window);
    EXPECT_EQ(line->attrs.ArrowSize(), 1);
    EXPECT_EQ(line->attrs.LineType(), 0);
}

// Get Default shows the document's default line look and offers Apply;
// closing then leaves the lines as they were.
TEST_F(FormatWindowTest, GetDefaultAppliesNothingByItself)
{
    CONNECTION_LINE *line = AddLine(document.model.flowConnections, ITEM_CONNECTION, LINE_CURVED);
    document.model.itemDefaults.lineLook.lineColor = 12;
    document.model.itemDefaults.lineLook.SetLineType(LINE_SLANTED);
    Select({line});
    auto *window = Open<LINE_PROPERTIES_DLG>();
    window->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GET_DEFAULT, BN_CLICKED));
    Pump();
    EXPECT_EQ(window->GetLinePage()->IsDlgButtonChecked(201), BST_CHECKED);
    EXPECT_EQ(*window->GetLinePage()->GetColorButton(0)->GetBoundValue(), 12);
    EXPECT_TRUE(window->IsModified());
    const int steps = document.undoSteps.GetCount();
    window->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
    Pump();
    EXPECT_EQ(line->attrs.LineType(), LINE_CURVED);
    EXPECT_EQ(line->attrs.lineColor, 40);
    EXPECT_EQ(document.undoSteps.GetCount(), steps);
}

// With a box current (or a drawing-tool line, which has its own window)
// both pages are disabled and Apply changes nothing.
TEST_F(FormatWindowTest, TheLineWindowIsDisabledForOtherItems)
{
    CONNECTION_LINE *tool = AddLine(document.model.drawingLines, ITEM_TOOL_LINE, LINE_SLANTED);
    for (DIAGRAM_ITEM *item : {static_cast<DIAGRAM_ITEM *>(document.model.Boxes()[0]),
                               static_cast<DIAGRAM_ITEM *>(tool)}) {
        Select({item});
        auto *window = Open<LINE_PROPERTIES_DLG>();
        EXPECT_FALSE(Enabled(window->GetLinePage(), 200));
        EXPECT_FALSE(Enabled(window->GetTextPage(), 210));
        const int steps = document.undoSteps.GetCount();
        Apply(window);
        EXPECT_EQ(document.undoSteps.GetCount(), steps);
        window->DestroyWindow();
        Pump();
    }
}

// With nothing selected every control of both pages is grey, the corner
// buttons among them, and stays so after the pages are shown again.
TEST_F(FormatWindowTest, NothingSelectedGreysEveryControl)
{
    document.currentObject.Set(0, nullptr);
    toolWindows.Broadcast(WMU_REFRESH_FROM_SELECTION, 0, 0);
    Pump();
    auto *window = Open<LINE_PROPERTIES_DLG>();
    for (int round = 0; round < 2; ++round) {
        for (Window *page : {static_cast<Window *>(window->GetLinePage()), static_cast<Window *>(window->GetTextPage())})
            for (Window *control : page->GetChildren())
                EXPECT_FALSE(control->IsWindowEnabled()) << "control " << control->GetDlgCtrlID();
        window->SelectPage(1);
        window->SelectPage(0);
        Pump();
    }
    // The corner pictures grey as the disabled texts do: no pixel of a
    // picture is darker than the disabled text colour.
    window->ShowWindow(SW_SHOW);
    for (int id = LINE_PAGE::IDC_CORNERS; id < LINE_PAGE::IDC_CORNERS + 3; ++id) {
        QWidget *button = window->GetLinePage()->GetDlgItem(id)->Widget();
        const QImage face = button->grab().toImage();
        const QColor text = button->palette().color(QPalette::Disabled, QPalette::ButtonText);
        const QRect middle(face.width() / 2 - 8, face.height() / 2 - 6, 16, 12);
        int darkest = 255;
        for (int y = middle.top(); y <= middle.bottom(); ++y)
            for (int x = middle.left(); x <= middle.right(); ++x)
                darkest = std::min(darkest, qGray(face.pixel(x, y)));
        EXPECT_GE(darkest, qGray(text.rgb()) - 8) << "corner button " << id;
    }
    window->DestroyWindow();
    Pump();
}

// The drawing-line window edits tool lines without type and corners:
// those stay as each line has them.
TEST_F(FormatWindowTest, TheDrawingLineWindowKeepsTypeAndCorners)
{
    CONNECTION_LINE *a = AddLine(document.model.drawingLines, ITEM_TOOL_LINE, LINE_SLANTED);
    CONNECTION_LINE *b = AddLine(document.model.drawingLines, ITEM_TOOL_LINE, LINE_POLYGON);
    b->attrs.SetCorners(1);
    Select({a, b});
    auto *window = Open<DRAWING_LINE_PROPERTIES_DLG>();
    Window *page = window->GetLinePage();
    EXPECT_EQ(TextOf(window), "Drawing Object Line Properties");
    for (int id : {200, 201, 202, 220, 221, 222})
        EXPECT_EQ(page->GetDlgItem(id), nullptr) << id;
    PickItem(page, 560, 1);
    Click(page, 212);
    const int steps = document.undoSteps.GetCount();
    Apply(window);
    EXPECT_EQ(document.undoSteps.GetCount(), steps + 1);
    for (CONNECTION_LINE *line : {a, b}) {
        EXPECT_EQ(line->attrs.PenStyle(), 1);
        EXPECT_EQ(line->attrs.ArrowSize(), 2);
    }
    EXPECT_EQ(a->attrs.LineType(), LINE_SLANTED);
    EXPECT_EQ(b->attrs.LineType(), LINE_POLYGON);
    EXPECT_EQ(b->attrs.Corners(), 1);

    Select({document.model.Boxes()[0]});
    EXPECT_FALSE(Enabled(page, 560));
}

// A picture object enables the drawing-box window, a text object disables
// it. A new pattern on three objects of different fills keeps each fill.
TEST_F(FormatWindowTest, TheDrawingBoxWindowEditsObjectsWithoutText)
{
    FREE_OBJECT *objects[] = {AddObject(nullptr, 1), AddObject(nullptr, 9), AddObject(nullptr, 12)};
    FREE_OBJECT *text = AddObject("Note", 1);
    Select({text});
    auto *window = Open<DRAWING_BOX_PROPERTIES_DLG>();
    DRAWING_BOX_PAGE *page = window->GetBoxPage();
    EXPECT_FALSE(Enabled(page, 311));

    Select({objects[0], objects[1], objects[2]});
    EXPECT_TRUE(Enabled(page, 311));
    EXPECT_EQ(*page->GetColorButton(0)->GetBoundValue(), objects[2]->attributes.fillColor)
        << "the current object's fill";
    PickItem(page, 311, 3);
    const int steps = document.undoSteps.GetCount();
    Apply(window);
    EXPECT_EQ(document.undoSteps.GetCount(), steps + 1);
    const int fills[] = {1, 9, 12};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(objects[i]->attributes.GetFillPattern(), 3);
        EXPECT_EQ(objects[i]->attributes.fillColor, fills[i]);
    }
    EXPECT_EQ(text->attributes.GetFillPattern(), 0);

    PickColor(page, 271, 36); // the border colour
    Apply(window);
    for (FREE_OBJECT *object : objects)
        EXPECT_EQ(object->attributes.lineColor, 36);
}

// The text window is enabled for objects with text only; a new text
// colour reaches every selected text object and keeps each one's fill.
TEST_F(FormatWindowTest, TheDrawingTextWindowEditsObjectsWithText)
{
    FREE_OBJECT *picture = AddObject(nullptr, 1);
    FREE_OBJECT *notes[] = {AddObject("One", 9), AddObject("Two", 12)};
    Select({picture});
    auto *window = Open<DRAWING_TEXT_PROPERTIES_DLG>();
    FONT_PAGE *page = window->GetFontPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(TextOf(window), "Drawing Object Text Properties");
    EXPECT_FALSE(Enabled(page, 270));

    Select({notes[0], notes[1]});
    EXPECT_TRUE(Enabled(page, 270));
    PickColor(page, 270, 36);
    const int steps = document.undoSteps.GetCount();
    Apply(window);
    EXPECT_EQ(document.undoSteps.GetCount(), steps + 1);
    EXPECT_EQ(notes[0]->attributes.textColor, 36);
    EXPECT_EQ(notes[1]->attributes.textColor, 36);
    EXPECT_EQ(notes[0]->attributes.fillColor, 9);
    EXPECT_EQ(notes[1]->attributes.fillColor, 12);
    EXPECT_NE(picture->attributes.textColor, 36);
}

// Title Properties edits the title, current itself or through its outline
// line: the colour chosen goes to the title alone; with a box current the
// page is disabled.
TEST_F(FormatWindowTest, TheTitleWindowEditsTheTitle)
{
    auto *title = new DIAGRAM_TITLE("Orders");
    document.model.titles.AddTail(title);
    OUTLINE_ITEM *titleLine = document.model.outline.FirstLine();
    ASSERT_NE(titleLine, nullptr);
    titleLine->Link(title);
    BOX *box = document.model.Boxes().front();
    Select({box});
    auto *window = Open<TITLE_PROPERTIES_DLG>();
    FONT_PAGE *page = window->GetFontPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(TextOf(window), "Diagram Title Properties");
    EXPECT_FALSE(Enabled(page, 270));

    const int32_t boxColor = box->attributes.textColor;
    for (const int32_t color : {36, 12}) {
        Select({color == 36 ? static_cast<DIAGRAM_ITEM *>(title) : titleLine});
        ASSERT_TRUE(Enabled(page, 270)) << color;
        PickColor(page, 270, color);
        document.SetModifiedFlag(FALSE);
        Apply(window);
        EXPECT_EQ(title->attributes.textColor, color);
        EXPECT_EQ(box->attributes.textColor, boxColor);
        EXPECT_TRUE(document.IsModified());
    }
}

// Default Line Properties: the changed colour and type become the look of
// new lines as one undo step, kept in the saved diagram; the lines there
// stay as they were, and the values left alone keep the old defaults.
TEST_F(FormatWindowTest, DefaultLinePropertiesAreKeptWithTheDiagram)
{
    const LINE_ATTRS before = document.model.itemDefaults.lineLook;
    CONNECTION_LINE *line = static_cast<CONNECTION_LINE *>(document.model.flowConnections.GetHead());
    ASSERT_NE(line, nullptr);
    const LINE_ATTRS lineBefore = line->attrs;
    DEFAULT_LINE_PROPERTIES_DLG dialog(&frame);
    dialog.SetAttributes(before, document);
    ASSERT_TRUE(dialog.Create(DEFAULT_LINE_PROPERTIES_DLG::IDD, &frame));
    EXPECT_EQ(TextOf(&dialog), "Default Line Properties");
    LINE_PAGE *page = dialog.GetLinePage();
    ASSERT_NE(page, nullptr);
    PickColor(page, LINE_PAGE::IDC_LINE_COLOR, 12);
    Click(page, LINE_PAGE::IDC_TYPE + 2); // curved
    dialog.Apply();

    const int steps = document.undoSteps.GetCount();
    document.SetModifiedFlag(FALSE);
    ASSERT_TRUE(document.ApplyDefaultLineProperties(dialog.GetAttributes()));
    const LINE_ATTRS &look = document.model.itemDefaults.lineLook;
    EXPECT_EQ(look.lineColor, 12);
    EXPECT_EQ(look.LineType(), LINE_CURVED);
    EXPECT_EQ(look.arrowColor, before.arrowColor);
    EXPECT_EQ(look.startWord, before.startWord);
    EXPECT_EQ(document.undoSteps.GetCount(), steps + 1);
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(line->attrs, lineBefore);
    EXPECT_FALSE(document.ApplyDefaultLineProperties(dialog.GetAttributes())) << "nothing new";

    DIAGRAM_MODEL reread;
    Load(Save(document.model), reread);
    EXPECT_EQ(reread.itemDefaults.lineLook, look);

    document.OnEditUndo();
    EXPECT_EQ(document.model.itemDefaults.lineLook, before);
}

} // namespace
