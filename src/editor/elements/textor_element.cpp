// SPDX-License-Identifier: MIT
// The text element's fields, attributes, owner following, checks, stored form and content
// items; the Textor bound to it.
#include "editor/elements/textor_element.h"

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <algorithm>

#include "editor/canvas/sheet_settings.h"
#include "editor/elements/sheet_find_text.h"
#include "editor/sheet/drop_down_list.h"
#include "editor/sheet/sheet.h"
#include "editor/textor/rich_attributes.h"
#include "editor/textor/textor_element_portion.h"
#include "editor/textor/textor_interactive.h"
#include "editor/textor/textor_paragraph.h"
#include "foundation/knot.h"
#include "model/element_messages.h"
#include "model/scheme.h"
#include "model/scheme_loader.h"
#include "model/scheme_saver.h"

namespace corvina {

CORVINA_DEFINE_ELEMENT(TTextorElement, TCustomDropDownElement)

namespace {

// TextFlags whose change lays the text out again, and those that only repaint.
constexpr uint32_t kRelayoutTextFlags = 0x1DFEFE01;
constexpr uint32_t kRepaintTextFlags = 0x1800;
// TextFlags taken from a text owner: with a required value, and otherwise.
constexpr uint32_t kOwnerFlagsRequired = 0x3EE067;
constexpr uint32_t kOwnerFlags = 0xE024;

const QString kFloating = QStringLiteral("Floating");

TVisualElement *ElementOf(TPortion *Portion);

}  // namespace

// The positions of the caret and the selection do not survive a change of the text made
// outside an edit: the selection is held as pairs and put back (as near as the new text
// allows) once the change is done.
template <class F>
void TTextorElement::WithSelectionHeld(F &&Change) {
  if (m_interactive) m_interactive->HoldSelection();
  try {
    Change();
  } catch (...) {
    if (m_interactive) m_interactive->ApplyPendingSelection();
    throw;
  }
  if (m_interactive) m_interactive->ApplyPendingSelection();
}

// --- TTextorElement: life and fields ---

TTextorElement::TTextorElement(const TElementInit &Init)
    : TCustomDropDownElement(Init), m_ownTextor(this) {
  SetOptions(Options() | voHandlesMouse | voFocusable | voAcceptsPaste | voCanSelectAll |
             voSelectableChildren);
  SetInitialKindFlags(KindFlags() | ekChecked);
}

TTextorElement::~TTextorElement() {
  BeginDestroy();
  DropInteractive();
  m_textor->SetHost(nullptr);
  // The element portions free the inline elements here, while the element still stands
  // (and answers that it has no text any more).
  m_textor = nullptr;
  m_ownTextor.FreeContent();
  if (m_textAttributes) m_textAttributes->Release();
}

void TTextorElement::SetDefaultText(const QString &Text) {
  if (m_defaultText == Text) return;
  m_defaultText = Text;
  UpdateState();
}

void TTextorElement::SetInputFlags(uint32_t Flags) {
  if (m_inputFlags == Flags) return;
  const uint32_t changed = m_inputFlags ^ Flags;
  m_inputFlags = Flags;
  if (changed & (tifTabs | tifLineFeeds)) {
    // Tabs and line breaks become portions or characters as the new setting says.
    m_internalFlags |= tefRereading;
    // An empty text has nothing to turn (every field is made empty, then gets its flags).
    const bool rich = HasInlineElements();
    if (!rich && !IsTextEmpty()) {
      const QString text = m_textor->GetText();
      WithSelectionHeld([&] { m_textor->SetText(text); });
    }
    m_internalFlags &= uint8_t(~tefRereading);
  }
  if (m_interactive) ConfigureInteractive(*m_interactive);
  UpdateState();
}

void TTextorElement::SetTextFlags(uint32_t Flags) {
  if (m_textFlags == Flags) return;
  const uint32_t changed = m_textFlags ^ Flags;
  m_textFlags = Flags;
  if (changed & (ttfFixedFont | ttfArtFont | ttfCommentFont)) {
    if (m_textAttributes) m_textAttributes->Release();
    m_textAttributes = nullptr;
    m_textAttributesSource = nullptr;
  }
  if (changed & kRelayoutTextFlags)
    m_textor->Invalidate();
  else if (changed & kRepaintTextFlags)
    Invalidate();
  if (m_interactive) ConfigureInteractive(*m_interactive);
}

void TTextorElement::SetText(const QString &Text) {
  WithSelectionHeld([&] { m_textor->SetText(Text); });
}

void TTextorElement::SetValueUndoable(const QString &Text) {
  TKnot content(kFragmentName);
  if (!Text.isEmpty()) AppendCharsItem(content, Text, {});
  Edit(ekWholeText, nullptr, false, 0, fmUndo, &content);
  if (State() & vsEditing) CloseEditing();
}

int TTextorElement::CountedElements() {
  int count = 0;
  for (TVisualElement *child = FirstChild(); child; child = child->NextSibling())
    if (child->HostPortion() && !child->IsDisabledEffective()) ++count;
  return count;
}

bool TTextorElement::HasInlineElements() {
  for (TVisualElement *child = FirstChild(); child; child = child->NextSibling())
    if (child->HostPortion()) return true;
  return false;
}

// --- What the Textor asks ---

void TTextorElement::TextorChanged() { ContentChanged(); }

bool TTextorElement::TextorAttached() { return Sheet() != nullptr; }

TTextAttributes *TTextorElement::TextorTextAttributes() { return TextAttributes(); }

int TTextorElement::TextorTextWidth() {
  int minWidth = 0, textWidth = 0, minHeight = 0;
  GetSizeLimits(minWidth, textWidth, minHeight);
  // No limit: the Textor does not wrap (a width of 0 or less).
  return textWidth >= TSheet::kUnlimited ? 0 : textWidth;
}

QMargins TTextorElement::TextorPadding() { return Padding(); }

bool TTextorElement::TextorAcceptsLineBreaks() { return m_inputFlags & tifLineFeeds; }

bool TTextorElement::TextorAcceptsTabs() { return m_inputFlags & tifTabs; }

bool TTextorElement::TextorVariantWordClasses() { return m_textFlags & ttfVariantWords; }

void TTextorElement::TextorPrepareParagraph(TParagraph *Paragraph) { PrepareParagraph(Paragraph); }

// Layouts of one text nest: the laid-out text resizes its element, whose parent may lay the
// text out again before the first layout has ended. Every layout ends the bracket it opened
// in the sheet of the outermost one, so none is left open.
void TTextorElement::TextorBeginLayout() {
  if (m_layoutDepth++ == 0) m_layoutSheet = Sheet();
  if (m_layoutSheet) m_layoutSheet->BeginUpdate();
}

void TTextorElement::TextorEndLayout() {
  if (m_layoutSheet) m_layoutSheet->EndUpdate();
  if (--m_layoutDepth == 0) m_layoutSheet = nullptr;
}

void TTextorElement::TextorLaidOut() { TextLaidOut(); }

// --- Attributes ---

TRichTextAttributes *TTextorElement::ThemeAttributes() {
  if (!Sheet()) return nullptr;
  TSheetSettings &settings = Sheet()->Settings();
  if (m_textFlags & ttfFixedFont) return settings.FixedAttributes();
  if (m_textFlags & ttfArtFont) return settings.ArtAttributes();
  if (m_textFlags & ttfCommentFont) return settings.CommentAttributes();
  return settings.ValueAttributes();
}

namespace {

// The interned copy of theme attributes, with a reference for the caller. Every text asks
// for one of the theme's few fonts (a large document has a million texts): the last few
// answers are kept. An entry holds the theme attributes too, so that they cannot be freed
// and others made at their address while kept (interned attributes never change). Texts
// live on the interface thread.
TTextAttributes *InternedCopyOf(TRichTextAttributes *Theme) {
  struct TEntry {
    TRichTextAttributes *Theme = nullptr;
    TTextAttributes *Copy = nullptr;
  };
  static TEntry kept[4];
  static size_t next = 0;
  for (TEntry &entry : kept)
    if (entry.Theme == Theme) {
      entry.Copy->AddRef();
      return entry.Copy;
    }
  TRichTextAttributes copy;
  copy.Assign(*Theme);
  TTextAttributes *made = InternRef(copy);
  TEntry &entry = kept[next];
  next = (next + 1) % std::size(kept);
  if (entry.Copy) entry.Copy->Release();
  if (entry.Theme) entry.Theme->Release();
  Theme->AddRef();
  made->AddRef();
  entry = {Theme, made};
  return made;
}

}  // namespace

TTextAttributes *TTextorElement::OwnTextAttributes() {
  TRichTextAttributes *theme = ThemeAttributes();
  if (!theme) return SharedDefaultRichTextAttributes();
  if (m_textAttributesSource != theme || !m_textAttributes) {
    TTextAttributes *made = InternedCopyOf(theme);
    if (m_textAttributes) m_textAttributes->Release();
    m_textAttributes = made;
    m_textAttributesSource = theme;
  }
  return m_textAttributes;
}

TTextAttributes *TTextorElement::TextAttributes() { return OwnTextAttributes(); }

TTextorElement *TTextorElement::TextOwner() {
  if (!(m_textFlags & ttfPart)) return nullptr;
  return dynamic_cast<TTextorElement *>(Owner());
}

TTextAttributes *TTextorElement::AttributesFromKnot(TKnot &Item) {
  if (TTextorElement *owner = TextOwner()) return owner->AttributesFromKnot(Item);
  // "Data" is written with the run; reading it back keeps it (the run's attributes carry it).
  const QString data = Item.ReadString(kDataKey);
  if (data.isEmpty()) return nullptr;
  return DataAttributes(data);
}

TTextAttributes *TTextorElement::DataAttributes(const QString &Data) {
  if (TTextorElement *owner = TextOwner()) return owner->DataAttributes(Data);
  TRichTextAttributes attributes;
  attributes.Assign(*TextAttributes());
  attributes.Data = Data;
  // Interned without a reference: the portions that take it hold theirs.
  return static_cast<TTextAttributes *>(attributes.Intern());
}

bool TTextorElement::IsCurrentDataAttributes(const TTextAttributes &Attributes) {
  if (TTextorElement *owner = TextOwner()) return owner->IsCurrentDataAttributes(Attributes);
  // Compared field by field: interning a set for every run of every laid-out paragraph would
  // walk the list of interned sets each time.
  TRichTextAttributes wanted;
  wanted.Assign(*TextAttributes());
  wanted.Data = Attributes.Data;
  return Attributes.Equals(wanted);
}

// --- Owner ---

void TTextorElement::FollowOwnerFlags() {
  if (!(m_textFlags & (ttfPart | ttfFollowOwner))) return;
  auto *owner = dynamic_cast<TTextorElement *>(Owner());
  const uint32_t mask = IsValueRequired() ? kOwnerFlagsRequired : kOwnerFlags;
  if (owner) {
    SetTextFlags((m_textFlags & ~mask) | (owner->TextFlags() & mask));
    SetInputFlags(owner->InputFlags());
  } else {
    SetTextFlags(m_textFlags & ~mask);
    SetInputFlags(kAllCharacterClasses);
  }
}

intptr_t TTextorElement::HandleMessage(int Code, intptr_t P1, intptr_t P2) {
  if (Code == rqAncestryChanged) FollowOwnerFlags();
  if ((m_textFlags & ttfPart) && ForwardsRequest(Code))
    if (TElement *owner = Owner())
      if (intptr_t answer = owner->HandleMessage(Code, P1, P2)) return answer;
  return TCustomDropDownElement::HandleMessage(Code, P1, P2);
}

bool TTextorElement::ForwardsRequest(int Request) {
  return Request == 100 || Request == 101 || Request == 200 || Request == 250;
}

void TTextorElement::NotifyOwner() {
  if (TTextorElement *owner = TextOwner()) owner->NotifyOwner();
}

void TTextorElement::ContentChanged() {
  if (TTextorElement *owner = TextOwner()) owner->ContentChanged();
  if ((m_textFlags & ttfEditingState) && IsFocused()) {
    SetEditing(true);
    return;
  }
  UpdateState();
}

// --- Checking ---

bool TTextorElement::IsTextEmpty() const {
  TParagraph *first = m_textor->FirstParagraph;
  return first == m_textor->LastParagraph && !first->FirstPortion;
}

// A value is a text that is not empty; a required one also differs from the default text
// (a text holding inline elements always does).
bool TTextorElement::HasValue() {
  if (IsTextEmpty()) return false;
  if (!IsValueRequired() || m_defaultText.isEmpty() || HasInlineElements()) return true;
  return Text() != m_defaultText;
}

void TTextorElement::CheckValue() {
  TCustomDropDownElement::CheckValue();
  CheckText();
}

void TTextorElement::CheckText() {
  // Counting walks every child: only the flags that ask for the count pay for it.
  const int counted = (m_inputFlags & kElementCountFlags) ? CountedElements() : 0;
  for (const TTextCheckFinding &finding : CheckTextorText(*m_textor, m_inputFlags, counted))
    EnsureMessages().AddLinked(mkValueInvalid, TextCheckMessage(finding), ID());
}

// --- Plain text ---

void TTextorElement::CollectText(QString &Text) {
  TCustomDropDownElement::CollectText(Text);
  for (TParagraph *p = m_textor->FirstParagraph; p; p = p->Next) {
    if (p != m_textor->FirstParagraph) Text += QStringLiteral("\r\n");
    for (TPortion *portion = p->FirstPortion; portion; portion = portion->Next) {
      if (portion->Kind() == pkElement) {
        Text += InlineElementText(*portion);
      } else {
        QString chars(portion->Length, QChar());
        chars.resize(portion->CopyChars(0, portion->Length, chars.data()));
        Text += chars;
      }
    }
  }
}

// --- Stored form ---

bool TTextorElement::HasStoredPart() const {
  for (TElement *e = FirstElement(); e; e = e->NextElement())
    if (e->IsPart() && !(e->KindFlags() & ekNotStored)) return true;
  return false;
}

namespace {

// Whether the text (without inline elements) is Default. Without a default only a text of one
// paragraph of length 0 (no runs, no tabs) equals it: a save of a database asks every memo,
// and building the text to compare it with nothing was a third of what writing a memo of a
// line cost.
bool IsDefaultText(TTextor &Textor, const QString &Default) {
  if (!Default.isEmpty()) return Textor.GetText() == Default;
  return Textor.FirstParagraph == Textor.LastParagraph && Textor.FirstParagraph->Length() == 0;
}

}  // namespace

void TTextorElement::Save(TSchemeSaver &Saver, TKnot &Knot) {
  TCustomDropDownElement::Save(Saver, Knot);
  if (IsTextEmpty()) return;
  if (IsRich()) {
    if (Saver.Mode() != fmUndo && !HasInlineElements() && IsDefaultText(*m_textor, m_defaultText))
      return;
    TKnot *target = &Knot;
    if (Saver.Mode() == fmUndo && HasStoredPart()) target = Knot.AddKnot(kFloating);
    // A sliced copy takes a long text a stretch of paragraphs at a time; the stretches end
    // at paragraph breaks, so they add up to the items of the whole.
    if (Saver.IsSliced() && target == &Knot && !IsStoredInOwnerKnot(&Saver) &&
        m_textor->ParagraphCount() > kParagraphsPerSlice) {
      SaveMore(Saver, Knot, 0);  // from the first paragraph: always a place of the text
      return;
    }
    WriteContent(Saver, *target, {m_textor->Start(), m_textor->End()});
    return;
  }
  const QString text = Text();
  if (text != m_defaultText) Knot.WriteString(ValueKey(), text);
}

bool TTextorElement::SaveMore(TSchemeSaver &Saver, TKnot &Knot, int From) {
  if (!IsRich()) return false;
  const int count = m_textor->ParagraphCount();
  const int to = std::min(count, From + kParagraphsPerSlice);
  TTextPosition start, end;
  if (!m_textor->PositionOf(From, 0, start)) return false;
  if (to == count)
    end = m_textor->End();
  else
    m_textor->PositionOf(to, 0, end);
  WriteContent(Saver, Knot, {start, end});
  if (to < count && !Saver.DeferMore(this, Knot, to))
    WriteContent(Saver, Knot, {end, m_textor->End()});
  return true;
}

void TTextorElement::Load(TSchemeLoader &Loader, TKnot &Knot) {
  TCustomDropDownElement::Load(Loader, Knot);
  if (IsRich()) {
    TKnot *source = &Knot;
    if (Loader.Mode() == fmUndo && HasStoredPart())
      if (TKnot *floating = Knot.FindKnot(kFloating)) {
        floating->SetRead(true);
        source = floating;
      }
    ReadContentItems(Loader, *source);
    return;
  }
  const QString text = Knot.ReadString(ValueKey(), m_defaultText);
  if (text != Text() || HasInlineElements()) SetText(text);
}

void TTextorElement::ReadContentItems(TSchemeLoader &Loader, TKnot &Knot) {
  // The knots the element's own keys and parts have read are no content items.
  TContentReading reading;
  for (TNode *n = Knot.FirstSub(); n; n = n->Next())
    if (static_cast<TKnot *>(n)->IsRead()) reading.OwnKnots.push_back(static_cast<TKnot *>(n));
  const QScopedValueRollback<TContentReading *> rollback(m_reading, &reading);
  WithSelectionHeld([&] {
    TChangeBracket bracket(*m_textor);
    m_textor->Clear();
    ReadContent(Loader, Knot, m_textor->End(), 0, nullptr);
  });
}

void TTextorElement::WriteContent(TSchemeSaver &Saver, TKnot &Knot, const TTextRange &Range) {
  TTextorEditHost::WriteContent(Saver, Knot, Range);
}

void TTextorElement::WriteInlineElement(TSchemeSaver &Saver, TKnot &Knot, TPortion &Portion) {
  TVisualElement *element = ElementOf(&Portion);
  if (!element) return;
  if (Saver.Mode() == fmCopy && (element->Options() & voNotCopied)) return;
  SaveChild(Saver, element, Knot);
}

bool TTextorElement::ReadInlineElement(TSchemeLoader &Loader, TKnot &Item,
                                       TTextPosition &Position) {
  if (!IsRich()) return false;
  if (m_reading && std::find(m_reading->OwnKnots.begin(), m_reading->OwnKnots.end(), &Item) !=
                       m_reading->OwnKnots.end())
    return false;
  Item.SetRead(true);
  TNode *last = LastSub();
  TElementClassList own;
  CreateChildFromKnot(Loader, Item, nullptr, m_reading ? m_reading->Kinds : own);
  auto *element = dynamic_cast<TVisualElement *>(LastSub());
  if (!element || LastSub() == last) return false;
  // The visual child stands ahead of the inline element that follows the place.
  TVisualElement *before = nullptr;
  TParagraph *paragraph = Position.Paragraph;
  TPortion *portion = Position.Portion;
  while (paragraph && !before) {
    for (; portion && !before; portion = portion->Next) before = ElementOf(portion);
    paragraph = paragraph->Next;
    portion = paragraph ? paragraph->FirstPortion : nullptr;
  }
  element->SetVisualParent(this, before);
  Position = m_textor->InsertElement(Position, element).End;
  return true;
}

TTextorEditOperation *TTextorElement::CreateEditOperation(bool HasContent) {
  return TTextorEditHost::CreateEditOperation(HasContent);
}

// --- Links ---

void TTextorElement::PrepareParagraph(TParagraph *Paragraph) {
  if (TTextorElement *owner = TextOwner()) owner->PrepareParagraph(Paragraph);
  RefreshDataRuns(Paragraph);
  if ((m_textFlags & ttfLinks) && Sheet()) DetectLinks(Paragraph);
}

void TTextorElement::HoldSelectionFor(TParagraph *Paragraph) {
  if (m_interactive && Paragraph->Textor() == m_textor) m_interactive->HoldSelection();
}

void TTextorElement::RefreshDataRuns(TParagraph *Paragraph) {
  // Runs read with Data take their font from the element like any other run: after a change
  // of theme or font size (or of the sheet the element stands on) they are made anew.
  struct TStale {
    int From;
    int To;
    TTextAttributes *Attributes;
  };
  std::vector<TStale> stale;
  int offset = 0;
  for (TPortion *p = Paragraph->FirstPortion; p; p = p->Next) {
    TTextAttributes *attributes = p->Attributes;
    if (p->Kind() != pkElement && attributes && !attributes->IsLink &&
        !attributes->Data.isEmpty() && !IsCurrentDataAttributes(*attributes)) {
      TTextAttributes *current = DataAttributes(attributes->Data);
      current->AddRef();
      stale.push_back({offset, offset + p->Length, current});
    }
    offset += p->Length;
  }
  if (stale.empty()) return;
  const auto release = qScopeGuard([&stale] {
    for (const TStale &run : stale) run.Attributes->Release();
  });
  HoldSelectionFor(Paragraph);
  TTextor &textor = *Paragraph->Textor();
  const int index = Paragraph->Index();
  for (const TStale &run : stale) {
    TTextPosition from, to;
    if (textor.PositionOf(index, run.From, from) && textor.PositionOf(index, run.To, to))
      textor.SetRangeAttributes({from, to}, run.Attributes);
  }
}

namespace {

bool IsWordBreak(QChar C) {
  return C == QChar(u'\t') || C == QChar(u' ') || C == QChar(u'"') || C == QChar(u'<') ||
         C == QChar(u'>');
}

bool IsLinkWord(QStringView Word) {
  if (Word.size() < 7 || Word.size() > 2057) return false;
  for (const char16_t *prefix : {u"http", u"https", u"ftp", u"file", u"url"}) {
    const QStringView p(prefix);
    if (!Word.startsWith(p, Qt::CaseInsensitive)) continue;
    const QStringView rest = Word.mid(p.size());
    if ((rest.startsWith(u"://") || rest.startsWith(u":\\")) && Word.size() >= p.size() + 4)
      return true;
  }
  return false;
}

struct TLinkSpan {
  int From;
  int To;
};

}  // namespace

void TTextorElement::DetectLinks(TParagraph *Paragraph) {
  TTextor &textor = *Paragraph->Textor();
  // The paragraph end takes no part in links: it keeps the default attributes.
  if (Paragraph->TextAttributes()) {
    HoldSelectionFor(Paragraph);
    Paragraph->SetTextAttributes(nullptr);
  }
  // Each run between inline elements, as offsets within the paragraph.
  const int index = Paragraph->Index();
  int offset = 0;
  TPortion *portion = Paragraph->FirstPortion;
  while (portion) {
    if (portion->Kind() == pkElement) {
      offset += portion->Length;
      portion = portion->Next;
      continue;
    }
    // Every link word has a colon after its scheme: a run without one holds no link, and when
    // none of its portions carries attributes there is none to take away either (most texts).
    {
      TPortion *p = portion;
      int length = 0;
      for (; p && p->Kind() != pkElement; p = p->Next) {
        if (p->Attributes ||
            (p->Kind() == pkText && static_cast<TTextPortion *>(p)->Chars().contains(u':')))
          break;
        length += p->Length;
      }
      if (!p || p->Kind() == pkElement) {
        offset += length;
        portion = p;
        continue;
      }
    }
    const int runStart = offset;
    QString text;
    std::vector<TPortion *> portions;
    for (; portion && portion->Kind() != pkElement; portion = portion->Next) {
      QString chars(portion->Length, QChar());
      chars.resize(portion->CopyChars(0, portion->Length, chars.data()));
      text += chars;
      portions.push_back(portion);
      offset += portion->Length;
    }
    std::vector<TLinkSpan> links;
    for (int i = 0; i < text.size();) {
      while (i < text.size() && IsWordBreak(text[i])) ++i;
      const int start = i;
      while (i < text.size() && !IsWordBreak(text[i])) ++i;
      if (i > start && IsLinkWord(QStringView(text).mid(start, i - start)))
        links.push_back({start, i});
    }
    // The link attributes made from the current text attributes, one per link.
    std::vector<TRichTextAttributes *> made;
    made.reserve(links.size());
    for (const TLinkSpan &span : links)
      made.push_back(
          MakeLinkAttributes(TextAttributes(), text.mid(span.From, span.To - span.From)));
    // Leave the run alone when it already carries exactly these links, in the current font.
    bool same = true;
    int at = 0;
    for (TPortion *p : portions) {
      const TTextAttributes *attributes = p->Attributes;
      const int end = at + p->Length;
      size_t overlap = links.size();
      for (size_t i = 0; i < links.size(); ++i)
        if (links[i].From < end && links[i].To > at) overlap = i;
      if (overlap < links.size())
        same = same && attributes == made[overlap] && links[overlap].From <= at &&
               end <= links[overlap].To;
      else
        same = same && !attributes;
      at = end;
    }
    TTextPosition from, to;
    if (!same && textor.PositionOf(index, runStart, from) && textor.PositionOf(index, offset, to)) {
      HoldSelectionFor(Paragraph);
      textor.SetRangeAttributes({from, to}, nullptr);
      for (size_t i = 0; i < links.size(); ++i) {
        TTextPosition a, b;
        if (textor.PositionOf(index, runStart + links[i].From, a) &&
            textor.PositionOf(index, runStart + links[i].To, b))
          textor.SetRangeAttributes({a, b}, made[i]);
      }
    }
    for (TRichTextAttributes *link : made) link->Release();
    if (same) continue;
    // The portions were made anew: go on after the run.
    TTextPosition after;
    if (!textor.PositionOf(index, offset, after)) return;
    portion = after.Portion;
  }
}

// --- Drop-down ---

bool TTextorElement::ItemChosen(TDropDownItem *Item) {
  if (!Item || IsReadOnly()) return false;
  SetValueUndoable(Item->AlternativeText);
  return true;
}

bool TTextorElement::HasDropDown() { return TCustomDropDownElement::HasDropDown(); }

namespace {

// The first item in tree order (each item before its children) that Accepts takes.
template <class F>
TDropDownItem *FindInTree(TDropDownItem *Root, F &&Accepts) {
  for (TDropDownItem *item = Root->FirstItem(); item; item = item->NextItem()) {
    if (Accepts(item)) return item;
    if (TDropDownItem *found = FindInTree(item, Accepts)) return found;
  }
  return nullptr;
}

int CommonPrefix(const QString &A, const QString &B, Qt::CaseSensitivity Case) {
  const int n = int(std::min(A.size(), B.size()));
  int i = 0;
  while (i < n && QStringView(A).mid(i, 1).compare(QStringView(B).mid(i, 1), Case) == 0) ++i;
  return i;
}

TDropDownItem *MatchItem(TDropDownItem *Root, const QString &Text, Qt::CaseSensitivity Case) {
  if (TDropDownItem *equal = FindInTree(Root, [&](TDropDownItem *Item) {
        return Item->AlternativeText.compare(Text, Case) == 0;
      }))
    return equal;
  if (TDropDownItem *begins = FindInTree(
          Root, [&](TDropDownItem *Item) { return Item->AlternativeText.startsWith(Text, Case); }))
    return begins;
  TDropDownItem *best = nullptr;
  int bestLength = 0;
  FindInTree(Root, [&](TDropDownItem *Item) {
    const int length = CommonPrefix(Item->AlternativeText, Text, Case);
    if (length > bestLength) {
      bestLength = length;
      best = Item;
    }
    return false;
  });
  return best;
}

}  // namespace

void TTextorElement::FillDropDown(TDropDownList &List) {
  TCustomDropDownElement::FillDropDown(List);
  const QString text = Text();
  if (text.isEmpty() || HasInlineElements()) return;
  TDropDownItem *found = MatchItem(&List.RootItem(), text, Qt::CaseSensitive);
  if (!found && !(Options() & voExactListMatch))
    found = MatchItem(&List.RootItem(), text, Qt::CaseInsensitive);
  if (found) List.SetSelectedItem(found);
}

void TTextorElement::CloseDropDown() {
  if (Sheet() && Sheet()->DropDown()) Sheet()->CloseDropDown(false);
}

namespace {

TVisualElement *ElementOf(TPortion *Portion) {
  if (!Portion || Portion->Kind() != pkElement) return nullptr;
  return static_cast<TElementPortion *>(Portion)->Element();
}

}  // namespace

TPortion *InlinePortion(const TVisualElement *Element) { return Element->HostPortion(); }

bool TTextorElement::FindNext(TFindData &Search, bool Forward, TVisualElement *&Next) {
  return FindInTextElement(*this, Search, Forward, Next);
}

bool TTextorElement::ReplaceFound(const QString &Replacement) {
  return ReplaceTextSelection(*this, Replacement);
}

}  // namespace corvina
