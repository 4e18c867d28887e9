// SPDX-License-Identifier: MIT
// The layout items of a record structure: break, line, two columns and collapsable zone.
#pragma once

#include "editor/elements/custom_elements.h"
#include "editor/elements/titled_elements.h"

namespace corvina {

class TTextorElement;

// A mark that starts a new line of the record; shown as one small image.
class TElement_Break : public TCustomSmallImageElement {
  CORVINA_ELEMENT(TElement_Break)
 public:
  explicit TElement_Break(const TElementInit &Init);
  intptr_t HandleMessage(int Code, intptr_t P1, intptr_t P2) override;
  int ImageIndex() override;
};

// A horizontal dividing line of the record; shown as one small image.
class TElement_Line : public TCustomSmallImageElement {
  CORVINA_ELEMENT(TElement_Line)
 public:
  explicit TElement_Line(const TElementInit &Init);
  intptr_t HandleMessage(int Code, intptr_t P1, intptr_t P2) override;
  int ImageIndex() override;
};

// Two columns side by side ("First" and "Second"), each a text that holds definitions on
// paragraphs of their own. No expand button; frame theme element 5.
class TElement_TwoColumns : public TTitledElement {
  CORVINA_ELEMENT(TElement_TwoColumns)
 public:
  explicit TElement_TwoColumns(const TElementInit &Init);
  intptr_t HandleMessage(int Code, intptr_t P1, intptr_t P2) override;
  ~TElement_TwoColumns() override;

  TTextorElement *First() const { return m_first; }
  TTextorElement *Second() const { return m_second; }

  void CollectPartChildKinds(TElement *Part, TElementClassList &List) override;
  void GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) override;
  void WriteTitle(TTitleWriter &Writer) override;

 private:
  TTextorElement *CreateColumn();

  TTextorElement *m_first = nullptr;
  TTextorElement *m_second = nullptr;
};

// A zone whose content (definitions) records hide behind an expand button. It has a
// caption; it starts expanded; frame theme element 5.
class TElement_CollapsableZone : public TTitledElementWithContent {
  CORVINA_ELEMENT(TElement_CollapsableZone)
 public:
  explicit TElement_CollapsableZone(const TElementInit &Init);
  intptr_t HandleMessage(int Code, intptr_t P1, intptr_t P2) override;
  ~TElement_CollapsableZone() override;

  TTextorElement *CaptionPart() const { return m_caption; }
  QString CaptionText() const;
  TTextorElement *ContentText() const;

  void CollectPartChildKinds(TElement *Part, TElementClassList &List) override;
  void GetPartHint(TElement *Part, QString &Text) override;
  void GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) override;
  void WriteTitle(TTitleWriter &Writer) override;

 private:
  TTextorElement *m_caption = nullptr;
};

}  // namespace corvina
