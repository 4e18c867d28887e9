// SPDX-License-Identifier: MIT
// The sign of a log message: its kind, its stored form and its picture.
#include "editor/log/log_sign.h"

#include "editor/canvas/sheet_canvas.h"
#include "foundation/knot.h"
#include "model/element_messages.h"
#include "model/scheme_images.h"

namespace corvina {

// Bound to 9: the image list's cell size and the element's bounds, so the sign is exactly one
// image.
CORVINA_DEFINE_ELEMENT(TElement_Sign, TVisualElement)

namespace {

constexpr int kLogImageSize = 9;
const QString kKindKey = QStringLiteral("Kind");

}  // namespace

TSchemeImages &LogImages() {
  // The static is built once, on the first call, and C++ makes that first build thread-safe; every
  // later call returns the same list.
  static TSchemeImages list = [] {
    TSchemeImages images(kLogImageSize, kLogImageSize);
    images.AddImages(QStringLiteral("diLogImages"));
    return images;
  }();
  return list;
}

TElement_Sign::TElement_Sign(const TElementInit &Init) : TVisualElement(Init) {
  SetOptions(voNotCopied);
  SetBounds(0, 0, kLogImageSize, kLogImageSize, 0);
}

void TElement_Sign::SetKind(int Kind) {
  // Setting the kind it already holds skips Invalidate, so loading or setting an unchanged kind
  // causes no repaint.
  if (Kind == m_kind) return;
  m_kind = Kind;
  Invalidate();
}

int TElement_Sign::ImageOfKind(int Kind) {
  switch (Kind) {
    case mkHint:
      return 0;
    case mkWarning:
    case mkValueMissing:
    case mkValueInvalid:
      return 1;
    case mkError:
      return 2;
    default:
      // Any other kind gives -1, and PaintContent then draws nothing.
      return -1;
  }
}

void TElement_Sign::Load(TSchemeLoader &Loader, TKnot &Knot) {
  TVisualElement::Load(Loader, Knot);
  // A missing "Kind" reads as 0, the default that Save leaves out.
  SetKind(Knot.ReadInteger(kKindKey, 0));
}

void TElement_Sign::Save(TSchemeSaver &Saver, TKnot &Knot) {
  TVisualElement::Save(Saver, Knot);
  // Kind 0 is not written, and Load reads it back as 0, so the stored form stays the same after a
  // load and save.
  if (m_kind != 0) Knot.WriteInteger(kKindKey, m_kind);
}

void TElement_Sign::PaintContent(TCustomSheetCanvas &Canvas, int) {
  const int image = ImageOfKind(m_kind);
  // The check covers a strip with fewer images: mkError maps to 2, which needs a Count of at least
  // 3.
  if (image >= 0 && image < LogImages().Count()) Canvas.DrawBitmap(0, 0, LogImages().Image(image));
}

}  // namespace corvina
