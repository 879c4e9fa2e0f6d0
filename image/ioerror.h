#pragma once

// The French texts of input/output errors, shared by the HEX loader and
// the HEX writer.

#include <QString>

namespace valdrix::image {

// "Fichier introuvable", "Accès au fichier refusé", "Disque plein", ...;
// "Erreur E/S N" for a system error number without a text of its own.
QString ioErrorText(int error);

// "ce n'est pas un fichier ordinaire (tube, périphérique ou socket)", in
// lower case: it follows the file's name in the writer's message; the loader
// shows it alone, with a capital.
QString notRegularFileText();

} // namespace valdrix::image
