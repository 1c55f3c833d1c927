#include "file_watch.h"
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QStringList>
#include <QTimer>

struct FileWatch::Impl {
    QFileSystemWatcher watcher;
    QTimer quiet;
    QStringList files;
    std::function<void()> changed;

    // A file replaced by a rename leaves the watch: it is taken up again.
    void Rewatch()
    {
        const QStringList watched = watcher.files();
        for (const QString &file : files)
            if (!watched.contains(file) && QFileInfo::exists(file))
                watcher.addPath(file);
        quiet.start();
    }
};

FileWatch::FileWatch() : impl(std::make_unique<Impl>())
{
    impl->quiet.setSingleShot(true);
    QObject::connect(&impl->quiet, &QTimer::timeout, &impl->quiet, [this] {
        if (impl->changed)
            impl->changed();
    });
    QObject::connect(&impl->watcher, &QFileSystemWatcher::fileChanged, &impl->quiet, [this] { impl->Rewatch(); });
    QObject::connect(&impl->watcher, &QFileSystemWatcher::directoryChanged, &impl->quiet,
                     [this] { impl->Rewatch(); });
}

FileWatch::~FileWatch() = default;

void FileWatch::Watch(const std::vector<std::string> &files, std::function<void()> changed, int quietMs)
{
    Stop();
    impl->changed = std::move(changed);
    impl->quiet.setInterval(quietMs);
    QStringList folders;
    for (const std::string &name : files) {
        const QString file = QString::fromLocal8Bit(name.c_str());
        impl->files << file;
        const QString folder = QFileInfo(file).absolutePath();
        if (!folders.contains(folder) && QFileInfo(folder).isDir())
            folders << folder;
        if (QFileInfo::exists(file))
            impl->watcher.addPath(file);
    }
    if (!folders.isEmpty())
        impl->watcher.addPaths(folders);
}

void FileWatch::Stop()
{
    impl->quiet.stop();
    if (!impl->watcher.files().isEmpty())
        impl->watcher.removePaths(impl->watcher.files());
    if (!impl->watcher.directories().isEmpty())
        impl->watcher.removePaths(impl->watcher.directories());
    impl->files.clear();
    impl->changed = nullptr;
}
