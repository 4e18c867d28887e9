// SPDX-License-Identifier: MIT
// Replay of the document fuzzer's committed corpus and crash inputs, for the test programs
// of every layer whose element kinds the fuzzer loads.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <string>

#include "document_oracle.h"

namespace corvina::testing {

// Checks every committed input with the kinds registered now, and with Also (what else the
// layer checks of every input: an empty string when it holds) when given.
inline void ReplayDocumentCorpus(std::string (*Also)(const QByteArray &) = nullptr) {
  int files = 0;
  for (const char *folder : {"document_corpus", "document_crashes"}) {
    QDir dir(QStringLiteral(CORVINA_SOURCE_DIR "/tests/fuzz/") + QLatin1String(folder));
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files, QDir::Name)) {
      QFile file(info.filePath());
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << info.filePath().toStdString();
      const QByteArray bytes = file.readAll();
      EXPECT_EQ(CheckDocumentInput(bytes), "") << info.filePath().toStdString();
      if (Also) {
        EXPECT_EQ(Also(bytes), "") << info.filePath().toStdString();
      }
      ++files;
    }
  }
  EXPECT_GT(files, 0) << "the seed corpus is missing";
}

}  // namespace corvina::testing
