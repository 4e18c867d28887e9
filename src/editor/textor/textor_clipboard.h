// SPDX-License-Identifier: MIT
// Text fragments on the clipboard: the program's own type beside plain text.
#pragma once

#include <QString>

namespace corvina {

// The MIME type of the knot text of a "QuilletContent" fragment.
extern const QString kFragmentMimeType;

// Puts the fragment's knot text under the program's own type and Plain as plain text, so
// that other programs paste the text and this program pastes the fragment.
void PutFragmentOnClipboard(const QString &FragmentText, const QString &Plain);

// What the clipboard holds for a paste: the fragment's knot text when it carries the
// program's own type, and its plain text.
struct TClipboardText {
  QString Fragment;
  QString Plain;
};
TClipboardText ReadClipboardText();

}  // namespace corvina
