#pragma once

// Files a test writes in a temporary folder of its own.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace valdrix::test {

// Writes `contents` to `name` in `folder`; returns the file's path.
inline QString writeFileIn(const QTemporaryDir& folder, const QString& name,
                           const QByteArray& contents) {
    QFile file(folder.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
    return file.fileName();
}

} // namespace valdrix::test
