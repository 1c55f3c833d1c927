// Dorvin on the desktop: /Regserver and /Unregserver write and remove its
// desktop entry, file types and icons in a private home, and a second
// "dorvin FILE" hands the file to the running program over the session bus
// (that test runs in its own entry under dbus-run-session, KV_SHELL_BUS set).
#include "canvas_fixture.h"
#include "common/test_util.h"
#include "program_process.h"
#include "platform/ui/desktop_registration.h"
#include "platform/ui/message_loop.h"
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string ReadText(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program in the home; its exit code, -1 when it did not end.
int RunDorvin(const kvtest::TempFolder &home, const QStringList &arguments, const char *path = KV_DORVIN_PATH)
{
    return kvtest::RunProgram(kvtest::ProgramEnvironment(home), arguments, path).status;
}

// The desktop entry that opens a file named like this, read from the files
// as the desktop's tools read them: the type whose glob matches, then an
// entry listing that type.
std::string HandlerOf(const std::string &dataHome, const std::string &extension)
{
    for (const auto &package : std::filesystem::directory_iterator(dataHome + "/mime/packages")) {
        const std::string xml = ReadText(package.path().string());
        const size_t glob = xml.find("<glob pattern=\"*" + extension + "\"/>");
        if (glob == std::string::npos)
            continue;
        const size_t open = xml.rfind("<mime-type type=\"", glob) + 17;
        const std::string type = xml.substr(open, xml.find('"', open) - open);
        for (const auto &entry : std::filesystem::directory_iterator(dataHome + "/applications"))
            if (ReadText(entry.path().string()).find("MimeType=" + type + ";") != std::string::npos ||
                ReadText(entry.path().string()).find(";" + type + ";") != std::string::npos)
                return entry.path().filename().string();
    }
    return {};
}

} // namespace

TEST(DesktopRegistration, RegserverWritesAndUnregserverRemovesExactlyItsFiles)
{
    kvtest::TempFolder home;
    const std::string data = home.File(".local/share");
    std::filesystem::create_directories(data + "/applications");
    std::ofstream(data + "/applications/other.desktop") << "[Desktop Entry]\nName=Other\n";

    ASSERT_EQ(RunDorvin(home, {"/Regserver"}), 0);
    const DESKTOP_PROGRAM dorvin = DIAGRAM_APP::DesktopDescription(KV_DORVIN_PATH);
    for (const auto &[path, contents] : DesktopFiles(dorvin))
        EXPECT_EQ(ReadText(data + "/" + path), contents) << path;
    const std::string entry = ReadText(data + "/applications/kestrova-dorvin.desktop");
    EXPECT_NE(entry.find("Exec=" KV_DORVIN_PATH " %f\n"), std::string::npos) << entry;
    EXPECT_FALSE(IconResourceText(128).empty());
    EXPECT_EQ(HandlerOf(data, ".kvm"), "kestrova-dorvin.desktop");
    EXPECT_EQ(HandlerOf(data, ".kvt"), "kestrova-dorvin.desktop");
    EXPECT_EQ(HandlerOf(data, ".kvp"), "kestrova-dorvin.desktop");
    EXPECT_EQ(HandlerOf(data, ".kvo"), ""); // not read: not claimed
    if (!QStandardPaths::findExecutable("update-mime-database").isEmpty()) {
        // The MIME database now knows the name.
        EXPECT_NE(ReadText(data + "/mime/globs2").find("application/x-kestrova-diagram:*.kvm"), std::string::npos);
    }
    if (!QStandardPaths::findExecutable("xdg-mime").isEmpty()) {
        QProcess query;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", QString::fromStdString(home.Path()));
        env.remove("XDG_DATA_HOME");
        query.setProcessEnvironment(env);
        query.start("xdg-mime", {"query", "default", "application/x-kestrova-diagram"});
        ASSERT_TRUE(query.waitForFinished(10000));
        EXPECT_EQ(query.readAllStandardOutput().trimmed().toStdString(), "kestrova-dorvin.desktop");
    }

    ASSERT_EQ(RunDorvin(home, {"/Unregserver"}), 0);
    for (const auto &file : DesktopFiles(dorvin))
        EXPECT_FALSE(std::filesystem::exists(data + "/" + file.first)) << file.first;
    EXPECT_TRUE(std::filesystem::exists(data + "/applications/other.desktop"));
    EXPECT_EQ(RunDorvin(home, {"/Unregister"}), 0); // nothing left to remove
}

TEST(DesktopRegistration, GorvaRegistersItsPalettes)
{
    kvtest::TempFolder home;
    const std::string data = home.File(".local/share");
    const char *gorva = KV_BUILD_PROGRAM_DIR "/gorva";
    ASSERT_EQ(RunDorvin(home, {"/Regserver"}, gorva), 0);
    EXPECT_EQ(HandlerOf(data, ".shp"), "kestrova-gorva.desktop");
    EXPECT_NE(ReadText(data + "/applications/kestrova-gorva.desktop").find(std::string("Exec=") + gorva + " %f\n"),
              std::string::npos);
    ASSERT_EQ(RunDorvin(home, {"/Unregister"}, gorva), 0);
    EXPECT_FALSE(std::filesystem::exists(data + "/applications/kestrova-gorva.desktop"));
    EXPECT_FALSE(std::filesystem::exists(data + "/mime/packages/kestrova-gorva.xml"));
}

// An install script registers without a screen and without a session bus:
// no toolkit starts (it would abort without its screen, or start a bus).
TEST(DesktopRegistration, RegistersWithoutAScreenOrABus)
{
    for (const char *display : {"", ":4711"}) { // none, and one that is not there
        SCOPED_TRACE(display);
        kvtest::TempFolder home;
        QProcessEnvironment env = kvtest::ProgramEnvironment(home, false);
        env.remove("QT_QPA_PLATFORM");
        env.remove("WAYLAND_DISPLAY");
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        env.insert("DISPLAY", display);
        const kvtest::ProgramRun registered = kvtest::RunProgram(env, {"/Regserver"});
        EXPECT_EQ(registered.status, 0) << registered.said;
        const std::string entry = home.File(".local/share/applications/kestrova-dorvin.desktop");
        EXPECT_TRUE(std::filesystem::exists(entry));
        const kvtest::ProgramRun removed = kvtest::RunProgram(env, {"/Unregserver"});
        EXPECT_EQ(removed.status, 0) << removed.said;
        EXPECT_FALSE(std::filesystem::exists(entry));
    }
}

// Names with characters the Exec key reserves are quoted; nothing else changes.
TEST(DesktopRegistration, ExecQuotesAReservedCharacter)
{
    DESKTOP_PROGRAM program{"p", "P", "", "/opt/my apps/dorvin", "", {}};
    const auto files = DesktopFiles(program);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(files[0].second.find("Exec=\"/opt/my apps/dorvin\" %f\n"), std::string::npos);
}

class ShellOpenTest : public CanvasTest {
protected:
    void SetUp() override
    {
        if (!std::getenv("KV_SHELL_BUS"))
            GTEST_SKIP() << "runs under dbus-run-session only";
        CanvasTest::SetUp();
    }

    // Pumps the running program's messages until the second start ends.
    void WaitForTheEnd(QProcess &second)
    {
        for (int i = 0; i < 600 && second.state() != QProcess::NotRunning; ++i) {
            PumpWaitingMessages();
            QCoreApplication::processEvents();
            second.waitForFinished(50);
        }
    }
    // Pumps until a document of the path is open; whether one is.
    bool WaitForDocument(const std::string &path)
    {
        const auto &documents = app->GetDocTemplates().front()->GetDocuments();
        for (int i = 0; i < 200; ++i) {
            if (std::any_of(documents.begin(), documents.end(),
                            [&](Document *opened) { return opened->GetPathName() == path; }))
                return true;
            PumpWaitingMessages();
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        return false;
    }
    kvtest::TempFolder home;
};

// The second start ends once the running program has the file, which then
// opens there: an absolute path, a name in Latin-1 bytes (not UTF-8) and a
// relative name beginning with '-'. The shell starts the second program, so
// that the bytes of the name reach it as they are.
TEST_F(ShellOpenTest, ASecondStartHandsItsFileToTheRunningProgram)
{
    StartLarge();
    PumpWaitingMessages();
    kvtest::TempFolder files;
    const std::string latin1 = files.File("caf\xe9.kvm"), dashed = files.File("-odd name.kvm");
    std::filesystem::copy_file(samplePath, latin1);
    std::filesystem::copy_file(samplePath, dashed);
    const struct {
        QString argument; // as the shell's printf writes it
        std::string opened;
    } cases[] = {
        {QString::fromStdString(samplePath), samplePath},
        {"caf\\351.kvm", latin1},
        {"\\055odd name.kvm", dashed}, // printf would take a leading '-' for an option
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.opened);
        QProcess second;
        second.setWorkingDirectory(QString::fromStdString(files.Path()));
        ASSERT_TRUE(kvtest::StartProgram(second, kvtest::ProgramEnvironment(home),
                                         {"-c", "exec \"$0\" \"$(printf '" + c.argument + "')\"", KV_DORVIN_PATH},
                                         "/bin/sh"));
        WaitForTheEnd(second);
        ASSERT_EQ(second.state(), QProcess::NotRunning);
        EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
        EXPECT_TRUE(WaitForDocument(c.opened));
    }
    EXPECT_TRUE(boxes.empty());
}

// What the running program says about a file it cannot open stays with it:
// the second start has ended before the message is answered.
TEST_F(ShellOpenTest, TheMessageForABadFileStaysWithTheRunningProgram)
{
    StartLarge();
    PumpWaitingMessages();
    QProcess second;
    bool endedBeforeTheAnswer = false;
    SetMessageBoxScript([&](const MessageBoxRequest &request) {
        boxes.push_back(request);
        endedBeforeTheAnswer = second.waitForFinished(10000);
        return IDOK;
    });
    ASSERT_TRUE(kvtest::StartProgram(second, kvtest::ProgramEnvironment(home), {QString::fromStdString(config.File("missing.kvm"))}));
    for (int i = 0; i < 400 && boxes.empty(); ++i) {
        PumpWaitingMessages();
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.front().text.find("missing.kvm"), std::string::npos) << boxes.front().text;
    EXPECT_TRUE(endedBeforeTheAnswer);
    EXPECT_EQ(second.exitCode(), 0);
}

// The second start waits for the running program however long it is busy,
// and never opens a second copy of the file: when that program ends before
// it answers, the second start says so and ends with 1.
TEST_F(ShellOpenTest, ASecondStartWhoseProgramEndsBeforeAnsweringSaysSo)
{
    QProcess first;
    ASSERT_TRUE(kvtest::StartProgram(first, kvtest::ProgramEnvironment(home), {QString::fromStdString(samplePath)}));
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    for (int i = 0; i < 400 && !bus->isServiceRegistered(DIAGRAM_APP::SHELL_SERVICE); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(bus->isServiceRegistered(DIAGRAM_APP::SHELL_SERVICE));
    ::kill(pid_t(first.processId()), SIGSTOP); // busy
    QProcess second;
    kvtest::TempFolder secondHome;
    ASSERT_TRUE(kvtest::StartProgram(second, kvtest::ProgramEnvironment(secondHome), {QString::fromStdString(samplePath)}));
    EXPECT_FALSE(second.waitForFinished(3000)); // still waiting for the busy program
    first.kill();
    first.waitForFinished(5000);
    const kvtest::ProgramRun run = kvtest::FinishProgram(second, 10000);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.said.find("could not be handed over"), std::string::npos) << run.said;
}
