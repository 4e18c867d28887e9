// SPDX-License-Identifier: MIT
// The element base's storing: identifiers in snapshots, and its parts in or out of its knot.
#include "foundation/knot.h"
#include "model/element.h"
#include "model/scheme.h"
#include "model/scheme_loader.h"
#include "model/scheme_saver.h"

namespace corvina {

void TElement::Load(TSchemeLoader &Loader, TKnot &Knot) {
  const int oldID = m_id;
  if (Loader.IsSnapshot()) {
    SetID(Knot.ReadInteger(u"ID", 0));
    TScheme::RaiseIDCounter(m_id);
  }
  if (Loader.Options() & foSharedData) m_state |= esSharedData;
  if (m_id != oldID) IDChanged(oldID);
  if (!m_partsJoined) return;
  for (TElement *part = FirstElement(); part; part = part->NextElement()) {
    if (!part->IsPart()) continue;
    if ((part->KindFlags() & ekNotStored) && !Loader.IsSnapshot()) continue;
    if (part->IsStoredInOwnerKnot(&Loader)) {
      part->Load(Loader, Knot);
      continue;
    }
    QString name;
    part->GetKnotName(&Loader, name);
    // A missing knot leaves the part as constructed.
    if (TKnot *sub = Knot.FindKnot(name)) part->Load(Loader, *sub);
  }
}

void TElement::SaveTo(TKnot &Knot, uint8_t Mode, uint8_t Options) {
  TSchemeSaver saver(Mode, Options, &Knot);
  Save(saver, Knot);
}

void TElement::Save(TSchemeSaver &Saver, TKnot &Knot) {
  if (Saver.IsSnapshot()) Knot.WriteInteger(QStringLiteral("ID"), m_id);
  if (!m_partsJoined) return;
  for (TElement *part = FirstElement(); part; part = part->NextElement()) {
    if (!part->IsPart() || !ShouldSavePart(Saver, part)) continue;
    if ((Saver.Options() & foSaveSpecially) && part->SaveSpecially(Saver, Knot)) continue;
    if (part->IsStoredInOwnerKnot(&Saver)) {
      part->Save(Saver, Knot);
      continue;
    }
    QString name;
    part->GetKnotName(&Saver, name);
    TKnot *sub = Knot.AddKnot(name);
    part->Save(Saver, *sub);
    // An empty knot says nothing, unless a checked part that holds something wrote it.
    const bool keep = (part->KindFlags() & ekChecked) && !part->IsEmptyCached();
    if (sub->IsEmpty() && !keep) delete sub;
  }
}

bool TElement::SaveMore(TSchemeSaver &, TKnot &, int) { return false; }

bool TElement::ShouldSavePart(const TSchemeSaver &Saver, TElement *Part) {
  if (!Saver.IsSnapshot() && (Part->KindFlags() & ekNotStored)) return false;
  if ((Saver.Options() & foSkipComments) && (Part->KindFlags() & ekComment)) return false;
  return true;
}

bool TElement::SaveSpecially(TSchemeSaver &, TKnot &) { return false; }

bool TElement::IsStoredInOwnerKnot(const TSchemeFiler *Filer) {
  return IsPart() && (m_kindFlags & ekInOwnerKnot) && !(Filer && Filer->IsSnapshot());
}

void TElement::LoadFrom(TKnot &Knot, uint8_t Mode, uint8_t Options) {
  // The loader's end (its checks and the unread report) runs when it goes out of scope.
  TSchemeLoader loader(m_scheme, Mode, Options, &Knot, m_scheme ? m_scheme->Messages() : nullptr);
  Load(loader, Knot);
}

}  // namespace corvina
