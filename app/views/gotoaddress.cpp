#include "app/views/gotoaddress.h"

#include "chip/pic16f88.h"

#include <QCoreApplication>
#include <QInputDialog>

namespace valdrix::app {

namespace {

// The digits of a hexadecimal number with its usual marks taken off.
QString hexDigitsOf(QString text) {
    text = text.trimmed();
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        return text.mid(2);
    if (text.startsWith(u'$'))
        return text.mid(1);
    if (text.endsWith(u'h', Qt::CaseInsensitive))
        return text.chopped(1);
    return text;
}

} // namespace

std::optional<WordCell> cellOfWordAddress(const QString& typed) {
    const QString digits = hexDigitsOf(typed);
    // Four digits say any word address of the chip; more would only hide
    // a typing error behind leading zeros.
    if (digits.isEmpty() || digits.size() > 4)
        return std::nullopt;
    bool isNumber = false;
    const uint address = digits.toUInt(&isNumber, 16);
    if (!isNumber)
        return std::nullopt;
    for (std::size_t area = 0; area < chip::kAreas.size(); ++area) {
        const chip::AreaLayout& layout = chip::kAreas[area];
        if (!layout.contains(address))
            continue;
        const int offset = int(address - layout.base);
        return WordCell{int(area), offset / chip::kWordsPerRow, 1 + offset % chip::kWordsPerRow};
    }
    return std::nullopt;
}

QString notAWordAddressText(const QString& typed) {
    return QCoreApplication::translate("valdrix::app",
                                       "« %1 » n'est pas l'adresse d'un mot du PIC 16F88. Les "
                                       "adresses, en hexadécimal : mémoire programme 0000 à "
                                       "0FFF, configuration 2000 à 200F, EEPROM 2100 à 21FF.")
        .arg(typed.trimmed());
}

std::optional<QString> askWordAddress(QWidget* parent) {
    bool accepted = false;
    const QString typed = QInputDialog::getText(
        parent, QCoreApplication::translate("valdrix::app", "Aller à l'adresse"),
        QCoreApplication::translate("valdrix::app",
                                    "Adresse du mot, en hexadécimal (par exemple 0123, 2007 "
                                    "ou 2100) :"),
        QLineEdit::Normal, QString(), &accepted);
    if (!accepted || typed.trimmed().isEmpty())
        return std::nullopt;
    return typed;
}

} // namespace valdrix::app
