// SPDX-License-Identifier: MIT
// What must hold for any document text loaded into a scheme: shared by the document fuzz
// target and the replay test of its committed corpus.
#pragma once

#include <string>

#include "../model/test_elements.h"
#include "foundation/error.h"
#include "foundation/knot.h"
#include "model/classes.h"
#include "model/element_messages.h"
#include "model/element_unaccepted.h"
#include "model/scheme.h"
#include "model/scheme_filer.h"

namespace corvina::testing {

// The root of a fuzzed document: a test container that accepts, besides the test kinds,
// every kind registered in the class groups, so each kind a layer registers is loaded and
// saved from whatever text the fuzzer makes.
class TElement_FuzzDocument : public test::TElement_TestContainer {
  CORVINA_ELEMENT(TElement_FuzzDocument)
 public:
  using TElement_TestContainer::TElement_TestContainer;

  void CollectChildKinds(TElementClassList &List) override {
    TElement_TestContainer::CollectChildKinds(List);
    for (int group = 0; group < ClassesGroups().GroupCount(); ++group)
      for (const TElementClass *kind : ClassesGroups().GetGroups(group))
        if (!kind->IsAbstract() && std::find(List.begin(), List.end(), kind) == List.end())
          List.push_back(kind);
  }
};
CORVINA_DEFINE_ELEMENT(TElement_FuzzDocument, test::TElement_TestContainer)

struct TLoadedAndSaved {
  bool Corrupt = false;  // the text read as corrupt
  bool Raised = false;   // the load raised an error (a kind may refuse what it reads)
  QString Saved;
};

// Loads Bytes into a new scheme in Mode and saves it in the same mode. The scheme's root is
// of RootClass (the fuzzed document's root when none is given).
inline TLoadedAndSaved LoadAndSave(const QByteArray &Bytes, uint8_t Mode,
                                   const TElementClass *RootClass = nullptr) {
  TLoadedAndSaved result;
  TElementMessages log;
  TScheme scheme(RootClass ? RootClass : &TElement_FuzzDocument::StaticClass(),
                 QStringLiteral("Corvina"));
  scheme.SetMessages(&log);
  TKnot knot;
  knot.LoadFromBytes(Bytes);
  result.Corrupt = knot.IsCorrupt();
  try {
    scheme.LoadFromKnot(scheme.Root(), Mode, knot);
  } catch (const EError &) {
    result.Raised = true;
    return result;
  }
  TKnot saved;
  scheme.SaveToKnot(scheme.Root(), Mode, 0, saved);
  result.Saved = saved.SaveToText();
  return result;
}

// Returns what went wrong, or an empty string. For a document and for an undo snapshot:
// - loading any text neither crashes nor leaks (the sanitizers watch), and neither does
//   loading what that load saves;
// - a text that reads without error saves a text that reads without error and loads and
//   saves to the same text again, so nothing a load keeps is lost or changed by a second
//   round (unknown kinds and unread keys included). A corrupt text promises no more than
//   what the reader made of it.
// RootClass is as for LoadAndSave.
inline std::string CheckDocumentInput(const QByteArray &Bytes,
                                      const TElementClass *RootClass = nullptr) {
  for (uint8_t mode : {fmDocument, fmUndo}) {
    const std::string what = mode == fmUndo ? "snapshot: " : "document: ";
    const TLoadedAndSaved first = LoadAndSave(Bytes, mode, RootClass);
    if (first.Raised) continue;
    const TLoadedAndSaved second = LoadAndSave(first.Saved.toUtf8(), mode, RootClass);
    if (first.Corrupt) continue;
    if (second.Corrupt)
      return what + "a saved text reads as corrupt:\n" + first.Saved.toStdString();
    if (second.Raised) return what + "a saved text does not load:\n" + first.Saved.toStdString();
    if (second.Saved != first.Saved)
      return what + "a saved text loads and saves to another text:\n" + first.Saved.toStdString() +
             "\n---\n" + second.Saved.toStdString();
  }
  return {};
}

}  // namespace corvina::testing
