#include "app/dialogs/languageformats.h"

#include <QFileSystemModel>
#include <QLocale>

namespace valdrix::app {

namespace {

// QFileSystemModel's columns.
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;

} // namespace

QVariant LanguageFormats::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files || role != Qt::DisplayRole ||
        (index.column() != kSizeColumn && index.column() != kDateColumn))
        return QIdentityProxyModel::data(index, role);
    const QFileInfo file = files->fileInfo(mapToSource(index));
    const QLocale formats; // the interface's language
    if (index.column() == kSizeColumn)
        return file.isDir() ? QString() : formats.formattedDataSize(file.size());
    return formats.toString(file.lastModified(), QLocale::ShortFormat);
}

} // namespace valdrix::app
