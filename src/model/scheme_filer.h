// SPDX-License-Identifier: MIT
// The common base of scheme loaders and savers: mode, option bits and the knot being filed.
#pragma once

#include <cstdint>
#include <memory>

namespace corvina {

class TKnot;

// Filer modes: what the knot tree is for.
enum : uint8_t {
  fmDocument = 0,  // a document file: no identifiers, unread knots are reported
  fmCopy = 1,      // a copy of elements (clipboard, drag and drop): the same rules
  fmUndo = 2,      // an undo snapshot: identifiers kept, every part in a knot of its own
};

// Filer options, bits of one byte that callers combine.
enum : uint8_t {
  foSharedData = 0x01,      // in-process transfer: binary data pass by reference
  foStreamRefs = 0x02,      // binary data are handed to the knot as borrowed streams
  foAbsolutePaths = 0x04,   // paths are written absolute
  foNoPositions = 0x08,     // visual elements leave out "Left" and "Top"
  foSkipDisabled = 0x10,    // disabled elements are not saved
  foSkipUnaccepted = 0x20,  // elements of unknown kind are not saved
  foSkipComments = 0x40,    // comments are not saved
  foSaveSpecially = 0x80,   // parts may write themselves in a way of their own
};

// Documents are loaded with these options and saved with kDocumentSaveOptions.
constexpr uint8_t kDocumentLoadOptions = 0;
constexpr uint8_t kDocumentSaveOptions = foStreamRefs;

// A filer lives for one load or save. It works on a knot handed in by the caller (borrowed,
// the caller keeps it) or, without one, on an empty knot of its own that it frees.
class TSchemeFiler {
 public:
  TSchemeFiler(uint8_t Mode, uint8_t Options, TKnot *Knot);
  TSchemeFiler(const TSchemeFiler &) = delete;
  TSchemeFiler &operator=(const TSchemeFiler &) = delete;
  virtual ~TSchemeFiler();

  uint8_t Mode() const { return m_mode; }
  uint8_t Options() const { return m_options; }
  TKnot &Knot() const { return *m_knot; }
  bool IsKnotBorrowed() const { return !m_ownKnot; }
  // Undo snapshots: identifiers stored, unstored parts stored, no parts in the owner's knot.
  bool IsSnapshot() const { return m_mode == fmUndo; }

 private:
  uint8_t m_mode;
  uint8_t m_options;
  TKnot *m_knot;
  std::unique_ptr<TKnot> m_ownKnot;
};

}  // namespace corvina
