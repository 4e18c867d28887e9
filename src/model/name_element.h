// SPDX-License-Identifier: MIT
// Elements without a visual form that contribute a fixed name, and the computed inside values.
#pragma once

#include <memory>

#include "model/namespace.h"

namespace corvina {

class TNameElement;

// The item of a TNameElement: it answers with the element's operations.
class TNameElementNamespaceItem final : public TNamespaceOwnItem {
 public:
  TNameElementNamespaceItem(TNamespace *Space, TNameElement *Element);
  ~TNameElementNamespaceItem() override;

  int ImageIndex() override;
  QString Description() override;
  bool HasName() override;
  QString Name() override;
  uint8_t KindFlags() override;
  bool InUniquenessCheck() override;
  void CollectReferences(std::vector<TReference *> &List) override;
  uint8_t Visibility() override;
  void NamespaceFreed() override;

 private:
  // The naming element is the element the item stands in.
  TNameElement *Owner() const;
};

// An element that stands in a namespace under a name of its own: its parent when that is a
// TNamespace, else the namespace of the nearest ancestor that owns one. It looks for the
// namespace again whenever it is attached elsewhere; while being freed it has none.
//
// The item leaves the namespace on request 3, while the whole element still answers its
// virtual operations. A kind that is freed by itself (not with its parent) reaches request 3
// only if its own destructor calls BeginDestroy() first, as every concrete kind here does.
class TNameElement : public TElement {
  CORVINA_ELEMENT(TNameElement)
 public:
  explicit TNameElement(const TElementInit &Init);
  ~TNameElement() override;

  TNamespace *Namespace() const { return m_namespace; }
  TNamespaceOwnItem *Item() const { return m_item; }
  bool RegisterFlag() const { return m_register; }
  void SetRegisterFlag(bool Value);

  intptr_t HandleMessage(int Code, intptr_t P1, intptr_t P2) override;
  void IDChanged(int OldID) override;
  void AncestryChanged() override;

  // Virtual operations added, in slot order. (The item's KindFlags is ItemKindFlags here,
  // since elements have kind flags of their own.)
  virtual TNamespace *FindNamespace();
  virtual int ImageIndex() { return -1; }
  virtual QString Description() { return {}; }
  virtual bool HasName() { return true; }
  virtual QString Name() = 0;
  virtual bool InUniquenessCheck() { return true; }
  virtual uint8_t ItemKindFlags() { return 0; }
  virtual void CollectReferences(std::vector<TReference *> &) {}
  virtual uint8_t Visibility() { return 0; }
  // Creates or frees the item after the namespace changed.
  virtual void NamespaceChanged();

 protected:
  // A kind whose name changes calls this afterwards (event neNameChanged).
  void NameChanged();

 private:
  friend class TNameElementNamespaceItem;
  void RefreshNamespace();
  void NamespaceFreed();
  void FreeItem();

  TNamespace *m_namespace = nullptr;
  // The item lives inside the element, so that a name costs no allocation of its own;
  // m_item points at it while it exists (it is cleared before the item's destructor runs).
  TNameElementNamespaceItem *m_item = nullptr;
  alignas(TNameElementNamespaceItem) unsigned char m_itemPlace[sizeof(TNameElementNamespaceItem)];
  bool m_register = true;
};

// A name element whose value is computed: reserved names (item kind flags 7) described by
// their hint.
class TInsideValueElement : public TNameElement {
  CORVINA_ELEMENT(TInsideValueElement)
 public:
  using TNameElement::TNameElement;

  int ImageIndex() override { return RootCharImage(); }
  QString Description() override;
  uint8_t ItemKindFlags() override { return 7; }

  // The string id of the hint, and the value.
  virtual int HintId() const { return 0; }
  virtual QString Value() { return {}; }

  // The first image of the root's character images; -1 until the root's unit sets it.
  static int &RootCharImage();
};

class TApplicationNameValueElement : public TInsideValueElement {
  CORVINA_ELEMENT(TApplicationNameValueElement)
 public:
  using TInsideValueElement::TInsideValueElement;
  ~TApplicationNameValueElement() override { BeginDestroy(); }
  QString Name() override { return QStringLiteral("ApplicationName"); }
  uint8_t Visibility() override { return 1; }
  int HintId() const override { return 4320; }
  QString Value() override;
};

class TApplicationVersionValueElement : public TInsideValueElement {
  CORVINA_ELEMENT(TApplicationVersionValueElement)
 public:
  using TInsideValueElement::TInsideValueElement;
  ~TApplicationVersionValueElement() override { BeginDestroy(); }
  QString Name() override { return QStringLiteral("ApplicationVersion"); }
  uint8_t Visibility() override { return 1; }
  int HintId() const override { return 4321; }
  QString Value() override;
};

// The folder of the scheme's file with a trailing "/"; the temporary folder when unsaved.
class TSchemeSourcePathValueElement : public TInsideValueElement {
  CORVINA_ELEMENT(TSchemeSourcePathValueElement)
 public:
  using TInsideValueElement::TInsideValueElement;
  ~TSchemeSourcePathValueElement() override { BeginDestroy(); }
  QString Name() override { return QStringLiteral("SourcePath"); }
  int HintId() const override { return 4322; }
  QString Value() override;
};

// The scheme's file name without folder and extension; "Unsaved" when unsaved.
class TSchemeSourceNameValueElement : public TInsideValueElement {
  CORVINA_ELEMENT(TSchemeSourceNameValueElement)
 public:
  using TInsideValueElement::TInsideValueElement;
  ~TSchemeSourceNameValueElement() override { BeginDestroy(); }
  QString Name() override { return QStringLiteral("SourceName"); }
  int HintId() const override { return 4323; }
  QString Value() override;
};

// The application scheme: a TNamespace root holding the two application values. Created on
// first use; nothing connects to it.
TScheme &ApplicationScheme();

}  // namespace corvina
