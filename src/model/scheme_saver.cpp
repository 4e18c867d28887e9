// SPDX-License-Identifier: MIT
// Saving schemes: the document header, and saving a document to a knot or a file.
#include "model/scheme_saver.h"

#include <QScopedValueRollback>

#include "foundation/error.h"
#include "foundation/knot.h"
#include "foundation/safe_replace.h"
#include "model/busy_cursor.h"
#include "model/element.h"
#include "model/scheme.h"

namespace corvina {

void TSchemeSaver::WriteHeader() {
  Knot().WriteString(QStringLiteral("FormatVersion"), QStringLiteral("1.1"));
}

bool TSchemeSaver::Defer(TElement *Element, TKnot &Knot) {
  if (m_sliced && Element->ID() == 0) return false;
  Knot.SetDeferred(true);
  m_deferred.push_back({&Knot, Element, Element->ID(), -1});
  return true;
}

bool TSchemeSaver::DeferMore(TElement *Element, TKnot &Knot, int From) {
  if (!m_sliced || Element->ID() == 0) return false;
  m_deferred.push_back({&Knot, Element, Element->ID(), From});
  return true;
}

bool TSchemeSaver::ProduceNext(const TScheme &Scheme, int Count) {
  for (; Count > 0 && m_next < m_deferred.size(); --Count) {
    // A copy: a stretch defers more knots as it goes, which may move the list.
    const TDeferred deferred = m_deferred[m_next++];
    TElement *element = Scheme.FindElementByID(deferred.ID);
    if (!element) return false;
    if (deferred.From >= 0) {
      // The stretch defers the knots of its own elements again, as the first did.
      if (!element->SaveMore(*this, *deferred.Knot, deferred.From)) return false;
      break;  // a stretch is worth a whole count of knots: the caller looks at the clock
    }
    const QScopedValueRollback<bool> eager(m_deferring, false);
    deferred.Knot->SetDeferred(false);
    element->Save(*this, *deferred.Knot);
  }
  return true;
}

void TSchemeSaver::Produce(TKnot &Knot) {
  // A deferred knot that left the tree before it was written is passed over.
  size_t at = m_next;
  while (at < m_deferred.size() && m_deferred[at].Knot != &Knot) ++at;
  if (at == m_deferred.size())
    throw EError(QStringLiteral("Cannot write: no element for the knot \"%1\"").arg(Knot.Path()));
  m_next = at + 1;
  const QScopedValueRollback<bool> eager(m_deferring, false);
  m_deferred[at].Element->Save(*this, Knot);
}

void TSchemeSaver::Written(TKnot &Knot) {
  Knot.ClearKnots();
  Knot.ClearParams();
}

void TScheme::SaveToKnot(TElement *Element, uint8_t Mode, uint8_t Options, TKnot &Knot) {
  TSchemeSaver saver(Mode, Options, &Knot);
  SaveToKnot(Element, saver);
}

void TScheme::SaveToKnot(TElement *Element, TSchemeSaver &Saver) {
  Saver.Knot().SetName(m_rootKnotName);
  Saver.WriteHeader();
  if (Element) Element->Save(Saver, Saver.Knot());
}

namespace {

// Calls Write with the root's document knot and the saver that fills its deferred knots, as
// the knot is written. Binary data are borrowed by the knot, so the elements must live until
// it is written.
template <class F>
auto WithDocumentKnot(TScheme &Scheme, TElement *Root, F &&Write) {
  // Each deferred knot is emptied once written, and the next one filled: they share their
  // knots' memory.
  TKnotRecycler recycler;
  TKnot knot;
  TSchemeSaver saver(fmDocument, kDocumentSaveOptions, &knot);
  saver.AllowDeferring();
  Scheme.SaveToKnot(Root, saver);
  return Write(knot, saver);
}

}  // namespace

QByteArray TScheme::SaveToBytes(TTextEncoding Encoding) {
  return WithDocumentKnot(*this, m_root, [Encoding](const TKnot &Knot, TSchemeSaver &Saver) {
    return Knot.SaveToBytes(Encoding, &Saver);
  });
}

void TScheme::SaveToStream(QIODevice &Stream, TTextEncoding Encoding) {
  WithDocumentKnot(*this, m_root, [&Stream, Encoding](const TKnot &Knot, TSchemeSaver &Saver) {
    Knot.SaveToStream(Stream, Encoding, &Saver);
  });
}

void TScheme::SaveToFile(const QString &FileName, bool Copy) {
  TBusyCursor busy;
  // Elements writing relative paths work against the new folder.
  const QString oldName = m_fileName;
  SetFileName(FileName);
  try {
    // The writer fills the deferred knots from the elements, which live until it is done.
    SafeReplaceFile(FileName,
                    [this](QIODevice &Device) { SaveToStream(Device, TTextEncoding::Utf8); });
  } catch (...) {
    SetFileName(oldName);
    throw;
  }
  if (Copy) SetFileName(oldName);
}

}  // namespace corvina
