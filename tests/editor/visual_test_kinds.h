// SPDX-License-Identifier: MIT
// Small visual element kinds and a sheet fixture for the visual element tests.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <functional>
#include <vector>

#include "editor/canvas/sheet_canvas.h"
#include "editor/canvas/sheet_settings.h"
#include "editor/editor_hooks.h"
#include "editor/sheet/panel_element.h"
#include "editor/sheet/sheet.h"
#include "editor/sheet/visual_element.h"
#include "model/element_messages.h"
#include "model/scheme.h"
#include "widgets/information_box.h"

namespace corvina {

// A box of a fixed colour. It is checked; Required without Filled gives it the message
// "The value must be set" (kind 4), and Invalid a message of kind 5.
class TElement_TestBox : public TVisualElement {
  CORVINA_ELEMENT(TElement_TestBox)
 public:
  explicit TElement_TestBox(const TElementInit &Init) : TVisualElement(Init) {
    SetInitialKindFlags(KindFlags() | ekChecked);
    SetOptions(voCanDisable);
  }

  bool HasValue() override { return Filled; }
  // Empties or fills the box and checks it again.
  void SetFilled(bool Value) {
    Filled = Value;
    UpdateState();
  }
  void CheckValue() override {
    if (Invalid) EnsureMessages().AddText(mkValueInvalid, QStringLiteral("Wrong value"));
  }
  void PaintContent(TCustomSheetCanvas &Canvas, int) override {
    ++Painted;
    Canvas.FillRect(QRect(0, 0, Width(), Height()), clNone, Color);
  }
  void Click() override { ++Clicks; }
  void GetMouseTransparentInsets(QMargins &Rect) override { Rect = Insets; }

  bool Filled = true;
  bool Invalid = false;
  TPlatformColor Color = RGBToPlatform(0x40, 0x80, 0xC0);
  QMargins Insets;
  int Painted = 0;
  int Clicks = 0;
};

// A panel with a fixed padding, or the padding of a theme role while attached.
class TElement_TestPanel : public TPanelElement {
  CORVINA_ELEMENT(TElement_TestPanel)
 public:
  explicit TElement_TestPanel(const TElementInit &Init) : TPanelElement(Init) {}

  void GetPadding(QMargins &Rect) override {
    Rect = (UseTheme && Sheet()) ? Sheet()->Canvas().ThemePadding(steContainer) : Padding;
  }
  void PaintContent(TCustomSheetCanvas &Canvas, int) override {
    ++Painted;
    Canvas.DrawThemeElement(steContainer, QRect(0, 0, Width(), Height()));
  }
  // Loads the child knots as children, shown as a column inside the padding.
  void Load(TSchemeLoader &Loader, TKnot &Knot) override;
  void Save(TSchemeSaver &Saver, TKnot &Knot) override;
  void CollectChildKinds(TElementClassList &List) override;

  QMargins Padding;
  bool UseTheme = false;
  int Painted = 0;
};

// A sheet without a window, the notifications it sends, and a scheme for the elements.
class SheetFixture : public ::testing::Test {
 protected:
  SheetFixture() {
    InstallEditorHooks();
    sheet.AddNotifyHandler(&NotifyThunk<SheetFixture, &SheetFixture::OnSheet>, this);
  }
  ~SheetFixture() override {
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) delete *it;
    sheet.RemoveNotifyHandler(&NotifyThunk<SheetFixture, &SheetFixture::OnSheet>, this);
  }

  void OnSheet(TItfObject *, int Kind, intptr_t P1, intptr_t) {
    notes.push_back(Kind);
    if (Kind == TSheet::snRepaint)
      repaints.push_back(P1 ? *reinterpret_cast<QRect *>(P1) : QRect());
    if (Kind == TSheet::snInformation && OnInformation)
      OnInformation(InformationText(*reinterpret_cast<const QString *>(P1)));
  }

  // A top-level element of the scheme that the fixture frees.
  template <class T>
  T *Top() {
    T *e = TElement::New<T>(&scheme, nullptr, nullptr);
    owned.push_back(e);
    return e;
  }
  // A model and visual child of Parent, placed at Box.
  template <class T>
  T *Child(TVisualElement *Parent, const QRect &Box) {
    T *e = TElement::New<T>(&scheme, Parent, nullptr);
    e->SetBounds(Box, e->Descent());
    e->SetVisualParent(Parent);
    return e;
  }
  void Show(TVisualElement *Document) { Document->SetVisualParent(sheet.Root()); }

  QImage PaintAll(int Flags = 0) {
    return sheet.PaintToImage(QRect(0, 0, sheet.DocumentWidth(), sheet.DocumentHeight()), Flags);
  }
  static void SavePng(const QImage &Image, const QString &Name) {
    ASSERT_TRUE(QDir().mkpath(CORVINA_TEST_OUTPUT));
    ASSERT_TRUE(Image.save(QDir(CORVINA_TEST_OUTPUT).filePath(Name)));
  }

  TSheetSettings settings{nullptr};
  TSheet sheet{settings};
  TScheme scheme;
  std::vector<TElement *> owned;
  std::vector<int> notes;
  std::vector<QRect> repaints;
  // Sees the messages the sheet gives its window to show (find and replace), as the
  // information box shows them.
  std::function<void(const QString &)> OnInformation;
};

}  // namespace corvina
