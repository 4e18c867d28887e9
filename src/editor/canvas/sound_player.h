// SPDX-License-Identifier: MIT
// The player of the program's sounds: compiled-in WAVE data, asynchronous, one at a time.
#pragma once

#include <QString>
#include <memory>

namespace corvina {

// Where sounds go. The program's output is Qt Multimedia on the default audio device;
// tests give their own.
class TSoundOutput {
 public:
  virtual ~TSoundOutput() = default;
  // Whether a sound started earlier is still playing (or about to start).
  virtual bool IsBusy() const = 0;
  // Starts the sound resource ":/sounds/Name.wav" and returns at once; false when nothing
  // will sound (no audio device).
  virtual bool Start(const QString &Name) = 0;
};

// Plays sounds by name: the WAVE resources of the program (":/sounds/NAME.wav"). A sound is
// skipped while another is still playing, so none is ever cut off. Sounds that are switched
// off, missing sounds and a machine without an audio device are silent, without a report.
class TSoundPlayer {
 public:
  // Without an output: Qt Multimedia's sound effects on the default audio device.
  explicit TSoundPlayer(std::unique_ptr<TSoundOutput> Output = nullptr);
  ~TSoundPlayer();
  TSoundPlayer(const TSoundPlayer &) = delete;
  TSoundPlayer &operator=(const TSoundPlayer &) = delete;

  // The on/off switch (on at first); the sheet follows its sounds setting with it.
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool Value) { m_enabled = Value; }

  // True when the sound started.
  bool Play(const QString &Name);

  // Whether the program holds a sound of that name.
  static bool HasSound(const QString &Name);
  static QString ResourcePath(const QString &Name);

 private:
  std::unique_ptr<TSoundOutput> m_output;
  bool m_enabled = true;
};

// The program's one player.
TSoundPlayer &SoundPlayer();

}  // namespace corvina
