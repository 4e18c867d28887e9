// SPDX-License-Identifier: MIT
// The undoable edit of a text element: a range removed, a fragment inserted, typing merged.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "editor/textor/textor_position.h"
#include "model/scheme_filer.h"
#include "model/scheme_operations.h"

namespace corvina {

class TKnot;
class TTextAttributes;
class TTextorEditHost;

// Fragments: a knot named "QuilletContent" whose children are content items, "Chars" (with
// "Value" and, when not empty, "Data"), "Br", or an inline element under its kind name.
extern const QString kFragmentName;
extern const QString kCharsItem;
extern const QString kBrItem;
extern const QString kValueKey;
extern const QString kDataKey;

// Appends a text run as an item, joining it to a last "Chars" item of the same "Data".
void AppendCharsItem(TKnot &Fragment, const QString &Chars, const QString &Data);
// Moves the items of Source to the end of Fragment, joining a "Chars" at the seam.
void AppendItems(TKnot &Fragment, TKnot &Source);
// Moves the items of Source in front of those of Fragment, joining a "Chars" at the seam.
void PrependItems(TKnot &Fragment, TKnot &Source);
// True when the fragment holds only "Chars" and "Br" items.
bool IsPlainFragment(const TKnot &Fragment);
// The values joined, "Br" as CR LF, "Data" ignored; other items give nothing.
QString FragmentPlainText(const TKnot &Fragment);

// One change of one text element, done again on redo: remove DeleteRange, then read Content
// in at InsertAt. Positions are stored as pairs, so that the operation outlives the text's
// positions; the removed content is kept as a fragment in the snapshot form (identifiers
// kept), so that undo brings inline elements back as they were.
//
// Consecutive typing into one element within kMergeInterval becomes one undo step (MergeWith),
// and so does Backspace held down.
class TTextorEditOperation : public TElementOperation {
 public:
  static constexpr qint64 kMergeInterval = 800;

  explicit TTextorEditOperation(TElement *Element);
  ~TTextorEditOperation() override;

  int Flags() override { return ofModifies; }
  bool MergeWith(TOperation *Previous) override;
  void DoOn(TElement *Element) override;
  void UndoOn(TElement *Element) override;

  void SetInsertAttributes(TTextAttributes *Attributes);
  TTextAttributes *InsertAttributes() const { return m_insertAttributes; }
  bool RemovesText() const { return !DeleteRange.IsEmpty(); }

  // Milliseconds since the epoch, when it was last done.
  qint64 Time = 0;
  TTextPairRange DeleteRange;
  TTextPair InsertAt;
  std::unique_ptr<TKnot> Content;
  uint8_t ContentForm = fmUndo;
  int ContentOption = 0;
  bool SelectInserted = false;
  std::unique_ptr<TKnot> Removed;
  TTextPairRange InsertedRange;

  // The clock the operation reads Time from; tests replace it.
  static qint64 (*Clock)();

 private:
  TTextorEditHost *HostOf(TElement *Element);

  TTextAttributes *m_insertAttributes = nullptr;  // a counted reference
  bool m_done = false;
};

}  // namespace corvina
