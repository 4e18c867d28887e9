// SPDX-License-Identifier: MIT
// Saving schemes: the document header, and saving a document to a knot or a file.
#include "model/scheme_saver.h"

#include "foundation/knot.h"
#include "foundation/safe_replace.h"
#include "model/busy_cursor.h"
#include "model/element.h"
#include "model/scheme.h"

namespace corvina {

void TSchemeSaver::WriteHeader() {
  Knot().WriteString(QStringLiteral("FormatVersion"), QStringLiteral("1.1"));
}

void TScheme::SaveToKnot(TElement *Element, uint8_t Mode, uint8_t Options, TKnot &Knot) {
  TSchemeSaver saver(Mode, Options, &Knot);
  Knot.SetName(m_rootKnotName);
  saver.WriteHeader();
  if (Element) Element->Save(saver, Knot);
}

void TScheme::SaveToFile(const QString &FileName, bool Copy) {
  TBusyCursor busy;
  // Elements writing relative paths work against the new folder.
  const QString oldName = m_fileName;
  SetFileName(FileName);
  try {
    TKnot knot;
    // Binary data are borrowed by the knot, so the elements must live until it is written.
    SaveToKnot(m_root, fmDocument, kDocumentSaveOptions, knot);
    SafeReplaceFile(FileName,
                    [&knot](QIODevice &Device) { knot.SaveToStream(Device, TTextEncoding::Utf8); });
  } catch (...) {
    SetFileName(oldName);
    throw;
  }
  if (Copy) SetFileName(oldName);
}

}  // namespace corvina
