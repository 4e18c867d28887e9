// SPDX-License-Identifier: MIT
// Building filter texts from file-type filters.
#include "shell/file_filters.h"

namespace corvina {

// An empty Text falls back to the extension in upper case, so a filter with FileExt "jpg" and no
// Text reads "JPG".
QString TFileFilter::Description() const { return Text.isEmpty() ? FileExt.toUpper() : Text; }

QString TFileFilter::DisplayName() const {
  // Without an extension there is no pattern to show, so the fixed type name stands in for the
  // item.
  if (FileExt.isEmpty()) return QStringLiteral("TFileFilter");
  // The description keeps its case and the extension is lowered: Text "JPEG" with FileExt "JPG"
  // gives "JPEG (*.jpg)".
  return Description() + QStringLiteral(" (*.") + FileExt.toLower() + u')';
}

void TFileFilters::Assign(const TFileFilters &Source) {
  if (&Source == this) return;
  // The copies are built in a local vector and moved in only once all exist, so a failing
  // allocation leaves the current items untouched.
  std::vector<std::unique_ptr<TFileFilter>> items;
  items.reserve(Source.m_items.size());
  for (const auto &item : Source.m_items) items.push_back(std::make_unique<TFileFilter>(*item));
  m_items = std::move(items);
}

// Removing frees the item, so references that GetItem or AddFilter gave out for it become invalid.
void TFileFilters::Delete(int Index) { m_items.erase(m_items.begin() + Index); }

TFileFilter &TFileFilters::AddFilter(const QString &Extension, const QString &Description,
                                     int Index) {
  auto item = std::make_unique<TFileFilter>();
  item->FileExt = Extension;
  item->Text = Description;
  // A negative Index or one past Count appends. With Count 3, Index 5 appends and Index 1 inserts
  // before the second item.
  const auto at = Index < 0 || Index > Count() ? m_items.end() : m_items.begin() + Index;
  // insert returns an iterator to the new unique_ptr. Dereferencing twice yields the filter, whose
  // address survives later inserts because only the pointers move.
  return **m_items.insert(at, std::move(item));
}

TFileFilter *TFileFilters::FindByExt(const QString &Extension) const {
  // The first match in list order wins, ignoring case, so "JPG" finds an item stored as "jpg".
  for (const auto &item : m_items)
    if (item->FileExt.compare(Extension, Qt::CaseInsensitive) == 0) return item.get();
  return nullptr;
}

void TFileFilters::BuildFilter(bool ForOpening, bool Merge, QString &FilterText,
                               QStringList *DefaultExts, bool AllFilesLast,
                               bool AllFilesFirst) const {
  struct Entry {
    QString Description;
    QStringList Exts;
  };
  std::vector<Entry> entries;
  for (const auto &item : m_items) {
    if (!(ForOpening ? item->UseForOpen : item->UseForSave)) continue;
    const QString description = item->Description();
    Entry *entry = nullptr;
    if (Merge)
      for (Entry &e : entries)
        if (e.Description.compare(description, Qt::CaseInsensitive) == 0) {
          entry = &e;
          break;
        }
    // Without Merge, or when no entry has this description yet, a new entry starts. Every entry
    // therefore holds at least one extension, which keeps Exts.first() below valid.
    if (!entry) entry = &entries.emplace_back(Entry{description, {}});
    entry->Exts << item->FileExt.toLower();
  }

  QStringList parts, defaults;
  const QString allFiles = QString::fromUtf16(kAllFilesFilter);
  // When both flags are set, the "All Files" pair appears at both ends.
  if (AllFilesFirst) {
    parts << allFiles;
    defaults << QString();
  }
  for (const Entry &e : entries) {
    QStringList patterns;
    for (const QString &ext : e.Exts) patterns << QStringLiteral("*.") + ext;
    // For the merged entry above this gives "JPEG (*.jpg, *.jpeg)|*.jpg;*.jpeg": a label listing
    // the patterns, then the patterns joined by ';'.
    parts << QStringLiteral("%1 (%2)|%3")
                 .arg(e.Description, patterns.join(QStringLiteral(", ")), patterns.join(u';'));
    // defaults grows in step with parts, one line per label/pattern pair, so index i of
    // DefaultExts belongs to the i-th pair.
    defaults << e.Exts.first();
  }
  if (AllFilesLast) {
    parts << allFiles;
    defaults << QString();
  }
  // allFiles already holds its own '|' between label and pattern, so joining with '|' keeps labels
  // and patterns alternating.
  FilterText = parts.join(u'|');
  if (DefaultExts) *DefaultExts = defaults;
}

QStringList FilterTextToNameFilters(const QString &FilterText) {
  QStringList result;
  // Splitting an empty string would yield one empty part, so an empty text is answered with an
  // empty list here.
  if (FilterText.isEmpty()) return result;
  const QStringList parts = FilterText.split(u'|');
  // Parts are read in label/pattern pairs; a trailing label without patterns is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString label = parts[i];
    QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
    for (QString &p : patterns) {
      p = p.trimmed();
      if (p == QStringLiteral("*.*")) p = QStringLiteral("*");
    }
    const qsizetype open = label.lastIndexOf(QStringLiteral(" ("));
    // open > 0 requires text in front of " (". "JPEG (*.jpg, *.jpeg)" is cut to "JPEG" and comes
    // out as "JPEG (*.jpg *.jpeg)".
    if (label.endsWith(u')') && open > 0) label.truncate(open);
    result << QStringLiteral("%1 (%2)").arg(label, patterns.join(u' '));
  }
  return result;
}

}  // namespace corvina
