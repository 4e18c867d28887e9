// SPDX-License-Identifier: MIT
// Content as fragments, the editing entry points and the plain-text clipboard of a text.
#include "editor/textor/textor_edit_host.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScopeGuard>
#include <memory>

#include "editor/sheet/visual_element.h"
#include "editor/textor/text_attributes.h"
#include "editor/textor/textor.h"
#include "editor/textor/textor_clipboard.h"
#include "editor/textor/textor_element_portion.h"
#include "editor/textor/textor_interactive.h"
#include "foundation/knot.h"
#include "model/element.h"
#include "model/palette.h"
#include "model/scheme.h"
#include "model/scheme_loader.h"
#include "model/scheme_saver.h"

namespace corvina {

namespace {

// Calls Run for each piece of Range in order: a portion's positions (Portion, Offset, Count)
// or a paragraph end inside the range (Portion none).
template <class F>
void ForEachPiece(const TTextRange &Range, F &&Run) {
  for (TParagraph *paragraph = Range.Start.Paragraph; paragraph; paragraph = paragraph->Next) {
    const bool first = paragraph == Range.Start.Paragraph;
    const bool last = paragraph == Range.End.Paragraph;
    TPortion *portion = first ? Range.Start.Portion : paragraph->FirstPortion;
    int offset = first ? Range.Start.Offset : 0;
    for (; portion; portion = portion->Next, offset = 0) {
      if (last && portion == Range.End.Portion) {
        if (Range.End.Offset > offset) Run(portion, offset, Range.End.Offset - offset);
        return;
      }
      if (portion->Length > offset) Run(portion, offset, portion->Length - offset);
    }
    if (last) return;
    Run(nullptr, 0, 0);
  }
}

QString CharsOf(TPortion &Portion, int Offset, int Count) {
  QString chars(Count, QChar());
  chars.resize(Portion.CopyChars(Offset, Count, chars.data()));
  return chars;
}

// The attributes text inserted at a position continues with: the run at the position, or at
// the end of a paragraph its last run; never a link or a run's Data.
TTextAttributes *AttributesAt(const TTextPosition &Position) {
  TPortion *portion = Position.Portion ? Position.Portion : Position.Paragraph->LastPortion;
  return portion && portion->Kind() != pkElement ? ContinuedAttributes(portion->Attributes)
                                                 : nullptr;
}

}  // namespace

TTextorEditOperation *TTextorEditHost::CreateEditOperation(bool) {
  return new TTextorEditOperation(EditElement());
}

// --- Content ---

void TTextorEditHost::WriteContent(TSchemeSaver &Saver, TKnot &Knot, const TTextRange &Range) {
  ForEachPiece(Range, [&](TPortion *Portion, int Offset, int Count) {
    if (!Portion) {
      Knot.AddKnot(kBrItem);
    } else if (Portion->Kind() == pkElement) {
      WriteInlineElement(Saver, Knot, *Portion);
    } else {
      // The run's own Data: a run without attributes has none, whatever its paragraph's.
      AppendCharsItem(Knot, CharsOf(*Portion, Offset, Count),
                      Portion->Attributes ? Portion->Attributes->Data : QString());
    }
  });
}

TTextRange TTextorEditHost::ReadContent(TSchemeLoader &Loader, TKnot &Knot, TTextPosition Position,
                                        int, TTextAttributes *Attributes) {
  TTextor &textor = EditTextor();
  TChangeBracket bracket(textor);
  const TTextPair start = textor.PairOf(Position);
  auto firstPosition = [&] {
    TTextPosition first;
    textor.PositionOf(start.Paragraph, start.Offset, first);
    return first;
  };
  try {
    for (TNode *node = Knot.FirstSub(); node; node = node->Next()) {
      auto *item = static_cast<TKnot *>(node);
      if (item->Name() == kBrItem) {
        item->SetRead(true);
        Position = textor.InsertText(Position, QStringLiteral("\r\n"), Attributes).End;
      } else if (item->Name() == kCharsItem) {
        item->SetRead(true);
        TTextAttributes *stored = AttributesFromKnot(*item);
        // Held while the run is read, so that attributes no run takes (an empty value) are
        // freed again rather than left interned without a holder.
        if (stored) stored->AddRef();
        const auto release = qScopeGuard([stored] {
          if (stored) stored->Release();
        });
        const QString value = item->ReadString(kValueKey);
        if (!value.isEmpty())
          Position = textor.InsertText(Position, value, stored ? stored : Attributes).End;
      } else {
        ReadInlineElement(Loader, *item, Position);
      }
    }
  } catch (...) {
    // An item that fails to read (an inline element refusing its knot) takes back what was
    // read before it: the content goes in whole or not at all.
    textor.DeleteRange({firstPosition(), Position});
    throw;
  }
  return {firstPosition(), Position};
}

TTextAttributes *TTextorEditHost::AttributesFromKnot(TKnot &) { return nullptr; }

void TTextorEditHost::WriteInlineElement(TSchemeSaver &, TKnot &, TPortion &) {}

bool TTextorEditHost::ReadInlineElement(TSchemeLoader &, TKnot &, TTextPosition &) { return false; }

QString TTextorEditHost::InlineElementText(TPortion &Portion) {
  QString text;
  if (TVisualElement *element = static_cast<TElementPortion &>(Portion).Element())
    element->CollectText(text);
  return text;
}

void TTextorEditHost::WriteElementItem(TSchemeSaver &Saver, TKnot &Knot, TElement *Element) {
  Element->Save(Saver, *Knot.AddKnot(Element->ClassType().KindName()));
}

// --- Editing entry points ---

void TTextorEditHost::ReplaceSelection(const QString &Text) {
  if (Text.isEmpty()) {
    DeleteSelection();
    return;
  }
  TKnot content(kFragmentName);
  if (Text == QStringLiteral("\r"))
    content.AddKnot(kBrItem);
  else
    AppendCharsItem(content, Text, {});
  Edit(ekSelection, nullptr, false, 0, fmUndo, &content);
}

void TTextorEditHost::DeleteSelection() { Edit(ekSelection, nullptr, false, 0, fmUndo, nullptr); }

void TTextorEditHost::Edit(int Kind, const TTextRange *Range, bool SelectInserted, int Option,
                           uint8_t Form, const TKnot *Content) {
  TTextor &textor = EditTextor();
  TSchemeTextorInteractive *interactive = EditInteractive();
  std::unique_ptr<TTextorEditOperation> operation(CreateEditOperation(Content != nullptr));
  TTextAttributes *attributes = nullptr;
  switch (Kind) {
    case ekSelection:
      if (interactive) {
        operation->DeleteRange = {textor.PairOf(interactive->GetSelection().Start),
                                  textor.PairOf(interactive->GetSelection().End)};
        operation->InsertAt = textor.PairOf(interactive->Caret);
        attributes = interactive->EditingAttributes();
      } else {
        operation->InsertAt = textor.PairOf(textor.End());
        attributes = AttributesAt(textor.End());
      }
      break;
    case ekRange:
      if (!Range) return;
      operation->DeleteRange = {textor.PairOf(Range->Start), textor.PairOf(Range->End)};
      operation->InsertAt = operation->DeleteRange.Start;
      attributes = AttributesAt(Range->End);
      break;
    case ekWholeText:
      operation->DeleteRange = {textor.PairOf(textor.Start()), textor.PairOf(textor.End())};
      operation->InsertAt = operation->DeleteRange.Start;
      attributes = AttributesAt(textor.End());
      break;
    default:
      operation->InsertAt = textor.PairOf(textor.End());
      attributes = AttributesAt(textor.End());
      break;
  }
  const bool hasContent = Content && Content->FirstSub();
  if (operation->DeleteRange.IsEmpty()) {
    if (!hasContent) return;
    operation->DeleteRange = {operation->InsertAt, operation->InsertAt};
  }
  if (hasContent) {
    operation->Content = std::make_unique<TKnot>(kFragmentName);
    operation->Content->Assign(*Content);
    operation->ContentForm = Form;
    operation->ContentOption = Option;
    operation->SelectInserted = SelectInserted;
    operation->SetInsertAttributes(attributes);
  }
  // Without a layout in between (a text laid out later, or not at all) the selection still
  // has to follow the edit, or come back where it was when the edit failed.
  try {
    operation.release()->Perform();
  } catch (...) {
    if (TSchemeTextorInteractive *now = EditInteractive()) now->ApplyPendingSelection();
    throw;
  }
  if (TSchemeTextorInteractive *now = EditInteractive()) now->ApplyPendingSelection();
}

void TTextorEditHost::InsertElements(int Kind, const TTextRange *Range,
                                     const std::vector<TElement *> &Elements) {
  TKnot fragment(kFragmentName);
  {
    TSchemeSaver saver(fmUndo, 0, &fragment);
    for (TElement *element : Elements) WriteElementItem(saver, fragment, element);
  }
  Edit(Kind, Range, false, 0, fmUndo, &fragment);
}

TElement *TTextorEditHost::InsertNewElement(TElementPaletteItem *Item, const TTextRange *Range) {
  TTextor &textor = EditTextor();
  TScheme *scheme = EditElement()->Scheme();
  const bool ownParagraph =
      textor.AcceptsLineBreaks() && (InsertsOnOwnParagraph() || Item->HasFlags(pfBreaksParagraph));
  const TTextPosition place = Range ? Range->Start : textor.End();
  const TTextPosition follower = Range ? Range->End : textor.End();
  auto standsAlone = [this](TPortion *Portion) {
    return Portion && Portion->Kind() == pkElement && StandsOnOwnParagraph(*Portion);
  };
  TPortion *before = place.Portion ? place.Portion->Prev : place.Paragraph->LastPortion;
  const bool breakBefore = ownParagraph && TTextor::CodeBefore(place) != -2 && !standsAlone(before);
  const bool breakAfter =
      ownParagraph && TTextor::CodeAt(follower) != -2 && !standsAlone(follower.Portion);

  // The element travels as a snapshot, so the one read into the text keeps its identifier.
  TKnot fragment(kFragmentName);
  int id;
  {
    std::unique_ptr<TElement> element(Item->ElementClass()->Create(scheme));
    element->InitNewSubtree();
    id = element->ID();
    if (breakBefore) fragment.AddKnot(kBrItem);
    TSchemeSaver saver(fmUndo, 0, &fragment);
    WriteElementItem(saver, fragment, element.get());
    if (breakAfter) fragment.AddKnot(kBrItem);
  }
  Edit(Range ? ekRange : ekAppend, Range, false, 0, fmUndo, &fragment);
  if (breakAfter) {
    if (TSchemeTextorInteractive *interactive = EditInteractive()) {
      TTextPosition caret = interactive->Caret;
      if (textor.PrevPosition(caret)) interactive->SetCaret(caret);
    }
  }
  TElement *inserted = scheme->FindElementByID(id);
  if (inserted) NewElementInserted(inserted);
  return inserted;
}

// --- Clipboard ---

QString TTextorEditHost::SelectionPlainText() {
  TSchemeTextorInteractive *interactive = EditInteractive();
  if (!interactive || !interactive->HasSelection()) return {};
  QString text;
  ForEachPiece(interactive->GetSelection(), [&](TPortion *Portion, int Offset, int Count) {
    if (!Portion)
      text += QStringLiteral("\r\n");
    else if (Portion->Kind() == pkElement)
      text += InlineElementText(*Portion);
    else
      text += CharsOf(*Portion, Offset, Count);
  });
  return text;
}

void TTextorEditHost::CopyText() {
  if (QClipboard *clipboard = QGuiApplication::clipboard())
    clipboard->setText(SelectionPlainText());
}

TKnot *TTextorEditHost::SaveFragment(const TTextRange &Range, uint8_t Mode, uint8_t Options) {
  auto fragment = std::make_unique<TKnot>(kFragmentName);
  TSchemeSaver saver(Mode, Options, fragment.get());
  WriteContent(saver, *fragment, Range);
  if (!IsPlainFragment(*fragment)) saver.WriteHeader();
  return fragment.release();
}

void TTextorEditHost::Copy() {
  TSchemeTextorInteractive *interactive = EditInteractive();
  if (!interactive || !interactive->HasSelection()) return;
  std::unique_ptr<TKnot> fragment(
      SaveFragment(interactive->GetSelection(), fmCopy, foAbsolutePaths));
  PutFragmentOnClipboard(fragment->SaveToText(), SelectionPlainText());
  CloseDropDown();
}

namespace {

// Plain text that opens like a fragment (copied as text by an earlier build, or typed out)
// is read as one; only such text is parsed, since pasted text may be long.
bool OpensLikeFragment(const QString &Text) {
  int start = 0;
  while (start < Text.size() && Text[start].isSpace()) ++start;
  return QStringView(Text).mid(start).startsWith(QString(QLatin1Char('<') + kFragmentName));
}

// Reads Text as a fragment into Fragment; false when it does not read cleanly as one.
bool ReadFragment(const QString &Text, TKnot &Fragment) {
  try {
    Fragment.LoadFromText(Text);
  } catch (const std::exception &) {
    return false;
  }
  return !Fragment.IsCorrupt() && Fragment.Name() == kFragmentName;
}

}  // namespace

// The program's own fragment on the clipboard may come damaged or made up by another
// program: one that does not read cleanly as a fragment is refused (the caller beeps), and
// one whose reading fails is refused too, the edit having left the text as it was. Plain
// text that only looks like a fragment and does not read as one is pasted as text.
bool TTextorEditHost::Paste() {
  const TClipboardText clipboard = ReadClipboardText();
  TKnot fragment;
  bool isFragment = false;
  if (!clipboard.Fragment.isEmpty()) {
    if (!ReadFragment(clipboard.Fragment, fragment)) return false;
    isFragment = true;
  } else if (clipboard.Plain.isEmpty()) {
    if (!PasteData()) return false;
    CloseDropDown();
    return true;
  } else if (OpensLikeFragment(clipboard.Plain)) {
    isFragment = ReadFragment(clipboard.Plain, fragment);
  }
  try {
    if (isFragment && HoldsRichContent()) {
      Edit(ekSelection, nullptr, false, 0, fmCopy, &fragment);
    } else if (AcceptsTypedInput()) {
      ReplaceSelection(isFragment && IsPlainFragment(fragment) ? FragmentPlainText(fragment)
                                                               : clipboard.Plain);
    } else {
      return false;
    }
  } catch (const std::exception &) {
    return false;
  }
  CloseDropDown();
  return true;
}

void TTextorEditHost::InteractiveNotified(int Kind, intptr_t Param1, intptr_t) {
  if (Kind != tinReplace) return;
  if (const auto *text = reinterpret_cast<const QString *>(Param1)) {
    ReplaceSelection(*text);
    return;
  }
  DeleteSelection();
  if (EditTextor().FirstParagraph == EditTextor().LastParagraph &&
      !EditTextor().FirstParagraph->FirstPortion)
    CloseDropDown();
}

}  // namespace corvina
