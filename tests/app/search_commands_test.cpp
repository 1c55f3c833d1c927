// Find, Replace, Spelling and Check Consistency from Dorvin's menus on an
// open diagram: each opens its window, and a hit in a box text is selected
// in the canvas's editor over that box.
#include "canvas_fixture.h"
#include "dialogs/find_replace_sheet.h"
#include "document/find_options.h"
#include "document/find_target.h"
#include "document/text_search.h"
#include "platform/ui/cmd_ui.h"
#include "views/multi_edit_view.h"
#include "views/outline_item_edit.h"
#include "platform/ui/property_sheet.h"
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

using SearchCommandsTest = CanvasTest;

constexpr UINT ID_FIND = 32863, ID_REPLACE = 57641;

Window *TopWindowNamed(const std::string &caption)
{
    TOOL_WINDOW_LIST *list = TOOL_WINDOW_LIST::Current();
    for (int32_t key : {VT_FindPage::TOOL_ID, VT_FindReplacePage::TOOL_ID})
        if (Window *page = list ? list->Find(key) : nullptr)
            if (Window *sheet = page->GetParent()) {
                std::string text;
                sheet->GetWindowText(text);
                if (text == caption)
                    return sheet;
            }
    return nullptr;
}

TEST_F(SearchCommandsTest, FindOpensTheSheetAndAHitIsSelectedInTheCanvasEditor)
{
    OpenSample();
    GetFindOptions() = FIND_OPTIONS();
    app->GetMainWnd()->SendMessage(WM_COMMAND, ID_FIND, 0);
    PumpWaitingMessages();
    Window *sheet = TopWindowNamed("Find and Replace");
    ASSERT_NE(sheet, nullptr);
    app->GetMainWnd()->SendMessage(WM_COMMAND, ID_REPLACE, 0); // the open sheet stays the only one
    EXPECT_TRUE(GetFindOptions().findSheetOpen);

    // "Ship it" is the third box line; its hit is selected there.
    FIND_OPTIONS &options = GetFindOptions();
    options.SetFindText("it");
    options.SetScope(FIND_SCOPE_BOX_TEXT);
    options.SetDirection(FIND_DIR_DOWN);
    DOC_FIND_CONTEXT &walker = document->GetFindContext();
    walker.SetSearchPosition(0, 0);
    TEXT_SEARCH search(walker, options, TEXT_SEARCH::STOP_AT_START);
    ASSERT_EQ(search.FindNext(true), 1);
    PumpWaitingMessages();
    int position = 0, index = 0;
    walker.GetSearchPosition(position, index);
    BOX *box = Model().Boxes()[size_t(index)];
    EXPECT_STREQ(box->GetText(), "(Yes) Ship it");
    EXPECT_EQ(position, 11);

    // The box-text editor opens over the box, which it shows without its
    // connection text "(Yes)", and the hit is selected there.
    ASSERT_TRUE(canvas->boxEdit.IsActive());
    EXPECT_EQ(canvas->boxEdit.GetObject(), box);
    EXPECT_EQ(canvas->boxEdit.ControlText(), " Ship it");
    int start = 0, end = 0;
    canvas->boxEdit.GetSel(start, end);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 8);
    sheet->DestroyWindow();
}

// Replace and Replace All end the edit the hit opened: the editor would
// otherwise keep the old text and write it back at the next keystroke.
class ReplaceTest : public CanvasTest {
protected:
    void ExpectEditorClosedAfter(UINT button)
    {
        OpenSample();
        GetFindOptions() = FIND_OPTIONS();
        FIND_OPTIONS &options = GetFindOptions();
        options.SetFindText("it");
        options.SetReplaceText("them");
        options.SetScope(FIND_SCOPE_BOX_TEXT);
        options.SetDirection(FIND_DIR_DOWN);
        document->GetFindContext().SetSearchPosition(0, 0);
        app->GetMainWnd()->SendMessage(WM_COMMAND, ID_REPLACE, 0);
        PumpWaitingMessages();
        Window *page = TOOL_WINDOW_LIST::Current()->Find(VT_FindReplacePage::TOOL_ID);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->GetSafeHwnd());
        page->SendMessage(WM_COMMAND, VT_FindPage::IDC_FIND_NEXT);
        PumpWaitingMessages();
        ASSERT_TRUE(canvas->boxEdit.IsActive());
        int position = 0, index = 0;
        document->GetFindContext().GetSearchPosition(position, index);
        BOX *box = Model().Boxes()[size_t(index)];
        ASSERT_STREQ(box->GetText(), "(Yes) Ship it");

        page->SendMessage(WM_COMMAND, button);
        PumpWaitingMessages();
        EXPECT_STREQ(box->GetText(), "(Yes) Ship them");
        EXPECT_FALSE(canvas->boxEdit.IsActive());
        page->GetParent()->DestroyWindow();
    }
};

TEST_F(ReplaceTest, ReplaceClosesTheEditorOfTheHit)
{
    ExpectEditorClosedAfter(VT_FindPage::IDC_REPLACE);
}

TEST_F(ReplaceTest, ReplaceAllClosesTheEditorOfTheHit)
{
    ExpectEditorClosedAfter(VT_FindPage::IDC_REPLACE_ALL);
}

BOOL Enabled(Window *frame, UINT id)
{
    StateCmdUI state;
    state.id = id;
    state.DoUpdate(frame, TRUE);
    return state.enabled;
}

// Ctrl+H on the diagram opens the sheet at its Find and Replace page, and
// Ctrl+F at its Find page, as the keys arrive at the canvas.
TEST_F(SearchCommandsTest, CtrlHOpensReplaceAndCtrlFFind)
{
    OpenSample();
    for (auto [key, page] : {std::pair{Qt::Key_H, 1}, std::pair{Qt::Key_F, 0}}) {
        GetFindOptions() = FIND_OPTIONS();
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
        QApplication::sendEvent(canvas->Widget(), &press);
        PumpWaitingMessages();
        auto *sheet = dynamic_cast<PropertySheet *>(TopWindowNamed("Find and Replace"));
        ASSERT_NE(sheet, nullptr) << page;
        EXPECT_EQ(sheet->GetActiveIndex(), page);
        sheet->DestroyWindow();
        PumpWaitingMessages();
    }
}

TEST_F(SearchCommandsTest, TheCommandsAreOnOnlyWithADiagram)
{
    OpenSample();
    for (UINT id : {ID_FIND, ID_REPLACE, 32834u, 33005u})
        EXPECT_EQ(Enabled(app->GetMainWnd(), id), TRUE) << id;
    document->SetModifiedFlag(FALSE);
    app->GetMainWnd()->SendMessage(WM_COMMAND, 32991, 0); // Close All
    PumpWaitingMessages();
    ASSERT_TRUE(app->GetDocTemplates().front()->GetDocuments().empty());
    for (UINT id : {ID_FIND, ID_REPLACE, 32834u, 33005u})
        EXPECT_EQ(Enabled(app->GetMainWnd(), id), FALSE) << id;
}

} // namespace
