#include "image/ioerror.h"

#include <QCoreApplication>

#include <cerrno>

namespace valdrix::image {

QString ioErrorText(int error) {
    switch (error) {
    case ENOENT:
        return QCoreApplication::translate("valdrix::image", "Fichier introuvable");
    case ENAMETOOLONG:
    case ENOTDIR:
        return QCoreApplication::translate("valdrix::image", "Nom de fichier incorrect");
    case EMFILE:
    case ENFILE:
        return QCoreApplication::translate("valdrix::image", "Trop de fichiers ouverts");
    case EACCES:
    case EPERM:
    case EISDIR:
        return QCoreApplication::translate("valdrix::image", "Accès au fichier refusé");
    case ENOSPC:
#ifdef EDQUOT // no disk quotas on Windows
    case EDQUOT:
#endif
        return QCoreApplication::translate("valdrix::image", "Disque plein");
    case EFBIG:
        return QCoreApplication::translate("valdrix::image", "Fichier trop volumineux");
    case EROFS:
        return QCoreApplication::translate("valdrix::image", "Disque protégé en écriture");
    default:
        return QCoreApplication::translate("valdrix::image", "Erreur E/S %1").arg(error);
    }
}

QString notRegularFileText() {
    return QCoreApplication::translate(
        "valdrix::image", "ce n'est pas un fichier ordinaire (tube, périphérique ou socket)");
}

} // namespace valdrix::image
