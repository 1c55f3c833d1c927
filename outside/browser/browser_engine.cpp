/*
 * Starts from the values already in the environment and adds only what is absent, so calling
 * Prepare for each dialog leaves the same settings.
 */
#include "browser_engine.h"
#include <QByteArray>
#include <QtGlobal>
#include <unistd.h>

namespace {

void AddFlag(QByteArray &flags, const QByteArray &flag)
{
    if (flags.contains(flag))
        return;
    if (!flags.isEmpty())
        flags += ' ';
    flags += flag;
}

} // namespace

bool BrowserEngine::SandboxCanRun(unsigned effectiveUser)
{
    return effectiveUser != 0;
}

void BrowserEngine::Prepare()
{
    // A value the user set, even 0, is kept.
    if (!SandboxCanRun(geteuid()) && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    AddFlag(flags, "--disable-gpu");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}
