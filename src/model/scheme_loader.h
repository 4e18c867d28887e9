// SPDX-License-Identifier: MIT
// The scheme loader: format version check, the check bracket, and the report of unread data.
#pragma once

#include <QString>

#include "model/element_unaccepted.h"  // what containers create for unknown kinds
#include "model/scheme_filer.h"

namespace corvina {

class TElementMessages;
class TScheme;

// The format version this program writes and reads in full: "1.1", major × 1000 + minor.
constexpr int kFormatVersion = 1001;
// Stored versions above this one get the newer-version warning ("1.100" does not).
constexpr int kNewestReadableVersion = 1100;

// Loads elements into a scheme from a knot tree. Construction reads "FormatVersion", opens
// the scheme's check bracket and reports a corrupt knot and a newer format. The loader's end
// is its destruction: the bracket closes (each queued element is checked once) and, unless
// this is an undo snapshot, every knot and parameter nobody read is reported. So a caller
// ends the loader after the last element has loaded and before it relies on the messages.
// Without a message list nothing is reported.
class TSchemeLoader : public TSchemeFiler {
 public:
  TSchemeLoader(TScheme *Scheme, uint8_t Mode, uint8_t Options, TKnot *Knot,
                TElementMessages *Messages);
  ~TSchemeLoader() override;

  // The loader's end, run once: closes the check bracket and reports what nobody read. The
  // destructor runs it when the caller did not; only an explicit call passes errors on.
  void End();

  TScheme *Scheme() const { return m_scheme; }
  TElementMessages *Messages() const { return m_messages; }
  int FormatVersion() const { return m_formatVersion; }

  // "1.1" gives 1001; a missing version 1000; a part that is not a number counts as 1 for
  // the major and 0 for the minor number.
  static int ParseFormatVersion(const QString &Text);

 private:
  void ReportUnread();

  TScheme *m_scheme;
  TElementMessages *m_messages;
  int m_formatVersion;
  bool m_ended = false;
};

}  // namespace corvina
