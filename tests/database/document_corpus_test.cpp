// SPDX-License-Identifier: MIT
// Replays the document fuzzer's committed corpus with the database's kinds loadable, each
// input also loaded as a database document.
#include "fuzz/database_kinds.h"
#include "fuzz/document_replay.h"
#include "fuzz/editor_kinds.h"

namespace corvina {
namespace {

TEST(DocumentCorpus, EveryCommittedInputLoadsAndSavesStablyAsADatabaseDocument) {
  testing::TEditorKindsForFuzzing kinds;
  testing::RegisterDatabaseKindsForFuzzing();
  testing::ReplayDocumentCorpus(&testing::CheckDatabaseInput);
}

}  // namespace
}  // namespace corvina
