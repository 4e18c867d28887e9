// SPDX-License-Identifier: MIT
// What must hold for any text pasted as the program's own fragment into a rich text: shared
// by the document fuzz target and the editor's replay of the document corpus.
#pragma once

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <memory>
#include <string>

#include "editor/canvas/sheet_settings.h"
#include "editor/elements/titled_text_elements.h"
#include "editor/sheet/sheet.h"
#include "editor/textor/textor.h"
#include "editor/textor/textor_clipboard.h"
#include "editor/textor/textor_edit_operation.h"
#include "editor/textor/textor_interactive.h"
#include "editor/textor/textor_pool.h"
#include "foundation/error.h"
#include "foundation/knot.h"
#include "foundation/undo_redo.h"
#include "model/element_messages.h"
#include "model/scheme.h"

namespace corvina::testing {

// A comment's rich text without an owner: it takes inline what comments take.
class TElement_FuzzRichText : public TCustomCommentElement {
  CORVINA_ELEMENT(TElement_FuzzRichText)
 public:
  using TCustomCommentElement::TCustomCommentElement;
};
CORVINA_DEFINE_ELEMENT(TElement_FuzzRichText, TCustomCommentElement)

// The element as its undo snapshot writes it: text, inline elements and their identifiers.
inline QString SnapshotOf(TElement &Element) {
  TKnot knot(QStringLiteral("Text"));
  Element.SaveTo(knot, fmUndo, 0);
  return knot.SaveToText();
}

// Pastes Bytes, standing on the clipboard under the program's own type beside a plain
// text, over a selection across both paragraphs of a focused rich text.
inline std::string PasteIntoRichText(const QByteArray &Bytes) {
  TSheetSettings settings{nullptr};
  TSheet sheet{settings};
  TScheme scheme;
  TElementMessages log;
  scheme.SetMessages(&log);
  scheme.SetUndoRedo(std::make_unique<TUndoRedo>());
  std::unique_ptr<TElement_FuzzRichText> text(
      TElement::New<TElement_FuzzRichText>(&scheme, nullptr, nullptr));
  text->SetVisualParent(sheet.Root());
  text->SetText(QStringLiteral("one two\r\nthree four"));
  text->TakeFocus(true, true, QString(), nullptr, std::nullopt);
  if (!text->IsFocused() || !text->Interactive()) return "the rich text takes no focus";
  TTextPosition from, to;
  if (!text->Textor().PositionOf(0, 2, from) || !text->Textor().PositionOf(1, 3, to))
    return "the rich text lacks its paragraphs";
  text->Interactive()->Select({from, to}, false);

  auto *data = new QMimeData;
  data->setData(kFragmentMimeType, Bytes);
  data->setText(QStringLiteral("plain"));
  QGuiApplication::clipboard()->setMimeData(data);

  const QString before = SnapshotOf(*text);
  TUndoRedo &history = *scheme.UndoRedo();
  try {
    if (!text->Paste()) {
      if (SnapshotOf(*text) != before)
        return "a refused paste changed the text:\n" + SnapshotOf(*text).toStdString();
      if (history.CanUndo()) return "a refused paste left a step in the history";
      return {};
    }
    const QString after = SnapshotOf(*text);
    history.Undo();
    if (SnapshotOf(*text) != before)
      return "undo does not give back the text before the paste:\n" +
             SnapshotOf(*text).toStdString();
    history.Redo();
    if (SnapshotOf(*text) != after)
      return "redo does not bring back the pasted text:\n" + after.toStdString() + "\n---\n" +
             SnapshotOf(*text).toStdString();
  } catch (const EError &error) {
    return "pasting, undoing or redoing raised: " + error.Message().toStdString();
  }
  return {};
}

// Returns what went wrong, or an empty string. For any bytes pasted as a fragment (as they
// stand, and when they read as knot text under another name, as that knot renamed to a
// fragment, so that every document's content is pasted too):
// - the paste neither crashes nor leaks (the sanitizers watch) nor raises, and the text
//   gives every pooled block back when it goes;
// - a refused paste changes neither the text nor the history;
// - an accepted one is one step: undo gives back the text before it, redo the text after.
inline std::string CheckFragmentPaste(const QByteArray &Bytes) {
  const size_t blocks = PoolBlocksInUse();
  std::string failure = PasteIntoRichText(Bytes);
  if (failure.empty()) {
    TKnot knot;
    knot.LoadFromBytes(Bytes);
    if (!knot.IsCorrupt() && knot.Name() != kFragmentName) {
      knot.SetName(kFragmentName);
      failure = PasteIntoRichText(knot.SaveToText().toUtf8());
    }
  }
  if (failure.empty() && PoolBlocksInUse() != blocks)
    failure = "the text kept pooled blocks after it went";
  return failure.empty() ? failure : "fragment: " + failure;
}

}  // namespace corvina::testing
