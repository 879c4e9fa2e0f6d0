#pragma once

// The questions the window asks before it goes on: what to do with edits
// not saved when the image on show is about to be replaced or the program
// ends (Enregistrer / Ignorer / Annuler); what to do with them when the
// file on show changed on disk (Recharger / Garder les modifications); whether
// to write over that changed file; and whether to program an image that
// protects the chip. Each is a function the window holds, so that tests
// answer it instead of a modal box.

#include "session/chipsession.h"

#include <QString>

#include <functional>

class QWidget;

namespace valdrix::app {

using EditsQuestion = std::function<session::ChipSession::EditsAnswer(QWidget* parent)>;
using ProtectionQuestion = std::function<bool(QWidget* parent, const QString& warning)>;
// `path` is the file on show; `canCancel` offers Annuler too (a command
// waits on the answer).
using ChangedFileQuestion = std::function<session::ChipSession::ChangedFileAnswer(
    QWidget* parent, const QString& path, bool canCancel)>;
// Whether to stop the programmer command running and close the window:
// `agreed` is called once the user agrees. The box does not wait for the
// answer (a modal box would hold the command's waits until it closes), so
// the command goes on while it is asked.
using StopQuestion = std::function<void(QWidget* parent, std::function<void()> agreed)>;
// True to write the image over `path`, which changed on disk.
using OverwriteQuestion = std::function<bool(QWidget* parent, const QString& path)>;

// The modal boxes themselves.
session::ChipSession::EditsAnswer askAboutEdits(QWidget* parent);
session::ChipSession::ChangedFileAnswer askAboutChangedFile(QWidget* parent, const QString& path,
                                                            bool canCancel);
bool askToOverwriteChangedFile(QWidget* parent, const QString& path);
// True to program: `warning` says what the protection means.
bool askToProtect(QWidget* parent, const QString& warning);
void askToStopAndClose(QWidget* parent, std::function<void()> agreed);

} // namespace valdrix::app
