// SPDX-License-Identifier: MIT
// The record commands: inserting a new record and duplicating the last one.
#include "database/meta_element.h"
#include "database/record_element.h"
#include "editor/canvas/beep.h"
#include "editor/elements/textor_element.h"
#include "editor/sheet/sheet.h"
#include "editor/textor/textor_edit_operation.h"
#include "editor/textor/textor_element_portion.h"
#include "foundation/interface_cast.h"
#include "foundation/localization.h"
#include "model/scheme_saver.h"

namespace corvina {

namespace {

constexpr int kStrRecord = 4408;
constexpr int kStrRecordHint = 4409;
constexpr int kStrDescribeStructureFirst = 4410;
constexpr int kStrDuplicate = 4422;
constexpr int kStrDuplicateHint = 4423;

}  // namespace

const TRecordPalette &RecordPalette() {
  // The palette items are built with new on the first call and are never freed, so the returned
  // pointers stay valid for the whole run.
  static const TRecordPalette palette = [] {
    const TFrameworkPalette &framework = FrameworkPalette();
    TRecordPalette p{};
    p.Record = new TElementPaletteItem(framework.Insert, 5, &TElement_Record::StaticClass(),
                                       kStrRecord, kStrRecordHint, -1, 0);
    p.Duplicate = new TSchemePaletteItem(framework.Actions, 5, kStrDuplicate, kStrDuplicateHint, -1,
                                         pfChangesDocument);
    return p;
  }();
  return palette;
}

IRecordStructureSource *RecordStructureSourceOf(TElement *Element) {
  // The walk starts at Element itself and returns the nearest element implementing the interface,
  // or null.
  for (TElement *e = Element; e; e = e->ParentElement())
    if (auto *source = InterfaceCast<IRecordStructureSource>(e)) return source;
  return nullptr;
}

TElement_Record *InsertNewRecord(TTextorElement &Content) {
  IRecordStructureSource *source = RecordStructureSourceOf(&Content);
  TMetaElement *structure = source ? source->RecordStructure() : nullptr;
  // Insertion is refused when there is no source, no structure, or a structure with no compiled
  // nodes (empty, or dropped while waiting for a compile); the user is informed only when the
  // content sits on a sheet.
  if (!structure || !structure->Nodes().FirstSub()) {
    const QString text = Localization().LoadStringOr(
        kStrDescribeStructureFirst,
        QStringLiteral("At first describe a structure of the table using Structure button in "
                       "the palette."));
    if (TSheet *sheet = Content.Sheet()) sheet->Inform(text);
    return nullptr;
  }
  // Returns null if the inserted element is not a record.
  return dynamic_cast<TElement_Record *>(Content.InsertNewElement(RecordPalette().Record, nullptr));
}

TElement_Record *LastRecordOf(TTextorElement &Content) {
  // Paragraphs and then portions are scanned from the end backwards, so the first record found is
  // the last one in text order. Only records standing directly in this content's paragraphs are
  // found.
  for (TParagraph *p = Content.Textor().LastParagraph; p; p = p->Prev)
    for (TPortion *portion = p->LastPortion; portion; portion = portion->Prev)
      if (portion->Kind() == pkElement)
        if (auto *record =
                dynamic_cast<TElement_Record *>(static_cast<TElementPortion *>(portion)->Element()))
          return record;
  return nullptr;
}

bool DuplicateLastRecord(TTextorElement &Content) {
  TElement_Record *record = LastRecordOf(Content);
  TPortion *portion = record ? InlinePortion(record) : nullptr;
  // Beeps and changes nothing when there is no record, or when the record has no inline portion to
  // insert after.
  if (!portion) {
    Beep();
    return false;
  }
  // The copy travels in the stored form of a copy: values, zone states and description come
  // along, identifiers do not.
  TKnot fragment(kFragmentName);
  fragment.AddKnot(kBrItem);
  {
    // The saver lives in its own scope, so it is destroyed before the fragment is pasted below.
    TSchemeSaver saver(fmCopy, 0, &fragment);
    Content.WriteElementItem(saver, fragment, record);
  }
  // The position is in the record's own paragraph, at the portion after the record, offset 0.
  // Because the range is empty, the copy is inserted right after the record and nothing is
  // replaced.
  const TTextPosition after{portion->Paragraph, portion->Next, 0};
  const TTextRange range{after, after};
  Content.Edit(ekRange, &range, false, 0, fmCopy, &fragment);
  return true;
}

}  // namespace corvina
