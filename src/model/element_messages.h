// SPDX-License-Identifier: MIT
// Messages that elements, loaders and operations report: kinds, link parts, lists with events.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace corvina {

// Message kinds, from the least to the most serious; the values are stored and compared.
enum : uint8_t {
  mkInformation = 0,
  mkHint = 1,
  mkWarning = 2,       // stored data could not be read as they are
  mkError = 3,         // a step of an action failed
  mkValueMissing = 4,  // a required value is empty
  mkValueInvalid = 5,
};

// Masks for HasKinds: bit k stands for kind k.
constexpr uint32_t kNotValidKinds = 0x3C;      // kinds 2 to 5: the element is not valid
constexpr uint32_t kInvalidValueKinds = 0x20;  // kind 5 only

class TElementMessagePart {
 public:
  // Lists of elements make plain parts and links to an element; the log also shows links to
  // a file (the target is its name) and to a settings page (the page's name).
  enum : uint8_t { ptText = 0, ptLink = 1, ptFileLink = 2, ptSettingsLink = 3 };

  TElementMessagePart() = default;
  TElementMessagePart(uint8_t Type, QString Text, QString LinkTarget = {})
      : m_type(Type), m_text(std::move(Text)), m_linkTarget(std::move(LinkTarget)) {}

  uint8_t Type() const { return m_type; }
  bool IsLink() const { return m_type == ptLink; }
  const QString &Text() const { return m_text; }
  // For a link, the identifier of the element as decimal text; empty for plain text.
  const QString &LinkTarget() const { return m_linkTarget; }
  void SetLinkTarget(const QString &Target) { m_linkTarget = Target; }

  bool operator==(const TElementMessagePart &) const = default;

 private:
  uint8_t m_type = ptText;
  QString m_text;
  QString m_linkTarget;
};

class TElementMessage {
 public:
  explicit TElementMessage(uint8_t Kind = mkInformation) : m_kind(Kind) {}

  uint8_t Kind() const { return m_kind; }
  const std::vector<TElementMessagePart> &Parts() const { return m_parts; }
  std::vector<TElementMessagePart> &Parts() { return m_parts; }
  void AddPart(TElementMessagePart Part) { m_parts.push_back(std::move(Part)); }
  // The parts' texts joined: what the messages sign and the log show.
  QString Text() const;

  bool operator==(const TElementMessage &) const = default;

 private:
  uint8_t m_kind;
  std::vector<TElementMessagePart> m_parts;
};

// An ordered list of messages, owned by the list. The owner of a shared list (the log) sets
// the three events when it takes the list and clears them before it frees it.
class TElementMessages {
 public:
  using TClearedEvent = std::function<void(TElementMessages &List)>;
  using TAddedEvent = std::function<void(TElementMessages &List, TElementMessage &Message)>;
  // The handler clears Accept to refuse the message, which is then freed.
  using TAddingEvent =
      std::function<void(TElementMessages &List, TElementMessage &Message, bool &Accept)>;

  TElementMessages() = default;
  TElementMessages(const TElementMessages &) = delete;
  TElementMessages &operator=(const TElementMessages &) = delete;

  // Takes the message; returns whether the list kept it (false when the adding event refused).
  bool Add(std::unique_ptr<TElementMessage> Message);
  bool AddText(uint8_t Kind, const QString &Text);
  // Splits Text at its first "[" and its first "]": the bracketed phrase becomes a link to
  // the element, the text around it plain parts (when not empty). A text without "[" is one
  // link part. Callers keep inserted data free of brackets with PrepareForMessage.
  bool AddLinked(uint8_t Kind, const QString &Text, int32_t ElementId);
  bool AddLinked(uint8_t Kind, const QString &Text, const QString &LinkTarget);
  // Appends a copy of each message of Other, through Add, so the events apply to each.
  void AddCopies(const TElementMessages &Other);
  // Frees every message, then calls the cleared event; nothing happens on an empty list.
  void Clear();

  // Only the outermost BeginSession clears the list.
  void BeginSession();
  void EndSession();
  int SessionDepth() const { return m_sessionDepth; }

  int Count() const { return int(m_items.size()); }
  bool IsEmpty() const { return m_items.empty(); }
  TElementMessage *GetItems(int Index) const { return m_items.at(size_t(Index)).get(); }
  TElementMessage *Items(int Index) const { return GetItems(Index); }

  // Whether any message has a kind k whose bit k is set in Mask; kinds above 7 never match.
  bool HasKinds(uint32_t Mask) const;
  // 3 when any message is an error; else 2 when any has kind 2, 4 or 5; else 1 when any is a
  // hint; else 0.
  int Severity() const;

  // Points the link parts that target OldId at NewId (the element's identifier changed).
  void ChangeLinkTargets(int32_t OldId, int32_t NewId);

  void SetOnCleared(TClearedEvent Handler) { m_onCleared = std::move(Handler); }
  void SetOnAdded(TAddedEvent Handler) { m_onAdded = std::move(Handler); }
  void SetOnAdding(TAddingEvent Handler) { m_onAdding = std::move(Handler); }

 private:
  std::vector<std::unique_ptr<TElementMessage>> m_items;
  int m_sessionDepth = 0;
  TClearedEvent m_onCleared;
  TAddedEvent m_onAdded;
  TAddingEvent m_onAdding;
};

// Text helpers for user data and stored names put into message texts through %1.

// Longer than 200 characters: the first 197 followed by "..."; then control characters
// (below 32), "[" and "]" become U+FFFD, so that inserted data never move the link.
QString PrepareForMessage(const QString &Text);
// Control characters (below 32) become U+FFFD.
QString PrepareErrorText(const QString &Text);
// Cut to 260 characters; then control characters and " * / : < > ? \ | are removed.
QString ToFileName(const QString &Text);

}  // namespace corvina
