// An outline view on a document of its own, in a frame that is the
// application's main window, driven by the messages the keyboard sends.
// The outline is written as indented text, two blanks a level, the first
// line the title; the keys are a list of steps:
//
//   "{@2:5}"   the caret to shown line 2, after 5 characters
//   "{Enter}", "{S-Enter}", "{Tab}", "{S-Tab}", "{BS}", "{Del}",
//   "{Up}", "{Down}", "{Left}", "{Right}", "{Home}", "{End}"
//   "{cmd:32784}"  a command sent to the main frame
//   "{drag:1:3}"   a drag with the left button from shown line 1 to line 3
//   any other text is typed character by character
#pragma once
#include "common/outline_text.h"
#include "common/test_util.h"
#include "document/vanto_doc.h"
#include "model/tree_fixture.h"
#include "views/multi_edit_view.h"
#include "views/outline_item_edit.h"
#include "platform/ui/app.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/input_state.h"
#include "platform/ui/message_loop.h"
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kvtest {

class OutlineViewFixture {
public:
    explicit OutlineViewFixture(const std::string &outline)
    {
        doc = new VANTO_DOC;
        doc->autoDelete = FALSE;
        if (doc->undoFilePath.empty()) {
            doc->undoFilePath = folder.File("undo1.und");
            WriteBytes(doc->undoFilePath, {});
        }
        Fill(outline);
        frame = new FrameWnd;
        frame->Create(nullptr, "Outline", WS_OVERLAPPEDWINDOW, RECT{0, 0, 640, 480}, nullptr, 0);
        CreateContext context;
        context.newViewClass = KV_RUNTIME_CLASS(MULTI_EDIT_VIEW);
        context.currentDoc = doc;
        view = static_cast<MULTI_EDIT_VIEW *>(frame->CreateView(&context));
        frame->SetActiveView(view);
        frame->RecalcLayout();
        frame->ShowWindow(SW_SHOW);
        app.mainWindow = frame;
        view->OnInitialUpdate();
        PumpWaitingMessages();
    }

    ~OutlineViewFixture()
    {
        app.mainWindow = nullptr;
        frame->DestroyWindow();
        PumpWaitingMessages();
        delete doc;
    }

    OutlineViewFixture(const OutlineViewFixture &) = delete;
    OutlineViewFixture &operator=(const OutlineViewFixture &) = delete;

    void Run(const std::vector<std::string> &steps)
    {
        for (const std::string &step : steps)
            Step(step);
    }

    // The focused line is left: its text is committed as on losing the focus.
    void Leave()
    {
        view->CommitFocusedEdit();
        PumpWaitingMessages();
    }

    std::string Outline() const
    {
        std::string out;
        for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(doc->model.outline))
            out += std::string(size_t(std::max(0, int(line->level))) * 2, ' ') + line->GetText() + "\n";
        return out;
    }

    std::string Tree() const { return Shape(&doc->model.treeRoot); }

    // The texts the shown edit windows hold, one a line.
    std::string Shown() const
    {
        std::string out;
        for (int i = 0; i < view->GetEditsInUse(); ++i)
            out += view->GetEdit(i)->GetText() + "\n";
        return out;
    }

    App app{"Outline"};
    TempFolder folder;
    VANTO_DOC *doc = nullptr;
    FrameWnd *frame = nullptr;
    MULTI_EDIT_VIEW *view = nullptr;

private:
    void Fill(const std::string &text)
    {
        kvtest::FillOutline(doc->model.outline, text);
        doc->model.outline.SyncGotoLines();
        doc->model.outline.BuildBoxArray();
        doc->model.outline.BuildTree();
    }

    void Key(UINT key, bool shift, UINT character)
    {
        SetKeyStateForTest(VK_SHIFT, shift);
        if (Window *focus = Window::GetFocus()) {
            const HWND handle = focus->GetSafeHwnd();
            focus->SendMessage(WM_KEYDOWN, key, 1);
            if (character && IsWindow(handle))
                focus->SendMessage(WM_CHAR, character, 1);
        }
        SetKeyStateForTest(VK_SHIFT, false);
        PumpWaitingMessages();
    }

    void Step(const std::string &step)
    {
        static const std::map<std::string, std::pair<UINT, UINT>> keys = {
            {"{Enter}", {VK_RETURN, '\r'}}, {"{Tab}", {VK_TAB, '\t'}}, {"{BS}", {VK_BACK, '\b'}},
            {"{Del}", {VK_DELETE, 0}},      {"{Up}", {VK_UP, 0}},      {"{Down}", {VK_DOWN, 0}},
            {"{Left}", {VK_LEFT, 0}},       {"{Right}", {VK_RIGHT, 0}}, {"{Home}", {VK_HOME, 0}},
            {"{End}", {VK_END, 0}},
        };
        if (step.rfind("{S-", 0) == 0) {
            std::string name(1, '{');
            name.append(step, 3, std::string::npos);
            const auto &key = keys.at(name);
            Key(key.first, true, key.second);
        } else if (const auto found = keys.find(step); found != keys.end()) {
            Key(found->second.first, false, found->second.second);
        } else if (step.rfind("{@", 0) == 0) {
            const size_t colon = step.find(':');
            PutCaret(std::stoi(step.substr(2, colon - 2)), std::stoi(step.substr(colon + 1)));
        } else if (step.rfind("{drag:", 0) == 0) {
            const size_t colon = step.find(':', 6);
            Drag(std::stoi(step.substr(6, colon - 6)), std::stoi(step.substr(colon + 1)));
        } else if (step.rfind("{cmd:", 0) == 0) {
            frame->PostMessage(WM_COMMAND, WPARAM(std::stoi(step.substr(5))), 0);
            PumpWaitingMessages();
        } else {
            for (char c : step)
                if (Window *focus = Window::GetFocus())
                    focus->SendMessage(WM_CHAR, static_cast<unsigned char>(c), 1);
            PumpWaitingMessages();
        }
    }

    // The button goes down at the start of one window and up in the middle
    // of the other's row.
    void Drag(int from, int to)
    {
        OUTLINE_ITEM_EDIT *start = view->GetEdit(from);
        OUTLINE_ITEM_EDIT *end = view->GetEdit(to);
        RECT rect;
        end->GetWindowRect(&rect);
        POINT point{rect.left + 2, (rect.top + rect.bottom) / 2};
        start->ScreenToClient(&point);
        start->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
        start->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        start->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
        PumpWaitingMessages();
    }

    void PutCaret(int shownLine, int caret)
    {
        OUTLINE_ITEM_EDIT *edit = view->GetEdit(shownLine);
        if (!edit)
            return;
        edit->SetFocus();
        PumpWaitingMessages();
        view->currentEdit = shownLine;
        view->MakeCurrent(edit->GetLine(), 0);
        edit->SetSel(caret, caret);
    }
};

} // namespace kvtest
