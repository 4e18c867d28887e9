// SPDX-License-Identifier: MIT
// Replays the document fuzzer's committed corpus with the editor's element kinds loadable.
#include "fuzz/document_replay.h"
#include "fuzz/editor_kinds.h"

namespace corvina {
namespace {

TEST(DocumentCorpus, EveryCommittedInputLoadsAndSavesStablyWithEditorKinds) {
  testing::TEditorKindsForFuzzing kinds;
  testing::ReplayDocumentCorpus();
}

}  // namespace
}  // namespace corvina
