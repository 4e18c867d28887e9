// SPDX-License-Identifier: MIT
// Keeping and writing back elements of unknown kind.
#include "model/element_unaccepted.h"

#include "foundation/knot.h"
#include "foundation/localization.h"
#include "model/element_messages.h"
#include "model/scheme_loader.h"
#include "model/scheme_saver.h"

namespace corvina {

namespace {

constexpr int kStrUnsupportedElement = 2333;
const QString kLineBreak = QStringLiteral("\r\n");

}  // namespace

CORVINA_DEFINE_ELEMENT(TElement_Unaccepted, TElement)

void TKeptKnotText::Take(const TSchemeFiler &Filer, TKnot &Knot) {
  // A snapshot may come back under any knot name; Write always put the text in the first
  // sub-knot, so that is where it is taken from.
  const TKnot *source = Filer.IsSnapshot() ? Knot.FirstKnot() : &Knot;
  m_lines.clear();
  m_name.clear();
  if (source) {
    m_name = source->Name();
    m_lines = source->SaveToText().split(kLineBreak);
    // The writer ends every line, and a knot inside a tree with one more line break.
    while (!m_lines.isEmpty() && m_lines.constLast().isEmpty()) m_lines.removeLast();
  }
  Knot.MarkRead(true);
}

void TKeptKnotText::Write(const TSchemeFiler &Filer, TKnot &Knot) const {
  if (m_lines.isEmpty()) return;  // never loaded: there is nothing to give back
  TKnot &target = Filer.IsSnapshot() ? *Knot.AddKnot(m_name) : Knot;
  // LoadFromText clears the knot first, so it gets back exactly what was stored.
  target.LoadFromText(m_lines.join(kLineBreak));
}

TElement_Unaccepted::TElement_Unaccepted(const TElementInit &Init) : TElement(Init) {
  SetKindFlags(KindFlags() | ekUnaccepted | ekChecked);
}

void TElement_Unaccepted::CheckValue() {
  const QString text = Localization().LoadStringOr(
      kStrUnsupportedElement, QStringLiteral("[Unsupported] element \"%1\" in\u00A0this editor"));
  EnsureMessages().AddLinked(
      mkValueInvalid, TLocalization::Substitute(text, {PrepareForMessage(m_kept.Name())}), ID());
}

bool TElement_Unaccepted::HasValue() { return true; }

void TElement_Unaccepted::Load(TSchemeLoader &Loader, TKnot &Knot) {
  TElement::Load(Loader, Knot);
  m_kept.Take(Loader, Knot);
  UpdateState();
}

void TElement_Unaccepted::Save(TSchemeSaver &Saver, TKnot &Knot) {
  TElement::Save(Saver, Knot);
  m_kept.Write(Saver, Knot);
}

}  // namespace corvina
