// SPDX-License-Identifier: MIT
// The knot tree: named nodes with named parameters, read and written as lenient XML-like text.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

#include "foundation/node.h"
#include "foundation/text_encoding.h"

class QIODevice;

namespace corvina {

class TCodeWriter;
class TKnot;

// Fills deferred knots while a tree is written (TKnot::SetDeferred): Produce when the writer
// reaches the knot, before anything of it is written; Written once its end is written, when
// the producer may empty it again. The tree between them belongs to the writer's thread.
class TKnotProducer {
 public:
  virtual ~TKnotProducer() = default;
  virtual void Produce(TKnot &Knot) = 0;
  virtual void Written(TKnot &Knot) = 0;
};

// Keeps the memory of the knots and parameters that ClearKnots and ClearParams free on its
// thread while it lives, and hands it to the knots and parameters AddKnot and AddParam make
// there: a writer that fills, writes and empties the knot of each record in turn (a save of a
// large database) allocates a record's knots once instead of once a record. Recyclers nest;
// the innermost serves. What it keeps is freed with it.
class TKnotRecycler {
 public:
  TKnotRecycler();
  ~TKnotRecycler();
  TKnotRecycler(const TKnotRecycler &) = delete;
  TKnotRecycler &operator=(const TKnotRecycler &) = delete;

  // The recycler serving this thread, or none.
  static TKnotRecycler *Current();
  size_t KeptKnots() const { return m_knots.size(); }
  size_t KeptParams() const { return m_params.size(); }

 private:
  friend class TKnot;
  // Memory of a destroyed knot or parameter (its destructor has run), or none.
  void *TakeKnot();
  void *TakeParam();

  TKnotRecycler *m_previous;
  std::vector<void *> m_knots;
  std::vector<void *> m_params;
};

// Option bits of a knot. Callers combine them as numbers, so the values are fixed.
constexpr uint16_t koList = 0x01;          // subs are list items: paths index them, "[n]"
constexpr uint16_t koUniqueParams = 0x02;  // writing a parameter replaces the first of that name
constexpr uint16_t koSkipEmpty = 0x04;     // empty subs are left out when written
constexpr uint16_t koUnquoted = 0x08;      // values that need no quotes are written without
constexpr uint16_t koNoIndent = 0x10;      // lines begun while writing the knot get no indent
constexpr uint16_t koNoLineBreaks = 0x20;  // no line breaks while writing the knot
constexpr uint16_t koSameLine = 0x40;      // no line break between the previous sibling and it
constexpr uint16_t koRaw = 0x80;           // values written raw (quotes doubled), not as entities

enum class TKnotParamKind {
  pkNone,           // a name without a value
  pkString,         // a text value
  pkOwnStream,      // the knot's own copy of binary data
  pkBorrowedStream  // binary data the caller keeps alive until the knot has been written
};
using enum TKnotParamKind;

// Text of a knot tree that is either a string of its own or a slice of the text the knot was
// read from. A slice is held as a QString over raw data (no allocation, no counting) and is
// never handed out as it is: Text() first turns it into a string of its own, ToString()
// copies it. Reading a document therefore costs no string per name or value.
class TKnotText {
 public:
  TKnotText() = default;
  explicit TKnotText(const QString &Text) : m_text(Text) {}
  explicit TKnotText(QString &&Text) : m_text(std::move(Text)) {}
  // Slice must outlive this text: the knot keeps the text it was read from.
  explicit TKnotText(QStringView Slice) : m_text(RawString(Slice)) {}
  TKnotText(const TKnotText &) = delete;
  TKnotText &operator=(const TKnotText &) = delete;
  void Set(const QString &Text) { m_text = Text; }
  void SetSlice(QStringView Slice) { m_text = RawString(Slice); }
  QStringView View() const { return m_text; }
  bool IsSlice() const { return m_text.capacity() == 0 && !m_text.isEmpty(); }
  QString ToString() const { return IsSlice() ? View().toString() : m_text; }
  const QString &Text() const {
    if (IsSlice()) m_text = View().toString();
    return m_text;
  }

 private:
  // A string over Slice without a header of its own, as QString::fromRawData makes it.
  static QString RawString(QStringView Slice) {
    return QString(
        QString::DataPointer(nullptr, const_cast<char16_t *>(Slice.utf16()), Slice.size()));
  }
  // Raw data and static literals both have no capacity: a literal is copied once too.
  mutable QString m_text;
};

// A named value of a knot. Parameters form a singly linked list in insertion order; the
// knot owns them. Reading the value (AsString, ReadStream, HasValue) sets the read flag,
// which is bookkeeping and so may change on a const parameter.
class TKnotParam {
 public:
  TKnotParam(const TKnotParam &) = delete;
  TKnotParam &operator=(const TKnotParam &) = delete;

  TKnot *Owner() const { return m_owner; }
  TKnotParam *NextParam() const { return m_next; }
  const QString &Name() const;
  bool IsRead() const { return m_read; }
  void SetRead(bool Read) const { m_read = Read; }
  TKnotParamKind Kind() const { return m_kind; }

  // The text value; a stream as hexadecimal (two upper-case digits per byte); empty for
  // pkNone. Marks the parameter read.
  QString AsString() const;
  // Text as hexadecimal: an even length fills Stream (both digit cases), false with Stream
  // emptied when a digit pair does not convert; an odd length gives false and leaves Stream
  // alone. Streams are copied into Stream. pkNone: true, Stream untouched. Marks read.
  bool ReadStream(QByteArray &Stream) const;
  bool HasValue() const;
  // The owner's path, ".", and the name.
  QString Path() const;

  void SetString(const QString &Value);
  // An own copy of Stream (QByteArray shares its data until either side changes).
  void SetStream(const QByteArray &Stream);
  // A borrowed stream: read when the knot is written, so it must outlive that.
  void SetStreamRef(const QByteArray *Stream);
  void SetNone();
  // Copies the name and the value; a borrowed stream stays borrowed (the same stream).
  void Assign(const TKnotParam &Source);

 private:
  friend class TKnot;
  friend class TKnotReader;
  friend class TKnotWriter;
  TKnotParam(TKnot *Owner, const QString &Name) : m_owner(Owner), m_name(Name) {}
  // Parameters of the owner's block, named by a slice of the text it was read from: without a
  // value, with a slice of that text, or with a value of their own.
  TKnotParam(TKnot *Owner, QStringView Name) : m_owner(Owner), m_name(Name), m_inBlock(true) {}
  TKnotParam(TKnot *Owner, QStringView Name, QStringView Value)
      : m_owner(Owner), m_name(Name), m_string(Value), m_kind(pkString), m_inBlock(true) {}
  TKnotParam(TKnot *Owner, QStringView Name, QString &&Value)
      : m_owner(Owner),
        m_name(Name),
        m_string(std::move(Value)),
        m_kind(pkString),
        m_inBlock(true) {}
  ~TKnotParam() { SetNone(); }

  TKnot *m_owner;
  TKnotParam *m_next = nullptr;
  TKnotText m_name;
  // The value; the kind tells which member is alive.
  union {
    TKnotText m_string;            // pkString
    QByteArray m_stream;           // pkOwnStream
    const QByteArray *m_borrowed;  // pkBorrowedStream
  };
  TKnotParamKind m_kind = pkNone;
  mutable bool m_read = false;
  bool m_inBlock = false;  // lives in the owner's parameter block rather than on its own
};

// A node of the stored tree. Its subs are knots. Every operation that hands a knot or a
// parameter value to a reader marks it read (FindParam alone does not), so that a loader can
// report what nobody consulted (CollectUnread). The read and corrupt bits are bookkeeping
// and may change through a const knot.
class TKnot : public TNode {
 public:
  explicit TKnot(const QString &Name = {});
  ~TKnot() override;
  // A knot may be allocated with room for its parameters behind it; freeing it frees all.
  static void *operator new(size_t Size) { return ::operator new(Size); }
  static void operator delete(void *Knot) { ::operator delete(Knot); }

  // Takes the new parent's inherited options.
  void ParentChanged() override;

  const QString &Name() const { return m_name.Text(); }
  // The name without making a string of a slice of the text the knot was read from.
  QStringView NameView() const { return m_name.View(); }
  void SetName(const QString &Name) { m_name.Set(Name); }

  // Subs.
  TKnot *AddKnot(const QString &Name);  // appended, not marked read
  TKnot *FindKnot(QStringView Name) const;
  TKnot *FindNextKnot(const TKnot *After, QStringView Name) const;
  // FindKnot, else AddKnot with the new knot marked read.
  TKnot *Knot(const QString &Name);
  // Descends along a "."-separated path: Create uses Knot for each step, else FindKnot, and
  // a missing step gives null.
  TKnot *KnotByPath(QStringView Path, bool Create);
  TKnot *FirstKnot() const;  // the links, each marking the knot it returns read
  TKnot *LastKnot() const;
  TKnot *NextKnot() const;
  TKnot *PreviousKnot() const;
  TKnot *ParentKnot() const;

  // Parameters.
  TKnotParam *FirstParam() const { return m_firstParam; }
  TKnotParam *FindParam(QStringView Name) const;  // does not mark read
  bool HasParam(QStringView Name) const;          // marks the found parameter read
  // With koUniqueParams in effect the first parameter of that name (or a new one); without
  // it always a new parameter appended.
  TKnotParam *ParamByName(const QString &Name);
  TKnotParam *AddParam(const QString &Name);
  void RemoveParam(TKnotParam *Param);

  // Typed accessors. Missing parameters give the default; a pkNone parameter reads as "".
  QString ReadString(QStringView Name, const QString &Default = {}) const;
  // A signed 32-bit decimal; unparsable text gives Default, and so does a number outside
  // Min..Max when Max differs from Min.
  int ReadInteger(QStringView Name, int Default, int Min = 0, int Max = 0) const;
  // "1" true, "0" false, anything else Default.
  bool ReadBoolean(QStringView Name, bool Default) const;
  // True when the parameter is missing (Stream untouched), else TKnotParam::ReadStream.
  bool ReadStream(QStringView Name, QByteArray &Stream) const;
  void WriteString(const QString &Name, const QString &Value);
  void WriteInteger(const QString &Name, int Value);
  void WriteBoolean(const QString &Name, bool Value);
  void WriteStream(const QString &Name, const QByteArray &Stream);
  void WriteStreamRef(const QString &Name, const QByteArray *Stream);

  // Name, local and excluded options, parameters and a deep copy of the subs; read flags are
  // not copied. Source may be anywhere, even inside this knot.
  void Assign(const TKnot &Source);
  void AssignParams(const TKnot &Source);
  void AssignKnots(const TKnot &Source);
  // Empties name, local and excluded options, parameters and subs; clears read and corrupt.
  void Clear();
  void ClearParams();
  void ClearKnots();
  // No parameters and, with koList, no subs, else every sub empty; a deferred knot anywhere
  // counts as holding something.
  bool IsEmpty() const;
  // The length of the text the knot was read from; 0 for a knot made rather than read.
  qsizetype SourceLength() const;
  // The root's name, then "." and each name down to this knot; a sub of a koList knot
  // carries its 1-based position: "Doc.Rows.Row[2]".
  QString Path() const;

  // Appends the knots nobody read (without looking inside them) and the unread parameters
  // of the knots that were read, starting with this knot's parameters. True when any.
  bool CollectUnread(std::vector<TKnot *> &Knots, std::vector<TKnotParam *> &Params) const;
  // Sets or clears the read bit of the knot, its parameters and all descendants.
  void MarkRead(bool Flag = true) const;
  bool IsRead() const { return m_state & m_stateRead; }
  void SetRead(bool Read) const {
    m_state = Read ? uint8_t(m_state | m_stateRead) : uint8_t(m_state & ~m_stateRead);
  }
  bool IsCorrupt() const { return m_state & m_stateCorrupt; }
  // A deferred knot is filled by the producer handed to the writer (TKnotProducer) only when
  // the writer reaches it, so a tree that is only built to be written never holds all of
  // itself at once. Until then it counts as holding something; writing it without a
  // producer raises EError rather than losing what it stands for.
  bool IsDeferred() const { return m_state & m_stateDeferred; }
  void SetDeferred(bool Deferred) {
    m_state = Deferred ? uint8_t(m_state | m_stateDeferred) : uint8_t(m_state & ~m_stateDeferred);
  }

  // Inherited options pass down to every sub; local ones hold for this knot only; excluded
  // ones remove inherited bits for this knot only.
  uint16_t InheritedOptions() const { return m_inherited; }
  void SetInheritedOptions(uint16_t Options);
  uint16_t LocalOptions() const { return m_local; }
  void SetLocalOptions(uint16_t Options) { m_local = Options; }
  uint16_t ExcludedOptions() const { return m_excluded; }
  void SetExcludedOptions(uint16_t Options) { m_excluded = Options; }
  uint16_t EffectiveOptions() const { return uint16_t((m_inherited & ~m_excluded) | m_local); }

  // Reading. Malformed text never raises: the knot is marked corrupt and keeps what was read.
  // LoadFromFile raises EError when the file is missing ("File not found: %1") or unreadable.
  void LoadFromFile(const QString &FileName);
  void LoadFromStream(QIODevice &Stream);       // from the current position to the end
  void LoadFromBytes(const QByteArray &Bytes);  // byte-order mark decides the encoding
  // The knots read keep a reference to Text (shared, not copied): their values are slices
  // of it until they change.
  void LoadFromText(const QString &Text);
  void LoadFromText(QStringView Text) { LoadFromText(Text.toString()); }

  // Writing. Raises EError when the file or device cannot be written. Producer fills the
  // deferred knots of the tree (none: a deferred knot raises EError).
  void SaveToFile(const QString &FileName, TTextEncoding Encoding = TTextEncoding::Ansi) const;
  void SaveToStream(QIODevice &Stream, TTextEncoding Encoding = TTextEncoding::Ansi,
                    TKnotProducer *Producer = nullptr) const;
  QByteArray SaveToBytes(TTextEncoding Encoding = TTextEncoding::Ansi,
                         TKnotProducer *Producer = nullptr) const;
  QString SaveToText(TKnotProducer *Producer = nullptr) const;  // CR LF after every line
  void WriteTo(TCodeWriter &Writer, TKnotProducer *Producer = nullptr) const;

 private:
  friend class TKnotParam;
  friend class TKnotReader;
  friend class TKnotWriter;
  static constexpr uint8_t m_stateRead = 0x01;
  static constexpr uint8_t m_stateCorrupt = 0x02;
  static constexpr uint8_t m_stateEmpty = 0x04;  // scratch of the writer: IsEmpty, precomputed
  // The parameter block shares the knot's own allocation (made so by the reader).
  static constexpr uint8_t m_stateInlineParams = 0x08;
  // Every parameter is in the block and holds nothing of its own (names and values are
  // slices), so none needs its destructor. Anything that changes a parameter clears it.
  static constexpr uint8_t m_stateParamsPlain = 0x10;
  static constexpr uint8_t m_stateDeferred = 0x20;  // filled by a producer when written

  // The text that knots read from it point into (names and values are slices of it), shared
  // by them. Counted without atomic operations: the knots of one tree, and those detached
  // from it, belong to one thread at a time.
  struct TSource {
    QString Text;
    int Refs = 0;
  };
  void SetSource(TSource *Source);

  TKnotParam *AppendParam(const QString &Name);
  void LinkParam(TKnotParam *Param);
  static void DestroyParam(TKnotParam *Param);

  TKnotText m_name;
  TKnotParam *m_firstParam = nullptr;
  TKnotParam *m_lastParam = nullptr;  // for appending in constant time
  // The parameters read from text are made in one block; each is destroyed in place when
  // removed, and the block is freed with the knot or when all parameters go.
  TKnotParam *m_paramBlock = nullptr;
  TSource *m_source = nullptr;
  uint16_t m_inherited = 0;
  uint16_t m_excluded = 0;
  uint16_t m_local = 0;
  mutable uint8_t m_state = 0;
};

}  // namespace corvina
