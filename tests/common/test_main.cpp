// Shared main of every test program: one headless QApplication, a private
// runtime folder, and a guard on the font that decides all text extents.
#include <QApplication>
#include <QFontInfo>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The built program folder, and a settings folder that is never the user's own.
    if (qgetenv("KV_PROGRAM_DIR").isEmpty())
        qputenv("KV_PROGRAM_DIR", KV_TEST_PROGRAM_DIR);
    if (qgetenv("KV_CONFIG_DIR").isEmpty())
        qputenv("KV_CONFIG_DIR", KV_TEST_CONFIG_DIR);
    QTemporaryDir runtimeDir(QDir::tempPath() + "/kv-test-runtime-XXXXXX");
    if (runtimeDir.isValid()) {
        QFile::setPermissions(runtimeDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    }
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);

    // Box sizes and line breaks come from text extents measured in "Arial".
    const QString family = QFontInfo(QFont("Arial")).family();
    if (family != "Liberation Sans") {
        std::fprintf(stderr, "FATAL: \"Arial\" resolves to \"%s\", not \"Liberation Sans\"; "
                             "install fonts-liberation2 (and not fonts-liberation 1.x or fonts-croscore).\n",
                     family.toLocal8Bit().constData());
        return 3;
    }
    return RUN_ALL_TESTS();
}
