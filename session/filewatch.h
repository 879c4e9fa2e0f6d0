#pragma once

// Tells when the HEX file on show changed on disk (it was assembled again),
// once it has settled.

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

namespace valdrix::session {

class FileChangeWatcher : public QObject {
    Q_OBJECT
public:
    explicit FileChangeWatcher(QObject* parent = nullptr);

    // Watches `path` instead of what was watched before; it is taken as
    // read as it is now.
    void watch(const QString& path);
    void stop();
    QString path() const { return path_; }

    // The file is about to be read: what it is now is what the tables will
    // hold, and no change until now is announced any more.
    void markRead();
    // The file differs from what was read (its size or one of its times
    // changed, or it is gone), whether or not the change has settled and
    // been announced.
    bool changedSinceRead() const;
    // The change as the file is now was told and kept unread (the edits of
    // the image were kept over it): changed() waits for the next change,
    // and changedSinceRead() still says that the file was not read.
    void markSeen();

    // How long the file must stay untouched before it is read: an assembler
    // writes it in several goes.
    static constexpr int kSettleMs = 250;

signals:
    // The file changed and is there to be read again. A file that was
    // removed is waited for until it comes back.
    void changed();

private:
    struct Stamp {
        bool exists = false;
        qint64 size = -1;
        QDateTime modified;
        QDateTime metadataChanged;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const QString& path);

    void onFileEvent();
    void onFolderEvent();
    void settled();
    void watchAgain();

    QFileSystemWatcher watcher_;
    QTimer settle_;
    QString path_;
    Stamp stamp_; // the file as it was when it was last read
    Stamp seen_;  // and as it was when its change was last told and kept
};

} // namespace valdrix::session
