// SPDX-License-Identifier: MIT
// The log: a document's shared message list shown as a read-only rich text with links.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "editor/elements/file_launcher.h"
#include "editor/elements/textor_element.h"
#include "foundation/hooks.h"
#include "model/element_messages.h"

class QTimer;

namespace corvina {

class TLogRoot;
class TRichTextAttributes;

// How the log reaches the settings dialog, which lies above the editor: the main window
// installs it. Without it a settings link beeps.
struct TSettingsPageHooks {
  // Opens the settings dialog at the named page; Sender is the log whose link was followed.
  void (*OpenPage)(TElement *Sender, const QString &Page) = nullptr;
};
THookSeam<TSettingsPageHooks> &SettingsPageHooks();

// What the edit window gives OnOpenFile: the file is opened through the launcher seam
// (editor/elements/file_launcher.h); a beep when it could not be opened.
void LaunchLogFile(TLogRoot &Root, const QString &FileName);

// The text attributes of every log: the face and size of the platform's message font, all
// else default, interned and kept for the life of the application. Step is the sheet's
// font size step (0 normal, 1 large, 2 extra large), which adds 2 points a step as it does
// to the theme's fonts.
TRichTextAttributes *LogTextAttributes(int Step = 0);

// Letters that start the link targets of log runs, followed by the link's data.
constexpr QChar kElementsLink = u'E';  // element IDs, decimal, separated by commas
constexpr QChar kFileLink = u'F';      // a file name
constexpr QChar kSettingsLink = u'S';  // the name of a settings page

// The root of a document's log scheme, shown by the log sheet. Each admitted message of
// Messages (the document's shared list) becomes one paragraph: a sign for its kind (none
// for information), a space, then its parts, links as link runs. Following a link selects
// elements (OnGoToElements), opens a file (OnOpenFile) or a settings page (the settings
// seam); a followed link turns dark red.
//
// Messages arrive in bursts (a load reporting every unread knot, a check of all elements).
// Each message is appended at once and only its own paragraph is laid out; the sound plays
// once for a burst and OnLogChanged is called once, when the burst ends: at the end of the
// outermost batch (BeginBatch/EndBatch), or else when control returns to the event loop
// (FlushBurst does it at once). Inside a batch even the layout waits for its end.
class TLogRoot : public TTextorElement {
  CORVINA_ELEMENT(TLogRoot)
 public:
  using TChangedHook = std::function<void(TLogRoot &Root)>;
  using TGoToElementsHook = std::function<void(TLogRoot &Root, const std::vector<int> &IDs)>;
  using TOpenFileHook = std::function<void(TLogRoot &Root, const QString &FileName)>;

  explicit TLogRoot(const TElementInit &Init);
  ~TLogRoot() override;

  // The shared message list, owned by the root (TElement::Messages, the element's own
  // check messages, is another list: a log has none).
  TElementMessages &Messages() { return m_messages; }

  TChangedHook OnLogChanged;
  TGoToElementsHook OnGoToElements;
  TOpenFileHook OnOpenFile;

  // A batch of messages: the outermost begin opens a session on Messages (which empties the
  // log), holds the layout, the sheet's update bracket and the hook; the outermost end lays
  // out the new paragraphs once, plays the sound once and calls OnLogChanged once.
  void BeginBatch();
  void EndBatch();
  int BatchDepth() const { return m_batchDepth; }
  // Ends the burst now: what the deferred end does when control returns to the event loop.
  void FlushBurst();
  // A burst outside a batch waits for its end.
  bool BurstPending() const { return m_burstPending; }

  // Set whenever the text changes; cleared when a link is followed.
  bool IsContentChanged() const { return m_contentChanged; }

  // TElement and TVisualElement operations replaced here.
  void CollectChildKinds(TElementClassList &List) override;
  void GetPadding(QMargins &Rect) override;
  void Relayout(bool Attached, bool ThemeChanged, bool HeightChanged, bool WidthChanged) override;
  void DetachFromSheet() override;

  // TTextorElement operations replaced here.
  TTextAttributes *AttributesFromKnot(TKnot &Item) override;
  TTextAttributes *TextAttributes() override;
  void FollowLink(const TTextPosition &Position) override;
  void ContentChanged() override;

  // Builds the rich content of one message: a "Br" first unless the log is empty, the sign
  // and a space unless the kind is 0, then one "Chars" item per part, a link part with its
  // target under "Elements" (element links), "FileName" or "Settings".
  void BuildMessageContent(const TElementMessage &Message, TKnot &Content);

  // The IDs of an element link's data ("12,15"): false, with nothing in IDs, when an item
  // is empty or not a decimal number that fits.
  static bool ParseElementIDs(QStringView Data, std::vector<int> &IDs);

 private:
  void OnAdding(TElementMessage &Message, bool &Accept);
  void OnAdded(TElementMessage &Message);
  void OnCleared();
  // Opens the stretch of appending that ends with EndStretch: the sheet's update bracket,
  // the layout lock and the caret bookkeeping.
  void BeginStretch();
  void EndStretch();
  // Notes that the burst changed the log; outside a batch, schedules its end.
  void BurstChanged();
  // The font size step of the sheet (0 without one).
  int FontStep() const;
  // Gives the link runs the link attributes of the current log text attributes.
  void RenewLinkAttributes();

  TElementMessages m_messages;
  int m_batchDepth = 0;
  bool m_contentChanged = false;
  // The burst: something changed that OnLogChanged has not heard yet; the sound played.
  bool m_burstPending = false;
  bool m_soundPlayed = false;
  // The stretch of appending: open, the sheet whose bracket it holds, whether the caret
  // follows the appended text to its end.
  bool m_stretchOpen = false;
  TSheet *m_stretchSheet = nullptr;
  bool m_caretFollows = false;
  // The step the link runs' attributes were made for.
  int m_linkStep = 0;
  std::unique_ptr<QTimer> m_burstTimer;
};

// Replaces what a burst of messages sounds like (none: the sheet plays "diLogMessageSound");
// tests count the sounds with it.
void SetLogSoundHandler(std::function<void(TSheet &Sheet)> Handler);

// Check All: a batch on the scheme's shared list (which empties it when outermost) into
// which every element of the scheme, depth first and parents before children, copies its
// current messages. Log, when given, is the log that shows the list: its batch holds the
// layout and the hook for the whole check.
void CollectAllMessages(TScheme &Scheme, TLogRoot *Log = nullptr);

}  // namespace corvina
