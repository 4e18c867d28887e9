// SPDX-License-Identifier: MIT
// Element kinds and a sheet fixture for the palette window's tests.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "editor/editor_units.h"
#include "editor/elements/simple_elements.h"
#include "editor/elements/textor_element.h"
#include "editor/elements/textor_element_check.h"
#include "editor/elements/titled_elements.h"
#include "editor/visual_test_kinds.h"
#include "foundation/undo_redo.h"
#include "model/palette.h"

namespace corvina {

// A rich text that takes check boxes.
class TElement_PaletteMemo : public TTextorElement {
  CORVINA_ELEMENT(TElement_PaletteMemo)
 public:
  explicit TElement_PaletteMemo(const TElementInit &Init) : TTextorElement(Init) {
    SetInputFlags(kAllCharacterClasses);
    SetTextFlags(ttfRich | ttfFormatCommands | ttfContainerFrame | ttfNoTextWidthLimit);
  }
  void CollectChildKinds(TElementClassList &List) override {
    List.push_back(&TCheckBoxField::StaticClass());
  }
};

// A titled element with an expand button and a check box part.
class TElement_PaletteTitled : public TTitledElement {
  CORVINA_ELEMENT(TElement_PaletteTitled)
 public:
  explicit TElement_PaletteTitled(const TElementInit &Init) : TTitledElement(Init) {
    CreateExpandButton(true);
    Box = TElement::NewPart<TCheckBoxField>(this, nullptr);
    Box->SetCaption(QStringLiteral("Done"));
    Box->SetVisualParent(this);
  }
  void WriteTitle(TTitleWriter &Writer) override;

  TCheckBoxField *Box;
};

// An element that offers exactly the commands it is given, answers their states from a
// table and records what it runs.
class TElement_PaletteProbe : public TVisualElement {
  CORVINA_ELEMENT(TElement_PaletteProbe)
 public:
  explicit TElement_PaletteProbe(const TElementInit &Init) : TVisualElement(Init) {
    SetOptions(voFocusable);
  }
  void CollectCommands(TCommandList &List) override { List = Offer; }
  void GetCommandState(TPaletteItem *Item, TPaletteItemState &State) override {
    auto it = States.find(Item);
    if (it != States.end()) State = it->second;
  }
  bool ExecuteCommand(TVisualElement *, TPaletteItem *Item, bool Checked) override {
    Ran.push_back({Item, Checked});
    return true;
  }
  void TunePaletteItem(TPaletteItem *Item, TPaletteItemTune &Tune) override {
    auto it = Letters.find(Item);
    if (it != Letters.end()) Tune.Letter = it->second;
  }

  TCommandList Offer;
  std::map<TPaletteItem *, TPaletteItemState> States;
  std::map<TPaletteItem *, QString> Letters;
  struct TRun {
    TPaletteItem *Item;
    bool Checked;
  };
  std::vector<TRun> Ran;
};

// A command with choices, two unless a test gives others.
class TPaletteTestChooser : public TSubExecutablePaletteItem {
 public:
  using TSubExecutablePaletteItem::TSubExecutablePaletteItem;
  void GetChoices(TElement *, QStringList &Captions, QStringList &Values) override {
    Captions = ChoiceCaptions;
    Values = ChoiceValues;
  }
  QStringList ChoiceCaptions{QStringLiteral("First"), QStringLiteral("Second")};
  QStringList ChoiceValues{QStringLiteral("1"), QStringLiteral("2")};
  void ExecuteSub(TElement *, const QString &Value) override { Chosen.push_back(Value); }
  QStringList Chosen;
};

// A sheet with the editor's palette items and a command that inserts check boxes, which the
// fixture adds to "Insert" and takes out again.
class PaletteFixture : public SheetFixture {
 protected:
  PaletteFixture() {
    RegisterEditorUnits();
    scheme.SetUndoRedo(std::make_unique<TUndoRedo>());
    checkBoxItem =
        new TElementPaletteItem(FrameworkPalette().Insert, 50, &TCheckBoxField::StaticClass(), 6809,
                                6810, -1, pfLargeImage | pfChangesDocument);
    doc = Top<TElement_TestPanel>();
    doc->SetBounds(QRect(0, 0, 600, 400), 0);
    Show(doc);
  }
  ~PaletteFixture() override {
    delete checkBoxItem;
    for (TNode *node : testNodes) delete node;
  }
  // A top-level group or an item of the test, freed with the fixture (groups last).
  template <class T, class... A>
  T *Node(A &&...Args) {
    T *node = new T(std::forward<A>(Args)...);
    testNodes.insert(testNodes.begin(), node);
    return node;
  }

 public:
  // A child of the document at Box.
  template <class T>
  T *Add(const QRect &Box) {
    return Child<T>(doc, Box);
  }
  TElement_PaletteMemo *Memo(const QString &Text) {
    auto *memo = Child<TElement_PaletteMemo>(doc, QRect(10, 10, 300, 40));
    memo->SetText(Text);
    return memo;
  }

 protected:
  TElement_PaletteProbe *Probe() {
    return Child<TElement_PaletteProbe>(doc, QRect(10, 300, 40, 20));
  }

  TElementPaletteItem *checkBoxItem = nullptr;
  TElement_TestPanel *doc = nullptr;
  std::vector<TNode *> testNodes;
};

}  // namespace corvina
