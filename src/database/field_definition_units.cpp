// SPDX-License-Identifier: MIT
// Start-up registration of the field definitions: their class group, images and palette.
#include "database/field_definition_units.h"

#include "database/corvina_scheme.h"
#include "database/edit_meta_form.h"
#include "database/field_definitions.h"
#include "database/layout_definitions.h"
#include "database/record_element.h"
#include "model/classes.h"
#include "model/scheme_images.h"

namespace corvina {

// The lambda runs only on the first call, because it initializes a function-local static. Later
// calls return the same index without adding a second group or registering any class twice.
int FieldDefinitionsGroup() {
  static const int group = [] {
    TClassesGroups &groups = ClassesGroups();
    const int g = groups.AddGroup();
    for (const TElementClass *c : {
             &TElement_TextField::StaticClass(),
             &TElement_NumberField::StaticClass(),
             &TElement_BooleanField::StaticClass(),
             &TElement_MemoField::StaticClass(),
             &TElement_ImageField::StaticClass(),
             &TElement_DateTimeField::StaticClass(),
             &TElement_FileNameField::StaticClass(),
             &TElement_PathField::StaticClass(),
             &TElement_Break::StaticClass(),
             &TElement_Line::StaticClass(),
             &TElement_TwoColumns::StaticClass(),
             &TElement_CollapsableZone::StaticClass(),
         })
      groups.Register(g, c);
    return g;
  }();
  return group;
}

// Each of the three image functions passes its own list and strip name to StripImage with the
// caller's offset. The palette calls all three with offset 0 before it makes any item.
int FieldKindImage(int Offset) {
  return StripImage(CharImages(), QStringLiteral("unMetaElementsCharImages"), Offset);
}

int FieldSmallImage(int Offset) {
  return StripImage(SmallImages(), QStringLiteral("unMetaElementsSmallImages"), Offset);
}

int FieldLargeImage(int Offset) {
  return StripImage(LargeImages(), QStringLiteral("unMetaElementsLargeImages"), Offset);
}

// Built once, on first call, into a function-local static. The images come first, then the class
// group, then the palette groups and items.
const TFieldDefinitionsPalette &FieldDefinitionsPalette() {
  static const TFieldDefinitionsPalette palette = [] {
    // The images first, so that the strips take their places in the lists once.
    FieldKindImage(0);
    FieldSmallImage(0);
    FieldLargeImage(0);
    FieldDefinitionsGroup();
    TFieldDefinitionsPalette p{};
    // The item lambda takes (parent, class, flags, image, hint, caption, order). It passes them to
    // TElementPaletteItem as (parent, order, class, caption, hint, image, flags). So the Text row
    // below has hint 6808, caption 6807 and order 90.
    p.InsertField = new TPaletteGroup(&Palette(), 1100, 6800);
    auto item = [&](TNode *Parent, const TElementClass &Class, uint16_t Flags, int Image,
                    int HintId, int CaptionId, int Order) {
      return new TElementPaletteItem(Parent, Order, &Class, CaptionId, HintId, Image, Flags);
    };
    auto large = [](int Offset) { return FieldLargeImage(Offset); };
    auto small = [](int Offset) { return FieldSmallImage(Offset); };
    TPaletteGroup *g = p.InsertField;
    // The eight value kinds go into InsertField with orders falling from 90 to 20. The first five
    // use large images and flags 256; date-time, file name and path use small images and flags 0.
    p.Text = item(g, TElement_TextField::StaticClass(), 256, large(1), 6808, 6807, 90);
    p.Number = item(g, TElement_NumberField::StaticClass(), 256, large(3), 6812, 6811, 80);
    p.Boolean = item(g, TElement_BooleanField::StaticClass(), 256, large(2), 6810, 6809, 70);
    p.Memo = item(g, TElement_MemoField::StaticClass(), 256, large(6), 6816, 6815, 60);
    p.Image = item(g, TElement_ImageField::StaticClass(), 256, large(0), 6814, 6813, 50);
    p.DateTime = item(g, TElement_DateTimeField::StaticClass(), 0, small(4), 6818, 6817, 40);
    p.FileName = item(g, TElement_FileNameField::StaticClass(), 0, small(2), 6822, 6821, 30);
    p.Path = item(g, TElement_PathField::StaticClass(), 0, small(3), 6824, 6823, 20);
    // The four layout items go into the framework's Insert group with orders 40 to 10. TwoColumns
    // uses flags 6144, which is 4096 plus 2048; the other three use 4096.
    TPaletteGroup *insert = FrameworkPalette().Insert;
    p.Break = item(insert, TElement_Break::StaticClass(), 4096, small(0), 6826, 6825, 40);
    p.Line = item(insert, TElement_Line::StaticClass(), 4096, small(1), 6828, 6827, 30);
    p.TwoColumns = item(insert, TElement_TwoColumns::StaticClass(), 6144, small(6), 6830, 6829, 20);
    p.CollapsableZone =
        item(insert, TElement_CollapsableZone::StaticClass(), 4096, small(5), 6832, 6831, 10);
    // The struct holds only raw pointers to the items made with new above, and these items are not
    // deleted here.
    return p;
  }();
  return palette;
}

// The field-definition palette is built first, then the record palette, the structure palette and
// the scheme registration, in this order.
void RegisterDatabaseUnits() {
  FieldDefinitionsPalette();
  RecordPalette();
  StructurePalette();
  RegisterCorvinaScheme();
}

}  // namespace corvina
