// SPDX-License-Identifier: MIT
// The comparison of names, the keys they are indexed by, and lists of reserved keys.
#pragma once

#include <QString>
#include <QStringList>

namespace corvina {

// Two names are the same name when they are equal after folding the letters A to Z to a
// to z; every other character must match exactly (no locale, no Unicode folding: "Ä" and
// "ä" are two names). Stored documents rely on this rule (docs/names.md).
bool SameName(const QString &A, const QString &B);
// The name with A to Z folded to a to z: equal keys mean the same name.
QString NameKey(const QString &Name);
// A hash of the folded name, computed without a copy: the same name gives the same hash.
size_t NameHash(QStringView Name);

// Keys that an element stores in its own knot beside the parts named by the user, so that
// a name equal to one of them would be written over (or read back as) the element's own
// data. A namespace whose names become knot keys refuses such names (SetReservedKeys).
// Keys compare by the name rule. A prefix entry reserves the prefix followed by digits.
class TReservedKeys {
 public:
  TReservedKeys() = default;
  TReservedKeys(std::initializer_list<QString> Keys);

  void Add(const QString &Key);
  void AddPrefix(const QString &Prefix);
  // The reserved key that Name collides with, or the empty text.
  QString Find(const QString &Name) const;
  bool Contains(const QString &Name) const { return !Find(Name).isEmpty(); }

 private:
  QStringList m_keys;      // as NameKey
  QStringList m_prefixes;  // as NameKey
};

// The keys an element owning user-named parts writes beside them: "ID" (undo snapshots) to
// begin with; the element kinds that write more add theirs at start-up.
TReservedKeys &OwnerKnotKeys();

}  // namespace corvina
