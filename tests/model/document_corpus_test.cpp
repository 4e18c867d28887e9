// SPDX-License-Identifier: MIT
// Replays the document fuzzer's committed corpus and every crash input it ever found.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "fuzz/document_oracle.h"

namespace corvina {
namespace {

TEST(DocumentCorpus, EveryCommittedInputLoadsAndSavesStably) {
  int files = 0;
  for (const char *folder : {"document_corpus", "document_crashes"}) {
    QDir dir(QStringLiteral(CORVINA_SOURCE_DIR "/tests/fuzz/") + QLatin1String(folder));
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files, QDir::Name)) {
      QFile file(info.filePath());
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << info.filePath().toStdString();
      EXPECT_EQ(testing::CheckDocumentInput(file.readAll()), "") << info.filePath().toStdString();
      ++files;
    }
  }
  EXPECT_GT(files, 0) << "the seed corpus is missing";
}

}  // namespace
}  // namespace corvina
