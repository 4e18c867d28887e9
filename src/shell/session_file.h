// SPDX-License-Identifier: MIT
// A knot file that keeps session state (placements, recent files, settings) between runs.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "shell/command_line.h"

namespace corvina {

class TKnot;

// Load states of a session file.
enum TSessionLoadState : int {
  slNotLoaded = 0,
  slNoFile = 1,      // the file does not exist
  slUnreadable = 2,  // the file exists but could not be read
  slLoaded = 3
};

// The root knot holds the inherited options 0x8E (unique parameters, empty knots skipped,
// unquoted and raw values) for the whole file. Loading and saving never raise.
class TSessionFile : public QObject {
 public:
  static constexpr uint16_t kRootOptions = 0x8E;

  explicit TSessionFile(QObject *Owner = nullptr);
  ~TSessionFile() override;

  // A parameter "*.<CommandLineSearchExt>" on the command line, when both are set, names
  // the file instead of FileName (taken from the command line when the file is loaded).
  TCommandLine *CommandLine() const { return m_commandLine; }
  void SetCommandLine(TCommandLine *Value) { m_commandLine = Value; }
  const QString &CommandLineSearchExt() const { return m_commandLineSearchExt; }
  void SetCommandLineSearchExt(const QString &Value) { m_commandLineSearchExt = Value; }

  const QString &FileName() const { return m_fileName; }
  void SetFileName(const QString &Value) { m_fileName = Value; }

  TKnot &Root() const { return *m_root; }
  TSessionLoadState LoadState() const { return m_loadState; }

  // Loads the tree from the file; on any error the tree is empty and the state says why.
  void LoadFile();
  void SaveFile() { SaveFileAs(m_fileName); }
  // Names the root after the file (without folder and extension) and writes the tree in
  // the default 8-bit encoding, without a byte-order mark, replacing the file safely. Write
  // errors are ignored: the session is a convenience, never a reason to stop the program.
  void SaveFileAs(const QString &Name);

 private:
  QPointer<TCommandLine> m_commandLine;
  QString m_commandLineSearchExt;
  QString m_fileName;
  std::unique_ptr<TKnot> m_root;
  TSessionLoadState m_loadState = slNotLoaded;
};

}  // namespace corvina
