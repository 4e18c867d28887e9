// SPDX-License-Identifier: MIT
// File-type filters and the filter texts that the open and save dialogs are built from.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace corvina {

class TFileFilter {
 public:
  QString FileExt = QStringLiteral("txt");
  QString Text;  // the description; empty: the extension in upper case stands for it
  bool UseForOpen = true;
  bool UseForSave = true;

  // Text, or FileExt in upper case when Text is empty.
  QString Description() const;
  // For lists of filters: "JPEG (*.jpg)"; without FileExt the item's default name.
  QString DisplayName() const;
};

// The filter text is a "|"-joined sequence of pairs: a label, then its patterns joined by ";".
class TFileFilters {
 public:
  TFileFilters() = default;
  TFileFilters(const TFileFilters &Source) { Assign(Source); }
  TFileFilters &operator=(const TFileFilters &Source) {
    Assign(Source);
    return *this;
  }
  // Copies the items.
  void Assign(const TFileFilters &Source);

  int Count() const { return int(m_items.size()); }
  // Items keep their address until they are removed.
  TFileFilter &GetItem(int Index) const { return *m_items.at(size_t(Index)); }
  void SetItem(int Index, const TFileFilter &Value) { GetItem(Index) = Value; }
  void Delete(int Index);
  void Clear() { m_items.clear(); }
  // Index -1 appends; otherwise the new item is inserted at that position.
  TFileFilter &AddFilter(const QString &Extension, const QString &Description, int Index = -1);
  TFileFilter *FindByExt(const QString &Extension) const;

  // ForOpening picks the UseForOpen filters, otherwise the UseForSave ones. Merge joins
  // filters of equal descriptions (letter case ignored) into one entry. DefaultExts, when
  // given, receives one line per pair of the text: empty for "All Files", else the entry's
  // first extension.
  void BuildFilter(bool ForOpening, bool Merge, QString &FilterText, QStringList *DefaultExts,
                   bool AllFilesLast, bool AllFilesFirst) const;

 private:
  std::vector<std::unique_ptr<TFileFilter>> m_items;
};

// The "All Files" pair of every filter text.
inline constexpr const char16_t *kAllFilesFilter = u"All Files (*.*)|*.*";

// The filter text as Qt name filters, "Label (*.a *.b)". A label that ends with its own
// pattern list in parentheses keeps the part in front of it; "*.*" becomes "*", so that
// "All Files" also lists names without a dot.
QStringList FilterTextToNameFilters(const QString &FilterText);

}  // namespace corvina
