#include "app/desktop/filedrop.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace valdrix::app {

std::optional<QString> draggedHexFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls())
        return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return std::nullopt;
    const QString path = urls.front().toLocalFile();
    if (!path.endsWith(QLatin1String(".hex"), Qt::CaseInsensitive))
        return std::nullopt;
    // A folder (or a device, a FIFO) may be named x.hex too: it cannot be
    // loaded, and would be watched as if it were the file on show.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

HexFileDrop::HexFileDrop(QWidget* window, std::function<bool()> canOpen,
                         std::function<void(const QString&)> open)
    : QObject(window), canOpen_(std::move(canOpen)), open_(std::move(open)) {
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

bool HexFileDrop::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (canOpen_() && draggedHexFile(drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const std::optional<QString> path = draggedHexFile(drop->mimeData());
        if (!path || !canOpen_()) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        QTimer::singleShot(0, this, [this, file = *path] {
            if (canOpen_())
                open_(file);
        });
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace valdrix::app
