#pragma once

// The program's message boxes: a warning or an information for the outcome
// of a command, and the error box of the top-level error handler.

#include <QString>

#include <functional>

class QMessageBox;

namespace valdrix::app {

enum class MessageKind { Warning, Information, Error };

using MessageHook = std::function<void(MessageKind kind, QString text, QString caption)>;

// Shows the message and returns when it has been closed. Warnings and
// informations have their fixed captions ("Avertissement", "Information");
// an error carries the caption it is given (the application's title).
void showMessage(MessageKind kind, const QString& text, const QString& caption = {});

// Replaces what showMessage() does (tests record the messages instead of
// blocking on a modal box); an empty hook restores the message box.
// Returns the hook that was in place.
MessageHook setMessageHook(MessageHook hook);

// The modal message box itself: centred on the screen, the icon of its kind,
// the text as plain text, one "OK" button that Enter and Escape press too,
// wide enough for its caption.
void showMessageBox(MessageKind kind, const QString& text, const QString& caption);

// A box with a short text is as narrow as that text, and the desktop then
// cuts its caption in the title bar ("Infor… tion"): the box is made at
// least as wide as its caption in a title bar's bold font, with room for
// the title bar's icon and buttons. Called once the box has its texts and
// buttons, before it is shown.
void fitCaption(QMessageBox& box);
// The width fitCaption() gives a box at least.
int captionWidth(const QMessageBox& box);

} // namespace valdrix::app
