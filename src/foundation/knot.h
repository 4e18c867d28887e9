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

// A named value of a knot. Parameters form a singly linked list in insertion order; the
// knot owns them. Reading the value (AsString, ReadStream, HasValue) sets the read flag,
// which is bookkeeping and so may change on a const parameter.
class TKnotParam {
 public:
  TKnotParam(const TKnotParam &) = delete;
  TKnotParam &operator=(const TKnotParam &) = delete;

  TKnot *Owner() const { return m_owner; }
  TKnotParam *NextParam() const { return m_next; }
  const QString &Name() const { return m_name; }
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
  TKnotParam(TKnot *Owner, QString Name) : m_owner(Owner), m_name(std::move(Name)) {}
  ~TKnotParam() = default;

  TKnot *m_owner;
  TKnotParam *m_next = nullptr;
  QString m_name;
  mutable bool m_read = false;
  TKnotParamKind m_kind = pkNone;
  QString m_string;                       // pkString
  QByteArray m_stream;                    // pkOwnStream
  const QByteArray *m_borrowed = nullptr;  // pkBorrowedStream
};

// A node of the stored tree. Its subs are knots. Every operation that hands a knot or a
// parameter value to a reader marks it read (FindParam alone does not), so that a loader can
// report what nobody consulted (CollectUnread). The read and corrupt bits are bookkeeping
// and may change through a const knot.
class TKnot : public TNode {
 public:
  explicit TKnot(const QString &Name = {});
  ~TKnot() override;

  // Takes the new parent's inherited options.
  void ParentChanged() override;

  const QString &Name() const { return m_name; }
  void SetName(const QString &Name) { m_name = Name; }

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
  // No parameters and, with koList, no subs, else every sub empty.
  bool IsEmpty() const;
  // The root's name, then "." and each name down to this knot; a sub of a koList knot
  // carries its 1-based position: "Doc.Rows.Row[2]".
  QString Path() const;

  // Appends the knots nobody read (without looking inside them) and the unread parameters
  // of the knots that were read, starting with this knot's parameters. True when any.
  bool CollectUnread(std::vector<TKnot *> &Knots, std::vector<TKnotParam *> &Params) const;
  // Sets or clears the read bit of the knot, its parameters and all descendants.
  void MarkRead(bool Flag = true) const;
  bool IsRead() const { return m_state & m_stateRead; }
  void SetRead(bool Read) const;
  bool IsCorrupt() const { return m_state & m_stateCorrupt; }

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
  void LoadFromStream(QIODevice &Stream);           // from the current position to the end
  void LoadFromBytes(const QByteArray &Bytes);      // byte-order mark decides the encoding
  void LoadFromText(QStringView Text);

  // Writing. Raises EError when the file or device cannot be written.
  void SaveToFile(const QString &FileName, TTextEncoding Encoding = TTextEncoding::Ansi) const;
  void SaveToStream(QIODevice &Stream, TTextEncoding Encoding = TTextEncoding::Ansi) const;
  QByteArray SaveToBytes(TTextEncoding Encoding = TTextEncoding::Ansi) const;
  QString SaveToText() const;  // CR LF after every line
  void WriteTo(TCodeWriter &Writer) const;

 private:
  friend class TKnotParam;
  friend class TKnotReader;
  friend class TKnotWriter;
  static constexpr uint8_t m_stateRead = 0x01;
  static constexpr uint8_t m_stateCorrupt = 0x02;
  static constexpr uint8_t m_stateEmpty = 0x04;  // scratch of the writer: IsEmpty, precomputed

  TKnotParam *AppendParam(QString Name);

  QString m_name;
  TKnotParam *m_firstParam = nullptr;
  TKnotParam *m_lastParam = nullptr;  // for appending in constant time
  uint16_t m_inherited = 0;
  uint16_t m_excluded = 0;
  uint16_t m_local = 0;
  mutable uint8_t m_state = 0;
};

}  // namespace corvina
