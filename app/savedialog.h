#pragma once

// The save-file dialog of Fichier > Enregistrer sous.

#include "app/opendialog.h"

#include <memory>

class QFileDialog;
class QWidget;

namespace valdrix::app {

// Qt's own dialog, in French like the rest: pre-filled with `previous`, the
// filter "hex files (*.hex)", ".hex" added to a name without a suffix, and
// a confirmation before an existing file is replaced.
std::unique_ptr<QFileDialog> createSaveDialog(QWidget* parent, const QString& previous);

// Runs that dialog modally; nothing when the user cancelled.
std::optional<QString> chooseSaveFile(QWidget* parent, const QString& previous);

} // namespace valdrix::app
