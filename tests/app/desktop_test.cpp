// Dorvin on the desktop: /Regserver and /Unregserver write and remove its
// desktop entry, file types and icons in a private home, and a second
// "dorvin FILE" hands the file to the running program over the session bus
// (that test runs in its own entry under dbus-run-session, KV_SHELL_BUS set).
#include "canvas_fixture.h"
#include "common/test_util.h"
#include "platform/ui/desktop_registration.h"
#include "platform/ui/message_loop.h"
#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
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
int RunDorvin(const kvtest::TempFolder &home, const QStringList &arguments, QProcess *program = nullptr,
              const char *path = KV_DORVIN_PATH)
{
    QProcess own;
    QProcess &run = program ? *program : own;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString(home.Path()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(home.File(".config")));
    env.remove("XDG_DATA_HOME");
    env.remove("KV_CONFIG_DIR");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    run.setProcessEnvironment(env);
    run.start(path, arguments);
    if (!run.waitForStarted(10000))
        return -1;
    if (program)
        return 0;
    if (!run.waitForFinished(30000))
        return -1;
    return run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -1;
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
    ASSERT_EQ(RunDorvin(home, {"/Regserver"}, nullptr, gorva), 0);
    EXPECT_EQ(HandlerOf(data, ".shp"), "kestrova-gorva.desktop");
    EXPECT_NE(ReadText(data + "/applications/kestrova-gorva.desktop").find(std::string("Exec=") + gorva + " %f\n"),
              std::string::npos);
    ASSERT_EQ(RunDorvin(home, {"/Unregister"}, nullptr, gorva), 0);
    EXPECT_FALSE(std::filesystem::exists(data + "/applications/kestrova-gorva.desktop"));
    EXPECT_FALSE(std::filesystem::exists(data + "/mime/packages/kestrova-gorva.xml"));
}

// Names with characters the Exec key reserves are quoted; nothing else changes.
TEST(DesktopRegistration, ExecQuotesAReservedCharacter)
{
    DESKTOP_PROGRAM program{"p", "P", "", "/opt/my apps/dorvin", "", {}};
    const auto files = DesktopFiles(program);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(files[0].second.find("Exec=\"/opt/my apps/dorvin\" %f\n"), std::string::npos);
}

class ShellOpenTest : public CanvasTest {};

TEST_F(ShellOpenTest, ASecondStartHandsItsFileToTheRunningProgram)
{
    if (!std::getenv("KV_SHELL_BUS"))
        GTEST_SKIP() << "runs under dbus-run-session only";
    StartLarge();
    PumpWaitingMessages();
    const auto &documents = app->GetDocTemplates().front()->GetDocuments();
    const size_t before = documents.size();
    kvtest::TempFolder home;
    QProcess second;
    ASSERT_EQ(RunDorvin(home, {QString::fromStdString(samplePath)}, &second), 0);
    // The running program answers from its message loop.
    for (int i = 0; i < 600 && second.state() != QProcess::NotRunning; ++i) {
        PumpWaitingMessages();
        QCoreApplication::processEvents();
        second.waitForFinished(50);
    }
    ASSERT_EQ(second.state(), QProcess::NotRunning);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_GT(documents.size(), before);
    EXPECT_TRUE(std::any_of(documents.begin(), documents.end(),
                            [&](Document *opened) { return opened->GetPathName() == samplePath; }));
}
