#include "session/filewatch.h"

#include <QFileInfo>

namespace valdrix::session {

FileChangeWatcher::FileChangeWatcher(QObject* parent) : QObject(parent) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &FileChangeWatcher::settled);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &FileChangeWatcher::onFileEvent);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this,
            &FileChangeWatcher::onFolderEvent);
}

void FileChangeWatcher::watch(const QString& path) {
    stop();
    path_ = QFileInfo(path).absoluteFilePath();
    stamp_ = stampOf(path_);
    seen_ = stamp_;
    watchAgain();
}

void FileChangeWatcher::stop() {
    settle_.stop();
    const QStringList watched = watcher_.files() + watcher_.directories();
    if (!watched.isEmpty())
        watcher_.removePaths(watched);
    path_.clear();
}

void FileChangeWatcher::markRead() {
    settle_.stop();
    stamp_ = stampOf(path_);
    seen_ = stamp_;
}

void FileChangeWatcher::markSeen() {
    settle_.stop();
    seen_ = stampOf(path_);
}

bool FileChangeWatcher::changedSinceRead() const {
    return !path_.isEmpty() && stampOf(path_) != stamp_;
}

FileChangeWatcher::Stamp FileChangeWatcher::stampOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {true, info.size(), info.lastModified(),
            info.fileTime(QFileDevice::FileMetadataChangeTime)};
}

// An editor or an assembler may replace the file (remove it, write a new
// one): the watch on the old one ends with it, so the folder is watched too
// and the file is watched again whenever it is there.
void FileChangeWatcher::watchAgain() {
    if (path_.isEmpty())
        return;
    const QString folder = QFileInfo(path_).absolutePath();
    if (!watcher_.directories().contains(folder) && QFileInfo(folder).isDir())
        watcher_.addPath(folder);
    if (!watcher_.files().contains(path_) && QFileInfo::exists(path_))
        watcher_.addPath(path_);
}

// Reading the file (the load itself) may be announced too, as a change of
// its access time: only a new size or time of change counts, in settled().
void FileChangeWatcher::onFileEvent() {
    watchAgain();
    settle_.start();
}

void FileChangeWatcher::onFolderEvent() {
    // Another file of the folder, most often; settled() tells.
    watchAgain();
    settle_.start();
}

void FileChangeWatcher::settled() {
    watchAgain();
    const Stamp now = stampOf(path_);
    if (!now.exists)
        return; // removed: it is read again when it comes back
    // The stamp moves on when the file is read (markRead()): a change that
    // could not be read yet (a command was running) is announced again.
    if (now != stamp_ && now != seen_)
        emit changed();
}

} // namespace valdrix::session
