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

void TKeptKnotText::Take(const TSchemeFiler &Filer, TKnot &Knot, const QString &KindName) {
  // In a snapshot Write put the text in the first sub-knot of the element's own knot, which
  // its container names by the kind name. Any other knot in a snapshot is a stored element
  // of an unknown kind itself (a snapshot taken by another program version), kept whole.
  const bool written = Filer.IsSnapshot() && Knot.Name() == KindName;
  const TKnot *source = written ? Knot.FirstKnot() : &Knot;
  m_lines.clear();
  m_name.clear();
  if (source) {
    m_name = source->Name();
    QString text;
    if (Filer.IsSnapshot() && !written && source->FindParam(u"ID")) {
      // The identifier is the placeholder's own key, restored by the base; it is not part
      // of what the unknown kind stored.
      TKnot copy;
      copy.Assign(*source);
      copy.RemoveParam(copy.FindParam(u"ID"));
      text = copy.SaveToText();
    } else {
      text = source->SaveToText();
    }
    m_lines = text.split(kLineBreak);
    // The writer ends every line, and a knot inside a tree with one more line break.
    while (!m_lines.isEmpty() && m_lines.constLast().isEmpty()) m_lines.removeLast();
  }
  Knot.MarkRead(true);
}

void TKeptKnotText::Write(const TSchemeFiler &Filer, TKnot &Knot) const {
  if (m_lines.isEmpty()) return;  // never loaded: there is nothing to give back
  TKnot &target = Filer.IsSnapshot() ? *Knot.AddKnot(m_name) : Knot;
  // The text is read back inside a wrapper, where it stood when it was taken: alone at the
  // top, a knot whose name starts with "?" would read as a declaration and be lost.
  TKnot wrapper;
  wrapper.LoadFromText(QStringLiteral("<Kept>") + kLineBreak + m_lines.join(kLineBreak) +
                       kLineBreak + QStringLiteral("</Kept>"));
  if (const TKnot *kept = wrapper.FirstKnot(); kept && !wrapper.IsCorrupt())
    target.Assign(*kept);
  else
    target.LoadFromText(m_lines.join(kLineBreak));  // clears the knot first
}

TElement_Unaccepted::TElement_Unaccepted(const TElementInit &Init) : TElement(Init) {
  SetInitialKindFlags(KindFlags() | ekUnaccepted | ekChecked);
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
  m_kept.Take(Loader, Knot, ClassType().KindName());
  UpdateState();
}

void TElement_Unaccepted::Save(TSchemeSaver &Saver, TKnot &Knot) {
  TElement::Save(Saver, Knot);
  m_kept.Write(Saver, Knot);
}

}  // namespace corvina
