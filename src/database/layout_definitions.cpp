// SPDX-License-Identifier: MIT
// The layout items of a record structure: their parts, stored keys and title rows.
#include "database/layout_definitions.h"

#include "database/field_definition_units.h"
#include "database/meta_element.h"
#include "editor/elements/textor_element.h"
#include "editor/elements/titled_text_elements.h"
#include "foundation/localization.h"
#include "model/classes.h"

namespace corvina {

CORVINA_DEFINE_ELEMENT(TElement_Break, TCustomSmallImageElement)
CORVINA_DEFINE_ELEMENT(TElement_Line, TCustomSmallImageElement)
CORVINA_DEFINE_ELEMENT(TElement_TwoColumns, TTitledElement)
CORVINA_DEFINE_ELEMENT(TElement_CollapsableZone, TTitledElementWithContent)

namespace {

constexpr uint32_t kColumnTextFlags = 0x8841041;
constexpr uint32_t kZoneContentTextFlags = 0x41041;
constexpr uint32_t kHoldsElementsInputFlags = 0x20;  // no typed characters
constexpr uint32_t kCaptionTextFlags = 0x44C00;
constexpr uint32_t kCaptionInputFlags = 0x4F;
constexpr int kStrHintZoneCaption = 6833;

}  // namespace

// --- Break and line ---

TElement_Break::TElement_Break(const TElementInit &Init) : TCustomSmallImageElement(Init) {
  SetOptions(Options() | voCanDisable);
}

intptr_t TElement_Break::HandleMessage(int Code, intptr_t P1, intptr_t P2) {
  // On rqDestroying the break tells the enclosing structure text, whose DefinitionGoing drops
  // every compiled node that refers to this element before the base class handles the message; the
  // IsDestroying test keeps the report from being sent once destruction is already under way.
  if (Code == rqDestroying && !IsDestroying()) TellStructureOfGoing(this);
  return TCustomSmallImageElement::HandleMessage(Code, P1, P2);
}

int TElement_Break::ImageIndex() { return FieldSmallImage(0); }

TElement_Line::TElement_Line(const TElementInit &Init) : TCustomSmallImageElement(Init) {
  SetOptions(Options() | voCanDisable);
}

// Same report as the break's, so the structure never keeps a node that points at a freed line.
intptr_t TElement_Line::HandleMessage(int Code, intptr_t P1, intptr_t P2) {
  if (Code == rqDestroying && !IsDestroying()) TellStructureOfGoing(this);
  return TCustomSmallImageElement::HandleMessage(Code, P1, P2);
}

int TElement_Line::ImageIndex() { return FieldSmallImage(1); }

// --- TElement_TwoColumns ---

TElement_TwoColumns::TElement_TwoColumns(const TElementInit &Init) : TTitledElement(Init) {
  SetTitleOptions(TitleOptions() | toFrameB);
  // Both columns are made here, once, and stay for the element's life; GetPartName and
  // CollectPartChildKinds recognise them by pointer, not by position among the parts.
  m_first = CreateColumn();
  m_second = CreateColumn();
}

intptr_t TElement_TwoColumns::HandleMessage(int Code, intptr_t P1, intptr_t P2) {
  if (Code == rqDestroying && !IsDestroying()) TellStructureOfGoing(this);
  return TTitledElement::HandleMessage(Code, P1, P2);
}

TElement_TwoColumns::~TElement_TwoColumns() { BeginDestroy(); }

TTextorElement *TElement_TwoColumns::CreateColumn() {
  // The column is owned as a part of this element, and SetVisualParent then places it inside this
  // element's display.
  auto *column = TElement::NewPart<TTextorElement>(this, nullptr);
  column->SetTextFlags(kColumnTextFlags);
  column->SetInputFlags(kHoldsElementsInputFlags);
  // Text and input flags are replaced outright, but the kind flags keep what the new part already
  // had and only gain ekValueRequired.
  column->SetKindFlags(column->KindFlags() | ekValueRequired);
  column->SetVisualParent(this);
  return column;
}

void TElement_TwoColumns::CollectPartChildKinds(TElement *Part, TElementClassList &List) {
  // The null test on Part matters: a null Part would otherwise equal a column pointer that
  // happened to be null.
  if (Part && (Part == m_first || Part == m_second)) {
    ClassesGroups().AddGroupTo(List, FieldDefinitionsGroup());
    return;
  }
  TTitledElement::CollectPartChildKinds(Part, List);
}

// The columns are named "First" and "Second" by identity; any other part gets the name the titled
// base gives it.
void TElement_TwoColumns::GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) {
  if (Part && Part == m_first) {
    Name = QStringLiteral("First");
    return;
  }
  if (Part && Part == m_second) {
    Name = QStringLiteral("Second");
    return;
  }
  TTitledElement::GetPartName(Part, Filer, Name);
}

void TElement_TwoColumns::WriteTitle(TTitleWriter &Writer) {
  // The base title pieces are written first, so the two columns follow them on the same row.
  TTitledElement::WriteTitle(Writer);
  // The columns sit at the top of their row, whatever their heights.
  if (m_first) Writer.AddElement(m_first, taTop);
  if (m_second) Writer.AddElement(m_second, taTop);
}

// --- TElement_CollapsableZone ---

TElement_CollapsableZone::TElement_CollapsableZone(const TElementInit &Init)
    : TTitledElementWithContent(Init) {
  SetTitleOptions(TitleOptions() | toFrameB);
  CreateExpandButton(true);
  m_caption = TElement::NewPart<TTextorElement>(this, nullptr);
  m_caption->SetTextFlags(kCaptionTextFlags);
  m_caption->SetInputFlags(kCaptionInputFlags);
  m_caption->SetVisualParent(this);
  // CreateContent returns a general element: the flags below are applied only when the content is
  // a text element, and any other content is left as the base made it.
  if (auto *content = dynamic_cast<TTextorElement *>(CreateContent())) {
    // Unlike the columns, the zone content keeps the text flags it was created with and only gains
    // these bits by OR.
    content->SetTextFlags(content->TextFlags() | kZoneContentTextFlags);
    content->SetInputFlags(kHoldsElementsInputFlags);
    content->SetKindFlags(content->KindFlags() | ekValueRequired);
  }
}

intptr_t TElement_CollapsableZone::HandleMessage(int Code, intptr_t P1, intptr_t P2) {
  if (Code == rqDestroying && !IsDestroying()) TellStructureOfGoing(this);
  return TTitledElementWithContent::HandleMessage(Code, P1, P2);
}

TElement_CollapsableZone::~TElement_CollapsableZone() { BeginDestroy(); }

QString TElement_CollapsableZone::CaptionText() const {
  return m_caption ? m_caption->Text() : QString();
}

// Returns null both when there is no content and when the content is not a text element.
TTextorElement *TElement_CollapsableZone::ContentText() const {
  return dynamic_cast<TTextorElement *>(Content());
}

void TElement_CollapsableZone::CollectPartChildKinds(TElement *Part, TElementClassList &List) {
  // Content() may be null, so a null Part is excluded before the comparison.
  if (Part && Part == Content()) {
    ClassesGroups().AddGroupTo(List, FieldDefinitionsGroup());
    return;
  }
  TTitledElementWithContent::CollectPartChildKinds(Part, List);
}

void TElement_CollapsableZone::GetPartHint(TElement *Part, QString &Text) {
  if (Part && Part == m_caption) {
    // Only the caption has its own hint, loaded from the localized strings; every other part gets
    // the base hint.
    Text = Localization().LoadString(kStrHintZoneCaption);
    return;
  }
  TTitledElementWithContent::GetPartHint(Part, Text);
}

void TElement_CollapsableZone::GetPartName(TElement *Part, const TSchemeFiler *Filer,
                                           QString &Name) {
  if (Part && Part == m_caption) {
    Name = QStringLiteral("Caption");
    return;
  }
  TTitledElementWithContent::GetPartName(Part, Filer, Name);
}

void TElement_CollapsableZone::WriteTitle(TTitleWriter &Writer) {
  TTitledElementWithContent::WriteTitle(Writer);
  // One row holds the base title, the zone image, the caption label and the caption field. When
  // the zone is collapsed or has no content, the title ends there. Otherwise the row is closed and
  // the content follows as a container on its own row.
  Writer.AddSmallImage(FieldSmallImage(5));
  Writer.AddLabel(Localization().LoadString(kStrLabelCaption));
  if (m_caption) Writer.AddElement(m_caption);
  if (!IsExpanded() || !Content()) return;
  Writer.EndRow();
  Writer.AddContainer(Content());
}

}  // namespace corvina
