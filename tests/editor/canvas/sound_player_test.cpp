// SPDX-License-Identifier: MIT
// Tests of the sound player: the switch, missing sounds, no cutting off, silence without audio.
#include "editor/canvas/sound_player.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace corvina {
namespace {

// Records what it was asked to start; busy while the test says a sound still plays.
class TRecordingOutput : public TSoundOutput {
 public:
  // Both pointers belong to the test, which can change the busy flag after handing the output to
  // the player.
  explicit TRecordingOutput(QStringList *Started, bool *Busy) : m_started(Started), m_busy(Busy) {}
  // Reads the flag on every call, so a change the test makes later takes effect at once.
  bool IsBusy() const override { return *m_busy; }
  // Always succeeds and records the name, so the test sees exactly which sounds the player passed
  // on.
  bool Start(const QString &Name) override {
    m_started->append(Name);
    return true;
  }

 private:
  QStringList *m_started;
  bool *m_busy;
};

// One case: whether the switch is on, whether the output is busy, the sound name, and whether Play
// must return true and start it.
struct TPlayCase {
  const char *Label;
  bool Enabled;
  bool Busy;
  const char *Name;
  bool Plays;
};

// gtest prints the label for a failing parameter instead of raw bytes.
void PrintTo(const TPlayCase &Case, std::ostream *Stream) { *Stream << Case.Label; }

class SoundPlayerTest : public ::testing::TestWithParam<TPlayCase> {};

TEST_P(SoundPlayerTest, PlaysOnlyWhatShouldSound) {
  const TPlayCase &c = GetParam();
  QStringList started;
  bool busy = c.Busy;
  // The player takes ownership of the output; started and busy outlive it.
  TSoundPlayer player(std::make_unique<TRecordingOutput>(&started, &busy));
  player.SetEnabled(c.Enabled);
  EXPECT_EQ(player.Play(QString::fromLatin1(c.Name)), c.Plays);
  // When nothing plays, Start must never have been called.
  EXPECT_EQ(started, c.Plays ? QStringList{QString::fromLatin1(c.Name)} : QStringList{});
}

// The missing, empty and out-of-folder names must be refused before they reach the output.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundPlayerTest,
    ::testing::Values(TPlayCase{"item", true, false, "diClassesItemSound", true},
                      TPlayCase{"element", true, false, "diClassesElementSound", true},
                      TPlayCase{"disable", true, false, "diClassesDisableSound", true},
                      TPlayCase{"drop-down", true, false, "diClassesDropDownSound", true},
                      TPlayCase{"switched off", false, false, "diClassesItemSound", false},
                      TPlayCase{"another still plays", true, true, "diClassesItemSound", false},
                      TPlayCase{"missing", true, false, "diClassesNoSuchSound", false},
                      TPlayCase{"no name", true, false, "", false},
                      TPlayCase{"outside the sounds", true, false, "../images/Logo", false}));

TEST(SoundPlayer, SwitchingBackOnPlaysAgain) {
  QStringList started;
  bool busy = false;
  TSoundPlayer player(std::make_unique<TRecordingOutput>(&started, &busy));
  player.SetEnabled(false);
  EXPECT_FALSE(player.Play("diClassesItemSound"));
  player.SetEnabled(true);
  EXPECT_TRUE(player.Play("diClassesItemSound"));
  // Busy is set only after the first sound started, as if it still plays.
  busy = true;
  EXPECT_FALSE(player.Play("diClassesDisableSound")) << "the first sound is not cut off";
  EXPECT_EQ(started, QStringList{"diClassesItemSound"});
}

// Global because qInstallMessageHandler takes a plain function pointer, which only a capture-less
// lambda converts to.
std::vector<std::string> g_messages;

// The program's own output on this machine, whatever its audio: it plays or stays silent,
// and it reports nothing either way.
TEST(SoundPlayer, QtOutputReportsNothing) {
  g_messages.clear();
  // The previous handler is kept so it can be restored afterwards.
  QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &Text) {
        g_messages.push_back(Text.toStdString());
      });
  // Default construction uses the real output of this machine.
  TSoundPlayer player;
  player.Play("diClassesItemSound");
  player.Play("diClassesNoSuchSound");
  player.SetEnabled(false);
  EXPECT_FALSE(player.Play("diClassesItemSound"));
  qInstallMessageHandler(previous);
  // gtest evaluates the streamed message only on failure, so front() is called only when the list
  // is not empty.
  EXPECT_TRUE(g_messages.empty()) << g_messages.front();
}

}  // namespace
}  // namespace corvina
