// SPDX-License-Identifier: MIT
// The undoable changes of a data element: new data, a new format, the outside-editing mode.
#pragma once

#include <QByteArray>
#include <QString>

#include "model/scheme_operations.h"

namespace corvina {

class TCustomDataElement;

// Remembers the old type and the old value (zlib-compressed) when it runs and restores both
// when undone. A stored value that was not hexadecimal is remembered as its text.
class TCustomDataChangeOperation : public TElementOperation {
 public:
  explicit TCustomDataChangeOperation(TCustomDataElement *Element);

  void DoOn(TElement *Element) override;
  void UndoOn(TElement *Element) override;

 private:
  QString m_oldType;
  QByteArray m_oldValue;  // compressed
  QString m_oldUnreadable;
};

// Replaces type and value; the new value is kept compressed in the operation.
class TDataNewDataOperation : public TCustomDataChangeOperation {
 public:
  TDataNewDataOperation(TCustomDataElement *Element, const QString &Type, const QByteArray &Value);

  void DoOn(TElement *Element) override;

 private:
  QString m_newType;
  QByteArray m_newValue;  // compressed
};

// Converts the value to a type code (BMP, ICO, CUR, JPEG, GIF, PNG). The conversion runs
// once; redoing it puts back the bytes it made.
class TDataNewDataFormatOperation : public TCustomDataChangeOperation {
 public:
  TDataNewDataFormatOperation(TCustomDataElement *Element, int Code);

  void DoOn(TElement *Element) override;

 private:
  int m_code;
  bool m_converted = false;
  QString m_newType;
  QByteArray m_newValue;  // compressed
};

// Sets the outside-editing file name; an empty name ends the mode. Ending it keeps the
// file's bytes (compressed) and deletes the file when this process created it; undoing
// the end writes those bytes to a new file of the program's own making, so the restored
// mode never names a deleted file.
class TDataExternalEditingModeOperation : public TElementOperation {
 public:
  TDataExternalEditingModeOperation(TCustomDataElement *Element, const QString &FileName);

  void DoOn(TElement *Element) override;
  void UndoOn(TElement *Element) override;

 private:
  QString m_newName;
  QString m_oldName;
  bool m_keptFile = false;
  QByteArray m_fileBytes;  // compressed
};

// The operations' buffers.
QByteArray CompressData(const QByteArray &Bytes);
QByteArray DecompressData(const QByteArray &Stream);

}  // namespace corvina
