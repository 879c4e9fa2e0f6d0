#pragma once

// Qt's file dialog shows the sizes and dates of its files in the system's
// formats (QLocale::system()), whatever language the program speaks: a German
// locale gave "1,5 KiB" and German dates in a French dialog. This proxy of
// the dialog's file list shows them in QLocale's default, which follows the
// interface's language (common/language.h).

#include <QIdentityProxyModel>

namespace valdrix::app {

class LanguageFormats final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override;
};

} // namespace valdrix::app
