// The program folder's dorvin run as a child process, as a user or a script
// runs it: in a private home, on the offscreen platform unless told
// otherwise, never for longer than a time limit (a program still running
// then is killed and counts as hung).
#pragma once
#include "common/test_util.h"
#include <QProcess>
#include <QStringList>
#include <string>

namespace kvtest {

struct ProgramRun {
    int status = -1; // the exit code; -1 when it did not end in time or crashed
    std::string said; // on standard error
};

// The environment of a run in the home: its own settings and data folders.
inline QProcessEnvironment ProgramEnvironment(const TempFolder &home, bool offscreen = true)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString(home.Path()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(home.File(".config")));
    env.remove("XDG_DATA_HOME");
    env.remove("KV_CONFIG_DIR");
    if (offscreen)
        env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

// Starts the program; false when it could not be started.
inline bool StartProgram(QProcess &run, const QProcessEnvironment &env, const QStringList &arguments,
                         const char *path = KV_DORVIN_PATH)
{
    run.setProcessEnvironment(env);
    run.start(path, arguments);
    return run.waitForStarted(10000);
}

// Waits for the program's end for at most the limit; a program still
// running then is killed.
inline ProgramRun FinishProgram(QProcess &run, int limitMs = 30000)
{
    ProgramRun result;
    if (!run.waitForFinished(limitMs)) {
        run.kill();
        run.waitForFinished(5000);
    } else if (run.exitStatus() == QProcess::NormalExit) {
        result.status = run.exitCode();
    }
    result.said = run.readAllStandardError().toStdString();
    return result;
}

inline ProgramRun RunProgram(const QProcessEnvironment &env, const QStringList &arguments,
                             const char *path = KV_DORVIN_PATH, int limitMs = 30000)
{
    QProcess run;
    if (!StartProgram(run, env, arguments, path))
        return {};
    return FinishProgram(run, limitMs);
}

} // namespace kvtest
