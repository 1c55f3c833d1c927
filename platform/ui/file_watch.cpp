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
    static void Connect(Impl *self);
};

// The watcher is made on first use: an owner made before the application
// object (a member of the program's application) must not make it early.
FileWatch::FileWatch() = default;

void FileWatch::Impl::Connect(FileWatch::Impl *self)
{
    self->quiet.setSingleShot(true);
    // A copy runs: the listener may watch anew, which replaces the function.
    QObject::connect(&self->quiet, &QTimer::timeout, &self->quiet, [self] {
        if (const std::function<void()> changed = self->changed)
            changed();
    });
    QObject::connect(&self->watcher, &QFileSystemWatcher::fileChanged, &self->quiet, [self] { self->Rewatch(); });
    QObject::connect(&self->watcher, &QFileSystemWatcher::directoryChanged, &self->quiet,
                     [self] { self->Rewatch(); });
}

FileWatch::~FileWatch() = default;

void FileWatch::Watch(const std::vector<std::string> &files, std::function<void()> changed, int quietMs)
{
    if (!impl) {
        impl = std::make_unique<Impl>();
        Impl::Connect(impl.get());
    }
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
    if (!impl)
        return;
    impl->quiet.stop();
    if (!impl->watcher.files().isEmpty())
        impl->watcher.removePaths(impl->watcher.files());
    if (!impl->watcher.directories().isEmpty())
        impl->watcher.removePaths(impl->watcher.directories());
    impl->files.clear();
    impl->changed = nullptr;
}
