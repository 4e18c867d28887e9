// SPDX-License-Identifier: MIT
// The comparison of names and the lists of reserved keys.
#include "model/names.h"

namespace corvina {

namespace {

// Only the ASCII capitals A to Z are shifted down by 32 to a to z (u'Q', 0x51, becomes 0x71,
// u'q'). Every other UTF-16 unit passes unchanged, accented and non-Latin capitals included.
inline char16_t Fold(char16_t C) { return C >= u'A' && C <= u'Z' ? char16_t(C + 32) : C; }

}  // namespace

bool SameName(const QString &A, const QString &B) {
  // Folding never changes the length, so names of different sizes are never the same name. The
  // loop then compares unit by unit, so surrogate pairs must match exactly.
  if (A.size() != B.size()) return false;
  const char16_t *a = reinterpret_cast<const char16_t *>(A.constData());
  const char16_t *b = reinterpret_cast<const char16_t *>(B.constData());
  for (qsizetype i = 0; i < A.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

QString NameKey(const QString &Name) {
  // Without a capital letter the name is its own key (and shares its text).
  const char16_t *p0 = reinterpret_cast<const char16_t *>(Name.constData());
  qsizetype first = 0;
  while (first < Name.size() && !(p0[first] >= u'A' && p0[first] <= u'Z')) ++first;
  if (first == Name.size()) return Name;
  // Only a name with a capital reaches here and pays for a copy. Folding from index 0 rather than
  // from first gives the same result, since the units before first hold no capital.
  QString key = Name;
  char16_t *p = reinterpret_cast<char16_t *>(key.data());
  for (qsizetype i = 0; i < key.size(); ++i) p[i] = Fold(p[i]);
  return key;
}

// Each unit is folded before it is mixed in, so "Abc" and "aBC" hash alike, as SameName requires.
// Where size_t is 32 bits, only the low half of the 64-bit hash is kept.
size_t NameHash(QStringView Name) {
  // FNV-1a over the folded UTF-16 units.
  uint64_t h = 0xcbf29ce484222325ull;
  for (QChar c : Name) {
    h ^= Fold(c.unicode());
    h *= 0x100000001b3ull;
  }
  return size_t(h);
}

TReservedKeys::TReservedKeys(std::initializer_list<QString> Keys) {
  for (const QString &key : Keys) Add(key);
}

void TReservedKeys::Add(const QString &Key) {
  const QString key = NameKey(Key);
  // Empty keys and repeats are dropped, so each key is listed once, in folded form.
  if (!key.isEmpty() && !m_keys.contains(key)) m_keys.append(key);
}

void TReservedKeys::AddPrefix(const QString &Prefix) {
  const QString key = NameKey(Prefix);
  if (!key.isEmpty() && !m_prefixes.contains(key)) m_prefixes.append(key);
}

QString TReservedKeys::Find(const QString &Name) const {
  if (Name.isEmpty()) return {};
  const QString key = NameKey(Name);
  // The result is Name itself, not the stored key, so Contains only tests that it is not empty.
  for (const QString &k : m_keys)
    if (k == key) return Name;
  for (const QString &p : m_prefixes) {
    // A prefix must be followed by at least one unit, and by digits only: the prefix "item"
    // reserves "Item7" and "ITEM42" but not "Item" or "Item7a".
    if (key.size() <= p.size() || !key.startsWith(p)) continue;
    bool digits = true;
    for (qsizetype i = p.size(); i < key.size() && digits; ++i)
      digits = key[i] >= u'0' && key[i] <= u'9';
    if (digits) return Name;
  }
  return {};
}

TReservedKeys &OwnerKnotKeys() {
  // The list is built on the first call; every later call returns the same object, to which other
  // kinds add their keys.
  static TReservedKeys keys{QStringLiteral("ID")};
  return keys;
}

}  // namespace corvina
