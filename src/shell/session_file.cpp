// SPDX-License-Identifier: MIT
// Loading and saving session files without ever interrupting the user.
#include "shell/session_file.h"

#include <QFileInfo>

#include "foundation/knot.h"
#include "foundation/safe_replace.h"

namespace corvina {

// The root's inherited options are set once here, so every knot loaded or built under it takes
// them.
TSessionFile::TSessionFile(QObject *Owner) : QObject(Owner), m_root(std::make_unique<TKnot>()) {
  m_root->SetInheritedOptions(kRootOptions);
}

TSessionFile::~TSessionFile() = default;

void TSessionFile::LoadFile() {
  QString found;
  // A file named on the command line by the search extension replaces the set name, and is stored
  // as an absolute path so SaveFile writes back to that same file.
  if (m_commandLine && !m_commandLineSearchExt.isEmpty() &&
      m_commandLine->ExtractByMask(QStringLiteral("*.") + m_commandLineSearchExt, found))
    m_fileName = QFileInfo(found).absoluteFilePath();
  try {
    m_root->LoadFromFile(m_fileName);
    m_loadState = slLoaded;
  } catch (...) {
    m_root->Clear();
    m_loadState = !m_fileName.isEmpty() && QFileInfo::exists(m_fileName) ? slUnreadable : slNoFile;
  }
}

void TSessionFile::SaveFileAs(const QString &Name) {
  if (Name.isEmpty()) return;
  // For example "/home/u/app.session" names the root "app"; completeBaseName drops only the last
  // extension.
  m_root->SetName(QFileInfo(Name).completeBaseName());
  try {
    SafeReplaceFile(
        Name, [this](QIODevice &Device) { m_root->SaveToStream(Device, TTextEncoding::Ansi); });
  } catch (...) {
  }
}

}  // namespace corvina
