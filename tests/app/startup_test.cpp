// Start-up and exit of the application object: the settings written at the
// end of a complete start are what the next start reads; a start by OLE
// ends at once and writes nothing; the command line decides whether the
// start goes on, and a failed start's exit status; the splash closes from idle time; a damaged hive is kept
// aside and the start goes on with defaults.
#include "app_fixture.h"
#include "common/app_run.h"
#include "app/decorated_frame.h"
#include "common/pdf_probe.h"
#include "common/test_util.h"
#include "document/sample_diagram.h"
#include "platform/ui/print_dc.h"
#include "dialogs/change_dir_dlg.h"
#include "platform/ui/common_dialogs.h"
#include "document/vanto_doc.h"
#include "outside/workbook/ui/book_control.h"
#include "platform/gdi/color_palette.h"
#include "shapes/draw_globals.h"
#include "platform/ui/clipboard_formats.h"
#include "platform/ui/system_metrics.h"
#include "shapes/shape_library.h"
#include "platform/registry.h"
#include "platform/ui/message_loop.h"
#include <QCoreApplication>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

bool HasFileStartingWith(const std::string &folder, const std::string &prefix)
{
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(prefix))
            return true;
    return false;
}

TEST_F(AppTest, SettingsWrittenAtExitAreReadByTheNextStart)
{
    auto app = Start();
    ASSERT_TRUE(app->startCompleted);
    EXPECT_NE(dynamic_cast<DECORATED_FRAME *>(app->GetMainWnd()), nullptr);
    EXPECT_EQ(app->clipboardFormat, RegisterClipboardFormat("internal kestrova 4.0 format"));
    EXPECT_GE(app->clipboardFormat, 0xC000u);
    EXPECT_EQ(app->settings.GetProgramKey(), "Software\\HALVERN\\KESTROVA\\Kestrova 5.1");
    ASSERT_NE(g_shapeLibrary, nullptr);
    EXPECT_GT(g_shapeLibrary->shapes.GetCount(), 0); // the palettes of the program folder
    EXPECT_EQ(app->settings.productLaunched, 0);
    // The clipboard's hidden workbook lives under the frame, never shown.
    HIDDEN_BOOK_DLG &hidden = app->clipboard.hiddenBook;
    ASSERT_NE(hidden.GetBook(), nullptr);
    EXPECT_FALSE(hidden.IsWindowVisible());
    EXPECT_EQ(hidden.GetParent(), app->GetMainWnd());
    EXPECT_GE(hidden.GetBook()->Book().SheetCount(), 1);
    ASSERT_EQ(app->cursors.GetCount(), 30);
    EXPECT_EQ(app->cursors.Get(30), app->cursors.Get(0)); // past the end: the arrow
    EXPECT_NE(app->cursors.Get(1), app->cursors.Get(0));

    app->settings.zoomLevel = 75;
    app->settings.GetPreferences().general.userName = "Ann Lee";
    app->settings.GetPreferences().outline.commentStart = "<";
    app->settings.GetPreferences().warnings[3] = 1;
    app->dialogPositions.SetPosition(344, 120, 240);
    Exit(app);

    app = Start();
    EXPECT_EQ(app->settings.zoomLevel, 75);
    EXPECT_EQ(app->settings.GetPreferences().general.userName, "Ann Lee");
    EXPECT_EQ(GetOutlinePrefs().commentStart, "<"); // what the model's text parser reads
    EXPECT_EQ(app->settings.GetPreferences().warnings[3], 1);
    EXPECT_EQ(app->settings.productLaunched, 1);
    int x = 0, y = 0;
    app->dialogPositions.GetPosition(344, x, y);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 240);
    Exit(app);
    EXPECT_EQ(g_shapeLibrary, nullptr);
}

// The program serves no embedding: a start for it ends at once: no
// splash, no window, nothing written.
TEST_F(AppTest, StartByOleEndsAndSavesNothing)
{
    BOOL started = TRUE;
    auto app = Start({"/Embedding"}, started);
    EXPECT_FALSE(started);
    EXPECT_EQ(app->startedByOle, 1);
    EXPECT_FALSE(IsWindow(app->splash.GetSafeHwnd()));
    EXPECT_EQ(app->GetMainWnd(), nullptr);
    EXPECT_EQ(app->startCompleted, 0);
    app->settings.zoomLevel = 150;
    Exit(app);

    app = Start();
    EXPECT_EQ(app->settings.zoomLevel, 50);
    Exit(app);
}

// The program's exit status: a start that fails ends with 1 and says why
// on standard error; an unregistration has done its work and ends with 0.
TEST_F(AppTest, FailedStartsExitWithAStatusAndSayWhy)
{
    kvtest::TempFolder files;
    const std::string plan = files.File("plan.kvm");
    kvtest::WriteBytes(plan, {});
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char *said; // on standard error
    } cases[] = {
        {{"/Embedding"}, 1, "dorvin: started for embedding, which this build does not serve."},
        {{"-Automation"}, 1, "dorvin: could not serve Automation on the session bus."},
        {{"/p", plan}, 1, " could not be opened."},
        {{"/pt", plan, "No Such Printer", "driver", "port"}, 1,
         "dorvin: the printer \"No Such Printer\" is not installed; "},
        {{"plan.doc"}, 1, "dorvin: plan.doc could not be opened."},
        {{plan}, 1, " could not be opened."}, // a file of no bytes
        {{"/Unregserver"}, 0, ""}, // removes what it registered (desktop_test.cpp)
    };
    // No session bus: a start for Automation cannot serve and ends (this
    // process has not connected to a bus before).
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.front());
        std::vector<std::string> words{"/opt/kestrova/dorvin"};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        std::vector<char *> argv;
        for (std::string &word : words)
            argv.push_back(word.data());
        auto app = std::make_unique<DIAGRAM_APP>();
        testing::internal::CaptureStderr();
        const int status = app->Main(int(argv.size()), argv.data());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status);
        if (*c.said)
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
        else
            EXPECT_EQ(said, "");
        EXPECT_EQ(app->startCompleted, 0);
        app.reset();
        PumpWaitingMessages();
        ResetRegistryState();
    }
}

// The program's exit status and what it said on standard error when run
// with those arguments after its name.
int RunProgram(std::vector<std::string> words, std::string &said)
{
    return kvtest::RunProgram<DIAGRAM_APP>("/opt/kestrova/dorvin", std::move(words), said);
}

// /p prints the file without a dialog and ends; with no printer installed
// the pages go into the PDF file beside the document, and the program says
// where.
TEST_F(AppTest, PrintSwitchPrintsTheFileAndEnds)
{
    if (PrintDC::HasPrinter())
        GTEST_SKIP() << "a printer is installed: /p would print on it";
    kvtest::TempFolder files;
    const std::string plan = files.File("plan.kvm"), pdf = files.File("plan.pdf");
    {
        VANTO_DOC document;
        ASSERT_TRUE(document.OnNewDocument());
        kvtest::TypeDiagram(document);
        ASSERT_TRUE(document.OnSaveDocument(plan.c_str()));
    }
    std::string said;
    EXPECT_EQ(RunProgram({"/p", plan}, said), 0);
    EXPECT_NE(said.find("printing into " + pdf), std::string::npos) << said;
    for (const MessageBoxRequest &box : boxes)
        ADD_FAILURE() << "asked: " << box.text;
    ASSERT_EQ(kvtest::PdfPageCount(pdf), 1);
    const std::string text = kvtest::PdfPageText(pdf, 1);
    for (const char *box : {"Take the order", "In stock?", "Ship it", "Reorder", "Send the invoice"})
        EXPECT_NE(text.find(box), std::string::npos) << box << " in\n" << text;

    // A second unattended print keeps the first PDF and takes the next free name.
    const std::vector<uint8_t> firstBytes = kvtest::ReadBytes(pdf);
    EXPECT_EQ(RunProgram({"/p", plan}, said), 0);
    const std::string second = files.File("plan (2).pdf");
    EXPECT_NE(said.find("printing into " + second), std::string::npos) << said;
    EXPECT_EQ(kvtest::ReadBytes(pdf), firstBytes);
    EXPECT_EQ(kvtest::PdfPageCount(second), 1);
}

// /p with a file that is missing or damaged: what failed goes to standard
// error and the program ends with 1, asking nothing and showing no window,
// so that a print script never waits.
TEST_F(AppTest, PrintSwitchWithABadFileSaysWhyAndEnds)
{
    kvtest::TempFolder files;
    const std::string damaged = files.File("damaged.kvm");
    kvtest::WriteBytes(damaged, std::vector<uint8_t>(700, 0x5A));
    for (const std::string &file : {files.File("missing.kvm"), damaged}) {
        SCOPED_TRACE(file);
        boxes.clear();
        std::string said;
        EXPECT_EQ(RunProgram({"/p", file}, said), 1);
        EXPECT_NE(said.find("dorvin: " + file + " could not be opened."), std::string::npos) << said;
        // What failed is said too, before the file is given up.
        EXPECT_GT(std::count(said.begin(), said.end(), '\n'), 1) << said;
        for (const MessageBoxRequest &box : boxes)
            ADD_FAILURE() << "asked: " << box.text;
    }
}

// What the command line makes of the start.
TEST_F(AppTest, CommandLineDecidesTheStart)
{
    kvtest::TempFolder kvm;
    {
        VANTO_DOC plan;
        ASSERT_TRUE(plan.OnNewDocument());
        ASSERT_TRUE(plan.OnSaveDocument(kvm.File("plan.kvm").c_str()));
    }
    const struct {
        std::vector<std::string> arguments;
        bool started;
        int32_t byOle;
    } cases[] = {
        {{}, true, 0},
        {{"-Automation"}, false, 1},
        {{"/dde"}, true, 0},
        {{"plan.doc"}, false, 0},      // an extension no one opens ends the start
        {{"notes."}, false, 0},        // a name ending in a dot too
        {{"/Unregserver"}, false, 0},  // unregisters and ends
        {{"missing.kvm"}, false, 0},   // a document that cannot be opened
        {{kvm.File("plan.kvm")}, true, 0},
    };
    for (const auto &c : cases) {
        const std::string label = c.arguments.empty() ? "(none)" : c.arguments.front();
        BOOL started = FALSE;
        auto app = Start(c.arguments, started);
        EXPECT_EQ(static_cast<bool>(started), c.started) << label;
        EXPECT_EQ(app->startedByOle, c.byOle) << label;
        Exit(app);
    }
}

TEST_F(AppTest, SplashIsAPopUpThatClosesAtTheFirstIdleCallAfter2500Ms)
{
    DWORD now = 1000;
    SetTickCountSource([&now] { return now; });
    auto app = Start();
    ASSERT_TRUE(IsWindow(app->splash.GetSafeHwnd()));
    // A pop-up over everything, with no title bar.
    const Qt::WindowFlags flags = app->splash.Widget()->windowFlags();
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    now += 2500;
    EXPECT_TRUE(app->OnIdle(5)); // still shown: idle time goes on
    EXPECT_TRUE(IsWindow(app->splash.GetSafeHwnd()));
    now += 1;
    app->OnIdle(5);
    EXPECT_FALSE(IsWindow(app->splash.GetSafeHwnd()));
    SetTickCountSource({});
    Exit(app);
}

TEST_F(AppTest, DamagedHiveIsKeptAsideAndDefaultsApply)
{
    {
        std::ofstream hive(ConfigFile("user.reg"));
        hive << "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\HALVERN\\KESTROVA\\Kestrova 5.1\\Properties\\Flags]\n"
                "\"ZoomLevel\"=dword:zz\n";
    }
    auto app = Start();
    EXPECT_TRUE(app->startCompleted);
    EXPECT_EQ(app->settings.zoomLevel, 50);
    EXPECT_TRUE(HasFileStartingWith(config.Path(), "user.reg.damaged-"));
    app->settings.zoomLevel = 100;
    Exit(app);

    app = Start();
    EXPECT_EQ(app->settings.zoomLevel, 100); // a fresh hive was written
    Exit(app);
}

// A program folder without the shapes folder: the user is asked, and No ends the start.
TEST_F(AppTest, MissingShapesFolderAnsweredNoEndsTheStart)
{
    kvtest::TempFolder program;
    const std::string saved = std::getenv("KV_PROGRAM_DIR");
    setenv("KV_PROGRAM_DIR", program.Path().c_str(), 1);
    answer = IDNO;
    BOOL started = TRUE;
    auto app = Start({}, started);
    setenv("KV_PROGRAM_DIR", saved.c_str(), 1);
    EXPECT_FALSE(started);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Shapes Directory doesn't exist.\nWould you like to select a different directory?");
    EXPECT_EQ(boxes[1].text, "Shapes Directory doesn't exist.");
    Exit(app);
}

// Answered Yes, the Change Directory dialog asks for the shapes folder:
// a folder picked with Modify is used; OK without one ends the start, as
// the folder is still missing.
TEST_F(AppTest, MissingShapesFolderIsAskedForWithChangeDirectory)
{
    kvtest::TempFolder program, chosen;
    const std::string saved = std::getenv("KV_PROGRAM_DIR");
    setenv("KV_PROGRAM_DIR", program.Path().c_str(), 1);
    answer = IDYES;
    SetCommonDialogScript([&](CommonDialog &dialog) {
        auto *picker = dynamic_cast<FolderDialog *>(&dialog);
        if (!picker)
            return INT_PTR(IDCANCEL);
        picker->folder = chosen.Path();
        return INT_PTR(IDOK);
    });
    for (bool modify : {false, true}) { // a completed start keeps its folder
        boxes.clear();
        std::vector<std::string> kinds;
        SetModalDialogScript([&](Dialog &dialog) {
            auto *change = dynamic_cast<CHANGE_DIR_DLG *>(&dialog);
            if (!change) {
                dialog.SendMessage(WM_COMMAND, IDCANCEL);
                return;
            }
            kinds.push_back(change->kindName);
            if (modify)
                change->SendMessage(WM_COMMAND, MAKEWPARAM(CHANGE_DIR_DLG::IDC_MODIFY, BN_CLICKED), 0);
            change->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        });
        BOOL started = FALSE;
        auto app = Start({}, started);
        EXPECT_EQ(started, modify ? TRUE : FALSE);
        ASSERT_FALSE(kinds.empty());
        EXPECT_EQ(kinds[0], "Shapes");
        if (modify)
            EXPECT_EQ(*app->settings.GetDirectory(DIR_SHAPES), chosen.Path());
        else
            EXPECT_EQ(boxes.back().text, "Shapes Directory doesn't exist.");
        Exit(app);
    }
    SetCommonDialogScript({});
    setenv("KV_PROGRAM_DIR", saved.c_str(), 1);
}

// The macro file and the palettes are not needed to start.
TEST_F(AppTest, MissingMacroFileAndPalettesDoNotStopTheStart)
{
    kvtest::TempFolder program;
    std::filesystem::create_directory(program.File("shapes"));
    const std::string saved = std::getenv("KV_PROGRAM_DIR");
    setenv("KV_PROGRAM_DIR", program.Path().c_str(), 1);
    auto app = Start();
    setenv("KV_PROGRAM_DIR", saved.c_str(), 1);
    EXPECT_TRUE(app->startCompleted);
    EXPECT_TRUE(boxes.empty());
    ASSERT_NE(g_shapeLibrary, nullptr);
    EXPECT_EQ(g_shapeLibrary->shapes.GetCount(), 0);
    Exit(app);
}

// The palettes are loaded again when the shapes folder setting changes and
// when a palette file there is saved anew (by Gorva), without a restart;
// while nothing changed nothing is reloaded.
TEST_F(AppTest, PalettesFollowTheShapesFolderAndItsFiles)
{
    auto app = Start();
    ASSERT_NE(g_shapeLibrary, nullptr);
    const int shipped = g_shapeLibrary->shapes.GetCount();
    const std::string programShapes = *app->settings.GetDirectory(DIR_SHAPES);
    EXPECT_FALSE(app->ReloadShapePalettes());

    kvtest::TempFolder shapes;
    for (const char *file : {"shape001.shp", "arrow001.shp", "conn001.shp"})
        std::filesystem::copy_file(programShapes + "/" + file, shapes.File(file));
    app->settings.GetPreferences().directories.folders[2] = shapes.Path();
    EXPECT_TRUE(app->ReloadShapePalettes());
    EXPECT_EQ(g_shapeLibrary->shapes.GetCount(), shipped);
    EXPECT_FALSE(app->ReloadShapePalettes());

    // A palette saved over the old one, as a save replaces it: the watch
    // reloads it a moment later.
    const std::string fewer = shapes.File("fewer.shp");
    std::filesystem::copy_file(programShapes + "/arrow001.shp", fewer);
    std::filesystem::rename(fewer, shapes.File("shape001.shp"));
    for (int wait = 0; wait < 60 && g_shapeLibrary->shapes.GetCount() == shipped; ++wait) {
        QThread::msleep(50);
        PumpWaitingMessages();
        QCoreApplication::processEvents();
    }
    EXPECT_NE(g_shapeLibrary->shapes.GetCount(), shipped);
    Exit(app);
}

TEST_F(AppTest, MacroFileOfTheBuildIsRead)
{
    auto app = Start();
    std::string path;
    app->settings.MakePath(DIR_PROGRAM, "macro001.tml", path);
    EXPECT_EQ(app->macroLibrary.LoadFile(path), 0);
    EXPECT_EQ(app->macroLibrary.LoadFile(path + ".missing"), -1);
    Exit(app);
}

} // namespace
