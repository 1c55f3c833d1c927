// The outline pane inside a document window: the keyboard focus follows the
// caret to every new line whatever pane was clicked before.
#include "canvas_fixture.h"
#include "document/wmu_messages.h"
#include "platform/ui/input_state.h"
#include "views/multi_edit_view.h"
#include "views/outline_item_edit.h"

namespace {

class OutlinePaneTest : public CanvasTest {
protected:
    void OpenOutline()
    {
        OpenSample();
        outline = dynamic_cast<MULTI_EDIT_VIEW *>(document->FindView(VIEW_KIND_OUTLINE));
        ASSERT_NE(outline, nullptr);
        PumpWaitingMessages();
    }

    // A press and release of the left button, as the toolkit delivers it.
    static void Click(Window *window, POINT at)
    {
        const LPARAM point = MAKELPARAM(at.x, at.y);
        window->SendMessage(WM_MOUSEACTIVATE, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
        window->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, point);
        window->SendMessage(WM_LBUTTONUP, 0, point);
        PumpWaitingMessages();
    }

    // Keys and characters go to the window with the keyboard focus.
    static void Key(UINT key, UINT character = 0)
    {
        if (Window *focus = Window::GetFocus()) {
            const HWND handle = focus->GetSafeHwnd();
            focus->SendMessage(WM_KEYDOWN, key, 1);
            if (character && IsWindow(handle))
                focus->SendMessage(WM_CHAR, character, 1);
        }
        PumpWaitingMessages();
    }

    static void Type(const std::string &text)
    {
        for (char c : text)
            if (Window *focus = Window::GetFocus())
                focus->SendMessage(WM_CHAR, static_cast<unsigned char>(c), 1);
        PumpWaitingMessages();
    }

    // The texts of the outline's lines, one a line.
    std::string Lines() const
    {
        std::string out;
        for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(document->model.outline))
            out += std::string(line->GetText()) + "\n";
        return out;
    }

    OUTLINE_ITEM_EDIT *LastEdit() const { return outline->GetEdit(outline->GetEditsInUse() - 1); }

    MULTI_EDIT_VIEW *outline = nullptr;
};

// The canvas clicked, then the last line reached in three ways: a click on
// its editor, the focus given to the editor without a click, the document
// window's outline pane activated again. Enter and typing fill a new line
// every time, and the focus stays with the caret.
TEST_F(OutlinePaneTest, TypingFollowsTheCaretToEveryNewLineWhateverWasClickedBefore)
{
    OpenOutline();
    const std::string before = Lines();
    const char *ways[] = {"click", "focus", "activate"};
    for (const char *way : ways) {
        SCOPED_TRACE(way);
        Click(canvas, POINT{40, 40});
        ASSERT_EQ(window->GetActiveView(), canvas);
        OUTLINE_ITEM_EDIT *last = LastEdit();
        const std::string lastText = last->GetText();
        if (std::string(way) == "click") {
            Click(last, POINT{2, 2});
        } else if (std::string(way) == "focus") {
            last->SetFocus();
            PumpWaitingMessages();
        } else {
            outline->currentEdit = outline->GetEditsInUse() - 1;
            window->SetActiveView(outline);
            PumpWaitingMessages();
            EXPECT_EQ(Window::GetFocus(), last);
        }
        Key(VK_END);
        Key(VK_RETURN, '\r');
        Type(std::string("Step ") + way);
        ASSERT_EQ(Window::GetFocus(), LastEdit());
        EXPECT_EQ(LastEdit()->GetText(), std::string("Step ") + way);
        EXPECT_EQ(LastEdit()->GetLine()->PrevLine()->GetText(), lastText);
    }
    outline->CommitFocusedEdit();
    EXPECT_EQ(Lines(), before + "Step click\nStep focus\nStep activate\n");
}

} // namespace
