// SPDX-License-Identifier: MIT
// Replays the document fuzzer's committed corpus with the editor's element kinds loadable,
// each input also pasted as a fragment into a rich text.
#include "fuzz/document_replay.h"
#include "fuzz/editor_kinds.h"
#include "fuzz/fragment_oracle.h"

namespace corvina {
namespace {

TEST(DocumentCorpus, EveryCommittedInputLoadsAndSavesStablyAndPastesSafelyWithEditorKinds) {
  testing::TEditorKindsForFuzzing kinds;
  testing::ReplayDocumentCorpus(&testing::CheckFragmentPaste);
}

}  // namespace
}  // namespace corvina
