// SPDX-License-Identifier: MIT
// The placeholder for a stored element of a kind this editor does not know: kept verbatim.
#pragma once

#include <QString>
#include <QStringList>

#include "model/element.h"

namespace corvina {

// The stored text of an element of unknown kind, kept so that it can be written back
// unchanged. Kept apart from the element so that the visual placeholder can reuse it.
class TKeptKnotText {
 public:
  // Takes Knot whole (name, parameters, sub-knots) as text lines and marks it and all its
  // contents read, so the unread report stays silent about it. In undo snapshots the text
  // of a knot named KindName (the taking placeholder's own kind name, under which its
  // container wrote it) is its first sub-knot (Write put it there).
  void Take(const TSchemeFiler &Filer, TKnot &Knot, const QString &KindName);
  // Gives Knot back the kept name, parameters and sub-knots exactly. In undo snapshots they
  // go into a new sub-knot instead, so the snapshot also keeps the element's own keys.
  void Write(const TSchemeFiler &Filer, TKnot &Knot) const;

  const QStringList &Lines() const { return m_lines; }
  // The name of the stored knot (its kind name as the file spelled it).
  const QString &Name() const { return m_name; }

 private:
  QStringList m_lines;
  QString m_name;
};

// Stands for a stored element whose kind its container does not accept. It always has a
// value, and its check reports "[Unsupported] element "Name" in this editor" (kind 5).
class TElement_Unaccepted : public TElement {
  CORVINA_ELEMENT(TElement_Unaccepted)
 public:
  explicit TElement_Unaccepted(const TElementInit &Init);

  const TKeptKnotText &Kept() const { return m_kept; }

  void CheckValue() override;
  bool HasValue() override;
  void Load(TSchemeLoader &Loader, TKnot &Knot) override;
  void Save(TSchemeSaver &Saver, TKnot &Knot) override;

 private:
  TKeptKnotText m_kept;
};

}  // namespace corvina
