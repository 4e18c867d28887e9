// SPDX-License-Identifier: MIT
// A structure text on a sheet for the field definition tests, with loading and saving.
#pragma once

#include <gtest/gtest.h>

#include "database/field_definition_units.h"
#include "database/field_definitions.h"
#include "database/layout_definitions.h"
#include "database/meta_element.h"
#include "editor/editor_units.h"
#include "editor/textor/textor_element_portion.h"
#include "foundation/knot.h"
#include "foundation/undo_redo.h"
#include "model/element_messages.h"
#include "model/naming_settings.h"
#include "model/scheme_filer.h"
#include "visual_test_kinds.h"

namespace corvina {

class StructureFixture : public SheetFixture {
 protected:
  StructureFixture() {
    RegisterEditorUnits();
    RegisterDatabaseUnits();
    structure.SetUndoRedo(std::make_unique<TUndoRedo>());
    auto &s = NamingSettings();
    s.FillEnabled().SetValue(true);
    s.FillNumberFirst().SetValue(true);
    s.FillUnderscore().SetValue(false);
    s.FillDigits().SetValue(1);
    s.FillMode().SetValue(fmDefault);
    // The structure text is as wide and high as the view offers.
    sheet.SetViewSize(QSize(900, 400));
    Show(meta);
  }

  // Replaces the structure with the stored text Text (a "Meta" knot).
  void Load(const QString &Text) {
    TKnot knot;
    knot.LoadFromText(Text);
    structure.BeginUpdate();
    meta->LoadFrom(knot, fmDocument, kDocumentLoadOptions);
    structure.EndUpdate();
  }
  // The structure as a document stores it.
  QString Saved() {
    TKnot knot(QStringLiteral("Meta"));
    meta->SaveTo(knot, fmDocument, kDocumentSaveOptions);
    return knot.SaveToText();
  }
  // Inserts a new element of the palette item's kind at the end of the structure, as the
  // user does.
  template <class T>
  T *Insert(TElementPaletteItem *Item) {
    EXPECT_TRUE(meta->InsertNewElement(Item));
    const std::vector<TVisualElement *> all = Elements();
    return all.empty() ? nullptr : dynamic_cast<T *>(all.back());
  }
  // The definitions of the structure text, in text order.
  std::vector<TVisualElement *> Elements(TTextorElement *Text = nullptr) {
    std::vector<TVisualElement *> list;
    for (TParagraph *p = (Text ? Text : meta)->Textor().FirstParagraph; p; p = p->Next)
      for (TPortion *portion = p->FirstPortion; portion; portion = portion->Next)
        if (portion->Kind() == pkElement)
          list.push_back(static_cast<TElementPortion *>(portion)->Element());
    return list;
  }
  static QStringList Messages(TElement *Element) {
    QStringList texts;
    if (TElementMessages *m = Element->Messages())
      for (int i = 0; i < m->Count(); ++i) texts << m->Items(i)->Text();
    return texts;
  }

  TScheme structure{&TMetaElement::StaticClass()};
  TMetaElement *meta = static_cast<TMetaElement *>(structure.Root());
};

}  // namespace corvina
