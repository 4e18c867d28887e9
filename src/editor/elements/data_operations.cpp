// SPDX-License-Identifier: MIT
// The undoable changes of a data element, their buffers kept zlib-compressed.
#include "editor/elements/data_operations.h"

#include <QFile>
#include <limits>

#include "editor/elements/data_elements.h"
#include "editor/elements/outside_editing.h"
#include "model/busy_cursor.h"
#include "model/zlib_buffers.h"

namespace corvina {

// A thin wrapper, so every buffer the operations keep goes through the same compression call as
// the one DecompressData reverses.
QByteArray CompressData(const QByteArray &Bytes) { return ZlibCompress(Bytes); }

QByteArray DecompressData(const QByteArray &Stream) {
  // On failure the stream may leave out partly filled or empty, and that is what the caller gets;
  // no error is reported here.
  QByteArray out;
  // The operations' own streams: no cap beyond what memory allows.
  ZlibDecompress(Stream, std::numeric_limits<qsizetype>::max(), out);
  return out;
}

// TCustomDataChangeOperation

TCustomDataChangeOperation::TCustomDataChangeOperation(TCustomDataElement *Element)
    : TElementOperation(Element, true) {}

// The subclasses call this before they write anything, so the snapshot is always the state before
// this operation's change.
void TCustomDataChangeOperation::DoOn(TElement *Element) {
  TElementOperation::DoOn(Element);
  auto *data = dynamic_cast<TCustomDataElement *>(Element);
  // For elements that are not data elements, nothing is recorded, and UndoOn skips them the same
  // way.
  if (!data) return;
  m_oldType = data->Type();
  m_oldValue = CompressData(data->Value());
  // The unreadable text is kept apart from the value; UndoOn puts it back only when it is
  // non-empty.
  m_oldUnreadable = data->UnreadableValue();
}

void TCustomDataChangeOperation::UndoOn(TElement *Element) {
  TElementOperation::UndoOn(Element);
  auto *data = dynamic_cast<TCustomDataElement *>(Element);
  if (!data) return;
  // The type and value go back first, and the unreadable text is laid on afterwards, so it is the
  // last thing set.
  data->SetData(m_oldType, DecompressData(m_oldValue));
  if (!m_oldUnreadable.isEmpty()) data->RestoreUnreadableValue(m_oldUnreadable);
}

// TDataNewDataOperation

TDataNewDataOperation::TDataNewDataOperation(TCustomDataElement *Element, const QString &Type,
                                             const QByteArray &Value)
    : TCustomDataChangeOperation(Element), m_newType(Type), m_newValue(CompressData(Value)) {}

void TDataNewDataOperation::DoOn(TElement *Element) {
  TCustomDataChangeOperation::DoOn(Element);
  // The stored copy is decompressed on each DoOn, so a redo sets the same bytes as the first run.
  if (auto *data = dynamic_cast<TCustomDataElement *>(Element))
    data->SetData(m_newType, DecompressData(m_newValue));
}

// TDataNewDataFormatOperation

TDataNewDataFormatOperation::TDataNewDataFormatOperation(TCustomDataElement *Element, int Code)
    : TCustomDataChangeOperation(Element), m_code(Code) {}

void TDataNewDataFormatOperation::DoOn(TElement *Element) {
  TCustomDataChangeOperation::DoOn(Element);
  auto *data = dynamic_cast<TCustomDataElement *>(Element);
  if (!data) return;
  // ConvertedData fills m_newType and the bytes only on the first successful run; later redos
  // reuse what was stored.
  if (!m_converted) {
    TBusyCursor busy;
    QByteArray bytes;
    // If the conversion fails, the element is left untouched and m_converted stays false, so the
    // next DoOn tries again; the old state was still recorded by the base call.
    if (!data->ConvertedData(m_code, m_newType, bytes)) return;
    m_newValue = CompressData(bytes);
    m_converted = true;
  }
  data->SetData(m_newType, DecompressData(m_newValue));
}

// TDataExternalEditingModeOperation

TDataExternalEditingModeOperation::TDataExternalEditingModeOperation(TCustomDataElement *Element,
                                                                     const QString &FileName)
    : TElementOperation(Element, true), m_newName(FileName) {}

void TDataExternalEditingModeOperation::DoOn(TElement *Element) {
  TElementOperation::DoOn(Element);
  auto *data = dynamic_cast<TCustomDataElement *>(Element);
  if (!data) return;
  // The old name is re-read on every DoOn, and m_keptFile is reset, so a redo never reuses bytes
  // from an earlier run.
  m_oldName = data->ExternalEditingFileName();
  m_keptFile = false;
  // Bytes are kept only when the mode ends (empty new name) while a file was named.
  if (m_newName.isEmpty() && !m_oldName.isEmpty()) {
    QFile file(m_oldName);
    // If the file cannot be opened, no bytes are kept, yet DeleteOwnEditingFile is still called;
    // undo then restores the old name as it stands.
    if (file.open(QIODevice::ReadOnly)) {
      m_fileBytes = CompressData(file.readAll());
      m_keptFile = true;
    }
    DeleteOwnEditingFile(m_oldName);
  }
  data->SetExternalEditingFileName(m_newName);
}

void TDataExternalEditingModeOperation::UndoOn(TElement *Element) {
  TElementOperation::UndoOn(Element);
  auto *data = dynamic_cast<TCustomDataElement *>(Element);
  if (!data) return;
  QString name = m_oldName;
  if (m_keptFile) {
    // The file was deleted (or may have been replaced): a new file of the program's own
    // making holds the kept bytes, under the old name when it is free.
    const QString made = RecreateEditingFile(m_oldName, DecompressData(m_fileBytes));
    // An empty result from RecreateEditingFile keeps the old name unchanged.
    if (!made.isEmpty()) name = made;
  }
  data->SetExternalEditingFileName(name);
  // The field now holds the name actually set, which can differ from the old one when that name
  // was taken.
  m_oldName = name;
}

}  // namespace corvina
