// SPDX-License-Identifier: MIT
// Whole-file reads and writes for tests that check what lands on disk.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

namespace corvina {

// The file's bytes, or "<missing>" when it cannot be read, so a comparison shows why.
inline QByteArray ReadAll(const QString &Path) {
  QFile File(Path);
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("<missing>");
}

inline void WriteFile(const QString &Path, const QByteArray &Data) {
  QFile File(Path);
  ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(File.write(Data), Data.size());
}

}  // namespace corvina
