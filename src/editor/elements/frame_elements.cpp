// SPDX-License-Identifier: MIT
// The logic frame: its caption, its content, its title and its look.
#include "editor/elements/frame_elements.h"

#include <algorithm>

#include "editor/canvas/sheet_canvas.h"
#include "editor/elements/comment_elements.h"
#include "editor/sheet/command_list.h"
#include "foundation/localization.h"
#include "model/classes.h"

namespace corvina {

CORVINA_DEFINE_ELEMENT(TLogicFrameCaptionField, TTextorElement)
CORVINA_DEFINE_ELEMENT(TLogicFrameContentContainer, TTitledTextContainer)
CORVINA_DEFINE_ELEMENT(TElement_LogicFrame, TTitledElementWithContent)

namespace {

// Localization string id for the caption's hint, used by GetPartHint.
constexpr int kCaptionHint = 2824;

}  // namespace

// --- TLogicFrameCaptionField ---

TLogicFrameCaptionField::TLogicFrameCaptionField(const TElementInit &Init) : TTextorElement(Init) {
  // The caption takes rich text and links in the comment font. It keeps a wide target when empty
  // so it can still be clicked.
  SetTextFlags(ttfRich | ttfLinks | ttfCommentFont | ttfEmptyIsWide);
  SetInputFlags(kAllCharacterClasses);
}

void TLogicFrameCaptionField::CollectChildKinds(TElementClassList &List) {
  // The caption accepts only the sign group of the common elements palette.
  ClassesGroups().AddGroupTo(List, CommonElementsPalette().SignGroup);
}

// --- TLogicFrameContentContainer ---

TLogicFrameContentContainer::TLogicFrameContentContainer(const TElementInit &Init)
    : TTitledTextContainer(Init) {
  SetTextFlags(ttfRich | ttfLinks);
  SetInputFlags(kAllCharacterClasses);
}

// --- TElement_LogicFrame ---

TElement_LogicFrame::TElement_LogicFrame(const TElementInit &Init)
    : TTitledElementWithContent(Init) {
  SetTitleOptions(toFrameA);
  // The button comes first so that the content made below can be put under its control. If
  // CreateContent returns null, the button controls nothing.
  TExpandButton *button = CreateExpandButton(true);
  m_caption = TElement::NewPart<TLogicFrameCaptionField>(this, nullptr);
  // The caption is a part of the frame and is drawn inside the frame.
  m_caption->SetVisualParent(this);
  if (TVisualElement *content = CreateContent()) button->AddControlled(content);
}

const TElementClass *TElement_LogicFrame::ContentClass() {
  return &TLogicFrameContentContainer::StaticClass();
}

// The caption is stored under the key "Caption". Every other part, the content included, gets its
// name from the base class.
void TElement_LogicFrame::GetPartName(TElement *Part, const TSchemeFiler *Filer, QString &Name) {
  if (Part && Part == m_caption) {
    Name = QStringLiteral("Caption");
    return;
  }
  TTitledElementWithContent::GetPartName(Part, Filer, Name);
}

void TElement_LogicFrame::GetPartHint(TElement *Part, QString &Text) {
  if (Part && Part == m_caption) {
    Text = Localization().LoadString(kCaptionHint);
    return;
  }
  TTitledElementWithContent::GetPartHint(Part, Text);
}

void TElement_LogicFrame::CollectPartChildKinds(TElement *Part, TElementClassList &List) {
  // The content accepts whatever the element around the frame accepts. With no parent element, the
  // text-level group is used.
  if (Part && Part == Content()) {
    if (TElement *around = ParentElement())
      around->CollectAcceptedKinds(List);
    else
      ClassesGroups().AddGroupTo(List, cgTextLevel);
    return;
  }
  TTitledElementWithContent::CollectPartChildKinds(Part, List);
}

// The base commands come first. Then only the content's element-inserting items are copied, so
// inserting an element from the frame inserts it into the content.
void TElement_LogicFrame::CollectCommands(TCommandList &List) {
  TTitledElementWithContent::CollectCommands(List);
  TVisualElement *content = Content();
  if (!content) return;
  TCommandList inserts;
  content->CollectCommands(inserts);
  for (TPaletteNode *node : inserts)
    if (dynamic_cast<TElementPaletteItem *>(node)) AddCommand(List, node);
}

void TElement_LogicFrame::GetCommandState(TPaletteItem *Item, TPaletteItemState &State) {
  // Element items report the content's state, so they are enabled exactly where inserting into the
  // content is possible.
  if (dynamic_cast<TElementPaletteItem *>(Item) && Content()) {
    Content()->GetCommandState(Item, State);
    return;
  }
  TTitledElementWithContent::GetCommandState(Item, State);
}

bool TElement_LogicFrame::ExecuteCommand(TVisualElement *Target, TPaletteItem *Item, bool Checked) {
  // Only commands aimed at the frame itself are passed on, with the content as the new target.
  // With no content they fall through to the base.
  if (Target == this && dynamic_cast<TElementPaletteItem *>(Item))
    if (TVisualElement *content = Content()) return content->ExecuteCommand(content, Item, Checked);
  return TTitledElementWithContent::ExecuteCommand(Target, Item, Checked);
}

void TElement_LogicFrame::GetPadding(QMargins &Rect) {
  // When collapsed the frame draws no border, so it leaves no room around its title line.
  if (IsExpanded())
    TTitledElementWithContent::GetPadding(Rect);
  else
    Rect = QMargins();
}

void TElement_LogicFrame::WriteTitle(TTitleWriter &Writer) {
  TTitledElementWithContent::WriteTitle(Writer);
  if (m_caption) Writer.AddElement(m_caption);
  // The row is ended so that the content always starts on a row of its own below the caption.
  Writer.EnsureRowEnded();
  if (IsExpanded())
    if (TVisualElement *content = Content()) Writer.AddContainer(content);
}

// If the button or the caption is missing, nothing is drawn.
void TElement_LogicFrame::PaintFrame(TCustomSheetCanvas &Canvas, const QRect &Rect) {
  TExpandButton *button = ExpandButton();
  if (!button || !m_caption) return;
  if (IsExpanded()) {
    QRect frame = Rect;
    // The frame line starts halfway down the caption. For example, a caption with top 10 and
    // height 20 gives a frame top of 20.
    frame.setTop(m_caption->Top() + m_caption->Height() / 2);
    Canvas.DrawThemeElement(steLogicFrame, frame);
  }
  // The comment look covers the union of the button and the caption. For example, a button
  // spanning 12–28 and a caption spanning 10–30 give 10–30, from the button's left edge to the
  // caption's right edge.
  const int top = std::min(button->Top(), m_caption->Top());
  const int bottom =
      std::max(button->Top() + button->Height(), m_caption->Top() + m_caption->Height());
  const int right = m_caption->Left() + m_caption->Width();
  Canvas.DrawThemeElement(steComment,
                          QRect(button->Left(), top, right - button->Left(), bottom - top));
}

}  // namespace corvina
