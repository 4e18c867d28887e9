// SPDX-License-Identifier: MIT
// Replays the document fuzzer's committed corpus and every crash input it ever found.
#include "fuzz/document_replay.h"

namespace corvina {
namespace {

TEST(DocumentCorpus, EveryCommittedInputLoadsAndSavesStably) { testing::ReplayDocumentCorpus(); }

}  // namespace
}  // namespace corvina
