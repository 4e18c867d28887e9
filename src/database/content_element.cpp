// SPDX-License-Identifier: MIT
// The content text of a database document: accepted kinds, the record list, restricted saving.
#include "database/content_element.h"

#include <QApplication>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <algorithm>

#include "database/corvina_root.h"
#include "database/edit_meta_form.h"
#include "database/record_element.h"
#include "editor/canvas/sheet_settings.h"
#include "editor/sheet/command_list.h"
#include "editor/sheet/sheet.h"
#include "foundation/knot.h"
#include "model/classes.h"
#include "model/scheme_loader.h"
#include "model/scheme_saver.h"

namespace corvina {

CORVINA_DEFINE_ELEMENT(TContentElement, TTextorElement)

namespace {

// Rich content, inserted elements on paragraphs of their own, as wide and high as the parent
// offers, growing for the workspace; no typed characters.
constexpr uint32_t kContentTextFlags = 0x22010041;
constexpr uint32_t kContentInputFlags = 0x20;

}  // namespace

TContentElement::TContentElement(const TElementInit &Init) : TTextorElement(Init) {
  SetTextFlags(kContentTextFlags);
  SetInputFlags(kContentInputFlags);
}

TContentElement::~TContentElement() {
  BeginDestroy();
  // The records go with the text; none of them needs the list any more.
  m_left.clear();
  m_records.clear();
}

TCorvinaRoot *TContentElement::Root() const { return dynamic_cast<TCorvinaRoot *>(Parent()); }

const std::vector<TRecordRef> &TContentElement::Records() const {
  Settle();
  return m_records;
}

bool TContentElement::IsRegistered(TRecordRef Record) const {
  return Record && Record->ListedIn() == this;
}

void TContentElement::RegisterRecord(TRecordRef Record) {
  if (Record->ListedIn() == this) {
    // Moved inside the document: its place may have changed.
    m_unordered = true;
    return;
  }
  // A record is listed by one content at a time.
  if (TContentElement *other = Record->ListedIn()) other->UnregisterRecord(Record);
  Record->SetListedIn(this);
  if (!m_left.empty() && m_left.erase(Record)) {
    // Its entry from before it left is still in the list; only its place may be new.
    m_unordered = true;
    return;
  }
  m_records.push_back(Record);
  if (!m_loading) m_unordered = true;
}

void TContentElement::UnregisterRecord(TRecordRef Record) {
  if (Record->ListedIn() != this) return;
  Record->SetListedIn(nullptr);
  if (IsDestroying()) return;
  m_left.insert(Record);
  m_stale = true;
}

void TContentElement::Settle() const {
  if (m_unordered) {
    // One walk of the text in document order; records are not entered.
    std::vector<TRecordRef> ordered;
    ordered.reserve(m_records.size());
    const uint32_t stamp = ++m_settleStamp;
    const auto place = [&](TRecordRef r) {
      if (r->ListedIn() != this || r->SettleStamp() == stamp) return;
      r->SetSettleStamp(stamp);
      ordered.push_back(r);
    };
    TVisualElement *e = FirstChild();
    while (e) {
      auto *record = dynamic_cast<TElement_Record *>(e);
      if (record) {
        place(record);
      } else if (TVisualElement *child = e->FirstChild()) {
        e = child;
        continue;
      }
      while (e && e != this && !e->NextSibling()) e = e->VisualParent();
      if (!e || e == this) break;
      e = e->NextSibling();
    }
    // Records that stand in no place of the text yet keep their order at the end; an entry
    // of a record that left is not looked into (it may have been freed).
    for (TRecordRef r : m_records)
      if (!m_left.count(r)) place(r);
    m_records.swap(ordered);
    m_left.clear();
    m_unordered = false;
    m_stale = false;
  } else if (m_stale) {
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                   [this](TRecordRef r) { return m_left.count(r) != 0; }),
                    m_records.end());
    m_left.clear();
    m_stale = false;
  }
}

// --- Common field width ---

TContentElement::TRecordsBracket::TRecordsBracket(TContentElement &Content)
    : m_sheet(Content.Sheet()), m_textor(Content.Textor()) {
  if (m_sheet) m_sheet->BeginUpdate();
  m_textor.BeginLayoutLock();
}

TContentElement::TRecordsBracket::~TRecordsBracket() {
  m_textor.EndLayoutLock();
  if (m_sheet) m_sheet->EndUpdate();
}

void TContentElement::AlignFieldWidths() {
  m_alignPending = false;
  TSheet *sheet = Sheet();
  if (!sheet || IsDestroying() || Records().empty()) return;
  // The records that change their width lay out in turn; the text once, at the end.
  const TRecordsBracket bracket(*this);
  AlignRecordFieldWidths(Records(), sheet->Settings().FieldsGeneralWidth().Value());
}

void TContentElement::RequestFieldAlignment() {
  TSheet *sheet = Sheet();
  if (!sheet || IsDestroying()) return;
  if (sheet->UpdateLock() == 0) {
    AlignFieldWidths();
    return;
  }
  m_alignPending = true;
  sheet->HoldUntilUpdateEnds(this);
}

void TContentElement::SheetUpdateEnded() {
  TTextorElement::SheetUpdateEnded();
  if (m_alignPending) AlignFieldWidths();
}

void TContentElement::RecordRelaidOut(TRecordRef Record, bool Attached) {
  if (m_relayingOut) {
    if (m_survey) m_survey->Measure(Record, m_surveyAsksParents);
  } else if (Attached && !m_loading) {
    // A record that came onto the sheet by itself (inserted, pasted, brought back by an
    // undo) takes its columns' widths, or widens them, once its update ends.
    RequestFieldAlignment();
  }
}

void TContentElement::Relayout(bool Attached, bool ThemeChanged, bool HeightChanged,
                               bool WidthChanged) {
  TSheet *sheet = Sheet();
  if (!(Attached || ThemeChanged) || !sheet || Records().empty()) {
    TTextorElement::Relayout(Attached, ThemeChanged, HeightChanged, WidthChanged);
    return;
  }
  // Every record holds its layout while its fields lay themselves out, and measures its
  // columns then (RecordRelaidOut); then each record takes the columns' widths and lays out
  // once. The text lays out once, at the end.
  const std::vector<TRecordRef> records = Records();
  TRecordColumns columns(records.front());
  std::vector<char> held(records.size());
  Textor().BeginLayoutLock();
  for (size_t i = 0; i < records.size(); ++i) held[i] = records[i]->HoldLayout();
  // Whatever happens inside, every record lays out and the text too.
  const auto release = qScopeGuard([&] {
    m_survey = nullptr;
    m_relayingOut = false;
    for (size_t i = 0; i < records.size(); ++i) {
      columns.Apply(records[i]);
      records[i]->ReleaseLayout(held[i]);
    }
    Textor().EndLayoutLock();
  });
  m_alignPending = false;
  m_relayingOut = true;
  m_survey = sheet->Settings().FieldsGeneralWidth().Value() ? &columns : nullptr;
  m_surveyAsksParents = Attached;
  TTextorElement::Relayout(Attached, ThemeChanged, HeightChanged, WidthChanged);
}

void TContentElement::CollectChildKinds(TElementClassList &List) {
  TTextorElement::CollectChildKinds(List);
  ClassesGroups().AddGroupTo(List, cgTextLevel);
  List.push_back(&TElement_Record::StaticClass());
}

void TContentElement::GetAvailableSize(TVisualElement *Child, QSize &Size) {
  TTextorElement::GetAvailableSize(Child, Size);
  // The content is as wide as its parent offers. Its elements are laid out before it takes
  // that width (its first layout on a sheet); they are offered that width already, so that
  // a frame or a record is not squeezed to its narrowest and left so.
  if (TVisualElement *parent = VisualParent()) {
    QSize offered(TSheet::kUnlimited, TSheet::kUnlimited);
    parent->GetAvailableSize(this, offered);
    QMargins padding;
    GetPadding(padding);
    Size.setWidth(std::max(Size.width(), offered.width() - padding.left() - padding.right() - 2));
  }
}

void TContentElement::Load(TSchemeLoader &Loader, TKnot &Knot) {
  // Records build their fields from the compiled structure as they attach: the structure,
  // read before the content, is compiled now rather than when the load's bracket closes.
  if (TCorvinaRoot *root = Root()) root->CompileStructureNow();
  {
    const QScopedValueRollback<bool> loading(m_loading, true);
    const QScopedValueRollback<bool> document(m_loadingDocument, !Loader.IsSnapshot());
    TTextorElement::Load(Loader, Knot);
  }
  // Read into a content on a sheet (an undo, a reload): its records join their columns.
  RequestFieldAlignment();
}

void TContentElement::Save(TSchemeSaver &Saver, TKnot &Knot) {
  if (!m_exportRecords) {
    TTextorElement::Save(Saver, Knot);
    return;
  }
  for (TRecordRef record : *m_exportRecords) {
    TKnot *item = Knot.AddKnot(record->ClassType().KindName());
    record->Save(Saver, *item);
    Knot.AddKnot(QStringLiteral("Br"));
  }
}

int TContentElement::ThemeElement() { return steSheet; }

void TContentElement::CollectCommands(TCommandList &List) {
  TTextorElement::CollectCommands(List);
  if (Root()) AddCommand(List, StructurePalette().Structure);
  AddCommand(List, RecordPalette().Record);
  AddCommand(List, RecordPalette().Duplicate);
}

bool TContentElement::ExecuteCommand(TVisualElement *Target, TPaletteItem *Item, bool Checked) {
  if (Item == StructurePalette().Structure && Root()) {
    EditStructure(*Root(), QApplication::activeWindow());
    return true;
  }
  if (Item == RecordPalette().Duplicate) {
    DuplicateLastRecord(*this);
    return true;
  }
  // A new record goes where the caret stands, like any element; without a structure that
  // defines a field, the user is told to describe one first and nothing is inserted.
  if (Item == RecordPalette().Record) {
    TCorvinaRoot *root = Root();
    if (!root || !root->Meta()->Nodes().FirstSub()) {
      InsertNewRecord(*this);
      return true;
    }
  }
  return TTextorElement::ExecuteCommand(Target, Item, Checked);
}

}  // namespace corvina
