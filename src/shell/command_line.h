// SPDX-License-Identifier: MIT
// The program's parameters as a list that is consumed as its items are used.
#pragma once

#include <QObject>
#include <QStringList>

namespace corvina {

// Case-insensitive match of a whole text against a file mask with the wildcards "*" (any run
// of characters, folder separators included) and "?" (any one character). Every other
// character stands for itself, so "*.*" asks for a dot somewhere.
bool MatchesMask(const QString &Text, const QString &Mask);

class TCommandLine : public QObject {
 public:
  // The items are the application's arguments without the program itself.
  explicit TCommandLine(QObject *Owner = nullptr);
  TCommandLine(const QStringList &Items, QObject *Owner = nullptr);

  const QStringList &Items() const { return m_items; }
  QString GetItems(int Index) const { return m_items.value(Index); }
  int Count() const { return int(m_items.size()); }

  // The Index-th item (0 = the first) that matches Mask, removed from the list.
  bool ExtractByMask(const QString &Mask, QString &Text, int Index = 0);
  // The first item equal to Name, letter case ignored, removed from the list.
  bool ExtractSwitch(const QString &Name);
  // The first item "name=value" whose name equals Name (letter case ignored), removed; an
  // item without "=" is all name with an empty value.
  bool ExtractValue(const QString &Name, QString &Value);

  // The same searches without consuming: the position of the item, or -1.
  int FindByMask(const QString &Mask, int Index = 0) const;
  int FindSwitch(const QString &Name) const;
  int FindValue(const QString &Name, QString *Value = nullptr) const;

 private:
  QStringList m_items;
};

}  // namespace corvina
