// SPDX-License-Identifier: MIT
// The undoable edit of a text element and the fragments it stores.
#include "editor/textor/textor_edit_operation.h"

#include <QDateTime>

#include "editor/textor/text_attributes.h"
#include "editor/textor/textor.h"
#include "editor/textor/textor_edit_host.h"
#include "editor/textor/textor_interactive.h"
#include "foundation/error.h"
#include "foundation/knot.h"
#include "model/element.h"
#include "model/scheme.h"
#include "model/scheme_loader.h"
#include "model/scheme_saver.h"

namespace corvina {

// Names of a fragment's root knot, its two item kinds and their two keys: "Chars" runs with a
// Value and optional Data, and "Br" paragraph breaks.
const QString kFragmentName = QStringLiteral("QuilletContent");
const QString kCharsItem = QStringLiteral("Chars");
const QString kBrItem = QStringLiteral("Br");
const QString kValueKey = QStringLiteral("Value");
const QString kDataKey = QStringLiteral("Data");

// --- Fragments ---

namespace {

TKnot *ItemAt(TNode *Node) { return static_cast<TKnot *>(Node); }

bool IsChars(const TKnot *Item) { return Item && Item->Name() == kCharsItem; }

// A missing Data reads as an empty string, so an item written without Data compares equal to one
// with empty Data.
QString DataOf(const TKnot &Item) {
  const TKnotParam *data = Item.FindParam(kDataKey);
  return data ? data->AsString() : QString();
}

QString ValueOf(const TKnot &Item) {
  const TKnotParam *value = Item.FindParam(kValueKey);
  return value ? value->AsString() : QString();
}

void SetValue(TKnot &Item, const QString &Value) {
  if (TKnotParam *param = Item.FindParam(kValueKey))
    param->SetString(Value);
  else
    Item.WriteString(kValueKey, Value);
}

// Joins Second into First when both are "Chars" of the same "Data"; Second is then freed.
bool JoinChars(TKnot *First, TKnot *Second) {
  // Example: First "ab" and Second "c", neither with Data, leave First as "abc" and answer true; a
  // "Br" on either side answers false and changes nothing.
  if (!IsChars(First) || !IsChars(Second) || DataOf(*First) != DataOf(*Second)) return false;
  SetValue(*First, ValueOf(*First) + ValueOf(*Second));
  delete Second;
  return true;
}

TTextPairRange PairsOf(TTextor &Textor, const TTextRange &Range) {
  return {Textor.PairOf(Range.Start), Textor.PairOf(Range.End)};
}

// A stored pair that no longer resolves means the text changed behind the history's back.
TTextPosition PositionOf(TTextor &Textor, const TTextPair &Pair) {
  // A pair beyond the text raises EError, so a caller resolving before it changes anything
  // abandons the edit with the text untouched.
  TTextPosition position;
  if (!Textor.PositionOf(Pair.Paragraph, Pair.Offset, position))
    throw EError(QStringLiteral("The text does not hold the edited position"));
  return position;
}

// Where Pair stands once Range (ordered) is removed from the text.
TTextPair AfterRemoval(const TTextPair &Pair, const TTextPairRange &Range) {
  // Example, Range (2,3)-(4,5): a pair before or at (2,3) stays; (3,0) inside falls to (2,3);
  // (4,9) on the end paragraph moves to (2,7); (6,1) moves up two paragraphs to (4,1).
  if (Pair < Range.End) return Range.Start < Pair ? Range.Start : Pair;
  if (Pair.Paragraph == Range.End.Paragraph)
    return {Range.Start.Paragraph, Range.Start.Offset + Pair.Offset - Range.End.Offset};
  return {Pair.Paragraph - (Range.End.Paragraph - Range.Start.Paragraph), Pair.Offset};
}

// The pair of the text before Range (ordered) is removed that stands where Pair will stand
// once it is removed: the way to check a pair of the later text before changing anything.
TTextPair BeforeRemoval(const TTextPair &Pair, const TTextPairRange &Range) {
  // The inverse of AfterRemoval for pairs at or after Range.Start: with Range (2,3)-(4,5), (2,7)
  // maps to (4,9), (4,1) to (6,1), and Range.Start itself to Range.End.
  if (Pair < Range.Start) return Pair;
  if (Pair.Paragraph == Range.Start.Paragraph)
    return {Range.End.Paragraph, Range.End.Offset + Pair.Offset - Range.Start.Offset};
  return {Pair.Paragraph + (Range.End.Paragraph - Range.Start.Paragraph), Pair.Offset};
}

// Resolves a stored range; an inverted one is as invalid as one that does not resolve.
TTextRange RangeOf(TTextor &Textor, const TTextPairRange &Range) {
  // Checked before resolving, so a range stored with End before Start raises the same EError as
  // one outside the text.
  if (Range.End < Range.Start)
    throw EError(QStringLiteral("The text does not hold the edited position"));
  return {PositionOf(Textor, Range.Start), PositionOf(Textor, Range.End)};
}

// Milliseconds since the epoch; Clock points here by default, stamping Time on each DoOn for
// MergeWith to compare.
qint64 SystemClock() { return QDateTime::currentMSecsSinceEpoch(); }

}  // namespace

// Characters added one at a time stay one item: "a" then "b", both with empty Data, give a single
// Chars item "ab". Empty Data is never written.
void AppendCharsItem(TKnot &Fragment, const QString &Chars, const QString &Data) {
  TKnot *last = ItemAt(Fragment.LastSub());
  if (IsChars(last) && DataOf(*last) == Data) {
    SetValue(*last, ValueOf(*last) + Chars);
    return;
  }
  TKnot *item = Fragment.AddKnot(kCharsItem);
  item->WriteString(kValueKey, Chars);
  if (!Data.isEmpty()) item->WriteString(kDataKey, Data);
}

// Every item of Source moves to the end of Fragment in order, leaving Source empty; the former
// last item and the first moved one are then joined when both are Chars of the same Data.
void AppendItems(TKnot &Fragment, TKnot &Source) {
  TKnot *seam = ItemAt(Fragment.LastSub());
  while (TNode *item = Source.FirstSub()) item->SetParent(&Fragment);
  if (seam && seam->Next()) JoinChars(seam, ItemAt(seam->Next()));
}

// Source's items go in front one by one from its last, which keeps their order: [x, y] before [z]
// gives [y, z], then [x, y, z]; the seam y–z is joined as in AppendItems.
void PrependItems(TKnot &Fragment, TKnot &Source) {
  TNode *first = Fragment.FirstSub();
  while (TNode *item = Source.LastSub()) {
    item->SetParent(&Fragment, Fragment.FirstSub());
  }
  if (first && first->Previous()) JoinChars(ItemAt(first->Previous()), ItemAt(first));
}

// True also for an empty fragment; any item of another name, such as an inline element, makes it
// false.
bool IsPlainFragment(const TKnot &Fragment) {
  for (TNode *n = Fragment.FirstSub(); n; n = n->Next()) {
    const QString &name = ItemAt(n)->Name();
    if (name != kCharsItem && name != kBrItem) return false;
  }
  return true;
}

// Items other than Chars and Br add nothing, so inline elements drop out of the text.
QString FragmentPlainText(const TKnot &Fragment) {
  QString text;
  for (TNode *n = Fragment.FirstSub(); n; n = n->Next()) {
    const TKnot *item = ItemAt(n);
    if (item->Name() == kCharsItem)
      text += ValueOf(*item);
    else if (item->Name() == kBrItem)
      text += QStringLiteral("\r\n");
  }
  return text;
}

// --- TTextorEditOperation ---

qint64 (*TTextorEditOperation::Clock)() = &SystemClock;

TTextorEditOperation::TTextorEditOperation(TElement *Element) : TElementOperation(Element, true) {}

TTextorEditOperation::~TTextorEditOperation() {
  if (m_insertAttributes) m_insertAttributes->Release();
}

void TTextorEditOperation::SetInsertAttributes(TTextAttributes *Attributes) {
  if (Attributes == m_insertAttributes) return;
  // The new attributes are held before the old ones are released; the destructor releases the last
  // one held.
  if (Attributes) Attributes->AddRef();
  if (m_insertAttributes) m_insertAttributes->Release();
  m_insertAttributes = Attributes;
}

TTextorEditHost *TTextorEditOperation::HostOf(TElement *Element) {
  // An element that is not a TTextorEditHost raises EError, so the operation fails rather than
  // editing.
  auto *host = dynamic_cast<TTextorEditHost *>(Element);
  if (!host) throw EError(QStringLiteral("The edited element holds no text"));
  return host;
}

namespace {

// The scheme's update bracket around the text's change bracket, both closed even when the
// edit throws.
class TEditBrackets {
 public:
  TEditBrackets(TScheme *Scheme, TTextor &Textor) : m_scheme(Scheme), m_textor(Textor) {
    m_scheme->BeginUpdate();
    m_textor.BeginChange();
  }
  TEditBrackets(const TEditBrackets &) = delete;
  TEditBrackets &operator=(const TEditBrackets &) = delete;
  // Closed in reverse order, so the text's change bracket lies inside the scheme's update.
  ~TEditBrackets() {
    m_textor.EndChange();
    m_scheme->EndUpdate();
  }

 private:
  TScheme *m_scheme;
  TTextor &m_textor;
};

// Reads back what Operation removed and selects it again, as it was before the operation.
void PutBackRemoved(TTextorEditOperation &Operation, TTextorEditHost &Host, TTextor &Textor,
                    TScheme *Scheme) {
  // Called after ReadContent has deleted what it inserted; reading the removed content back at
  // DeleteRange.Start returns the text to its state before the operation.
  if (Operation.Removed && Operation.Removed->FirstSub()) {
    TSchemeLoader loader(Scheme, fmUndo, 0, Operation.Removed.get(), nullptr);
    Host.ReadContent(loader, *Operation.Removed, PositionOf(Textor, Operation.DeleteRange.Start), 0,
                     nullptr);
    loader.End();
  }
  if (TSchemeTextorInteractive *interactive = Host.EditInteractive()) {
    const TTextPairRange &range = Operation.DeleteRange;
    const TTextPair active = Operation.InsertAt;
    // The end of DeleteRange that is not InsertAt becomes the anchor: removing (0,2)-(0,5) with
    // InsertAt (0,5) selects (0,2) to (0,5) with the caret at (0,5).
    const TTextPair anchor = active == range.Start ? range.End : range.Start;
    interactive->SetPendingSelection({anchor.Paragraph, anchor.Offset},
                                     {active.Paragraph, active.Offset});
  }
}

}  // namespace

void TTextorEditOperation::DoOn(TElement *Element) {
  // Time is stamped on every Do, a redo included.
  TElementOperation::DoOn(Element);
  Time = Clock();
  TTextorEditHost *host = HostOf(Element);
  TTextor &textor = host->EditTextor();
  TScheme *scheme = Element->Scheme();
  TEditBrackets brackets(scheme, textor);

  // Every stored position is resolved before the text changes: one that no longer exists
  // raises while the text is still whole.
  TTextPair at = InsertAt;
  const bool removes = !DeleteRange.IsEmpty();
  TTextRange range{};
  if (removes) {
    range = RangeOf(textor, DeleteRange);
    // The insertion place moves back by what was removed before it.
    at = AfterRemoval(at, DeleteRange);
  }
  // Resolved only so that it can raise: the insertion place, mapped back with BeforeRemoval, is
  // checked in the text as it stands before the removal.
  if (Content) PositionOf(textor, removes ? BeforeRemoval(at, DeleteRange) : at);
  if (removes) {
    // The removed content is captured on the first Do only; a redo reuses it, since undo has read
    // that same content back.
    if (!m_done) {
      Removed.reset(new TKnot(kFragmentName));
      TSchemeSaver saver(fmUndo, 0, Removed.get());
      host->WriteContent(saver, *Removed, range);
    }
    textor.DeleteRange(range);
  }

  TTextRange inserted{};
  if (Content) {
    // The scheme's Messages go to the loader only for content that is not in fmUndo form.
    TSchemeLoader loader(scheme, ContentForm, 0, Content.get(),
                         ContentForm == fmUndo ? nullptr : scheme->Messages());
    try {
      inserted = host->ReadContent(loader, *Content, PositionOf(textor, at), ContentOption,
                                   m_insertAttributes);
    } catch (...) {
      // The content took itself back; what was removed for it comes back too, so a failed
      // edit (a pasted fragment that does not read) leaves the text as it was.
      PutBackRemoved(*this, *host, textor, scheme);
      throw;
    }
    loader.End();
    // After the first read, Content is rewritten in fmUndo form from what the text now holds and
    // ContentForm becomes fmUndo, so a redo reads back exactly what was inserted and this runs
    // once.
    if (ContentForm != fmUndo) {
      Content->Clear();
      Content->SetName(kFragmentName);
      TSchemeSaver saver(fmUndo, 0, Content.get());
      host->WriteContent(saver, *Content, inserted);
      ContentForm = fmUndo;
    }
    InsertedRange = PairsOf(textor, inserted);
  } else {
    InsertedRange = {at, at};
  }
  m_done = true;

  // The pending selection covers the insertion when SelectInserted is set; otherwise the caret
  // goes after the insertion, or to DeleteRange.Start when nothing was inserted.
  if (TSchemeTextorInteractive *interactive = host->EditInteractive()) {
    const TTextPair end = InsertedRange.End;
    if (!InsertedRange.IsEmpty() && SelectInserted)
      interactive->SetPendingSelection({InsertedRange.Start.Paragraph, InsertedRange.Start.Offset},
                                       {end.Paragraph, end.Offset});
    else if (!InsertedRange.IsEmpty())
      interactive->SetPendingSelection({end.Paragraph, end.Offset}, {end.Paragraph, end.Offset});
    else
      interactive->SetPendingSelection({DeleteRange.Start.Paragraph, DeleteRange.Start.Offset},
                                       {DeleteRange.Start.Paragraph, DeleteRange.Start.Offset});
  }
  host->RevealEditCaret();
}

void TTextorEditOperation::UndoOn(TElement *Element) {
  TElementOperation::UndoOn(Element);
  TTextorEditHost *host = HostOf(Element);
  TTextor &textor = host->EditTextor();
  TScheme *scheme = Element->Scheme();
  TEditBrackets brackets(scheme, textor);

  // Both places are resolved before the text changes (see DoOn).
  const bool removes = !InsertedRange.IsEmpty();
  TTextRange inserted{};
  if (removes) inserted = RangeOf(textor, InsertedRange);
  const bool restores = Removed && Removed->FirstSub();
  // Checked before the inserted range is deleted: DeleteRange.Start as it will stand afterwards is
  // mapped through BeforeRemoval into the current text.
  if (restores)
    PositionOf(textor,
               removes ? BeforeRemoval(DeleteRange.Start, InsertedRange) : DeleteRange.Start);
  if (removes) textor.DeleteRange(inserted);
  // The caret ends after the restored content, or at DeleteRange.Start when nothing was removed.
  TTextPair back = DeleteRange.Start;
  if (restores) {
    TSchemeLoader loader(scheme, fmUndo, 0, Removed.get(), nullptr);
    const TTextRange restored =
        host->ReadContent(loader, *Removed, PositionOf(textor, DeleteRange.Start), 0, nullptr);
    loader.End();
    back = textor.PairOf(restored.End);
  }
  if (TSchemeTextorInteractive *interactive = host->EditInteractive())
    interactive->SetPendingSelection({back.Paragraph, back.Offset}, {back.Paragraph, back.Offset});
  host->RevealEditCaret();
}

bool TTextorEditOperation::MergeWith(TOperation *Previous) {
  auto *previous = dynamic_cast<TTextorEditOperation *>(Previous);
  if (!previous || previous->ElementID() != ElementID()) return false;
  // Operations too far apart, or with Time running backwards, stay separate.
  if (Time - previous->Time >= kMergeInterval || Time < previous->Time) return false;
  // Typing: previous inserted "ab" at (0,0), giving (0,0)-(0,2); this inserts "c" at (0,2) with
  // matching attributes, so previous's content gains "c" and its InsertedRange ends at (0,3).
  const bool bothInsert = !RemovesText() && !previous->RemovesText() && Content &&
                          previous->Content && !SelectInserted && !previous->SelectInserted;
  if (bothInsert) {
    if (!(InsertAt == previous->InsertedRange.End)) return false;
    TTextAttributes *mine = m_insertAttributes;
    TTextAttributes *theirs = previous->m_insertAttributes;
    // Attributes match when they are the same object, both none, or both present and Equals.
    if (mine != theirs && !(mine && theirs && mine->Equals(*theirs))) return false;
    AppendItems(*previous->Content, *Content);
    previous->InsertedRange.End = InsertedRange.End;
    previous->Time = Time;
    return true;
  }
  // Backspacing: previous removed (0,4)-(0,5); this removes (0,3)-(0,4), ending where previous
  // starts, so its removed items go in front and previous's range becomes (0,3)-(0,5).
  const bool bothRemove = RemovesText() && previous->RemovesText() && !Content &&
                          !previous->Content && Removed && previous->Removed;
  if (bothRemove && DeleteRange.End == previous->DeleteRange.Start) {
    PrependItems(*previous->Removed, *Removed);
    previous->DeleteRange.Start = DeleteRange.Start;
    previous->InsertAt = InsertAt;
    previous->InsertedRange = InsertedRange;
    previous->Time = Time;
    return true;
  }
  return false;
}

}  // namespace corvina
