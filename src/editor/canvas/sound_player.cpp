// SPDX-License-Identifier: MIT
// The sound player and its Qt Multimedia output.
#include "editor/canvas/sound_player.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

namespace corvina {

namespace {

// The first question about audio devices starts Qt's audio backend, which writes a warning
// when the machine has no sound server. A machine without sound is normal here: that warning
// is dropped, every other message passes on.
QtMessageHandler g_previousHandler = nullptr;

void DropSoundServerWarning(QtMsgType Type, const QMessageLogContext &Context,
                            const QString &Message) {
  if (Message.startsWith(QLatin1String("PulseAudioService:"))) return;
  if (g_previousHandler) g_previousHandler(Type, Context, Message);
}

bool HasAudioOutput(QAudioDevice &Device) {
  static bool probed = false;
  if (!probed) {
    probed = true;
    g_previousHandler = qInstallMessageHandler(DropSoundServerWarning);
    Device = QMediaDevices::defaultAudioOutput();
    qInstallMessageHandler(g_previousHandler);
  } else {
    Device = QMediaDevices::defaultAudioOutput();
  }
  return !Device.isNull();
}

// One sound effect per sound, made on first use and owned by the application object, so that
// none outlives the audio backend.
class TQtSoundOutput : public TSoundOutput {
 public:
  bool IsBusy() const override {
    for (const TEffect &effect : m_effects) {
      if (!effect.Sound) continue;
      if (effect.Sound->isPlaying()) return true;
      // Started but still loading its data: it will play as soon as it is loaded.
      if (effect.Started && effect.Sound->status() == QSoundEffect::Loading) return true;
    }
    return false;
  }

  bool Start(const QString &Name) override {
    if (!QCoreApplication::instance()) return false;
    QAudioDevice device;
    if (!HasAudioOutput(device)) return false;
    TEffect &effect = m_effects[Name];
    if (!effect.Sound) {
      effect.Sound = new QSoundEffect(device, QCoreApplication::instance());
      effect.Sound->setSource(QUrl(QLatin1String("qrc") + TSoundPlayer::ResourcePath(Name)));
    } else if (effect.Sound->audioDevice() != device) {
      effect.Sound->setAudioDevice(device);
    }
    if (effect.Sound->status() == QSoundEffect::Error) return false;
    effect.Started = true;
    effect.Sound->play();
    return true;
  }

 private:
  struct TEffect {
    QPointer<QSoundEffect> Sound;
    bool Started = false;
  };
  QHash<QString, TEffect> m_effects;
};

}  // namespace

TSoundPlayer::TSoundPlayer(std::unique_ptr<TSoundOutput> Output)
    : m_output(Output ? std::move(Output) : std::make_unique<TQtSoundOutput>()) {}

TSoundPlayer::~TSoundPlayer() = default;

bool TSoundPlayer::Play(const QString &Name) {
  if (!m_enabled || !HasSound(Name) || m_output->IsBusy()) return false;
  return m_output->Start(Name);
}

QString TSoundPlayer::ResourcePath(const QString &Name) {
  return QLatin1String(":/sounds/") + Name + QLatin1String(".wav");
}

bool TSoundPlayer::HasSound(const QString &Name) {
  return !Name.isEmpty() && !Name.contains(QLatin1Char('/')) && QFile::exists(ResourcePath(Name));
}

TSoundPlayer &SoundPlayer() {
  static TSoundPlayer player;
  return player;
}

}  // namespace corvina
