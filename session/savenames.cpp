#include "session/savenames.h"

#include "ops/outcome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace valdrix::session {

namespace {

// A name for a read-back in `folder`, never `opened` itself.
QString readBackNameIn(const QDir& folder, const QString& opened) {
    QString name = folder.filePath(QCoreApplication::translate("valdrix::session", "lecture.hex"));
    for (int n = 2; sameFile(name, opened); ++n)
        name = folder.filePath(
            QCoreApplication::translate("valdrix::session", "lecture-%1.hex").arg(n));
    return name;
}

} // namespace

bool sameFile(const QString& one, const QString& other) {
    const QFileInfo a(one);
    const QFileInfo b(other);
    if (a.exists() && b.exists())
        return a.canonicalFilePath() == b.canonicalFilePath();
    return a.absoluteFilePath() == b.absoluteFilePath();
}

QString SaveNames::toOffer(const QString& fileName, const ImageOrigin& origin) const {
    if (!failedChoice_.isEmpty())
        return failedChoice_;
    if (!origin.isReadBack())
        return savedname_.isEmpty() ? fileName : savedname_;
    // The file on show may be that read-back itself, once saved: it was
    // not opened as a program.
    if (savedReadBack_ && !savedname_.isEmpty() &&
        (fileName.isEmpty() || !sameFile(savedname_, fileName) || showsSavedReadBack_))
        return savedname_;
    // A folder the user can write to: the one saved to last, else that of
    // the file opened, else the home folder.
    if (!savedname_.isEmpty())
        return readBackNameIn(QFileInfo(savedname_).dir(), fileName);
    if (!fileName.isEmpty() && QFileInfo(QFileInfo(fileName).absolutePath()).isWritable())
        return readBackNameIn(QFileInfo(fileName).dir(), fileName);
    return readBackNameIn(QDir::home(), fileName);
}

void SaveNames::saved(const QString& path, bool ofReadBack) {
    failedChoice_.clear();
    savedname_ = path;
    savedReadBack_ = ofReadBack;
    showsSavedReadBack_ = ofReadBack;
}

std::optional<QString> whyNotSavable(const ImageOrigin& origin, const QString& shownName,
                                     int blocksRead) {
    switch (origin.held()) {
    case Held::RefusedFile:
        return QCoreApplication::translate(
                   "valdrix::session",
                   "Le fichier %1 a été refusé : les tableaux n'en montrent qu'une "
                   "partie, qui n'est pas enregistrée.")
            .arg(shownName);
    case Held::IncompleteReadBack:
        return QCoreApplication::translate(
                   "valdrix::session",
                   "La lecture est incomplète (%1) : les tableaux ne montrent qu'une "
                   "partie du circuit, qui n'est pas enregistrée.")
            .arg(ops::blocksOutOfReadBack(blocksRead));
    case Held::Nothing:
    case Held::File:
    case Held::ReadBack:
        break;
    }
    return std::nullopt;
}

} // namespace valdrix::session
