// The web engine keeps its sandbox for every ordinary user; only the
// superuser, for whom the sandbox refuses to start, runs without it.
#include "outside/browser/browser_engine.h"
#include <QByteArray>
#include <QtGlobal>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(BrowserEngineTest, SandboxOffOnlyForTheSuperuser)
{
    EXPECT_FALSE(BrowserEngine::SandboxCanRun(0));
    for (unsigned user : {1u, 1000u, 65534u})
        EXPECT_TRUE(BrowserEngine::SandboxCanRun(user)) << user;
}

TEST(BrowserEngineTest, PrepareTurnsTheSandboxOffOnlyWhereItCannotRun)
{
    const QByteArray saved = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    BrowserEngine::Prepare();
    EXPECT_EQ(!qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"), geteuid() == 0);
    if (saved.isNull())
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    else
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", saved);
}
