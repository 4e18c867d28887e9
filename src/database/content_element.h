// SPDX-License-Identifier: MIT
// The content text of a database document: records among other text, and its record list.
#pragma once

#include <unordered_set>
#include <vector>

#include "editor/elements/textor_element.h"

namespace corvina {

class TElement_Record;
class TCorvinaRoot;
class TRecordColumns;

using TRecordRef = TElement_Record *;

// The text in which the records of a database document stand, each on a paragraph of its
// own, among comments, logic frames and any other element a rich text holds. The main sheet
// of a database document shows it.
//
// Records keeps the document's records in document order. It does not own them (the text
// does, through its element portions); records join and leave it themselves when they attach
// to a root or leave it (RegisterRecord, UnregisterRecord).
class TContentElement : public TTextorElement {
  CORVINA_ELEMENT(TContentElement)
 public:
  explicit TContentElement(const TElementInit &Init);
  ~TContentElement() override;

  // The root this content is a part of; none for a content standing alone.
  TCorvinaRoot *Root() const;

  // The records in document order: the order of the text, depth first through the elements
  // that hold text of their own (logic frames).
  const std::vector<TRecordRef> &Records() const;
  int RecordCount() const { return int(Records().size()); }
  // Record joins the list in its place in document order.
  void RegisterRecord(TRecordRef Record);
  void UnregisterRecord(TRecordRef Record);
  bool IsRegistered(TRecordRef Record) const;
  // While Load reads a stored document (not an undo snapshot) into the content.
  bool IsReadingDocument() const { return m_loading && m_loadingDocument; }

  // Records written instead of the whole content while set (the export to a new document):
  // each listed record, each followed by a paragraph break. Not owned.
  const std::vector<TRecordRef> *ExportRecords() const { return m_exportRecords; }
  void SetExportRecords(const std::vector<TRecordRef> *Records) { m_exportRecords = Records; }

  // The sheet's update bracket (while the content is on one) and the text's layout lock
  // around a change of many records: nothing repaints record by record, and the text lays
  // out once, when the bracket closes, also when the change throws.
  class TRecordsBracket {
   public:
    explicit TRecordsBracket(TContentElement &Content);
    ~TRecordsBracket();
    TRecordsBracket(const TRecordsBracket &) = delete;
    TRecordsBracket &operator=(const TRecordsBracket &) = delete;

   private:
    TSheet *m_sheet;
    TTextor &m_textor;
  };

  // The common field width: while the sheet's "FieldsGeneralWidth" is on, the text, number
  // and date-time fields at the same index of every record take the widest natural width
  // among them (AlignRecordFieldWidths); off, each its own. The content aligns them when it
  // is laid out anew (attached, theme or settings changed) before its records lay out, after
  // a change of the structure, when records came onto the sheet by themselves, folded or
  // unfolded, and when a field lost the focus with another width (at the end of the sheet's
  // update). Nothing while detached: widths need a sheet to be measured.
  void AlignFieldWidths();
  // Asks for AlignFieldWidths at the end of the sheet's update (now outside one).
  void RequestFieldAlignment();
  // A record tells that it laid itself out anew (Relayout): while the content lays out as a
  // whole, it measures the record's columns then; a record attached to the sheet by itself
  // asks for the columns to be aligned.
  void RecordRelaidOut(TRecordRef Record, bool Attached);

  void CollectChildKinds(TElementClassList &List) override;
  // The "Structure" command opens the structure window of the document.
  void CollectCommands(TCommandList &List) override;
  bool ExecuteCommand(TVisualElement *Target, TPaletteItem *Item, bool Checked) override;
  void GetAvailableSize(TVisualElement *Child, QSize &Size) override;
  void Load(TSchemeLoader &Loader, TKnot &Knot) override;
  void Save(TSchemeSaver &Saver, TKnot &Knot) override;
  int ThemeElement() override;
  void Relayout(bool Attached, bool ThemeChanged, bool HeightChanged, bool WidthChanged) override;
  void SheetUpdateEnded() override;

 private:
  // Puts the list in order when records joined or left since the last look.
  void Settle() const;

  // The list is settled lazily, so that loading, freeing or pasting many records stays
  // linear: a record read by a load joins at the end (reading goes in document order); any
  // other join marks the list unordered, and the next look walks the text once; a record
  // that leaves is dropped from the list at the next look.
  //
  // A listed record names this content (TElement_Record::ListedIn); a record that leaves is
  // remembered in m_left until then, as it may be freed before the next look: every entry
  // of m_records is either in m_left or a living record listed here.
  mutable std::vector<TRecordRef> m_records;
  mutable std::unordered_set<TRecordRef> m_left;
  // Marks the records one settling walk has placed.
  mutable uint32_t m_settleStamp = 0;
  mutable bool m_unordered = false;
  mutable bool m_stale = false;
  bool m_loading = false;
  bool m_loadingDocument = false;
  // RequestFieldAlignment waits for the end of the sheet's update.
  bool m_alignPending = false;
  // Relayout's columns, measured as each record lays out; none outside it, and none while
  // the setting is off.
  TRecordColumns *m_survey = nullptr;
  bool m_relayingOut = false;
  bool m_surveyAsksParents = false;
  const std::vector<TRecordRef> *m_exportRecords = nullptr;
};

}  // namespace corvina
