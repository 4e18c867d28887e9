// SPDX-License-Identifier: MIT
// The record tests' document: a content text that owns its structure, loading and saving.
#include "record_fixture.h"

#include "model/classes.h"
#include "model/naming_settings.h"

namespace corvina {

CORVINA_DEFINE_ELEMENT(TElement_RecordTestRoot, TTextorElement)

TElement_RecordTestRoot::TElement_RecordTestRoot(const TElementInit &Init) : TTextorElement(Init) {
  SetTextFlags(0x22010041);
  SetInputFlags(0x7F);
  // The structure is created with the root and rebuilds every record whenever it changes. This
  // callback is what lets SetStructure reach records that already exist.
  m_meta = TElement::NewPart<TMetaElement>(this, nullptr);
  m_meta->OnStructureChanged = [this] { RebuildRecords(this); };
}

// The root accepts text-level kinds plus records, so a stored Record knot is loaded as a record
// element.
void TElement_RecordTestRoot::CollectChildKinds(TElementClassList &List) {
  TTextorElement::CollectChildKinds(List);
  ClassesGroups().AddGroupTo(List, cgTextLevel);
  List.push_back(&TElement_Record::StaticClass());
}

// Naming the structure part "Meta" ties it to the <Meta> knot of the stored document, both on load
// and on save.
void TElement_RecordTestRoot::GetPartName(TElement *Part, const TSchemeFiler *Filer,
                                          QString &Name) {
  if (Part && Part == m_meta) {
    Name = QStringLiteral("Meta");
    return;
  }
  TTextorElement::GetPartName(Part, Filer, Name);
}

// Def("TextField", "a") gives "<TextField><Name Value=\"a\"/></TextField><Br/>". Every item ends
// with <Br/>, and the column and zone builders below follow the same rule.
QString Def(const char *Kind, const QString &Name, const QString &Inner) {
  return QStringLiteral("<%1><Name Value=\"%2\"/>%3</%1><Br/>")
      .arg(QLatin1String(Kind), Name, Inner);
}
QString TextDef(const QString &Name, const QString &Inner) { return Def("TextField", Name, Inner); }
QString ColumnsDef(const QString &First, const QString &Second) {
  return QStringLiteral("<TwoColumns><First>%1</First><Second>%2</Second></TwoColumns><Br/>")
      .arg(First, Second);
}
QString ZoneDef(const QString &Caption, const QString &Content) {
  return QStringLiteral(
             "<CollapsableZone><Caption Value=\"%1\"/><Content>%2</Content></CollapsableZone><Br/>")
      .arg(Caption, Content);
}
const QString kBreakDef = QStringLiteral("<Break/><Br/>");
const QString kLineDef = QStringLiteral("<Line/><Br/>");

// The units are registered before any document loads. Undo is enabled, messages go to the log, and
// the naming settings get fixed values so the tests do not depend on whatever was set before.
RecordFixture::RecordFixture() {
  RegisterEditorUnits();
  RegisterDatabaseUnits();
  doc.SetUndoRedo(std::make_unique<TUndoRedo>());
  doc.SetMessages(&log);
  auto &s = NamingSettings();
  s.FillEnabled().SetValue(true);
  s.FillNumberFirst().SetValue(true);
  s.FillUnderscore().SetValue(false);
  s.FillDigits().SetValue(1);
  s.FillMode().SetValue(fmDefault);
  sheet.SetViewSize(QSize(900, 600));
  Show(root);
}

// The log is cleared first, so LoadMessages reports this load only.
void RecordFixture::LoadDocument(const QString &Text) {
  log.Clear();
  TKnot knot;
  knot.LoadFromText(Text);
  root->LoadFrom(knot, fmDocument, kDocumentLoadOptions);
}

QString RecordFixture::SavedDocument() {
  // The knot is named "Root" to match the outer tag of Document, so the saved text can be fed
  // straight back to LoadDocument.
  TKnot knot(QStringLiteral("Root"));
  root->SaveTo(knot, fmDocument, kDocumentSaveOptions);
  return knot.SaveToText();
}

QString RecordFixture::Document(const QString &Items, const QString &Records) {
  return QStringLiteral("<Root><Meta>") + Items + QStringLiteral("</Meta>") + Records +
         QStringLiteral("</Root>");
}

void RecordFixture::SetStructure(const QString &Items) {
  TKnot knot;
  knot.LoadFromText(QStringLiteral("<Meta>") + Items + QStringLiteral("</Meta>"));
  // Wrapping the load in BeginUpdate and EndUpdate makes the whole structure replacement count as
  // one change.
  doc.BeginUpdate();
  root->Meta()->LoadFrom(knot, fmDocument, kDocumentLoadOptions);
  doc.EndUpdate();
}

// The records are collected by walking every paragraph and portion of the content and keeping the
// element portions that hold records.
std::vector<TElement_Record *> RecordFixture::Records() {
  std::vector<TElement_Record *> list;
  for (TParagraph *p = root->Textor().FirstParagraph; p; p = p->Next)
    for (TPortion *portion = p->FirstPortion; portion; portion = portion->Next)
      if (portion->Kind() == pkElement)
        if (auto *r =
                dynamic_cast<TElement_Record *>(static_cast<TElementPortion *>(portion)->Element()))
          list.push_back(r);
  return list;
}

QString RecordFixture::Stored(TElement *Element) {
  TKnot knot(QStringLiteral("Record"));
  Element->SaveTo(knot, fmDocument, kDocumentSaveOptions);
  return knot.SaveToText();
}

QStringList RecordFixture::LoadMessages() {
  QStringList texts;
  for (int i = 0; i < log.Count(); ++i) texts << log.Items(i)->Text();
  return texts;
}

QStringList RecordFixture::Messages(TElement *Element) {
  QStringList texts;
  // An element without a messages object yields an empty list.
  if (TElementMessages *m = Element->Messages())
    for (int i = 0; i < m->Count(); ++i) texts << m->Items(i)->Text();
  return texts;
}

}  // namespace corvina
