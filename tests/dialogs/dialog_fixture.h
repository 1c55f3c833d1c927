// What the dialogs' tests share: an application whose main window answers
// the active document, the program's dialog positions, tool-window list and
// settings made current, and message boxes recorded instead of shown.
#pragma once
#include "dialogs/tool_window_list.h"
#include "document/vanto_doc.h"
#include "settings/app_settings.h"
#include "settings/dialog_positions.h"
#include "platform/ui/app.h"
#include "platform/ui/window.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The main frame: the active document and the selection notices it got.
class TestFrame : public Window {
public:
    LRESULT OnGetActiveDocument(WPARAM, LPARAM lParam);
    LRESULT OnSelectionChanged(WPARAM, LPARAM);
    VANTO_DOC *document = nullptr;
    int notices = 0;

protected:
    KV_DECLARE_MESSAGE_MAP()
};

class DialogTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Handles the posted messages, and those they post.
    static void Pump();
    // The window's text.
    static std::string TextOf(Window *window);

    App app{"Kestrova"};
    TestFrame frame;
    DIALOG_POSITIONS positions;
    TOOL_WINDOW_LIST toolWindows;
    APP_SETTINGS settings;
    std::vector<std::string> boxes; // the texts of the message boxes shown
    std::vector<UINT> icons;        // and their icons (MB_ICONMASK of the type)
};
