#pragma once

// The questions the window asks before it goes on: what to do with edits
// not saved when the image on show is about to be replaced or the program
// ends (Enregistrer / Ignorer / Annuler), and whether to program an image
// that protects the chip. Each is a function the window holds, so that
// tests answer it instead of a modal box.

#include "session/chipsession.h"

#include <QString>

#include <functional>

class QWidget;

namespace valdrix::app {

using EditsQuestion = std::function<session::ChipSession::EditsAnswer(QWidget* parent)>;
using ProtectionQuestion = std::function<bool(QWidget* parent, const QString& warning)>;

// The modal boxes themselves.
session::ChipSession::EditsAnswer askAboutEdits(QWidget* parent);
// True to program: `warning` says what the protection means.
bool askToProtect(QWidget* parent, const QString& warning);

} // namespace valdrix::app
