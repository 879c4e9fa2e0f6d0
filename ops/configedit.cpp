#include "ops/configedit.h"

#include <QCoreApplication>
#include <QStringList>

namespace valdrix::ops {

namespace {

// "FOSC, WDTE (WDT), ..." or "LP (LP_OSC), XT (XT_OSC), ...".
template <typename Named> QString namesOf(std::span<const Named> items) {
    QStringList names;
    for (const Named& item : items) {
        QString name = QString::fromLatin1(item.gpasmName);
        if (item.gpasmAlias)
            name += QStringLiteral(" (%1)").arg(QString::fromLatin1(item.gpasmAlias));
        names << name;
    }
    return names.join(QStringLiteral(", "));
}

ConfigChoice parseChoice(const QString& assignment) {
    const qsizetype equals = assignment.indexOf(QLatin1Char('='));
    if (equals < 0)
        throw ConfigNameError(
            QCoreApplication::translate("valdrix::ops",
                                        "« %1 » : CHAMP=VALEUR attendu, par exemple FOSC=HS.")
                .arg(assignment));
    const QString fieldName = assignment.left(equals).trimmed();
    const QString settingName = assignment.mid(equals + 1).trimmed();
    const chip::ConfigField* field = chip::fieldNamed(fieldName.toStdString());
    if (!field)
        throw ConfigNameError(
            QCoreApplication::translate(
                "valdrix::ops", "Champ de configuration inconnu : « %1 ». Champs valables : %2.")
                .arg(fieldName, namesOf(chip::configFields())));
    const chip::FieldSetting* setting = chip::settingNamed(*field, settingName.toStdString());
    if (!setting)
        throw ConfigNameError(
            QCoreApplication::translate("valdrix::ops",
                                        "Valeur inconnue pour %1 : « %2 ». Valeurs valables : %3.")
                .arg(QString::fromLatin1(field->gpasmName), settingName, namesOf(field->settings)));
    return {field, setting};
}

// A word of the configuration area.
void writeWord(image::ImageArea& config, std::uint32_t address, std::uint16_t word) {
    config.setWord(address, word);
}

} // namespace

std::vector<ConfigChoice> parseConfigChoices(const QString& text) {
    std::vector<ConfigChoice> choices;
    for (const QString& assignment : text.split(QLatin1Char(',')))
        choices.push_back(parseChoice(assignment.trimmed()));
    return choices;
}

IdWords parseIdWords(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    IdWords words{};
    bool valid = parts.size() == chip::kIdLocationCount;
    for (qsizetype i = 0; valid && i < parts.size(); ++i) {
        try {
            const std::uint32_t word = image::hexValue(parts[i].trimmed());
            valid = word <= chip::kWordMask;
            words[std::size_t(i)] = std::uint16_t(word);
        } catch (const ConversionError&) {
            valid = false;
        }
    }
    if (!valid)
        throw ConfigNameError(QCoreApplication::translate(
                                  "valdrix::ops",
                                  "« %1 » : quatre mots hexadécimaux de 0 à 3FFF séparés par des "
                                  "virgules attendus, par exemple 1,A,2,B.")
                                  .arg(text));
    return words;
}

void applyConfigChoice(image::ImageArea& config, const ConfigChoice& choice) {
    const std::uint32_t word = config.word(choice.field->address);
    writeWord(config, choice.field->address,
              chip::withSetting(word, *choice.field, *choice.setting));
}

void setIdWord(image::ImageArea& config, int index, std::uint16_t word) {
    writeWord(config, chip::kIdLocationsAddress + std::uint32_t(index), word & chip::kWordMask);
}

void setIdWords(image::ImageArea& config, const IdWords& words) {
    for (std::size_t i = 0; i < words.size(); ++i)
        setIdWord(config, int(i), words[i]);
}

std::optional<QString> protectionWarning(const image::ImageArea& config) {
    const std::uint32_t config1 = config.word(chip::kConfig1Address);
    QStringList lines;
    if (chip::codeProtected(config1))
        lines << QCoreApplication::translate(
            "valdrix::ops",
            "L'image protège la mémoire programme (CP) : une fois programmé, le circuit "
            "ne pourra plus être relu ni vérifié ; seul un effacement lève la protection.");
    if ((config1 & chip::kDataProtectBit) == 0)
        lines << QCoreApplication::translate(
            "valdrix::ops",
            "L'image protège l'EEPROM de données (CPD) : une fois programmée, elle ne "
            "pourra plus être relue ni vérifiée ; seul un effacement lève la protection.");
    if (lines.isEmpty())
        return std::nullopt;
    return lines.join(QLatin1Char('\n'));
}

} // namespace valdrix::ops
