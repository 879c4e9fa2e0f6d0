#pragma once

// A HEX file dropped on the main window from a file manager.

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QMimeData;
class QWidget;

namespace valdrix::app {

// The file a drag carries when it is one local regular file (or a link to
// one) whose name ends in .hex, in any letter case; nothing otherwise.
std::optional<QString> draggedHexFile(const QMimeData* data);

// Makes `window` take such drops: the drag is refused while `canOpen` says
// no, and a drop calls `open` from the event loop once the drop is over (so
// the file manager is not kept waiting on a message box).
class HexFileDrop : public QObject {
public:
    HexFileDrop(QWidget* window, std::function<bool()> canOpen,
                std::function<void(const QString&)> open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> canOpen_;
    std::function<void(const QString&)> open_;
};

} // namespace valdrix::app
