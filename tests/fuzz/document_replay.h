// SPDX-License-Identifier: MIT
// Replay of the document fuzzer's committed corpus and crash inputs, for the test programs
// of every layer whose element kinds the fuzzer loads.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "document_oracle.h"

namespace corvina::testing {

// Checks every committed input with the kinds registered now.
inline void ReplayDocumentCorpus() {
  int files = 0;
  for (const char *folder : {"document_corpus", "document_crashes"}) {
    QDir dir(QStringLiteral(CORVINA_SOURCE_DIR "/tests/fuzz/") + QLatin1String(folder));
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files, QDir::Name)) {
      QFile file(info.filePath());
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << info.filePath().toStdString();
      EXPECT_EQ(CheckDocumentInput(file.readAll()), "") << info.filePath().toStdString();
      ++files;
    }
  }
  EXPECT_GT(files, 0) << "the seed corpus is missing";
}

}  // namespace corvina::testing
