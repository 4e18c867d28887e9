// SPDX-License-Identifier: MIT
// The log root: admitting, appending and clearing messages in bursts, link runs and following
// them, the log's text attributes and the seams it calls up through.
#include "editor/log/log_root.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QTimer>
#include <array>

#include "editor/canvas/beep.h"
#include "editor/canvas/device_context_manager.h"
#include "editor/canvas/sheet_canvas.h"
#include "editor/canvas/sheet_settings.h"
#include "editor/log/log_settings.h"
#include "editor/log/log_sign.h"
#include "editor/sheet/sheet.h"
#include "editor/textor/rich_attributes.h"
#include "editor/textor/textor_interactive.h"
#include "foundation/knot.h"
#include "model/scheme.h"
#include "model/scheme_loader.h"

namespace corvina {

CORVINA_DEFINE_ELEMENT(TLogRoot, TTextorElement)

namespace {

// The seam that SettingsPageHooks hands out; FollowLink reads its OpenPage for settings links.
THookSeam<TSettingsPageHooks> g_settingsPageHooks("SettingsPage");

// Rich content, no non-printing characters, no text width limit, at least as wide and as
// high as the parent offers.
constexpr uint32_t kLogTextFlags =
    ttfRich | ttfNoNonPrinting | ttfNoTextWidthLimit | ttfMinWidthOffered | ttfMinHeightOffered;
// Input flags are replaced outright; the text flags above are added to the base's.
constexpr uint32_t kLogInputFlags =
    tifLetters | tifDigits | tifUnderscore | tifSpaces | tifLineFeeds | tifOthers;

// A link of the log, and one that has been followed.
constexpr TPlatformColor kLinkColor = 0xFF0000;
// FollowLink compares a run's color with this value so a run already followed is not recolored
// again.
constexpr TPlatformColor kFollowedLinkColor = 0x000080;

// The points each font size step adds, as it does to the theme's fonts.
constexpr int kStepPoints[] = {0, 2, 4};

// Played by the sheet only when no sound handler is installed.
const QString kMessageSound = QStringLiteral("diLogMessageSound");
const QString kSignItem = QStringLiteral("Sign");
const QString kKindKey = QStringLiteral("Kind");
const QString kElementsKey = QStringLiteral("Elements");
const QString kFileNameKey = QStringLiteral("FileName");
const QString kSettingsKey = QStringLiteral("Settings");

// A function-local static, so it exists on first use; it is empty until SetLogSoundHandler fills
// it.
std::function<void(TSheet &)> &SoundHandler() {
  static std::function<void(TSheet &)> handler;
  return handler;
}

// Link attributes over Base: Color, underlined, IsLink, Target. Interned without a
// reference: the portions that take them hold theirs.
TTextAttributes *LinkAttributes(const TTextAttributes &Base, const QString &Target,
                                TPlatformColor Color) {
  TRichTextAttributes link;
  link.BeginChange();
  link.Assign(Base);
  link.Color = Color;
  link.Style |= fsUnderline;
  link.IsLink = 1;
  link.LinkTarget = Target;
  link.EndChange();
  // Interning returns one shared instance for equal attributes, so equal inputs give the same
  // pointer; RenewLinkAttributes and FollowLink rely on comparing these pointers.
  return static_cast<TTextAttributes *>(link.Intern());
}

}  // namespace

THookSeam<TSettingsPageHooks> &SettingsPageHooks() { return g_settingsPageHooks; }

// The error text is dropped; a failed launch only beeps.
void LaunchLogFile(TLogRoot &, const QString &FileName) {
  QString error;
  if (!LaunchFile(FileName, error)) Beep();
}

void SetLogSoundHandler(std::function<void(TSheet &Sheet)> Handler) {
  // An empty function brings back the sheet's own sound in OnAdded.
  SoundHandler() = std::move(Handler);
}

TRichTextAttributes *LogTextAttributes(int Step) {
  // One interned set per step, made on first request for that step.
  static std::array<TRichTextAttributes *, 3> made{};
  // Out-of-range steps are clamped: 5 becomes 2 and -1 becomes 0.
  Step = std::clamp(Step, 0, 2);
  TRichTextAttributes *&attributes = made[size_t(Step)];
  if (!attributes) {
    const QFont font = QGuiApplication::instance()
                           ? QFontDatabase::systemFont(QFontDatabase::GeneralFont)
                           : QFont();
    TRichTextAttributes log;
    log.BeginChange();
    log.FontName = font.family();
    // A font sized in pixels reports no point size, so 9 points is the fallback; a 10-point system
    // font at step 2 gives 14.
    log.Size = (font.pointSize() > 0 ? font.pointSize() : 9) + kStepPoints[Step];
    log.EndChange();
    // InternRef keeps a reference, which the post routine releases at application exit.
    attributes = InternRef(log);
    // Every newly made step registers a routine that releases all slots and nulls them, so
    // routines that run later find nothing left to release.
    if (QCoreApplication::instance())
      qAddPostRoutine([] {
        for (TRichTextAttributes *&a : made) {
          if (a) a->Release();
          a = nullptr;
        }
      });
  }
  return attributes;
}

// --- Life ---

TLogRoot::TLogRoot(const TElementInit &Init) : TTextorElement(Init) {
  SetTextFlags(TextFlags() | kLogTextFlags);
  SetInputFlags(kLogInputFlags);
  // The log is never checked: a check would walk the whole text at every message.
  SetInitialKindFlags(KindFlags() & uint8_t(~ekChecked));
  // The callbacks capture this, which is why the destructor removes them before the members go.
  m_messages.SetOnAdding([this](TElementMessages &, TElementMessage &Message, bool &Accept) {
    OnAdding(Message, Accept);
  });
  m_messages.SetOnAdded([this](TElementMessages &, TElementMessage &Message) { OnAdded(Message); });
  m_messages.SetOnCleared([this](TElementMessages &) { OnCleared(); });
}

TLogRoot::~TLogRoot() {
  // The callbacks are removed first; an open stretch then closes its sheet bracket so the sheet's
  // BeginUpdate and EndUpdate stay paired.
  m_messages.SetOnCleared(nullptr);
  m_messages.SetOnAdded(nullptr);
  m_messages.SetOnAdding(nullptr);
  if (m_stretchSheet) m_stretchSheet->EndUpdate();
}

// --- Operations replaced ---

void TLogRoot::CollectChildKinds(TElementClassList &List) {
  TTextorElement::CollectChildKinds(List);
  // The sign kind is added so the "Sign" items of message content can be read into the text.
  List.push_back(&TElement_Sign::StaticClass());
}

void TLogRoot::GetPadding(QMargins &Rect) {
  Rect = Sheet() ? Sheet()->Canvas().ThemePadding(steSheet) : QMargins();
}

TTextAttributes *TLogRoot::TextAttributes() { return LogTextAttributes(FontStep()); }

int TLogRoot::FontStep() const {
  // Clamped to the same 0 to 2 range as LogTextAttributes.
  return Sheet() ? std::clamp(Sheet()->Settings().FontSize().Value(), 0, 2) : 0;
}

void TLogRoot::ContentChanged() {
  // Nothing else: the log holds no value to check and no editing state to enter.
  m_contentChanged = true;
}

void TLogRoot::Relayout(bool Attached, bool ThemeChanged, bool HeightChanged, bool WidthChanged) {
  // Link runs are rebuilt only on attach or a theme change, and only when the step differs from
  // the one they were made for.
  if ((Attached || ThemeChanged) && FontStep() != m_linkStep) {
    // One layout for both: the new link attributes and the base's relayout of the text.
    Textor().BeginLayoutLock();
    // The guard releases the lock on every way out of this block.
    const auto unlock = qScopeGuard([this] { Textor().EndLayoutLock(); });
    RenewLinkAttributes();
    TTextorElement::Relayout(Attached, ThemeChanged, HeightChanged, WidthChanged);
    return;
  }
  TTextorElement::Relayout(Attached, ThemeChanged, HeightChanged, WidthChanged);
}

void TLogRoot::DetachFromSheet() {
  // A batch that is still open lets go of the sheet's bracket with the sheet.
  if (TSheet *sheet = m_stretchSheet) {
    // The slot is nulled before EndUpdate, so a later EndStretch finds no sheet and cannot end the
    // bracket twice.
    m_stretchSheet = nullptr;
    sheet->EndUpdate();
  }
  TTextorElement::DetachFromSheet();
}

void TLogRoot::RenewLinkAttributes() {
  // Recording the step lets Relayout skip renewal until the step changes again.
  m_linkStep = FontStep();
  TTextAttributes *base = LogTextAttributes(m_linkStep);
  TChangeBracket bracket(Textor());
  for (TParagraph *p = Textor().FirstParagraph; p; p = p->Next) {
    bool changed = false;
    for (TPortion *portion = p->FirstPortion; portion; portion = portion->Next) {
      auto *old = dynamic_cast<TRichTextAttributes *>(portion->Attributes);
      // Only rich link portions are renewed; plain text keeps its attributes.
      if (!old || !old->IsLink) continue;
      // Target and color are kept, so a followed link stays in the followed color.
      TTextAttributes *renewed = LinkAttributes(*base, old->LinkTarget, old->Color);
      // Interning hands back the same pointer when nothing differs, so an unchanged portion keeps
      // its reference.
      if (renewed == old) continue;
      // LinkAttributes returns without a reference, so the portion takes one on the new set and
      // gives up its reference on the old.
      renewed->AddRef();
      old->Release();
      portion->Attributes = renewed;
      changed = true;
    }
    // Only paragraphs whose portions were swapped are invalidated for relayout.
    if (changed) p->Invalidate();
  }
}

// --- Link runs ---

TTextAttributes *TLogRoot::AttributesFromKnot(TKnot &Item) {
  QString target;
  // The first key found wins, in the order FileName, Elements, Settings; the target is the kind
  // letter plus the data, so Elements "12,15" becomes "E12,15".
  if (Item.HasParam(kFileNameKey))
    target = kFileLink + Item.ReadString(kFileNameKey);
  else if (Item.HasParam(kElementsKey))
    target = kElementsLink + Item.ReadString(kElementsKey);
  else if (Item.HasParam(kSettingsKey))
    target = kSettingsLink + Item.ReadString(kSettingsKey);
  else
    return TTextorElement::AttributesFromKnot(Item);
  // New runs get kLinkColor over the log attributes of the current step.
  return LinkAttributes(*TextAttributes(), target, kLinkColor);
}

void TLogRoot::BuildMessageContent(const TElementMessage &Message, TKnot &Content) {
  // A line break starts each message, except the first in an empty log.
  if (!IsTextEmpty()) Content.AddKnot(kBrItem);
  if (Message.Kind() != mkInformation) {
    // The sign item stores the message kind as an integer under "Kind".
    Content.AddKnot(kSignItem)->WriteInteger(kKindKey, Message.Kind());
    AppendCharsItem(Content, QStringLiteral(" "), {});
  }
  // Every part becomes one Chars item; plain parts carry only their text.
  for (const TElementMessagePart &part : Message.Parts()) {
    TKnot *chars = Content.AddKnot(kCharsItem);
    chars->WriteString(kValueKey, part.Text());
    switch (part.Type()) {
      case TElementMessagePart::ptLink:
        chars->WriteString(kElementsKey, part.LinkTarget());
        break;
      case TElementMessagePart::ptFileLink:
        chars->WriteString(kFileNameKey, part.LinkTarget());
        break;
      case TElementMessagePart::ptSettingsLink:
        chars->WriteString(kSettingsKey, part.LinkTarget());
        break;
      default:
        break;
    }
  }
}

bool TLogRoot::ParseElementIDs(QStringView Data, std::vector<int> &IDs) {
  // IDs is emptied first and filled only when every item parses, so a failure leaves it empty.
  IDs.clear();
  std::vector<int> ids;
  for (QStringView item : Data.split(u',')) {
    // One leading minus is allowed, and every remaining character must be a decimal digit before
    // toInt runs: "12,-3" gives 12 and -3, while "12,,3" and "1a" fail.
    const QStringView digits = item.startsWith(u'-') ? item.mid(1) : item;
    if (digits.isEmpty()) return false;
    for (QChar c : digits)
      if (c < u'0' || c > u'9') return false;
    bool ok = false;
    const int id = item.toInt(&ok);
    // toInt fails on overflow, so "99999999999" rejects the whole list.
    if (!ok) return false;
    ids.push_back(id);
  }
  IDs = std::move(ids);
  return true;
}

void TLogRoot::FollowLink(const TTextPosition &Position) {
  TTextorElement::FollowLink(Position);
  // Cleared after the base call, so any change a hook makes from here on shows at the check after
  // dispatch.
  m_contentChanged = false;
  TTextAttributes *attributes =
      Position.Portion ? Position.Portion->EffectiveAttributes() : nullptr;
  if (!attributes || !attributes->IsLink) return;
  const QString target = attributes->LinkTarget;
  // The data is everything after the kind letter.
  const QStringView data = QStringView(target).mid(1);
  // A target the log did not write (empty, damaged, of an unknown kind) selects nothing.
  const QChar kind = target.isEmpty() ? QChar() : target.front();
  if (kind == kElementsLink) {
    std::vector<int> ids;
    if (!ParseElementIDs(data, ids)) {
      Beep();
      return;
    }
    // Without a hook nothing is selected, but the run is still marked followed below.
    if (OnGoToElements) OnGoToElements(*this, ids);
  } else if (kind == kFileLink && !data.isEmpty()) {
    if (OnOpenFile) OnOpenFile(*this, data.toString());
  } else if (kind == kSettingsLink && !data.isEmpty() && SettingsPageHooks()->OpenPage) {
    SettingsPageHooks()->OpenPage(this, data.toString());
  } else {
    Beep();
    return;
  }
  // Following changed the log (a hook reported something): the position is gone.
  if (m_contentChanged) return;
  auto *rich = dynamic_cast<TRichTextAttributes *>(attributes);
  // Only rich attributes can be recolored, and a run already in the followed color is left alone.
  if (!rich || rich->Color == kFollowedLinkColor) return;
  // The run: the portions of the paragraph on either side that share the attributes.
  TPortion *first = Position.Portion;
  TPortion *last = Position.Portion;
  while (first->Prev && first->Prev->Attributes == attributes) first = first->Prev;
  while (last->Next && last->Next->Attributes == attributes) last = last->Next;
  TRichTextAttributes followed;
  followed.BeginChange();
  followed.Assign(*rich);
  followed.Color = kFollowedLinkColor;
  followed.EndChange();
  // The selection is held across the attribute change, as BeginStretch holds it across appending.
  if (Interactive()) Interactive()->HoldSelection();
  // The range runs from the start of the first portion to the end of the last, within the one
  // paragraph.
  Textor().SetRangeAttributes(
      {{Position.Paragraph, first, 0}, {Position.Paragraph, last, last->Length}},
      static_cast<TTextAttributes *>(followed.Intern()));
}

// --- Messages ---

void TLogRoot::OnAdding(TElementMessage &Message, bool &Accept) {
  // Rejected messages never reach OnAdded, so they add no text and no sound.
  Accept = LogSettings().Admits(Message.Kind());
}

void TLogRoot::OnAdded(TElementMessage &Message) {
  // The sound plays once per burst: FlushBurst clears m_soundPlayed.
  if (TSheet *sheet = Sheet(); sheet && !m_soundPlayed) {
    m_soundPlayed = true;
    if (SoundHandler())
      SoundHandler()(*sheet);
    else
      sheet->PlaySound(kMessageSound);
  }
  TKnot content(kFragmentName);
  BuildMessageContent(Message, content);
  // Set before the stretch, so EndStretch also scrolls the sheet back to its left edge.
  m_burstPending = true;
  BeginStretch();
  {
    const auto end = qScopeGuard([this] {
      // Outside a batch the stretch ends right after the append, laying out this paragraph at
      // once; inside one it stays open until the outermost EndBatch.
      if (m_batchDepth == 0) EndStretch();
    });
    TSchemeLoader loader(Scheme(), fmDocument, 0, &content, nullptr);
    ReadContent(loader, content, Textor().End(), 0, nullptr);
    loader.End();
  }
  BurstChanged();
}

void TLogRoot::OnCleared() {
  m_burstPending = true;
  BeginStretch();
  {
    const auto end = qScopeGuard([this] {
      if (m_batchDepth == 0) EndStretch();
    });
    // The positions of the caret and the selection go with the text; the caret stands at
    // the end of the empty text, so it follows what comes next.
    TSchemeTextorInteractive *interactive = Interactive();
    if (interactive) interactive->SetPendingSelection({}, {});
    m_caretFollows = interactive && IsFocused();
    Textor().Clear();
  }
  BurstChanged();
}

void TLogRoot::BeginStretch() {
  // A second begin while open does nothing, so the layout lock and the sheet bracket are taken
  // once per stretch.
  if (m_stretchOpen) return;
  m_stretchOpen = true;
  m_stretchSheet = Sheet();
  if (m_stretchSheet) m_stretchSheet->BeginUpdate();
  Textor().BeginLayoutLock();
  m_caretFollows = false;
  if (TSchemeTextorInteractive *interactive = Interactive(); interactive && IsFocused()) {
    // The caret follows only when it stands exactly at the end of the text.
    m_caretFollows = Textor().ComparePositions(interactive->Caret, Textor().End()) == 0;
    // Appending leaves the selection on the same text.
    if (!m_caretFollows) interactive->HoldSelection();
  }
}

void TLogRoot::EndStretch() {
  if (!m_stretchOpen) return;
  m_stretchOpen = false;
  if (TSchemeTextorInteractive *interactive = Interactive(); interactive && m_caretFollows) {
    const TTextPair end = Textor().PairOf(Textor().End());
    interactive->SetPendingSelection(end, end);
  }
  m_caretFollows = false;
  // Lays out what the stretch appended, and only that.
  Textor().EndLayoutLock();
  // The bracket closed is the one on the sheet captured at BeginStretch, not the current Sheet().
  if (TSheet *sheet = m_stretchSheet) {
    m_stretchSheet = nullptr;
    sheet->EndUpdate();
    // Horizontal scrolling returns to 0 while the vertical position is kept.
    if (m_burstPending) sheet->SetScrollPos(QPoint(0, sheet->ScrollPos().y()));
  }
}

void TLogRoot::BurstChanged() {
  m_burstPending = true;
  // Inside a batch the outermost EndBatch flushes instead.
  if (m_batchDepth > 0) return;
  // Without an application there is no event loop to wait for, so the burst ends now.
  if (!QCoreApplication::instance()) {
    FlushBurst();
    return;
  }
  if (!m_burstTimer) {
    m_burstTimer = std::make_unique<QTimer>();
    m_burstTimer->setSingleShot(true);
    // The zero-interval single shot fires once control returns to the event loop; further messages
    // do not restart it while it waits.
    m_burstTimer->setInterval(0);
    QObject::connect(m_burstTimer.get(), &QTimer::timeout, [this] { FlushBurst(); });
  }
  if (!m_burstTimer->isActive()) m_burstTimer->start();
}

void TLogRoot::FlushBurst() {
  // Stopped so a direct flush is not followed by a second one from the timer.
  if (m_burstTimer) m_burstTimer->stop();
  EndStretch();
  m_soundPlayed = false;
  // The stretch and the sound flag are reset even when nothing is pending; only the hook call
  // depends on it.
  if (!m_burstPending) return;
  m_burstPending = false;
  if (OnLogChanged) OnLogChanged(*this);
}

void TLogRoot::BeginBatch() {
  // Only the outermost begin stops the timer and opens the stretch; nested begins only add a
  // session.
  if (m_batchDepth++ == 0) {
    // Messages of a burst still waiting are this batch's.
    if (m_burstTimer) m_burstTimer->stop();
    BeginStretch();
  }
  m_messages.BeginSession();
}

void TLogRoot::EndBatch() {
  // An unmatched EndBatch is ignored.
  if (m_batchDepth <= 0) return;
  m_messages.EndSession();
  // The session ends while the depth is still above zero, so callbacks it triggers leave the
  // stretch open for FlushBurst to close.
  if (--m_batchDepth == 0) FlushBurst();
}

// --- Check All ---

namespace {

void CopyMessages(TElement *Element, TElementMessages &List) {
  // The explicit TElement::Messages reads each element's own check messages.
  if (const TElementMessages *own = Element->TElement::Messages()) List.AddCopies(*own);
  // Depth first, parents before children.
  for (TElement *child = Element->FirstElement(); child; child = child->NextElement())
    CopyMessages(child, List);
}

}  // namespace

void CollectAllMessages(TScheme &Scheme, TLogRoot *Log) {
  // With a log its list is used; otherwise the scheme's, and without either nothing happens.
  TElementMessages *list = Log ? &Log->Messages() : Scheme.Messages();
  if (!list) return;
  if (Log)
    Log->BeginBatch();
  else
    list->BeginSession();
  // The guard ends the batch or session on every way out.
  const auto end = qScopeGuard([&] {
    if (Log)
      Log->EndBatch();
    else
      list->EndSession();
  });
  // A scheme without a root still opens and ends its session, with nothing copied.
  if (TElement *root = Scheme.Root()) CopyMessages(root, *list);
}

}  // namespace corvina
