#pragma once

// The file dialogs of Fichier > Ouvrir and Fichier > Enregistrer sous.

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QFileDialog;
class QWidget;

namespace valdrix::app {

// Asks for a HEX file; `previous` is the file chosen last (may be empty).
// Returns the chosen file's full path, or nothing when the user cancelled.
using FileChooser = std::function<std::optional<QString>(QWidget* parent, const QString& previous)>;

// French and English alike; shown through QCoreApplication::translate("valdrix::app", ...).
inline constexpr const char* kHexFilter = QT_TRANSLATE_NOOP("valdrix::app", "hex files (*.hex)");

// Where the open dialog starts when no file was chosen before: the sample
// programs. For a program run from its build tree, the `samples` link that
// the build puts beside it (to the source tree's samples/); for an installed
// one, share/valdrix/samples under its installation prefix. Empty when the
// folder is not there. `programFolder` is the folder of the running program.
QString samplesFolder(const QString& programFolder);
QString samplesFolder();

// Qt's own dialog (the same on every desktop): pre-filled with `previous`
// (else in samplesFolder()), accepts existing files only (a name typed for
// one that is not there is refused in the dialog), adds no extension,
// resizable, one filter that lists .hex files in any letter case.
std::unique_ptr<QFileDialog> createOpenDialog(QWidget* parent, const QString& previous);

// Runs that dialog modally.
std::optional<QString> chooseHexFile(QWidget* parent, const QString& previous);

// What the open and save dialogs share: Qt's own dialog, resizable, the one
// .hex filter, pre-filled with `previous`, else in dialogStartFolder(); an
// existing file to open, any name to save to.
std::unique_ptr<QFileDialog> createHexFileDialog(QWidget* parent, const QString& previous,
                                                 bool forSaving);
// The same settings for a dialog made elsewhere.
void setUpHexFileDialog(QFileDialog& dialog, const QString& previous, bool forSaving);
// Runs a dialog modally: the file chosen, or nothing when the user cancelled.
std::optional<QString> runFileDialog(QFileDialog& dialog);

// The save dialog never offers the samples folder, which an installed
// package keeps read-only: a name offered there is offered in the home
// folder instead.
QString outsideSamplesFolder(const QString& offered, const QString& samples = samplesFolder());

// Where the open and save dialogs start when they have no file to start
// from: the folder used last (kept between runs), if it is still there;
// empty otherwise.
QString dialogStartFolder();
// Keeps the folder of a file chosen in a dialog (or dropped) for next time.
void rememberDialogFolder(const QString& chosenFile);

// Qt's own dialog, in French like the rest: pre-filled with `previous`, the
// filter "hex files (*.hex)", ".hex" added to a name without a suffix, and
// a confirmation before an existing file is replaced.
std::unique_ptr<QFileDialog> createSaveDialog(QWidget* parent, const QString& previous);

// Runs that dialog modally; nothing when the user cancelled.
std::optional<QString> chooseSaveFile(QWidget* parent, const QString& previous);

} // namespace valdrix::app
