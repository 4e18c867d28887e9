// SPDX-License-Identifier: MIT
// Masks, switches and name=value parameters taken from the command line.
#include "shell/command_line.h"

#include <QCoreApplication>

namespace corvina {

bool MatchesMask(const QString &Text, const QString &Mask) {
  // Greedy matching with one back-track point: the last "*" seen and the text position it
  // has swallowed up to. Linear in practice and never recursive.
  qsizetype t = 0, m = 0, starMask = -1, starText = 0;
  // Characters compare equal directly or after case folding, so "A" matches "a".
  auto same = [](QChar a, QChar b) { return a == b || a.toCaseFolded() == b.toCaseFolded(); };
  while (t < Text.size()) {
    if (m < Mask.size() && Mask[m] == u'*') {
      // Remember the star and the text position where it starts; it swallows nothing yet.
      starMask = m++;
      starText = t;
    } else if (m < Mask.size() && (Mask[m] == u'?' || same(Mask[m], Text[t]))) {
      ++m;
      ++t;
    } else if (starMask >= 0) {
      // On a mismatch the last star takes one more character and matching resumes right after it,
      // e.g. Text "ab.txt" with Mask "*.txt": the star grows to "ab" before ".txt" matches.
      m = starMask + 1;
      t = ++starText;
    } else {
      return false;
    }
  }
  while (m < Mask.size() && Mask[m] == u'*') ++m;
  return m == Mask.size();
}

namespace {

// Splits "name=value" at the first "="; a quoted value loses its quotes.
void SplitValue(const QString &Item, QString &Name, QString &Value) {
  const qsizetype eq = Item.indexOf(u'=');
  if (eq < 0) {
    Name = Item;
    Value.clear();
    return;
  }
  Name = Item.left(eq);
  Value = Item.mid(eq + 1);
  // Only a value wrapped in a pair of quotes loses them; a lone quote, as in name=", stays because
  // it needs two characters.
  if (Value.size() >= 2 && Value.startsWith(u'"') && Value.endsWith(u'"'))
    Value = Value.mid(1, Value.size() - 2);
}

}  // namespace

TCommandLine::TCommandLine(QObject *Owner) : QObject(Owner) {
  // Without an application object the list stays empty; item 0, the program path, is dropped.
  if (QCoreApplication::instance()) m_items = QCoreApplication::arguments().mid(1);
}

TCommandLine::TCommandLine(const QStringList &Items, QObject *Owner)
    : QObject(Owner), m_items(Items) {}

int TCommandLine::FindByMask(const QString &Mask, int Index) const {
  for (int i = 0; i < Count(); ++i)
    if (MatchesMask(m_items[i], Mask) && Index-- == 0) return i;
  return -1;
}

int TCommandLine::FindSwitch(const QString &Name) const {
  for (int i = 0; i < Count(); ++i)
    if (m_items[i].compare(Name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

int TCommandLine::FindValue(const QString &Name, QString *Value) const {
  QString name, value;
  for (int i = 0; i < Count(); ++i) {
    SplitValue(m_items[i], name, value);
    // The first item whose name part matches wins; an item without "=" matches as a plain switch
    // with an empty value.
    if (name.compare(Name, Qt::CaseInsensitive) == 0) {
      if (Value) *Value = value;
      return i;
    }
  }
  return -1;
}

bool TCommandLine::ExtractByMask(const QString &Mask, QString &Text, int Index) {
  const int i = FindByMask(Mask, Index);
  if (i < 0) return false;
  // takeAt removes the item, so a later search with the same Index finds the next match.
  Text = m_items.takeAt(i);
  return true;
}

bool TCommandLine::ExtractSwitch(const QString &Name) {
  const int i = FindSwitch(Name);
  if (i < 0) return false;
  m_items.removeAt(i);
  return true;
}

bool TCommandLine::ExtractValue(const QString &Name, QString &Value) {
  const int i = FindValue(Name, &Value);
  if (i < 0) return false;
  m_items.removeAt(i);
  return true;
}

}  // namespace corvina
