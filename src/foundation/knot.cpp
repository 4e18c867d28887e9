// SPDX-License-Identifier: MIT
// Knots and their parameters: accessors, options, read bookkeeping, paths, files.
#include "foundation/knot.h"

#include <QFile>
#include <QFileInfo>
#include <new>

#include "foundation/error.h"
#include "foundation/localization.h"
#include "foundation/safe_replace.h"
#include "foundation/sanitizer.h"
#include "foundation/value_codec.h"

namespace corvina {

namespace {

// The recycler serving this thread.
thread_local TKnotRecycler *t_recycler = nullptr;

// The last kept block of Size bytes in Kept, made usable again, or none.
void *TakeKept(std::vector<void *> &Kept, size_t Size) {
  // Blocks come back last kept first, and null tells the caller to fall back to operator new.
  if (Kept.empty()) return nullptr;
  void *block = Kept.back();
  Kept.pop_back();
  // Kept blocks were poisoned when they were stored, so they must be unpoisoned before reuse.
  CORVINA_UNPOISON(block, Size);
  return block;
}

// A signed 32-bit decimal: an optional sign and at least one digit, nothing else.
bool ParseInt32(QStringView Text, int &Value) {
  qsizetype i = 0;
  bool negative = false;
  // Whitespace, "" and a sign alone are all rejected before any digit is read.
  if (i < Text.size() && (Text[i] == u'-' || Text[i] == u'+')) negative = Text[i++] == u'-';
  if (i == Text.size()) return false;
  int64_t v = 0;
  for (; i < Text.size(); ++i) {
    char16_t c = Text[i].unicode();
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + (c - u'0');
    // The bound is one above INT32_MAX so that "-2147483648" can parse. Stopping early also keeps
    // v from overflowing on a long run of digits.
    if (v > int64_t(INT32_MAX) + 1) return false;
  }
  if (negative) v = -v;
  // This rejects "+2147483648" and "2147483648", which passed the loop because they are only one
  // above INT32_MAX.
  if (v > INT32_MAX || v < INT32_MIN) return false;
  Value = int(v);
  return true;
}

// The message of a missing file, in the current language; the English text stands in when
// the string tables are not there.
QString FileNotFoundText(const QString &FileName) {
  return TLocalization::Substitute(
      Localization().LoadStringOr(2074, QStringLiteral("File not found: %1")), {FileName});
}

}  // namespace

// ---- TKnotRecycler ----

// Kept memory is poisoned for the address sanitizer, as freed memory would be: a knot used
// after ClearKnots is still reported.
TKnotRecycler::TKnotRecycler() : m_previous(t_recycler) { t_recycler = this; }

// Recyclers nest per thread. Restoring the previous one assumes they are destroyed in the reverse
// order of construction.
TKnotRecycler::~TKnotRecycler() {
  t_recycler = m_previous;
  // Both were allocated by the global operator new (a knot's own operator new passes on).
  while (void *knot = TakeKept(m_knots, sizeof(TKnot))) ::operator delete(knot);
  while (void *param = TakeKept(m_params, sizeof(TKnotParam))) ::operator delete(param);
}

TKnotRecycler *TKnotRecycler::Current() { return t_recycler; }

void *TKnotRecycler::TakeKnot() { return TakeKept(m_knots, sizeof(TKnot)); }

void *TKnotRecycler::TakeParam() { return TakeKept(m_params, sizeof(TKnotParam)); }

// ---- TKnotParam ----

QString TKnotParam::AsString() const {
  // m_read is set even by const reads, so CollectUnread counts the parameter as read. A stream
  // comes back as hex text, and no value gives a null QString.
  m_read = true;
  switch (m_kind) {
    case pkString:
      return m_string.ToString();
    case pkOwnStream:
    case pkBorrowedStream: {
      QString hex;
      AppendHex(m_kind == pkOwnStream ? m_stream : *m_borrowed, hex);
      return hex;
    }
    case pkNone:
      break;
  }
  return {};
}

// No value, or a missing hex pair count, leaves Stream as it was. A bad digit clears it. In both
// failing cases the result is false.
bool TKnotParam::ReadStream(QByteArray &Stream) const {
  m_read = true;
  switch (m_kind) {
    case pkNone:
      return true;
    case pkOwnStream:
      Stream = m_stream;
      return true;
    case pkBorrowedStream:
      Stream = *m_borrowed;
      return true;
    case pkString:
      break;
  }
  QStringView text = m_string.View();
  // Two hex digits make one byte, so "0a1b" gives 2 bytes and an odd length cannot be read.
  if (text.size() % 2 != 0) return false;
  QByteArray bytes(text.size() / 2, Qt::Uninitialized);
  const QChar *in = text.data();
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    int high = HexDigit(in[2 * i].unicode());
    int low = HexDigit(in[2 * i + 1].unicode());
    if (high < 0 || low < 0) {
      Stream.clear();
      return false;
    }
    bytes[i] = char(high << 4 | low);
  }
  Stream = std::move(bytes);
  return true;
}

bool TKnotParam::HasValue() const {
  m_read = true;
  return m_kind != pkNone;
}

QString TKnotParam::Path() const {
  QString path = m_owner->Path();
  path += u'.';
  path += m_name.View();
  return path;
}

// Making the name a string gives the parameter something to destroy. Clearing the plain flag makes
// ClearParams run its destructor again.
const QString &TKnotParam::Name() const {
  if (m_name.IsSlice()) m_owner->m_state &= ~TKnot::m_stateParamsPlain;  // made a string now
  return m_name.Text();
}

// m_string and m_stream share storage and are placement-constructed, so the live member must be
// destroyed by hand before the kind changes.
void TKnotParam::SetNone() {
  m_owner->m_state &= ~TKnot::m_stateParamsPlain;
  switch (m_kind) {
    case pkString:
      m_string.~TKnotText();
      break;
    case pkOwnStream:
      m_stream.~QByteArray();
      break;
    case pkBorrowedStream:
    case pkNone:
      break;
  }
  m_kind = pkNone;
}

void TKnotParam::SetString(const QString &Value) {
  QString value = Value;  // taken first: Value may be this parameter's own
  SetNone();
  new (&m_string) TKnotText(value);
  m_kind = pkString;
}

void TKnotParam::SetStream(const QByteArray &Stream) {
  // Copied first for the same reason as SetString: Stream may be this parameter's own m_stream.
  QByteArray copy = Stream;
  SetNone();
  new (&m_stream) QByteArray(std::move(copy));
  m_kind = pkOwnStream;
}

void TKnotParam::SetStreamRef(const QByteArray *Stream) {
  SetNone();
  // Only the pointer is kept, so the caller must keep the array alive for as long as the parameter
  // refers to it.
  m_borrowed = Stream;
  m_kind = pkBorrowedStream;
}

// The name is copied as a string of its own, and a borrowed stream stays borrowed from the same
// array.
void TKnotParam::Assign(const TKnotParam &Source) {
  if (&Source == this) return;
  m_name.Set(Source.m_name.ToString());
  switch (Source.m_kind) {
    case pkNone:
      SetNone();
      break;
    case pkString:
      SetString(Source.m_string.ToString());
      break;
    case pkOwnStream:
      SetStream(Source.m_stream);
      break;
    case pkBorrowedStream:
      SetStreamRef(Source.m_borrowed);
      break;
  }
}

// ---- TKnot: subs ----

TKnot::TKnot(const QString &Name) : m_name(Name) {}

// Sources are shared through Refs, and the last knot that lets go deletes it. The early return
// keeps a reassignment of the same source from dropping its count to zero.
void TKnot::SetSource(TSource *Source) {
  if (Source == m_source) return;
  if (Source) ++Source->Refs;
  if (m_source && --m_source->Refs == 0) delete m_source;
  m_source = Source;
}

TKnot::~TKnot() {
  // TNode detaches the knot and frees its subs without recursion; the slices of the names
  // and values need nothing when they go, so the text may go first.
  ClearParams();
  SetSource(nullptr);
}

// A parameter in m_paramBlock gets only its destructor, because ClearParams frees the block. With
// a recycler, the memory is kept poisoned for reuse. Otherwise it is deleted.
void TKnot::DestroyParam(TKnotParam *Param) {
  if (Param->m_inBlock) {
    Param->~TKnotParam();
  } else if (TKnotRecycler *recycler = t_recycler) {
    Param->~TKnotParam();
    CORVINA_POISON(Param, sizeof(TKnotParam));
    recycler->m_params.push_back(Param);
  } else {
    delete Param;
  }
}

void TKnot::LinkParam(TKnotParam *Param) {
  // Appends at the tail; the m_next of Param is not touched here.
  if (m_lastParam)
    m_lastParam->m_next = Param;
  else
    m_firstParam = Param;
  m_lastParam = Param;
}

void TKnot::ParentChanged() {
  // A knot taken out of its parent keeps the options it had.
  if (auto *parent = static_cast<TKnot *>(Parent())) SetInheritedOptions(parent->m_inherited);
}

TKnot *TKnot::AddKnot(const QString &Name) {
  void *kept = t_recycler ? t_recycler->TakeKnot() : nullptr;
  // Kept memory is reused by constructing in place, which saves a heap allocation per knot during
  // a rebuild.
  auto *knot = kept ? ::new (kept) TKnot(Name) : new TKnot(Name);
  knot->SetParent(this);
  return knot;
}

// Linear search for the first sub of that name, which is also marked read.
TKnot *TKnot::FindKnot(QStringView Name) const {
  for (TNode *n = FirstSub(); n; n = n->Next()) {
    auto *knot = static_cast<TKnot *>(n);
    if (knot->m_name.View() == Name) {
      knot->SetRead(true);
      return knot;
    }
  }
  return nullptr;
}

TKnot *TKnot::FindNextKnot(const TKnot *After, QStringView Name) const {
  // A null After gives null rather than the first match. FindKnot followed by repeated
  // FindNextKnot visits every sub of one name.
  for (TNode *n = After ? After->Next() : nullptr; n; n = n->Next()) {
    auto *knot = static_cast<TKnot *>(n);
    if (knot->m_name.View() == Name) {
      knot->SetRead(true);
      return knot;
    }
  }
  return nullptr;
}

TKnot *TKnot::Knot(const QString &Name) {
  if (TKnot *found = FindKnot(Name)) return found;
  TKnot *knot = AddKnot(Name);
  // A new knot is marked read too, so CollectUnread does not report a knot that reading itself
  // made.
  knot->SetRead(true);
  return knot;
}

// "a.b.c" is taken one step at a time. Without Create, the first missing step gives null; with
// Create, missing knots are made along the way.
TKnot *TKnot::KnotByPath(QStringView Path, bool Create) {
  TKnot *knot = this;
  while (knot) {
    qsizetype dot = Path.indexOf(u'.');
    QStringView step = dot < 0 ? Path : Path.first(dot);
    knot = Create ? knot->Knot(step.toString()) : knot->FindKnot(step);
    if (dot < 0) break;
    Path = Path.sliced(dot + 1);
  }
  return knot;
}

static TKnot *Marked(TNode *Node) {
  auto *knot = static_cast<TKnot *>(Node);
  if (knot) knot->SetRead(true);
  return knot;
}

TKnot *TKnot::FirstKnot() const { return Marked(FirstSub()); }
TKnot *TKnot::LastKnot() const { return Marked(LastSub()); }
TKnot *TKnot::NextKnot() const { return Marked(Next()); }
TKnot *TKnot::PreviousKnot() const { return Marked(Previous()); }
TKnot *TKnot::ParentKnot() const { return Marked(Parent()); }

// ---- TKnot: parameters ----

TKnotParam *TKnot::AppendParam(const QString &Name) {
  // A parameter from the heap or the recycler needs DestroyParam, so ClearParams may no longer
  // skip it.
  m_state &= ~m_stateParamsPlain;
  void *kept = t_recycler ? t_recycler->TakeParam() : nullptr;
  auto *param = kept ? ::new (kept) TKnotParam(this, Name) : new TKnotParam(this, Name);
  LinkParam(param);
  return param;
}

TKnotParam *TKnot::AddParam(const QString &Name) { return AppendParam(Name); }

// Unlinks Param and moves the tail back when it was last. A Param that is not in the list is
// ignored.
void TKnot::RemoveParam(TKnotParam *Param) {
  TKnotParam *previous = nullptr;
  for (TKnotParam *p = m_firstParam; p; previous = p, p = p->m_next) {
    if (p != Param) continue;
    (previous ? previous->m_next : m_firstParam) = p->m_next;
    if (m_lastParam == p) m_lastParam = previous;
    DestroyParam(p);
    return;
  }
}

TKnotParam *TKnot::FindParam(QStringView Name) const {
  // Unlike HasParam, this does not mark read; the Read methods mark read through AsString and
  // ReadStream.
  for (TKnotParam *p = m_firstParam; p; p = p->m_next)
    if (p->m_name.View() == Name) return p;
  return nullptr;
}

bool TKnot::HasParam(QStringView Name) const {
  TKnotParam *param = FindParam(Name);
  if (param) param->m_read = true;
  return param;
}

TKnotParam *TKnot::ParamByName(const QString &Name) {
  // Without koUniqueParams, every write appends. Writing "x" twice then leaves two "x" parameters,
  // and reads find the first.
  if (EffectiveOptions() & koUniqueParams)
    if (TKnotParam *found = FindParam(Name)) return found;
  return AppendParam(Name);
}

QString TKnot::ReadString(QStringView Name, const QString &Default) const {
  TKnotParam *param = FindParam(Name);
  return param ? param->AsString() : Default;
}

int TKnot::ReadInteger(QStringView Name, int Default, int Min, int Max) const {
  TKnotParam *param = FindParam(Name);
  int value;
  if (!param || !ParseInt32(param->AsString(), value)) return Default;
  // Min equal to Max turns the range check off. With Min 1 and Max 10, a stored 11 gives Default.
  if (Max != Min && (value < Min || value > Max)) return Default;
  return value;
}

bool TKnot::ReadBoolean(QStringView Name, bool Default) const {
  TKnotParam *param = FindParam(Name);
  if (!param) return Default;
  QString text = param->AsString();
  // Only "1" and "0" count. "true" or "" gives Default.
  if (text == u"1") return true;
  if (text == u"0") return false;
  return Default;
}

bool TKnot::ReadStream(QStringView Name, QByteArray &Stream) const {
  TKnotParam *param = FindParam(Name);
  // A missing parameter counts as success and leaves Stream as it was.
  return param ? param->ReadStream(Stream) : true;
}

void TKnot::WriteString(const QString &Name, const QString &Value) {
  ParamByName(Name)->SetString(Value);
}

void TKnot::WriteInteger(const QString &Name, int Value) {
  WriteString(Name, QString::number(Value));
}

void TKnot::WriteBoolean(const QString &Name, bool Value) {
  WriteString(Name, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TKnot::WriteStream(const QString &Name, const QByteArray &Stream) {
  ParamByName(Name)->SetStream(Stream);
}

void TKnot::WriteStreamRef(const QString &Name, const QByteArray *Stream) {
  ParamByName(Name)->SetStreamRef(Stream);
}

// ---- TKnot: whole-tree operations ----

namespace {

// Pre-order successor of Node within the subtree of Top; SkipSubs steps over Node's subs.
TNode *NextWithin(TNode *Node, const TNode *Top, bool SkipSubs) {
  // Pre-order: first the first sub, otherwise climb until a knot has a next sibling. Reaching Top
  // ends the walk, so siblings of Top are never visited.
  if (!SkipSubs && Node->FirstSub()) return Node->FirstSub();
  while (Node != Top && !Node->Next()) Node = Node->Parent();
  return Node == Top ? nullptr : Node->Next();
}

}  // namespace

void TKnot::AssignParams(const TKnot &Source) {
  if (&Source == this) return;
  // Collected first: Source may be a descendant whose parameters ClearParams leaves alone,
  // but a borrowed stream of this knot must be copied before it goes.
  TKnot copy;
  for (TKnotParam *p = Source.m_firstParam; p; p = p->m_next)
    copy.AppendParam(QString())->Assign(*p);
  ClearParams();
  // The copied parameters change owner. Emptying copy below keeps its destructor from destroying
  // them.
  m_firstParam = copy.m_firstParam;
  m_lastParam = copy.m_lastParam;
  for (TKnotParam *p = m_firstParam; p; p = p->m_next) p->m_owner = this;
  copy.m_firstParam = copy.m_lastParam = nullptr;
}

void TKnot::AssignKnots(const TKnot &Source) {
  // Copied into a detached holder first: Source may lie inside this knot's subs. The walk is
  // pre-order without recursion; parentCopy is the copy of the visited knot's parent.
  TKnot holder;
  TKnot *parentCopy = &holder;
  const TNode *n = Source.FirstSub();
  while (n) {
    auto *from = static_cast<const TKnot *>(n);
    TKnot *copy = parentCopy->AddKnot(from->m_name.ToString());
    // Only the name, m_local, m_excluded, parameters and subs are copied; source and inherited
    // options are not.
    copy->m_local = from->m_local;
    copy->m_excluded = from->m_excluded;
    copy->AssignParams(*from);
    if (n->FirstSub()) {
      parentCopy = copy;
      n = n->FirstSub();
      continue;
    }
    // parentCopy climbs in step with n, so it stays the copy of the parent of the next knot
    // visited.
    while (n && !n->Next()) {
      n = n->Parent();
      if (n == &Source)
        n = nullptr;
      else
        parentCopy = static_cast<TKnot *>(parentCopy->Parent());
    }
    if (n) n = n->Next();
  }
  // Subs of holder move over in order. ParentChanged then gives each one this knot's inherited
  // options.
  ClearKnots();
  while (TNode *sub = holder.FirstSub()) sub->SetParent(this);
}

void TKnot::Assign(const TKnot &Source) {
  if (&Source == this) return;
  m_name.Set(Source.m_name.ToString());
  m_local = Source.m_local;
  m_excluded = Source.m_excluded;
  AssignParams(Source);
  AssignKnots(Source);
}

void TKnot::ClearParams() {
  // A plain list needs no destructors, so the walk is skipped. The block is freed only when it is
  // not inline.
  if (!(m_state & m_stateParamsPlain)) {
    for (TKnotParam *p = m_firstParam; p;) {
      TKnotParam *next = p->m_next;
      DestroyParam(p);
      p = next;
    }
  }
  m_firstParam = m_lastParam = nullptr;
  if (!(m_state & m_stateInlineParams)) ::operator delete(m_paramBlock);
  m_paramBlock = nullptr;
  m_state &= ~(m_stateInlineParams | m_stateParamsPlain);
}

void TKnot::ClearKnots() {
  TKnotRecycler *recycler = t_recycler;
  if (!recycler) {
    while (TNode *sub = LastSub()) delete sub;
    return;
  }
  // Leaves first, so that each knot is destroyed without subs (its destructor takes it out
  // of its parent) and its memory is kept whole.
  while (TNode *n = LastSub()) {
    while (n->LastSub()) n = n->LastSub();
    auto *knot = static_cast<TKnot *>(n);
    knot->~TKnot();
    CORVINA_POISON(knot, sizeof(TKnot));
    recycler->m_knots.push_back(knot);
  }
}

void TKnot::Clear() {
  m_name.Set(QString());
  m_local = 0;
  m_excluded = 0;
  ClearParams();
  ClearKnots();
  SetSource(nullptr);
  m_state = 0;
}

qsizetype TKnot::SourceLength() const { return m_source ? m_source->Text.size() : 0; }

bool TKnot::IsEmpty() const {
  // Empty when no knot of the subtree has parameters and no koList knot has subs; the
  // subs of a koList knot need not be looked into, since having any decides.
  for (const TNode *n = this; n; n = NextWithin(const_cast<TNode *>(n), this, false)) {
    auto *knot = static_cast<const TKnot *>(n);
    // Parameters, or a deferred knot, make the subtree non-empty at once.
    if (knot->m_firstParam || knot->IsDeferred()) return false;
    if ((knot->EffectiveOptions() & koList) && knot->FirstSub()) return false;
  }
  return true;
}

// The chain runs from this knot up to the root, and the path is built from the root down. A sub of
// a koList knot gets its 1-based position, for example "doc.items.item[3]".
QString TKnot::Path() const {
  std::vector<const TKnot *> chain;
  for (const TNode *n = this; n; n = n->Parent()) chain.push_back(static_cast<const TKnot *>(n));
  QString path = chain.back()->m_name.View().toString();
  for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) {
    const TKnot *knot = *it;
    path += u'.';
    path += knot->m_name.View();
    if (static_cast<const TKnot *>(knot->Parent())->EffectiveOptions() & koList)
      path += u'[' + QString::number(knot->IndexInParent() + 1) + u']';
  }
  return path;
}

bool TKnot::CollectUnread(std::vector<TKnot *> &Knots, std::vector<TKnotParam *> &Params) const {
  size_t knots = Knots.size();
  size_t params = Params.size();
  for (TNode *n = const_cast<TKnot *>(this); n;) {
    auto *knot = static_cast<TKnot *>(n);
    // The knot asked is always treated as read. An unread knot below it is reported whole, and its
    // subtree is skipped.
    bool unread = knot != this && !knot->IsRead();
    if (unread) {
      Knots.push_back(knot);
    } else {
      for (TKnotParam *p = knot->m_firstParam; p; p = p->m_next)
        if (!p->m_read) Params.push_back(p);
    }
    n = NextWithin(n, this, unread);
  }
  // The vectors are appended to, not cleared, so the result only says whether this call added
  // anything.
  return Knots.size() != knots || Params.size() != params;
}

void TKnot::MarkRead(bool Flag) const {
  for (TNode *n = const_cast<TKnot *>(this); n; n = NextWithin(n, this, false)) {
    auto *knot = static_cast<TKnot *>(n);
    knot->SetRead(Flag);
    for (TKnotParam *p = knot->m_firstParam; p; p = p->m_next) p->m_read = Flag;
  }
}

void TKnot::SetInheritedOptions(uint16_t Options) {
  // When the options are already held, the early return keeps whole subtrees from being walked
  // again.
  if (m_inherited == Options) return;
  // Every sub holds its parent's inherited options, so a sub that already holds them has a
  // subtree that holds them too.
  m_inherited = Options;
  for (TNode *n = FirstSub(); n;) {
    auto *knot = static_cast<TKnot *>(n);
    bool same = knot->m_inherited == Options;
    knot->m_inherited = Options;
    // A sub that already held the options is stepped over together with its subtree.
    n = NextWithin(n, this, same);
  }
}

// ---- TKnot: files and streams ----

void TKnot::LoadFromFile(const QString &FileName) {
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly)) {
    // A missing file gets the localized message; any other open failure gets the system's reason.
    if (!QFileInfo::exists(FileName)) throw EError(FileNotFoundText(FileName));
    throw EError(QStringLiteral("Cannot open file %1: %2").arg(FileName, file.errorString()));
  }
  QByteArray bytes = file.readAll();
  // readAll can return short data on an error, so the error is checked before parsing.
  if (file.error() != QFileDevice::NoError)
    throw EError(QStringLiteral("Cannot read file %1: %2").arg(FileName, file.errorString()));
  LoadFromBytes(bytes);
}

// Unlike LoadFromFile, a read failure here is not checked.
void TKnot::LoadFromStream(QIODevice &Stream) { LoadFromBytes(Stream.readAll()); }

void TKnot::LoadFromBytes(const QByteArray &Bytes) { LoadFromText(DecodeText(Bytes)); }

QByteArray TKnot::SaveToBytes(TTextEncoding Encoding, TKnotProducer *Producer) const {
  return EncodeText(SaveToText(Producer), Encoding);
}

void TKnot::SaveToStream(QIODevice &Stream, TTextEncoding Encoding, TKnotProducer *Producer) const {
  QByteArray bytes = SaveToBytes(Encoding, Producer);
  // A short write raises EError with the device's reason.
  if (Stream.write(bytes) != bytes.size())
    throw EError(QStringLiteral("Cannot write: %1").arg(Stream.errorString()));
}

void TKnot::SaveToFile(const QString &FileName, TTextEncoding Encoding) const {
  const QByteArray bytes = SaveToBytes(Encoding);
  // The bytes are encoded before the file is touched, so an encoding step cannot leave a
  // half-written file.
  SafeReplaceFile(FileName, [&](QIODevice &Device) { Device.write(bytes); });
}

}  // namespace corvina
