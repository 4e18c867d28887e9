// SPDX-License-Identifier: MIT
// Text positions and ranges of a Textor text.
#pragma once

namespace corvina {

class TParagraph;
class TPortion;

// (paragraph, portion, offset), always normalized: an offset never equals its portion's
// length (that place is the next portion's start), and the end of a paragraph is
// (paragraph, none, 0).
struct TTextPosition {
  TParagraph *Paragraph = nullptr;
  TPortion *Portion = nullptr;
  int Offset = 0;

  bool IsValid() const { return Paragraph != nullptr; }
  bool operator==(const TTextPosition &) const = default;
};

struct TTextRange {
  TTextPosition Start;
  TTextPosition End;
  bool IsEmpty() const { return Start == End; }
};

// A text position as stored: paragraph index and offset within the paragraph.
struct TTextPair {
  int Paragraph = 0;
  int Offset = 0;
  bool operator==(const TTextPair &) const = default;
  bool operator<(const TTextPair &Other) const {
    return Paragraph != Other.Paragraph ? Paragraph < Other.Paragraph : Offset < Other.Offset;
  }
};

struct TTextPairRange {
  TTextPair Start;
  TTextPair End;
  bool IsEmpty() const { return Start == End; }
  bool operator==(const TTextPairRange &) const = default;
};

}  // namespace corvina
