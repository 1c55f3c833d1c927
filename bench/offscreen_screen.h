// The benchmarks that open Dorvin's document window run on the toolkit's
// offscreen screen, 800 x 600 by default: this makes it 1920 x 1200 at 96
// dots per inch, so that the window is as large as on a desktop. The screen's
// description is written into the given folder; a platform already chosen
// in the environment is left alone.
#pragma once
#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace kvbench {

inline void UseLargeOffscreenScreen(const QDir &folder)
{
    if (!qgetenv("QT_QPA_PLATFORM").isEmpty())
        return;
    const QString config = folder.filePath("screen.json");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1200,
                  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
}

} // namespace kvbench
