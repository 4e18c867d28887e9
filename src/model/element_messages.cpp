// SPDX-License-Identifier: MIT
// Messages that elements, loaders and operations report: kinds, link parts, lists with events.
#include "model/element_messages.h"

namespace corvina {

namespace {

constexpr QChar kReplacement(0xFFFD);

// The first Length code units of Text, one fewer when the cut would split a surrogate pair.
QString CutTo(const QString &Text, qsizetype Length) {
  if (Text.size() <= Length) return Text;
  if (Length > 0 && Text.at(Length - 1).isHighSurrogate()) --Length;
  return Text.left(Length);
}

}  // namespace

QString TElementMessage::Text() const {
  QString result;
  for (const TElementMessagePart &part : m_parts) result += part.Text();
  return result;
}

bool TElementMessages::Add(std::unique_ptr<TElementMessage> Message) {
  if (!Message) return false;
  if (m_onAdding) {
    bool accept = true;
    m_onAdding(*this, *Message, accept);
    if (!accept) return false;
  }
  TElementMessage *added = Message.get();
  m_items.push_back(std::move(Message));
  // The handler may clear the list, so nothing touches the message after it.
  if (m_onAdded) m_onAdded(*this, *added);
  return true;
}

bool TElementMessages::AddText(uint8_t Kind, const QString &Text) {
  auto message = std::make_unique<TElementMessage>(Kind);
  message->AddPart(TElementMessagePart(TElementMessagePart::ptText, Text));
  return Add(std::move(message));
}

bool TElementMessages::AddLinked(uint8_t Kind, const QString &Text, int32_t ElementId) {
  return AddLinked(Kind, Text, QString::number(ElementId));
}

bool TElementMessages::AddLinked(uint8_t Kind, const QString &Text, const QString &LinkTarget) {
  auto message = std::make_unique<TElementMessage>(Kind);
  const qsizetype open = Text.indexOf(u'[');
  if (open < 0) {
    message->AddPart(TElementMessagePart(TElementMessagePart::ptLink, Text, LinkTarget));
    return Add(std::move(message));
  }
  // The first "]" of the whole text closes the link. Without one after the "[", the link
  // runs to the end, and a stray "]" in front of the "[" is dropped like the brackets.
  const qsizetype close = Text.indexOf(u']');
  QString before = Text.left(open);
  QString link, after;
  if (close > open) {
    link = Text.mid(open + 1, close - open - 1);
    after = Text.mid(close + 1);
  } else {
    if (close >= 0) before.remove(close, 1);
    link = Text.mid(open + 1);
  }
  if (!before.isEmpty())
    message->AddPart(TElementMessagePart(TElementMessagePart::ptText, before));
  message->AddPart(TElementMessagePart(TElementMessagePart::ptLink, link, LinkTarget));
  if (!after.isEmpty()) message->AddPart(TElementMessagePart(TElementMessagePart::ptText, after));
  return Add(std::move(message));
}

void TElementMessages::AddCopies(const TElementMessages &Other) {
  if (&Other == this) {
    // Copying a list into itself copies the messages it held when the call began.
    std::vector<TElementMessage> snapshot;
    for (const auto &message : m_items) snapshot.push_back(*message);
    for (const TElementMessage &message : snapshot)
      Add(std::make_unique<TElementMessage>(message));
    return;
  }
  for (int i = 0; i < Other.Count(); ++i)
    Add(std::make_unique<TElementMessage>(*Other.GetItems(i)));
}

void TElementMessages::Clear() {
  if (m_items.empty()) return;
  // Moved out first, so a destructor or handler that looks at the list sees it empty.
  auto items = std::move(m_items);
  m_items.clear();
  items.clear();
  if (m_onCleared) m_onCleared(*this);
}

void TElementMessages::BeginSession() {
  if (m_sessionDepth == 0) Clear();
  ++m_sessionDepth;
}

void TElementMessages::EndSession() {
  if (m_sessionDepth > 0) --m_sessionDepth;
}

bool TElementMessages::HasKinds(uint32_t Mask) const {
  for (const auto &message : m_items)
    if (message->Kind() < 8 && (Mask & (1u << message->Kind()))) return true;
  return false;
}

int TElementMessages::Severity() const {
  int severity = 0;
  for (const auto &message : m_items) {
    switch (message->Kind()) {
      case mkError:
        return 3;
      case mkWarning:
      case mkValueMissing:
      case mkValueInvalid:
        severity = 2;
        break;
      case mkHint:
        if (severity < 1) severity = 1;
        break;
      default:
        break;
    }
  }
  return severity;
}

void TElementMessages::ChangeLinkTargets(int32_t OldId, int32_t NewId) {
  const QString oldTarget = QString::number(OldId);
  const QString newTarget = QString::number(NewId);
  for (const auto &message : m_items)
    for (TElementMessagePart &part : message->Parts())
      if (part.IsLink() && part.LinkTarget() == oldTarget) part.SetLinkTarget(newTarget);
}

QString PrepareForMessage(const QString &Text) {
  QString result = Text.size() > 200 ? CutTo(Text, 197) + QStringLiteral("...") : Text;
  for (QChar &c : result)
    if (c.unicode() < 32 || c == u'[' || c == u']') c = kReplacement;
  return result;
}

QString PrepareErrorText(const QString &Text) {
  QString result = Text;
  for (QChar &c : result)
    if (c.unicode() < 32) c = kReplacement;
  return result;
}

QString ToFileName(const QString &Text) {
  static const QString kForbidden = QStringLiteral("\"*/:<>?\\|");
  QString result;
  for (QChar c : CutTo(Text, 260))
    if (c.unicode() >= 32 && !kForbidden.contains(c)) result += c;
  return result;
}

}  // namespace corvina
