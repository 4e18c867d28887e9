// SPDX-License-Identifier: MIT
// The record: building its fields from the plan, its layout, storing and checking.
#include "database/record_element.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <optional>
#include <unordered_set>

#include "database/content_element.h"
#include "database/meta_element.h"
#include "database/record_fields.h"
#include "editor/elements/date_time_mask.h"
#include "editor/sheet/command_list.h"
#include "editor/sheet/sheet.h"
#include "foundation/interface_cast.h"
#include "foundation/localization.h"
#include "model/element_messages.h"
#include "model/scheme.h"
#include "model/scheme_loader.h"
#include "model/scheme_saver.h"

namespace corvina {

CORVINA_DEFINE_ELEMENT(TElement_Record, TTitledElement)

namespace {

// Element is a text, number or date-time field or holds one (a column).
bool HoldsTextField(TVisualElement *Element) {
  if (dynamic_cast<TCustomRecordTextField *>(Element)) return true;
  for (TVisualElement *c = Element->FirstChild(); c; c = c->NextSibling())
    if (HoldsTextField(c)) return true;
  return false;
}

constexpr int kStrKeptKnots = 7150;

const QString &ZoneKeyPrefix() {
  static const QString key = QStringLiteral("CollapsableZoneExpanded");
  return key;
}
const QString &ColumnKeyPrefix() {
  static const QString key = QStringLiteral("RecordColumn-");
  return key;
}
// In an undo snapshot, the knots the record keeps stand in one knot of this name, apart from
// the knots of its parts: a kept knot may bear a part's key (a document's knot named like a
// zone's state). No field is named so ("-" is no letter of a field name).
const QString &KeptSnapshotKey() {
  static const QString key = QStringLiteral("Kept-Knots");
  return key;
}

// Appends to Into a copy of Knot, or of each sub of From.
void AppendCopy(TKnot &Into, const TKnot &Knot) { Into.AddKnot(Knot.Name())->Assign(Knot); }
void AppendCopies(TKnot &Into, const TKnot &From) {
  for (const TNode *n = From.FirstSub(); n; n = n->Next())
    AppendCopy(Into, *static_cast<const TKnot *>(n));
}

}  // namespace

// What one rebuild carries from the old fields to the new ones.
struct TElement_Record::TBuild {
  explicit TBuild(const TRecordPlan &Plan) : Plan(Plan) {}
  const TRecordPlan &Plan;
  // Values by the new plan's field index: the old fields' and, before the first build, the
  // knots the record read. Each is a sub-knot of its holder, so that the unread report of
  // the loaded ones names their place.
  std::vector<TKnot *> Saved;
  TKnot Carried{QStringLiteral("Record")};
  TKnot Loaded{QStringLiteral("Record")};
  // Old field names to new ones.
  QHash<QString, QString> Renamed;
  // By the identifier of the zone definition: the zone's state, and its button's identifier,
  // which the new button takes (as a carried field takes its own, see Build).
  struct TZone {
    bool Expanded;
    int ButtonId;
  };
  QHash<int, TZone> Zones;
  bool Hide = false;
  // The loaders of the carried and loaded values and of the kept zone states.
  TSchemeLoader *CarriedLoader = nullptr;
  TSchemeLoader *LoadedLoader = nullptr;
  TSchemeLoader *KeptLoader = nullptr;
  // The knot the record is loading, whose sub-knots are read in place, and its loader.
  TKnot *Source = nullptr;
  TSchemeLoader *SourceLoader = nullptr;
};

TElement_Record::TElement_Record(const TElementInit &Init) : TTitledElement(Init) {
  CreateExpandButton(true);
  // Ten items a record: only the records on screen need them.
  SetTitleKeptOnDemand(true);
}

TElement_Record::~TElement_Record() {
  BeginDestroy();
  if (m_root && m_rootElement && !m_rootElement->IsDestroying()) m_root->RecordLeft(this);
}

QString TElement_Record::FieldName(int Index) const {
  return m_plan ? m_plan->Fields().at(size_t(Index)).Name : QString();
}

int TElement_Record::FieldIndexOf(const QString &Name) const {
  return m_plan ? m_plan->FieldIndex(Name) : -1;
}

int TElement_Record::FieldIndexOf(const TCustomFieldElement *Definition) const {
  return Definition ? FieldIndexOf(Definition->NameText()) : -1;
}

TVisualElement *TElement_Record::FieldOf(const TCustomFieldElement *Definition) const {
  const int index = FieldIndexOf(Definition);
  return index < 0 ? nullptr : m_fields.at(size_t(index));
}

TCustomFieldElement *TElement_Record::DefinitionOf(const TVisualElement *Element) const {
  if (!m_root || !Element) return nullptr;
  TMetaElement *structure = m_root->RecordStructure();
  if (!structure) return nullptr;
  for (size_t i = 0; i < m_fields.size(); ++i)
    if (m_fields[i] == Element) return structure->FindField(FieldName(int(i)));
  return nullptr;
}

QString TElement_Record::FieldValueText(int Index) const {
  TVisualElement *field = m_fields.at(size_t(Index));
  if (auto *box = dynamic_cast<TCheckBoxField *>(field))
    return box->Checked() ? QStringLiteral("1") : QStringLiteral("0");
  if (auto *text = dynamic_cast<TTextorElement *>(field)) return text->Text();
  if (auto *path = dynamic_cast<TCustomPathOrFileNameElement *>(field))
    return path->StoreAbsolute() ? path->Value() : path->RelativeValue();
  return QString();
}

// --- Building ---

void TElement_Record::Rebuild(const QStringList &OldNames, const QStringList &NewNames) {
  Build(OldNames, NewNames, nullptr, nullptr);
}

void TElement_Record::Build(const QStringList &OldNames, const QStringList &NewNames,
                            TSchemeLoader *Loader, TKnot *Source) {
  if (!m_root || IsDestroying()) return;
  const std::shared_ptr<const TRecordPlan> plan = m_root->RecordPlan();
  if (!plan) return;
  TSheet *sheet = Sheet();
  if (sheet) sheet->BeginUpdate();

  TBuild build(*plan);
  build.Source = Source;
  build.SourceLoader = Loader;
  build.Saved.assign(plan->Fields().size(), nullptr);
  // 1. The values, by the name they go to; only into a field of the same class.
  if (m_plan) {
    for (qsizetype i = 0; i < OldNames.size() && i < NewNames.size(); ++i)
      build.Renamed.insert(OldNames.at(i), NewNames.at(i));
    // Each field is carried as the undo history stores elements, a snapshot: it and what
    // stands in it (a memo's signs, images and tables) come back with their identifiers, by
    // which the history's steps find them after the rebuild. The old fields are freed before
    // the new ones read, so no two elements share one. Streams are copied.
    TSchemeSaver saver(fmUndo, 0, &build.Carried);
    for (size_t i = 0; i < m_fields.size(); ++i) {
      const QString target = build.Renamed.value(FieldName(int(i)), FieldName(int(i)));
      const int index = plan->FieldIndex(target);
      if (index < 0 || build.Saved[size_t(index)] ||
          plan->Fields()[size_t(index)].Class != &m_fields[i]->ClassType())
        continue;
      TKnot *knot = build.Carried.AddKnot(QStringLiteral("Field"));
      m_fields[i]->Save(saver, *knot);
      build.Saved[size_t(index)] = knot;
    }
    for (size_t i = 0; i < m_zones.size(); ++i)
      if (const int id = m_plan->Zones()[i].DefinitionId)
        build.Zones.insert(id, {m_zones[i]->Expanded(), m_zones[i]->ID()});
  }
  // Knots read before the first build, and knots no field named before.
  for (TNode *n = m_kept ? m_kept->FirstSub() : nullptr, *next = nullptr; n; n = next) {
    next = n->Next();
    auto *knot = static_cast<TKnot *>(n);
    const int index = plan->FieldIndex(knot->NameView());
    if (index >= 0) {
      if (!build.Saved[size_t(index)]) {
        knot->SetParent(&build.Loaded);
        build.Saved[size_t(index)] = knot;
      }
    } else if (knot->Name().startsWith(ColumnKeyPrefix())) {
      // A column's knot holds nothing of its own.
      delete knot;
    }
  }
  // The knot being loaded: a field's value is read where it stands (the loader reports what
  // the field leaves unread, with its place in the document); the rest is kept, in order.
  if (Source)
    for (TNode *n = Source->FirstSub(); n; n = n->Next()) {
      auto *knot = static_cast<TKnot *>(n);
      if (knot->IsRead()) continue;
      const int index = plan->FieldIndex(knot->NameView());
      if (index >= 0 && !build.Saved[size_t(index)]) {
        build.Saved[size_t(index)] = knot;
        continue;
      }
      // (A second knot of a field's name is kept too; a column's knot holds nothing.)
      if (index >= 0 || !knot->NameView().startsWith(ColumnKeyPrefix()))
        AppendCopy(Keep(), *knot);
      knot->MarkRead();
    }

  // What fields did not read of their stored values goes with the field's value.
  for (TNode *n = m_unread ? m_unread->FirstSub() : nullptr, *next = nullptr; n; n = next) {
    next = n->Next();
    auto *unread = static_cast<TKnot *>(n);
    const QString target = build.Renamed.value(unread->Name(), unread->Name());
    if (plan->FieldIndex(target) < 0)
      delete unread;
    else
      unread->SetName(target);
  }

  // 2. Every part but the record's own button and description goes. Layouts that freeing
  // and creating parts ask for see no items until the parts stand.
  m_building = true;
  FreeParts();

  // 3. The new parts.
  // FreeParts emptied the lists: the new places hold no part yet.
  m_fields.resize(plan->Fields().size());
  m_zones.resize(plan->Zones().size());
  m_columns.resize(size_t(plan->ColumnCount()));
  m_plan = plan;
  {
    // The loaded knots report what their fields did not read; carried ones were written by
    // fields of the same class, as snapshots.
    TSchemeLoader carried(nullptr, fmUndo, kDocumentLoadOptions, &build.Carried, nullptr);
    TSchemeLoader loaded(nullptr, fmDocument, kDocumentLoadOptions, &build.Loaded,
                         Scheme() ? Scheme()->Messages() : nullptr);
    std::optional<TSchemeLoader> kept;
    if (m_kept) kept.emplace(nullptr, fmDocument, kDocumentLoadOptions, m_kept.get(), nullptr);
    build.CarriedLoader = &carried;
    build.LoadedLoader = &loaded;
    build.KeptLoader = kept ? &*kept : nullptr;
    Place(build, plan->Nodes(), this);
    if (m_kept) {
      // Zone states of zones that are gone.
      for (TKnotParam *p = m_kept->FirstParam(), *next = nullptr; p; p = next) {
        next = p->NextParam();
        if (p->Name().startsWith(ZoneKeyPrefix())) m_kept->RemoveParam(p);
      }
    }
  }
  DropEmptyKept();
  m_built = true;
  m_building = false;
  if (m_newPending) InitNewFields();

  for (TRecordColumnElement *column : m_columns) column->LayOut();
  LayOut();
  UpdateState();
  if (sheet) sheet->EndUpdate();
}

void TElement_Record::KeepUnread(const QString &Name, const TKnot &Stored) {
  TKnot *kept = nullptr;
  auto ensure = [&] {
    if (!kept) {
      if (!m_unread) m_unread = std::make_unique<TKnot>();
      kept = m_unread->AddKnot(Name);
    }
    return kept;
  };
  for (TKnotParam *p = Stored.FirstParam(); p; p = p->NextParam())
    if (!p->IsRead()) ensure()->AddParam(p->Name())->Assign(*p);
  for (TNode *n = Stored.FirstSub(); n; n = n->Next()) {
    auto *knot = static_cast<TKnot *>(n);
    if (!knot->IsRead()) AppendCopy(*ensure(), *knot);
  }
}

void TElement_Record::FreeParts() {
  // Everything the builds made goes, wherever it stands visually (fields inside a column are
  // model children of the record too); the record's own button, description and the parts
  // its base keeps (the messages sign) stay.
  std::unordered_set<const TNode *> made;
  for (TVisualElement *e : m_fields) made.insert(e);
  for (TVisualElement *e : m_zones) made.insert(e);
  for (TVisualElement *e : m_columns) made.insert(e);
  m_fields.clear();
  m_zones.clear();
  m_columns.clear();
  for (TNode *n = LastSub(), *previous = nullptr; n; n = previous) {
    previous = n->Previous();
    if (!made.count(n)) continue;
    if (ExpandButton()) ExpandButton()->RemoveControlled(static_cast<TVisualElement *>(n));
    delete n;
  }
}

void TElement_Record::Place(TBuild &Build, const std::vector<TRecordPlanNode> &Nodes,
                            TVisualElement *Parent) {
  for (const TRecordPlanNode &node : Nodes) {
    switch (node.Kind) {
      case rpkField: {
        const TRecordPlanField &field = Build.Plan.Fields()[size_t(node.Index)];
        if (field.Kind == rfkMemo) Build.Hide = true;
        auto *element = static_cast<TVisualElement *>(field.Class->CreatePart(this));
        element->SetVisualParent(Parent);
        m_fields[size_t(node.Index)] = element;
        // The plan's kind names the field's class (RecordFieldClassOf): no cast asks.
        const bool isText =
            field.Kind == rfkText || field.Kind == rfkNumber || field.Kind == rfkDateTime;
        auto *text = isText ? static_cast<TCustomRecordTextField *>(element) : nullptr;
        auto *box =
            field.Kind == rfkBoolean ? static_cast<TRecordBooleanField *>(element) : nullptr;
        if (text && field.Kind != rfkDateTime) text->SetLoadDefault(field.DefaultText);
        if (box) box->SetLoadDefault(field.DefaultChecked);
        if (TKnot *saved = Build.Saved[size_t(node.Index)]) {
          const TKnot *holder = saved->ParentKnot();
          const bool source = Build.Source && holder == Build.Source;
          const bool loaded = source || holder == &Build.Loaded;
          saved->SetRead(true);
          element->Load(source   ? *Build.SourceLoader
                        : loaded ? *Build.LoadedLoader
                                 : *Build.CarriedLoader,
                        *saved);
          if (loaded) KeepUnread(field.Name, *saved);
        } else {
          ApplyDefaults(false, element, field);
        }
        if (field.NeedValue) element->SetKindFlags(element->KindFlags() | ekValueRequired);
        if (box) box->SetCaption(field.Caption);
        if (text && (field.Kind == rfkText || field.Kind == rfkNumber))
          text->SetPredefined(field.Predefined);
        Register(Build, node, element);
        break;
      }
      case rpkZone: {
        Build.Hide = true;
        auto *button = TElement::NewPart<TExpandButton>(this, nullptr, false);
        const TRecordPlanZone &zone = Build.Plan.Zones()[size_t(node.Index)];
        const auto state = Build.Zones.constFind(zone.DefinitionId);
        if (state != Build.Zones.constEnd()) button->SetID(state->ButtonId);
        button->SetVisualParent(Parent);
        m_zones[size_t(node.Index)] = button;
        // A state just read wins over the state the zone had before.
        const QString key = ZoneKeyPrefix() + QString::number(node.Index + 2);
        if (TKnotParam *param = m_kept ? m_kept->FindParam(key) : nullptr) {
          button->Load(*Build.KeptLoader, *m_kept);
          m_kept->RemoveParam(param);
        } else if (state != Build.Zones.constEnd()) {
          button->SetExpanded(state->Expanded);
        }
        Register(Build, node, button);
        break;
      }
      case rpkLine:
      case rpkBreak:
        Build.Hide = true;
        break;
      case rpkFirstColumn:
      case rpkSecondColumn: {
        if (node.Kind == rpkFirstColumn && !node.FirstOfList) Build.Hide = true;
        auto *column = TElement::NewPart<TRecordColumnElement>(this, nullptr);
        column->SetNode(&node);
        column->SetVisualParent(Parent);
        m_columns[size_t(node.Index)] = column;
        Register(Build, node, column);
        Place(Build, node.Children, column);
        column->LayOut();
        column->UpdateState();
        Build.Hide = true;
        break;
      }
    }
  }
}

void TElement_Record::Register(TBuild &Build, const TRecordPlanNode &Node,
                               TVisualElement *Element) {
  if (Node.Box >= 0)
    m_zones[size_t(Node.Box)]->AddControlled(Element);
  else if (Element->VisualParent() == this && Build.Hide && ExpandButton())
    ExpandButton()->AddControlled(Element);
}

void TElement_Record::ApplyDefaults(bool IsNew, TVisualElement *Element,
                                    const TRecordPlanField &Field) {
  switch (Field.Kind) {
    case rfkText:
    case rfkNumber:
      if (auto *text = dynamic_cast<TTextorElement *>(Element)) text->SetText(Field.DefaultText);
      break;
    case rfkBoolean:
      if (auto *box = dynamic_cast<TCheckBoxField *>(Element))
        box->SetChecked(Field.DefaultChecked);
      break;
    case rfkDateTime:
      if (IsNew && Field.InitByNow)
        if (auto *text = dynamic_cast<TTextorElement *>(Element))
          text->SetText(FormatWithMask(Field.Mask, QDateTime::currentDateTime()));
      break;
    default:
      break;
  }
}

void TElement_Record::InitNew() {
  TTitledElement::InitNew();
  // A record made outside any document (the palette makes it, then inserts its snapshot)
  // takes the defaults of a new record at its first build.
  m_newPending = true;
  if (m_plan) InitNewFields();
}

void TElement_Record::InitNewFields() {
  m_newPending = false;
  for (size_t i = 0; i < m_fields.size(); ++i)
    ApplyDefaults(true, m_fields[i], m_plan->Fields()[i]);
}

// --- Layout ---

bool TElement_Record::IsNodeVisible(const TRecordPlanNode &Node) const {
  for (int box = Node.Box; box >= 0; box = m_plan->Zones()[size_t(box)].Box)
    if (!m_zones[size_t(box)]->Expanded()) return false;
  return true;
}

bool TElement_Record::WriteNodes(TTitleWriter &Writer, const std::vector<TRecordPlanNode> &Nodes,
                                 bool Collapsed) {
  for (const TRecordPlanNode &node : Nodes) {
    const bool visible = IsNodeVisible(node);
    switch (node.Kind) {
      case rpkLine:
        if (Collapsed) return false;
        if (visible) {
          Writer.EnsureRowEnded();
          Writer.AddLine();
        }
        break;
      case rpkBreak:
        if (Collapsed) return false;
        if (visible) Writer.EnsureRowEnded();
        break;
      case rpkZone:
        if (Collapsed) return false;
        if (visible && m_zones[size_t(node.Index)]) {
          Writer.AddExpandButton(m_zones[size_t(node.Index)]);
          const QString &caption = m_plan->Zones()[size_t(node.Index)].Caption;
          if (!caption.isEmpty()) Writer.AddLabel(caption);
        }
        break;
      case rpkFirstColumn:
        if (Collapsed && !node.FirstOfList) return false;
        if (visible && m_columns[size_t(node.Index)]) {
          Writer.EnsureRowEnded();
          Writer.AddElement(m_columns[size_t(node.Index)], taTop);
        }
        break;
      case rpkSecondColumn:
        if (visible && m_columns[size_t(node.Index)])
          Writer.AddElement(m_columns[size_t(node.Index)], taTop);
        if (Collapsed) return false;
        break;
      case rpkField: {
        // (A part not made yet, while the record builds, is left out.)
        if (!visible || !m_fields[size_t(node.Index)]) break;
        const TRecordPlanField &field = m_plan->Fields()[size_t(node.Index)];
        TVisualElement *element = m_fields[size_t(node.Index)];
        const bool memo = field.Kind == rfkMemo;
        if (memo) {
          if (Collapsed) return false;
          Writer.EnsureRowEnded();
        }
        if (field.Kind != rfkBoolean && !field.Caption.isEmpty()) {
          Writer.AddLabel(field.Caption);
          if (memo) Writer.EnsureRowEnded();
        }
        if (memo)
          Writer.AddContainer(element);
        else
          Writer.AddElement(element, taCenter);
        break;
      }
    }
  }
  return true;
}

void TElement_Record::WriteTitle(TTitleWriter &Writer) {
  // Not the titled element's: the record's own button stands only where rows break.
  TCustomTitledElement::WriteTitle(Writer);
  if (!m_plan || m_building) return;
  if (m_plan->HasRowBreaks() && ExpandButton()) Writer.AddExpandButton(ExpandButton());
  WriteNodes(Writer, m_plan->Nodes(), !IsExpanded());
}

void TElement_Record::WriteColumnTitle(TTitleWriter &Writer, TRecordColumnElement &Column,
                                       const TRecordPlanNode &Node) {
  Q_UNUSED(Column);
  if (m_plan) WriteNodes(Writer, Node.Children, false);
}

void TElement_Record::Activate() { TTitledElement::Activate(); }

void TElement_Record::Relayout(bool Attached, bool ThemeChanged, bool HeightChanged,
                               bool WidthChanged) {
  TTitledElement::Relayout(Attached, ThemeChanged, HeightChanged, WidthChanged);
  // While its fields are fresh in the cache: the content surveys its columns as it lays out.
  if (m_listedIn) m_listedIn->RecordRelaidOut(this, Attached);
}

void TElement_Record::ExpandButtonChanged(TExpandButton *Button) {
  TTitledElement::ExpandButtonChanged(Button);
  if (!m_listedIn || m_building || IsDestroying() || !Button) return;
  // Only a fold that hides or shows a field of a column moves the columns (a record folded
  // to its first row keeps its title's fields in sight).
  for (TVisualElement *e : Button->Controlled())
    if (HoldsTextField(e)) {
      m_listedIn->RequestFieldAlignment();
      return;
    }
}

bool TElement_Record::IsChildShown(TVisualElement *Child) {
  // While the record builds, its new parts count as shown, so that they size themselves to
  // their values as they read them; the layout after the build decides.
  if (m_building) return TCustomDescribedElement::IsChildShown(Child);
  return TTitledElement::IsChildShown(Child);
}

bool TElement_Record::ExecuteCommand(TVisualElement *Target, TPaletteItem *Item, bool Checked) {
  // The description is made when it is first asked for: most records never have one.
  if (Item == TitledPalette().Description && Target == this) CreateDescription();
  return TTitledElement::ExecuteCommand(Target, Item, Checked);
}

void TElement_Record::CollectCommands(TCommandList &List) {
  TTitledElement::CollectCommands(List);
  if (!DescriptionField()) AddCommand(List, TitledPalette().Description);
}

// --- Parts, storing, checking ---

void TElement_Record::GetPartHint(TElement *Part, QString &Text) {
  for (size_t i = 0; i < m_fields.size(); ++i)
    if (m_fields[i] == Part) {
      Text = m_plan->Fields()[i].Hint;
      return;
    }
  TTitledElement::GetPartHint(Part, Text);
}

void TElement_Record::GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) {
  for (size_t i = 0; i < m_fields.size(); ++i)
    if (m_fields[i] == Part) {
      Name = m_plan->Fields()[i].Name;
      return;
    }
  // The record's own button is the first of its class, so the zones count from 2.
  for (size_t i = 0; i < m_zones.size(); ++i)
    if (m_zones[i] == Part) {
      Name = ZoneKeyPrefix() + QString::number(i + 2);
      return;
    }
  for (size_t i = 0; i < m_columns.size(); ++i)
    if (m_columns[i] == Part) {
      Name = ColumnKeyPrefix() + QString::number(i + 1);
      return;
    }
  TTitledElement::GetPartName(Part, Filer, Name);
}

bool TElement_Record::ChildRequest(TVisualElement *Child, int Request, intptr_t P1,
                                   intptr_t P2) {
  // While the record builds, a field whose emptiness changes is being loaded and no button
  // controls it yet (Register adds it afterwards, and adding refreshes the button): there is
  // no button to tell.
  if (m_building && Request == rqIsEmptyChanged) return false;
  return TTitledElement::ChildRequest(Child, Request, P1, P2);
}

void TElement_Record::AncestryChanged() {
  TTitledElement::AncestryChanged();
  if (IsDestroying()) return;
  IRecordStructureSource *root = nullptr;
  TElement *rootElement = nullptr;
  for (TElement *e = ParentElement(); e; e = e->ParentElement())
    if (auto *source = InterfaceCast<IRecordStructureSource>(e)) {
      root = source;
      rootElement = e;
      break;
    }
  if (root == m_root) return;
  IRecordStructureSource *old = m_root;
  m_root = root;
  m_rootElement = rootElement;
  if (old) old->RecordLeft(this);
  if (!root) return;
  // A record read from a document builds once, in its Load, from the knot it reads.
  if (!m_built && root->IsReadingRecords() && root->RecordPlan())
    m_buildOnLoad = true;
  else
    Rebuild();
  root->RecordJoined(this);
}

void TElement_Record::Load(TSchemeLoader &Loader, TKnot &Knot) {
  TTitledElement::Load(Loader, Knot);
  if (Loader.IsSnapshot() && Knot.ReadBoolean(u"NewPending", false)) m_newPending = true;
  // The first build of a record read from a document reads the field values from Knot itself.
  const bool buildHere =
      m_buildOnLoad && !m_built && !Loader.IsSnapshot() && m_root && m_root->RecordPlan();
  m_buildOnLoad = false;
  // Fields that stood already have read their values from Knot (a record of an undo snapshot
  // or a paste builds as it attaches): what a value held that its field did not read stays
  // with the field, as a build keeps it.
  if (m_built && !buildHere)
    for (int i = 0; i < FieldCount(); ++i) {
      const QString name = FieldName(i);
      const TKnot *stored = Knot.FindKnot(name);
      if (!stored) continue;
      if (TKnot *old = m_unread ? m_unread->FindKnot(name) : nullptr) delete old;
      KeepUnread(name, *stored);
    }
  // What the parts did not read waits for the build: the field values before the first
  // build and zone states; after it, knots that name no field are kept as they are.
  if (!buildHere)
    for (TNode *n = Knot.FirstSub(); n; n = n->Next()) {
      auto *knot = static_cast<TKnot *>(n);
      if (knot->IsRead()) continue;
      knot->MarkRead();
      if (Loader.IsSnapshot() && knot->NameView() == KeptSnapshotKey()) {
        AppendCopies(Keep(), *knot);
      } else if (Loader.IsSnapshot() && knot->NameView().startsWith(ZoneKeyPrefix())) {
        // A snapshot stores a zone's button in a knot of its own; until the zone is built its
        // state waits as a document stores it.
        const TKnotParam *value = knot->FindParam(u"Value");
        Keep().WriteString(knot->Name(), value ? value->AsString() : QStringLiteral("0"));
      } else {
        AppendCopy(Keep(), *knot);
      }
    }
  // Zone states wait for the build. Any other attribute the record does not know (one of a
  // later program's) is reported as unread, and kept and written back as it was.
  for (TKnotParam *p = Knot.FirstParam(); p; p = p->NextParam()) {
    if (p->IsRead()) continue;
    TKnotParam *kept = Keep().FindParam(p->Name());
    (kept ? kept : Keep().AddParam(p->Name()))->Assign(*p);
    if (p->Name().startsWith(ZoneKeyPrefix())) p->SetRead(true);
  }
  if (buildHere)
    Build({}, {}, &Loader, &Knot);
  else if (m_built)
    Rebuild();
  if (m_newPending && m_built) InitNewFields();
  UpdateState();
}

void TElement_Record::Save(TSchemeSaver &Saver, TKnot &Knot) {
  // A document written as it is made builds each record's knots only when the writer
  // reaches them, and frees them once written.
  if (Saver.CanDefer() && Saver.Defer(this, Knot)) return;
  TTitledElement::Save(Saver, Knot);
  if (Saver.IsSnapshot() && m_newPending) Knot.WriteBoolean(QStringLiteral("NewPending"), true);
  const TKnot &kept = Kept();
  for (TKnotParam *p = kept.FirstParam(); p; p = p->NextParam())
    Knot.AddParam(p->Name())->Assign(*p);
  AppendCopies(Saver.IsSnapshot() && kept.FirstSub() ? *Knot.AddKnot(KeptSnapshotKey()) : Knot,
               kept);
  // Back into the field's knot: what the field did not read of its stored value.
  for (TNode *n = m_unread ? m_unread->FirstSub() : nullptr; n; n = n->Next()) {
    auto *unread = static_cast<TKnot *>(n);
    TKnot *field = Knot.FindKnot(unread->Name());
    if (!field) field = Knot.AddKnot(unread->Name());
    // A box reads a value that is no boolean as unticked: while it stays unticked, that value
    // is what it shows (a "0" of its own, for a box ticked by default, says no more).
    const int index = FieldIndexOf(unread->Name());
    const bool unticked = index >= 0 && index < FieldCount() && Field(index) &&
                          m_plan->Fields()[size_t(index)].Kind == rfkBoolean &&
                          !static_cast<TRecordBooleanField *>(Field(index))->Checked();
    for (TKnotParam *p = unread->FirstParam(); p; p = p->NextParam()) {
      TKnotParam *own = field->FindParam(p->Name());
      if (!own)
        field->AddParam(p->Name())->Assign(*p);
      else if (unticked)
        own->Assign(*p);
    }
    AppendCopies(*field, *unread);
  }
}

bool TElement_Record::HasValue() { return m_built && Kept().FirstSub(); }

const TKnot &TElement_Record::Kept() const {
  static const TKnot none;
  return m_kept ? *m_kept : none;
}

TKnot &TElement_Record::Keep() {
  if (!m_kept) m_kept = std::make_unique<TKnot>();
  return *m_kept;
}

void TElement_Record::DropEmptyKept() {
  if (m_kept && !m_kept->FirstSub() && !m_kept->FirstParam()) m_kept.reset();
  if (m_unread && !m_unread->FirstSub()) m_unread.reset();
}

void TElement_Record::CheckValue() {
  TTitledElement::CheckValue();
  QStringList names;
  for (TNode *n = Kept().FirstSub(); n; n = n->Next()) names << static_cast<TKnot *>(n)->Name();
  if (names.isEmpty()) return;
  const QString text = TLocalization::Substitute(
      Localization().LoadStringOr(
          kStrKeptKnots, QStringLiteral("The structure has no [field] \"%1\": its value is kept")),
      {names.join(QStringLiteral(", "))});
  EnsureMessages().AddLinked(mkWarning, text, ID());
}

// --- Common field width ---

namespace {

TCustomRecordTextField *TextFieldAt(TElement_Record *Record, int Index) {
  return Index < Record->FieldCount()
             ? dynamic_cast<TCustomRecordTextField *>(Record->Field(Index))
             : nullptr;
}

// Before a record's first layout on its sheet its fields' visibility is not known yet: a
// record folded as a whole or in a zone writes its title to see which of its fields it places
// (a field in a column counts when the column is placed and no zone is folded).
bool IsShownBeforeLayout(TElement_Record *Record, TVisualElement *Field,
                         std::optional<TTitleWriter> &Title) {
  bool zonesOpen = true;
  for (TExpandButton *zone : Record->ZoneButtons()) zonesOpen = zonesOpen && zone->Expanded();
  if (Record->IsExpanded() && zonesOpen) return true;
  if (!Title) {
    Title.emplace();
    Record->WriteTitle(*Title);
  }
  if (Field->VisualParent() == Record) return Title->IsPlaced(Field);
  return zonesOpen && Field->VisualParent() && Title->IsPlaced(Field->VisualParent());
}

}  // namespace

TRecordColumns::TRecordColumns(TElement_Record *First) {
  if (!First) return;
  m_plan = First->Plan();
  for (int index = 0; index < First->FieldCount(); ++index)
    if (TextFieldAt(First, index))
      m_columns.push_back({index, &First->Field(index)->ClassType(), 0});
}

TCustomRecordTextField *TRecordColumns::FieldOf(TElement_Record *Record,
                                                const TColumn &Column) const {
  if (Column.Index >= Record->FieldCount()) return nullptr;
  TVisualElement *field = Record->Field(Column.Index);
  // Records built from the first one's plan have its fields' classes at its indexes: no cast
  // asks (a hundred thousand records, three columns, two passes).
  if (m_plan && Record->Plan() == m_plan) return static_cast<TCustomRecordTextField *>(field);
  auto *text = field ? dynamic_cast<TCustomRecordTextField *>(field) : nullptr;
  return text && &text->ClassType() == Column.Kind ? text : nullptr;
}

void TRecordColumns::Measure(TElement_Record *Record, bool AskParents) {
  std::optional<TTitleWriter> title;
  for (TColumn &column : m_columns) {
    TCustomRecordTextField *f = FieldOf(Record, column);
    if (!f) continue;
    const bool shown = !f->Sheet() ||
                       (AskParents ? IsShownBeforeLayout(Record, f, title) : f->IsVisible());
    if (shown) column.Width = std::max(column.Width, f->NaturalWidth());
  }
}

void TRecordColumns::Apply(TElement_Record *Record) const {
  const bool held = Record->HoldLayout();
  for (const TColumn &column : m_columns)
    if (TCustomRecordTextField *f = FieldOf(Record, column)) f->SetCommonWidth(column.Width);
  Record->ReleaseLayout(held);
}

void AlignRecordFieldWidths(const std::vector<TElement_Record *> &Records, bool On,
                            bool AskParents) {
  if (Records.empty()) return;
  TRecordColumns columns(Records.front());
  if (On)
    for (TElement_Record *r : Records) columns.Measure(r, AskParents);
  for (TElement_Record *r : Records) columns.Apply(r);
}

// --- Rebuilding many ---

void RebuildRecords(TElement *Root, const QStringList &OldNames, const QStringList &NewNames) {
  if (!Root) return;
  std::vector<TNode *> stack{Root};
  while (!stack.empty()) {
    TNode *n = stack.back();
    stack.pop_back();
    if (auto *record = dynamic_cast<TElement_Record *>(n)) {
      record->Rebuild(OldNames, NewNames);
      continue;
    }
    for (TNode *sub = n->LastSub(); sub; sub = sub->Previous()) stack.push_back(sub);
  }
}

}  // namespace corvina
