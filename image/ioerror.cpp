#include "image/ioerror.h"

#include <cerrno>

namespace valdrix::image {

QString ioErrorText(int error) {
    switch (error) {
    case ENOENT:
        return "Fichier introuvable";
    case ENAMETOOLONG:
    case ENOTDIR:
        return "Nom de fichier incorrect";
    case EMFILE:
    case ENFILE:
        return "Trop de fichiers ouverts";
    case EACCES:
    case EPERM:
    case EISDIR:
        return "Accès au fichier refusé";
    case ENOSPC:
    case EDQUOT:
        return "Disque plein";
    case EFBIG:
        return "Fichier trop volumineux";
    case EROFS:
        return "Disque protégé en écriture";
    default:
        return QString("Erreur E/S %1").arg(error);
    }
}

QString notRegularFileText() {
    return QStringLiteral("ce n'est pas un fichier ordinaire (tube, périphérique ou socket)");
}

} // namespace valdrix::image
