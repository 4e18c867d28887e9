// SPDX-License-Identifier: MIT
// What must hold for any input of the knot reader: shared by the fuzz target and the replay
// test of the committed corpus and crash inputs.
#pragma once

#include <string>

#include "../foundation/knot_reference.h"
#include "../foundation/knot_test_util.h"
#include "foundation/code_writer.h"
#include "foundation/knot.h"
#include "foundation/text_encoding.h"

namespace corvina::testing {

// Reads Bytes and writes the tree again. Returns what went wrong, or an empty string.
// - The reader and writer agree with the plain recursive definitions (for inputs shallow
//   enough for recursion).
// - A text read without error writes a text that reads back to the same tree, and that
//   text writes itself again byte for byte. A root whose name begins with "?" is left out:
//   only text after a declaration can give one, and written alone it reads as a declaration.
inline std::string CheckKnotInput(const QByteArray &Bytes) {
  TKnot knot;
  knot.LoadFromBytes(Bytes);
  QString text = knot.SaveToText();
  QString decoded = DecodeText(Bytes);
  if (decoded.count(u'<') < 3000) {
    TKnot plain;
    bool corrupt = TReferenceReader(decoded).Load(plain);
    if (corrupt != knot.IsCorrupt()) return "corrupt mark differs from the recursive reader";
    if (Dump(plain) != Dump(knot)) return "tree differs from the recursive reader";
    TXmlCodeWriter reference;
    ReferenceWrite(knot, reference);
    if (reference.Text() != text) return "text differs from the recursive writer";
  }
  if (knot.IsCorrupt() || knot.Name().startsWith(u'?')) return {};
  TKnot again;
  again.LoadFromText(text);
  if (again.IsCorrupt()) return "written text reads as corrupt";
  if (Dump(again) != Dump(knot)) return "written text reads as another tree";
  if (again.SaveToText() != text) return "written text does not write itself again";
  TKnot utf16;
  utf16.LoadFromBytes(knot.SaveToBytes(TTextEncoding::Utf16LE));
  if (Dump(utf16) != Dump(knot)) return "UTF-16 bytes read as another tree";
  return {};
}

}  // namespace corvina::testing
