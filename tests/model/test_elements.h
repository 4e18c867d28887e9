// SPDX-License-Identifier: MIT
// Small element kinds for the model tests: a leaf with a value, parts, a container.
#pragma once

#include <QString>
#include <vector>

#include "model/element.h"

namespace corvina::test {

// The kinds a TElement_TestContainer accepts as children: TestItem, TestContainer.
const TElementClassList &TestKinds();

// A part holding one text. Stored under "Value" in a knot of its own, or, when kept in its
// owner's knot (ekInOwnerKnot), under its part name there.
class TTestValuePart : public TElement {
  CORVINA_ELEMENT(TTestValuePart)
 public:
  explicit TTestValuePart(const TElementInit &Init, uint8_t ExtraKindFlags = 0);

  const QString &Value() const { return m_value; }
  void SetValue(const QString &Value);

  bool HasValue() override;
  void Load(TSchemeLoader &Loader, TKnot &Knot) override;
  void Save(TSchemeSaver &Saver, TKnot &Knot) override;
  void CollectText(QString &Text) override;

 private:
  QString KeyName(const TSchemeFiler *Filer);
  QString m_value;
};

// A leaf with a text value "Value" and counters of what happened to it.
class TElement_TestItem : public TElement {
  CORVINA_ELEMENT(TElement_TestItem)
 public:
  explicit TElement_TestItem(const TElementInit &Init);

  const QString &Value() const { return m_value; }
  // Stores the value and runs UpdateState.
  void SetValue(const QString &Value);
  // IsChecked answers this (true at first).
  bool Checked = true;
  // When not empty, CheckValue adds a kind-5 message linked to the element with this text.
  QString InvalidText;

  // Counters.
  int QueuedChecks = 0;
  int CheckValues = 0;
  int InitNews = 0;
  int MessagesChanges = 0;
  int AncestryChanges = 0;
  int HasValueChanges = 0;
  int IsEmptyChanges = 0;
  // Calls of HasValue made while the element was destroying (none expected).
  int HasValueWhileDestroying = 0;

  bool IsChecked() override;
  void CheckValue() override;
  bool HasValue() override;
  void InitNew() override;
  void HasValueChanged() override;
  void IsEmptyChanged() override;
  void MessagesChanged() override;
  void AncestryChanged() override;
  void QueuedCheck() override;
  void Load(TSchemeLoader &Loader, TKnot &Knot) override;
  void Save(TSchemeSaver &Saver, TKnot &Knot) override;
  void CollectText(QString &Text) override;

 private:
  QString m_value;
};

// A container with three parts and children of the test kinds:
// - Title: a TTestValuePart in a sub-knot "Title";
// - Flag: a TTestValuePart kept in the container's own knot, under "Flag";
// - Scratch: a TTestValuePart that is not stored (ekNotStored), "Scratch" in snapshots.
// Children are created from the sub-knots that no part read, each by its kind name, and
// written back as sub-knots named by their kind names.
class TElement_TestContainer : public TElement {
  CORVINA_ELEMENT(TElement_TestContainer)
 public:
  explicit TElement_TestContainer(const TElementInit &Init);

  TTestValuePart *Title() const { return m_title; }
  TTestValuePart *Flag() const { return m_flag; }
  TTestValuePart *Scratch() const { return m_scratch; }

  // Every ChildMessage the container saw: (child, code).
  struct TSeen {
    TElement *Child;
    int Code;
  };
  std::vector<TSeen> Seen;
  // Request codes the container handles itself for its children (ChildMessage true).
  std::vector<int> HandledCodes;

  void GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) override;
  void GetPartHint(TElement *Part, QString &Text) override;
  void CollectPartChildKinds(TElement *Part, TElementClassList &List) override;
  bool ChildMessage(TElement *Child, int Code, intptr_t P1, intptr_t P2) override;
  void CollectChildKinds(TElementClassList &List) override;
  void Load(TSchemeLoader &Loader, TKnot &Knot) override;
  void Save(TSchemeSaver &Saver, TKnot &Knot) override;

 private:
  TTestValuePart *m_title;
  TTestValuePart *m_flag;
  TTestValuePart *m_scratch;
};

// Builds container > (item "a", container > (item "b"), item "c") under Parent.
TElement_TestContainer *BuildSmallTree(TScheme *Scheme, TNode *Parent);

}  // namespace corvina::test
