// SPDX-License-Identifier: MIT
// The program's one palette with the framework's own groups and items, and palette images.
#include <QHash>
#include <QPair>

#include "model/palette.h"
#include "model/scheme_images.h"

namespace corvina {

namespace {

// Keeps the root and the framework's nodes in one object, so that a single function-local static
// builds the tree and fills the pointers at the same time.
struct TGlobalPalette {
  TPalette Root;
  TFrameworkPalette Framework{};

  TGlobalPalette() {
    TFrameworkPalette &f = Framework;
    // Groups sort among Root's subs by order, highest first, so whatever the creation order they
    // are presented as 1000, 800, 700, 150, then 100.
    f.Actions = new TPaletteGroup(&Root, 1000, 2320);
    f.Options = new TPaletteGroup(&Root, 800, 2321);
    f.Insert = new TPaletteGroup(&Root, 700, 2322);
    f.State = new TPaletteGroup(&Root, 150, 2324);
    f.Additional = new TPaletteGroup(&Root, 100, 2323);

    // 0x3100 is pfLargeImage, pfImageOnly and pfDropDown; a plain TPaletteItem keeps the image -1,
    // so both of its indexes stay -1.
    f.InsertOther = new TPaletteItem(f.Insert, 10, 2325, 2326, -1, 0x3100);
    f.AdditionalOther = new TPaletteItem(f.Additional, 10, 2325, 2326, -1, 0x3100);

    // 0x341 is pfSelectionOnly, pfChangesDocument, pfLargeImage and pfToggle. Offset 1 of the
    // framework's large strip resolves to index 1, because StripImage places that strip at 0.
    f.Disable = new TDisablePaletteItem(
        f.State, 10, 2335, 2336,
        StripImage(LargeImages(), QStringLiteral("diClassesLargeImages"), 1), 0x341);
    f.Disable->SetShortcut(QStringLiteral("D"));
  }
};

// Initialised once, on the first call of Palette, FrameworkPalette or this function.
TGlobalPalette &GlobalPalette() {
  static TGlobalPalette palette;
  return palette;
}

}  // namespace

TPalette &Palette() { return GlobalPalette().Root; }

const TFrameworkPalette &FrameworkPalette() { return GlobalPalette().Framework; }

// Caches the first index for each pair of list address and strip name, so a strip is added at most
// once. Later calls only add Offset: a cached first of 40 with Offset 3 gives 43.
int StripImage(TSchemeImages &List, const QString &Strip, int Offset) {
  static QHash<QPair<const TSchemeImages *, QString>, int> firsts;
  const QPair<const TSchemeImages *, QString> key(&List, Strip);
  auto found = firsts.constFind(key);
  if (found == firsts.constEnd()) {
    // The global lists were created with the framework's strips first.
    int first;
    // These three pairs take 0 without touching the list. Any other pair takes the return value of
    // AddImages as its first index.
    if ((Strip == QLatin1String("diClassesCharImages") && &List == &CharImages()) ||
        (Strip == QLatin1String("diClassesSmallImages") && &List == &SmallImages()) ||
        (Strip == QLatin1String("diClassesLargeImages") && &List == &LargeImages()))
      first = 0;
    else
      first = List.AddImages(Strip);
    found = firsts.insert(key, first);
  }
  return *found + Offset;
}

}  // namespace corvina
