// SPDX-License-Identifier: MIT
// The text element: a visual element whose content is a Textor text, and the Textor bound to it.
#pragma once

#include <QMargins>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "editor/canvas/sheet_theme.h"
#include "editor/elements/custom_elements.h"
#include "editor/elements/textor_element_check.h"
#include "editor/sheet/find_data.h"
#include "editor/textor/textor.h"
#include "editor/textor/textor_edit_host.h"
#include "editor/textor/textor_scheme.h"

namespace corvina {

class TRichTextAttributes;
class TSheet;

// Bits of TTextorElement::TextFlags.
enum : uint32_t {
  ttfRich = 0x1,
  ttfFormatCommands = 0x2,
  ttfLinks = 0x4,
  ttfEditingState = 0x8,
  ttfNoNonPrinting = 0x10,
  ttfVariantWords = 0x20,
  ttfElementsOnOwnParagraphs = 0x40,
  ttfPart = 0x80,
  ttfFollowOwner = 0x100,
  ttfWideLeftPadding = 0x200,
  ttfEmptyIsWide = 0x400,
  ttfFieldFrame = 0x800,
  ttfContainerFrame = 0x1000,
  ttfFixedFont = 0x2000,
  ttfArtFont = 0x4000,
  ttfCommentFont = 0x8000,
  ttfWorkspaceHeight = 0x10000,
  ttfTextWidth240 = 0x20000,
  ttfTextWidth480 = 0x40000,
  ttfTextWidth720 = 0x80000,
  ttfTextWidth960 = 0x100000,
  ttfNoTextWidthLimit = 0x200000,
  ttfMinWidth30 = 0x400000,
  ttfMinWidth240 = 0x800000,
  ttfMinWidth480 = 0x01000000,
  ttfMinWidthOffered = 0x02000000,
  ttfMinHeight60 = 0x04000000,
  ttfMinHeight120 = 0x08000000,
  ttfMinHeight240 = 0x10000000,
  ttfMinHeightOffered = 0x20000000,
};

// The Textor portion that holds an inline element, or none.
TPortion *InlinePortion(const TVisualElement *Element);

// Bits of TTextorElement::InternalFlags.
enum : uint8_t {
  tefRereading = 0x01,
  tefCaretQuiet = 0x02,
  tefFitting = 0x04,
  tefLayoutHeld = 0x08,  // the layout waits for the end of the sheet's bulk update
};

// A visual element whose content is a Textor text: text fields, comments, captions, table
// cells, memos and the content of a document. It sizes itself to its text, paints it in a
// theme frame, edits it through an interactive object while focused, checks it against the
// character classes it allows and stores it as a plain "Value" or as rich content.
//
// Ownership: the element owns its Textor; the Textor's element portions own the inline
// elements (which are also the element's model children). The Textor is freed after the
// visual element's own destruction has run, so inline elements go while the text still
// stands.
class TTextorElement : public TCustomDropDownElement,
                       public TTextorEditHost,
                       public TTextorHost {
  CORVINA_ELEMENT(TTextorElement)
 public:
  explicit TTextorElement(const TElementInit &Init);
  ~TTextorElement() override;

  QString DefaultText() const { return m_defaultText; }
  void SetDefaultText(const QString &Text);
  uint32_t InputFlags() const { return m_inputFlags; }
  void SetInputFlags(uint32_t Flags);
  uint32_t TextFlags() const { return m_textFlags; }
  void SetTextFlags(uint32_t Flags);
  uint8_t InternalFlags() const { return m_internalFlags; }
  TSchemeTextor &Textor() const { return *m_textor; }
  int FirstRowHeight() const { return m_firstRowHeight; }
  TSchemeTextorInteractive *Interactive() const { return m_interactive.get(); }

  QString Text() { return m_textor->GetText(); }
  // Replaces the text (not undoable): loading, new elements, tests.
  void SetText(const QString &Text);
  // The whole text replaced by Text as one undoable edit, closing the editing state.
  void SetValueUndoable(const QString &Text);
  bool IsRich() const { return m_textFlags & ttfRich; }
  bool AcceptsTypedInput() override { return corvina::AcceptsTypedInput(m_inputFlags); }
  bool HoldsRichContent() override { return IsRich(); }
  // Inline elements that count for the checks (enabled and not flagged as not counting).
  int CountedElements();
  bool HasInlineElements();
  bool IsTextEmpty() const;

  // TElement operations replaced here.
  void CheckValue() override;
  bool HasValue() override;
  void CollectText(QString &Text) override;
  void Load(TSchemeLoader &Loader, TKnot &Knot) override;
  void Save(TSchemeSaver &Saver, TKnot &Knot) override;
  bool SaveMore(TSchemeSaver &Saver, TKnot &Knot, int From) override;
  intptr_t HandleMessage(int Code, intptr_t P1, intptr_t P2) override;

  // TVisualElement operations replaced here.
  void BoundsChanged(const QRect &OldBounds, int OldDescent) override;
  void ChildBoundsChanged(TVisualElement *Child, const QRect &OldBounds, int OldDescent) override;
  void SheetUpdateEnded() override;
  bool ExecuteCommand(TVisualElement *Target, TPaletteItem *Item, bool Checked) override;
  void CollectCommands(TCommandList &List) override;
  void GetCommandState(TPaletteItem *Item, TPaletteItemState &State) override;
  bool Paste() override;
  void FocusChanged() override;
  void GetCaret(int &Kind, QRect &Rect) override;
  void GetMargins(QMargins &Rect) override;
  void GetMouseTransparentInsets(QMargins &Rect) override;
  void GetPadding(QMargins &Rect) override;
  void InsertChild(TVisualElement *Child, TVisualElement *Before) override;
  void PaintChildren(TCustomSheetCanvas &Canvas, int Flags) override;
  void PaintContent(TCustomSheetCanvas &Canvas, int Flags) override;
  void CloseEditing() override;
  void RemoveChild(TVisualElement *Child) override;
  void Relayout(bool Attached, bool ThemeChanged, bool HeightChanged, bool WidthChanged) override;
  void CancelMode() override;
  bool CanDelete() override;
  bool CanCopyText() override;
  bool CanCopy() override;
  void DeleteSelection() override;
  void CopyText() override;
  void Copy() override;
  int GetCursor(QPoint Point) override;
  // The text is searched from its selection, one paragraph at a time.
  bool FindNext(TFindData &Search, bool Forward, TVisualElement *&Next) override;
  void Activate() override;
  const TElementClass *UnknownChildClass(TSchemeLoader &Loader) override;
  void GetAvailableSize(TVisualElement *Child, QSize &Size) override;
  void KeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
  void KeyPress(QChar &Char) override;
  void KeyUp(int &Key, Qt::KeyboardModifiers Shift) override;
  void TranslateKindName(TSchemeLoader &Loader, const QString &StoredName, QString &Name) override;
  void MouseDown(QPoint Point, bool Left, bool Alt, bool Ctrl, bool Shift, bool Fourfold,
                 bool Triple, bool Double) override;
  void MouseMove(QPoint Point, bool Shift, bool Alt, bool Ctrl) override;
  void MouseUp(QPoint Point, bool Left, bool Alt, bool Ctrl, bool Shift) override;
  void GetFocusData(QString &Text) override;
  void SelectAll() override;
  void TakeFocus(bool Horizontal, bool Forward, const QString &FocusData, TVisualElement *FromChild,
                 std::optional<QPoint> Point) override;

  // The drop-down base's operations.
  bool ItemChosen(TDropDownItem *Item) override;
  bool HasDropDown() override;
  void FillDropDown(TDropDownList &List) override;

  // Virtual operations added, in slot order.
  virtual void ConfigureInteractive(TSchemeTextorInteractive &Interactive);
  virtual void PrepareParagraph(TParagraph *Paragraph);
  TTextorEditOperation *CreateEditOperation(bool HasContent) override;
  TTextAttributes *AttributesFromKnot(TKnot &Item) override;
  virtual void CheckText();
  virtual void FitToText();
  virtual TTextAttributes *TextAttributes();
  // The text element this one is a part of (ttfPart), or none.
  virtual TTextorElement *TextOwner();
  // -1: none.
  virtual int ThemeElement();
  virtual void GetSizeLimits(int &MinWidth, int &TextWidth, int &MinHeight);
  virtual void FollowLink(const TTextPosition &Position);
  virtual bool ForwardsRequest(int Request);
  virtual void PaintFrame(TCustomSheetCanvas &Canvas);
  virtual void ContentChanged();
  virtual void NotifyOwner();
  void WriteContent(TSchemeSaver &Saver, TKnot &Knot, const TTextRange &Range) override;
  // The key a plain value is stored under.
  virtual QString ValueKey() const { return QStringLiteral("Value"); }

  // The text-edit host's side.
  TElement *EditElement() override { return this; }
  TTextor &EditTextor() override { return *m_textor; }
  TSchemeTextorInteractive *EditInteractive() override { return m_interactive.get(); }
  void RevealEditCaret() override { RevealCaret(); }
  void CloseDropDown() override;
  void WriteInlineElement(TSchemeSaver &Saver, TKnot &Knot, TPortion &Portion) override;
  bool ReadInlineElement(TSchemeLoader &Loader, TKnot &Item, TTextPosition &Position) override;
  bool InsertsOnOwnParagraph() override { return m_textFlags & ttfElementsOnOwnParagraphs; }
  bool StandsOnOwnParagraph(TPortion &Portion) override;
  void NewElementInserted(TElement *Element) override;

  // Inserts a new element of the command's kind at the selection (or the end of the text)
  // as one undoable edit; true when one was inserted.
  using TTextorEditHost::InsertNewElement;
  bool InsertNewElement(TElementPaletteItem *Item);

  // What the Textor asks of its element.
  void TextorChanged() override;
  bool TextorAttached() override;
  TTextAttributes *TextorTextAttributes() override;
  int TextorTextWidth() override;
  QMargins TextorPadding() override;
  bool TextorAcceptsLineBreaks() override;
  bool TextorAcceptsTabs() override;
  bool TextorVariantWordClasses() override;
  void TextorPrepareParagraph(TParagraph *Paragraph) override;
  void TextorBeginLayout() override;
  void TextorEndLayout() override;
  void TextorLaidOut() override;

  // The search's match, which is the selection, replaced as one undoable edit.
  bool ReplaceFound(const QString &Replacement) override;

  // After each layout of the text: the pending selection, the size, the caret.
  void TextLaidOut();

 protected:
  // Links of a paragraph (ttfLinks).
  void DetectLinks(TParagraph *Paragraph);
  // Gives the runs of a paragraph that carry Data the attributes made from the current text
  // attributes.
  void RefreshDataRuns(TParagraph *Paragraph);
  // The attributes of a run read with Data: the text attributes with Data set (the owner's
  // with ttfPart); interned, without a reference.
  TTextAttributes *DataAttributes(const QString &Data);
  bool IsCurrentDataAttributes(const TTextAttributes &Attributes);
  TRichTextAttributes *ThemeAttributes();

 private:
  void OnInteractive(TItfObject *Sender, int Kind, intptr_t P1, intptr_t P2);
  // The caret's row across the client area (the whole element when there is none).
  void InvalidateCaretRow();
  // A band of the content (Top to Bottom), across the client area.
  void InvalidateContentBand(int Top, int Bottom);
  // The rows of the selection painted before and of the one there is now.
  void InvalidateSelectionBand();
  void CreateInteractive();
  void DropInteractive();
  void FollowOwnerFlags();
  void ReadContentItems(TSchemeLoader &Loader, TKnot &Knot);
  // Runs Change, which changes the text outside an edit, with the selection held.
  template <class F>
  void WithSelectionHeld(F &&Change);
  // Holds the selection before preparing a paragraph of this element's text changes it.
  void HoldSelectionFor(TParagraph *Paragraph);
  bool HasStoredPart() const;
  TTextAttributes *OwnTextAttributes();
  QMargins Padding();
  int FrameZones();

  // What ReadContentItems reads with: the element's own sub-knots, which are no content
  // items, and the kinds the text accepts, collected for the first inline element and kept
  // for the others (a content text reads a hundred thousand records).
  struct TContentReading {
    std::vector<const TKnot *> OwnKnots;
    TElementClassList Kinds;
  };

  // The members are ordered to leave no holes: an element with a text is made for every
  // text field of every record of a database.
  QString m_defaultText;
  uint32_t m_inputFlags = kAllCharacterClasses;
  uint32_t m_textFlags = 0;
  uint8_t m_internalFlags = 0;
  int m_firstRowHeight = 0;
  // The text, inside the element rather than an allocation of its own: reaching an element's
  // text then touches no memory elsewhere (saving a large database reads every field's).
  TSchemeTextor m_ownTextor;
  // m_ownTextor until the element is being freed and its text goes; none from then on.
  TSchemeTextor *m_textor = &m_ownTextor;
  std::unique_ptr<TSchemeTextorInteractive> m_interactive;
  // The element's text attributes (a counted reference) and the sheet settings' attributes
  // they were made from, so that a change of theme makes them anew.
  TTextAttributes *m_textAttributes = nullptr;
  TTextAttributes *m_textAttributesSource = nullptr;
  // While ReadContentItems reads; none otherwise.
  TContentReading *m_reading = nullptr;
  // The inline elements the selection has selected; none while it selects none (most texts
  // never hold an inline element).
  std::unique_ptr<std::vector<TVisualElement *>> m_selectedChildren;
  // The paragraphs a sliced copy writes at a time (a record each in a database: about a
  // millisecond's worth).
  static constexpr int kParagraphsPerSlice = 2048;
  // A band past any content: everything from its top down.
  static constexpr int kWholeBand = 0x3FFFFFFF;
  // The band of the content the selection was last painted over (empty: none).
  int m_selectionTop = 0;
  int m_selectionBottom = 0;
  // The sheet whose update bracket a layout of the text holds, and how deep layouts of this
  // text nest.
  TSheet *m_layoutSheet = nullptr;
  int m_layoutDepth = 0;
};

}  // namespace corvina
