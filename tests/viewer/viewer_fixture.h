// Starting and ending the viewer's application object in a test: each test
// has its own settings folder, records the message boxes and cancels the
// dialogs unless a test answers them, and can write a document to open.
#pragma once
#include "viewer/viewer_app.h"
#include "common/test_util.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_box.h"
#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class DECORATED_FRAME;
class VANTO_DOC;

class ViewerTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<VIEWER_APP> Start(const std::vector<std::string> &arguments, BOOL &started);
    std::unique_ptr<VIEWER_APP> Start(const std::vector<std::string> &arguments = {});
    // Closes the main frame and ends the application as the program's end does.
    void Exit(std::unique_ptr<VIEWER_APP> &app);

    DECORATED_FRAME *Frame(VIEWER_APP &app) const;
    VANTO_DOC *ActiveDocument(VIEWER_APP &app) const;
    // The command ids of a menu and its submenus, in order.
    static std::vector<UINT> CommandsOf(Menu &menu);

    // A flowchart with notes on its second box and two attachments on its
    // third, written as the main program writes it.
    std::string WriteSampleDocument(const std::string &name);
    // A copy of the shipped Welcome template under a diagram's name.
    std::string CopyShippedTemplate(const std::string &name);

    // The file's bytes and modification time, to compare before and after.
    struct FileState {
        std::vector<uint8_t> bytes;
        std::filesystem::file_time_type time;
        bool operator==(const FileState &) const = default;
    };
    static FileState StateOf(const std::string &path);

    kvtest::TempFolder config;
    kvtest::TempFolder files;
    std::vector<MessageBoxRequest> boxes;
    // How the next common dialogs end (IDCANCEL unless a test answers them).
    std::function<INT_PTR(CommonDialog &)> commonDialog;

private:
    std::string savedConfig;
};
