// SPDX-License-Identifier: MIT
// Text fragments on the clipboard through QMimeData.
#include "editor/textor/textor_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace corvina {

// MIME type under which the fragment's knot text is put and looked for; other programs see only
// the plain text beside it.
const QString kFragmentMimeType = QStringLiteral("application/x-corvina-content");

// Without a clipboard (no GUI application) nothing is put; otherwise the heap-allocated QMimeData
// goes to QClipboard::setMimeData, which takes ownership of it.
void PutFragmentOnClipboard(const QString &FragmentText, const QString &Plain) {
  QClipboard *clipboard = QGuiApplication::clipboard();
  if (!clipboard) return;
  auto *data = new QMimeData;
  // Stored as UTF-8 bytes, the encoding ReadClipboardText decodes it with.
  data->setData(kFragmentMimeType, FragmentText.toUtf8());
  data->setText(Plain);
  clipboard->setMimeData(data);
}

TClipboardText ReadClipboardText() {
  TClipboardText result;
  QClipboard *clipboard = QGuiApplication::clipboard();
  // Either field stays empty when its format is absent, so an empty Fragment means no fragment.
  if (!clipboard) return result;
  if (const QMimeData *data = clipboard->mimeData()) {
    if (data->hasFormat(kFragmentMimeType))
      result.Fragment = QString::fromUtf8(data->data(kFragmentMimeType));
    if (data->hasText()) result.Plain = data->text();
  }
  return result;
}

}  // namespace corvina
