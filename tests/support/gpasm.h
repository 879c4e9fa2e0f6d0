#pragma once

// Configuration words as gputils' gpasm makes them: a program of one word
// whose configuration is a CONFIG line (gpasm's FIELD=VALUE names), assembled
// at test time, so that the program's names and bits are checked against
// the assembler's own.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

namespace valdrix::test {

// blink's settings (samples/blink.asm), as a CONFIG line gives them.
inline const std::map<QString, QString> kBlinkConfig{
    {"FOSC", "INTOSCIO"}, {"WDTE", "OFF"},  {"PWRTE", "ON"}, {"MCLRE", "ON"},  {"BOREN", "ON"},
    {"LVP", "OFF"},       {"CPD", "OFF"},   {"WRT", "OFF"},  {"DEBUG", "OFF"}, {"CCPMX", "RB0"},
    {"CP", "OFF"},        {"FCMEN", "OFF"}, {"IESO", "OFF"},
};

// `settings` with `changes` over them.
inline std::map<QString, QString> withChanges(std::map<QString, QString> settings,
                                              const std::map<QString, QString>& changes) {
    for (const auto& [field, value] : changes)
        settings[field] = value;
    return settings;
}

inline bool haveGpasm() {
    return !QStringLiteral(VALDRIX_GPASM).isEmpty();
}

// Assembles a one-word program with `settings` as its CONFIG line into
// `folder`/`name`.hex; the file's path, or an empty text after a failure.
inline QString assembleConfig(const QString& folder, const QString& name,
                              const std::map<QString, QString>& settings) {
    QStringList pairs;
    for (const auto& [field, value] : settings)
        pairs << field + QLatin1Char('=') + value;
    const QString source = QDir(folder).filePath(name + QStringLiteral(".asm"));
    const QString hex = QDir(folder).filePath(name + QStringLiteral(".hex"));
    QFile file(source);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("\tprocessor 16f88\n#include <p16f88.inc>\n\tCONFIG " +
                pairs.join(QStringLiteral(", ")) + "\n\torg 0\n\tnop\n\tend\n")
                   .toUtf8());
    file.close();
    QProcess gpasm;
    gpasm.start(QStringLiteral(VALDRIX_GPASM),
                {QStringLiteral("-q"), QStringLiteral("-o"), hex, source});
    if (!gpasm.waitForFinished(60000) || gpasm.exitCode() != 0) {
        ADD_FAILURE() << "gpasm: " << gpasm.readAll().toStdString();
        return {};
    }
    return hex;
}

} // namespace valdrix::test
