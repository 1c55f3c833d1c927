/*
 * Runs the viewer inside a test process with its settings redirected to a temporary folder and its
 * dialogs answered by scripts. SetUp has to install both before Start creates the application, and
 * Exit has to come before TearDown removes them. Tests reach the running program through its main
 * window, which also answers the query for the active document. Sample files are built from a
 * model in memory, and StateOf takes snapshots that show whether viewing touched a file.
 */
#include "viewer_fixture.h"
#include "common/app_run.h"
#include "common/outline_text.h"
#include "app/decorated_frame.h"
#include "document/document_file.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/diagram_model.h"
#include "platform/archive.h"
#include "platform/file_replace.h"
#include "platform/folders.h"
#include "platform/mem_file.h"
#include "platform/registry.h"
#include "document/wmu_messages.h"
#include "platform/ui/dialog.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_loop.h"
#include <cstdlib>
#include <filesystem>

void ViewerTest::SetUp()
{
    // Copied into a string at once, since the setenv below may invalidate the pointer getenv
    // returned.
    if (const char *old = std::getenv("KV_CONFIG_DIR"))
        savedConfig = old;
    setenv("KV_CONFIG_DIR", config.Path().c_str(), 1);
    ResetRegistryState();
    SetModalDialogScript([](Dialog &dialog) { dialog.SendMessage(WM_COMMAND, IDCANCEL); });
    // Looks up commonDialog when a dialog opens, so a test can assign it after SetUp, even while
    // the application runs.
    SetCommonDialogScript([this](CommonDialog &dialog) -> INT_PTR {
        return commonDialog ? commonDialog(dialog) : IDCANCEL;
    });
    SetMessageBoxScript([this](const MessageBoxRequest &request) {
        boxes.push_back(request);
        return DefaultMessageBoxAnswer(request.type);
    });
}

void ViewerTest::TearDown()
{
    // The scripts capture this fixture, so they must go before it is destroyed.
    SetModalDialogScript({});
    SetCommonDialogScript({});
    SetMessageBoxScript({});
    ResetRegistryState();
    setenv("KV_CONFIG_DIR", savedConfig.c_str(), 1);
}

std::unique_ptr<VIEWER_APP> ViewerTest::Start(const std::vector<std::string> &arguments, BOOL &started)
{
    return kvtest::StartApplication<VIEWER_APP>(arguments, started);
}

std::unique_ptr<VIEWER_APP> ViewerTest::Start(const std::vector<std::string> &arguments)
{
    BOOL started = FALSE;
    auto app = Start(arguments, started);
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(started);
    return app;
}

void ViewerTest::Exit(std::unique_ptr<VIEWER_APP> &app)
{
    kvtest::EndApplication(app);
}

DECORATED_FRAME *ViewerTest::Frame(VIEWER_APP &app) const
{
    return dynamic_cast<DECORATED_FRAME *>(app.mainWindow);
}

VANTO_DOC *ViewerTest::ActiveDocument(VIEWER_APP &app) const
{
    // The window's handler fills this in through the pointer sent as LPARAM; it stays null without
    // a main window.
    VANTO_DOC *document = nullptr;
    if (app.mainWindow)
        app.mainWindow->SendMessage(WMU_GET_ACTIVE_DOCUMENT, 0, reinterpret_cast<LPARAM>(&document));
    return document;
}

// Walks depth first: Open, a popup holding A and B, a separator and Exit give Open, A, B, Exit.
// Items with id 0 are skipped.
std::vector<UINT> ViewerTest::CommandsOf(Menu &menu)
{
    std::vector<UINT> ids;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        if (Menu *sub = menu.GetSubMenu(i)) {
            const std::vector<UINT> inner = CommandsOf(*sub);
            ids.insert(ids.end(), inner.begin(), inner.end());
        } else if (const UINT id = menu.GetMenuItemID(i); id != 0) {
            ids.push_back(id);
        }
    }
    return ids;
}

std::string ViewerTest::WriteSampleDocument(const std::string &name)
{
    DIAGRAM_MODEL model;
    model.fonts.AddDefaultFonts();
    model.ApplyPrinterPageLayout();
    kvtest::FillOutline(model.outline, "Orders\n"
                                       "  Take the order\n"
                                       "  In stock?\n"
                                       "    (Yes) Ship it\n"
                                       "    (No) Reorder\n"
                                       "  Send the invoice\n");
    model.outline.SyncGotoLines();
    model.outline.BuildTree();
    model.Rebuild(0);
    const auto boxes = model.Boxes();
    if (boxes.size() > 2) {
        // Each attachment ends with ";" and has "&&&" between its fields, so nine "&" leave the
        // fields after the target empty and no "#" marks a default.
        boxes[1]->SetNotes("Check the customer's credit first.");
        boxes[2]->SetAttachments("stock.txt&&&&&&&&&;https://stock.example/&&&&&&&&&;");
    }
    MemFile file;
    Archive ar(file, Archive::store);
    WriteDocumentFile(ar, model);
    // Closed before Detach, so that everything written has reached the memory file.
    ar.Close();
    const std::string path = files.File(name);
    SaveFileSafely(path, file.Detach());
    return path;
}

std::string ViewerTest::CopyShippedTemplate(const std::string &name)
{
    const std::string path = files.File(name);
    // Throws if the name already exists in the folder.
    std::filesystem::copy_file(JoinPath(JoinPath(JoinPath(GetProgramFolder(), "shapes"), "General"),
                                        "Blank Flow Chart.KVT"),
                               path);
    return path;
}

ViewerTest::FileState ViewerTest::StateOf(const std::string &path)
{
    FileState state;
    state.bytes = kvtest::ReadBytes(path);
    // The time also reveals a rewrite with identical bytes.
    state.time = std::filesystem::last_write_time(path);
    return state;
}
