// SPDX-License-Identifier: MIT
// Start options read from the arguments, the choice of the offscreen platform for batch runs,
// and the batch run's report and exit status.
#include "shell/global.h"

#include <gtest/gtest.h>

#include <QDir>
#include <stdexcept>

namespace corvina {
namespace {

// One argument list and every field ParseStartOptions is expected to give for it.
struct OptionsCase {
  QStringList Arguments;
  bool Help, Version, Exit, Save, ReadOnly;
  QStringList Files;
};

// Switches match without regard to case, "-h" equals "--help", and the file list keeps the order
// of the arguments. Session-type files, name=value pairs, words without a dot and unknown switches
// are dropped, while -platform and -style consume the word after them.
TEST(StartOptions, SwitchesAndFilesFromTheArguments) {
  const OptionsCase cases[] = {
      {{}, false, false, false, false, false, {}},
      {{"--help"}, true, false, false, false, false, {}},
      {{"-h"}, true, false, false, false, false, {}},
      {{"--HELP"}, true, false, false, false, false, {}},
      {{"--version"}, false, true, false, false, false, {}},
      {{"a.cvn", "-exit", "-save"}, false, false, true, true, false, {"a.cvn"}},
      {{"-EXIT", "a.cvn", "b.cvn"}, false, false, true, false, false, {"a.cvn", "b.cvn"}},
      {{"-readonly", "a.cvn"}, false, false, false, false, true, {"a.cvn"}},
      // Session files, name=value pairs, words without a dot and unknown switches are no
      // documents.
      {{"my.settings", "x.SESSION", "y.recentfiles", "a.cvn"},
       false,
       false,
       false,
       false,
       false,
       {"a.cvn"}},
      {{"scale=1.5", "notes", "-unknown.x", "dir/b.cvn"},
       false,
       false,
       false,
       false,
       false,
       {"dir/b.cvn"}},
      // Qt's own options take their value with them.
      {{"-platform", "offscreen", "-style", "fusion", "a.cvn"},
       false,
       false,
       false,
       false,
       false,
       {"a.cvn"}},
      {{"/home/u/Straße.cvn", "-save"}, false, false, false, true, false, {"/home/u/Straße.cvn"}},
  };
  // Each field is checked on its own, with the joined arguments shown on failure, so one bad row
  // names exactly which switch was misread.
  for (const OptionsCase &c : cases) {
    const TStartOptions o = ParseStartOptions(c.Arguments);
    const QString what = c.Arguments.join(u' ');
    EXPECT_EQ(o.Help, c.Help) << what.toStdString();
    EXPECT_EQ(o.Version, c.Version) << what.toStdString();
    EXPECT_EQ(o.Exit, c.Exit) << what.toStdString();
    EXPECT_EQ(o.Save, c.Save) << what.toStdString();
    EXPECT_EQ(o.ReadOnly, c.ReadOnly) << what.toStdString();
    EXPECT_EQ(o.Files, c.Files) << what.toStdString();
  }
}

// The usage text has to name every switch that ParseStartOptions accepts.
TEST(StartOptions, TheTextsOfHelpAndVersion) {
  const QString usage = UsageText();
  for (const char *option : {"-exit", "-save", "-readonly", "--help", "--version"})
    EXPECT_TRUE(usage.contains(QLatin1String(option))) << option;
  EXPECT_TRUE(usage.endsWith(u'\n'));
  EXPECT_TRUE(VersionText().startsWith(QStringLiteral("Corvina ")));
  EXPECT_TRUE(VersionText().endsWith(u'\n'));
}

// Offscreen is chosen only for a batch run (-exit) when no platform is set, neither display value
// is given and no -platform argument is present; any one of those leaves the choice to Qt.
TEST(StartOptions, OnlyABatchRunWithoutADisplayTakesTheOffscreenPlatform) {
  const struct {
    QStringList Arguments;
    const char *Platform, *Display, *Wayland;
    bool Offscreen;
  } cases[] = {
      {{"a.cvn", "-exit"}, "", "", "", true},
      {{"a.cvn", "-exit", "-save"}, "", "", "", true},
      {{"a.cvn"}, "", "", "", false},  // no batch: the platform's own error
      {{"a.cvn", "-exit"}, "", ":0", "", false},
      {{"a.cvn", "-exit"}, "", "", "wayland-0", false},
      {{"a.cvn", "-exit"}, "xcb", "", "", false},  // the user's choice stands
      {{"-platform", "vnc", "a.cvn", "-exit"}, "", "", "", false},
  };
  for (const auto &c : cases) {
    const TStartOptions o = ParseStartOptions(c.Arguments);
    EXPECT_EQ(
        NeedsOffscreenPlatform(o, c.Arguments, QString::fromLatin1(c.Platform),
                               QString::fromLatin1(c.Display), QString::fromLatin1(c.Wayland)),
        c.Offscreen)
        << c.Arguments.join(u' ').toStdString() << " " << c.Platform << c.Display << c.Wayland;
  }
}

// Files are handed to the callback one by one, with the Save flag taken from -save.
TEST(StartOptions, ABatchRunGoesOnAfterAFailedFileAndReportsIt) {
  TStartOptions o =
      ParseStartOptions({"good.cvn", "-exit", "-save", "bad.cvn", "throws.cvn", "last.cvn"});
  QStringList seen;
  QStringList errors;
  // A failed result and a thrown exception are both recorded and neither stops the run: last.cvn
  // is still processed.
  const int status = RunBatch(
      o,
      [&](const QString &File, bool Save) {
        EXPECT_TRUE(Save);
        seen << File;
        TBatchFileResult r;
        if (File.endsWith("bad.cvn")) {
          r.Ok = false;
          r.Messages << "Data provided are corrupt";
        }
        // Throwing after the check above means bad.cvn's Ok=false result is returned normally,
        // while throws.cvn never returns a result.
        if (File.endsWith("throws.cvn")) throw std::runtime_error("File not found");
        return r;
      },
      errors);
  // Any failure turns the exit status into 1.
  EXPECT_EQ(status, 1);
  ASSERT_EQ(seen.size(), 4);  // every file, in order, as a full path
  EXPECT_EQ(seen[0], QDir::current().absoluteFilePath("good.cvn"));
  EXPECT_TRUE(seen[3].endsWith("/last.cvn"));
  // Each failure gives one line ending in "file: message", in the order the files ran.
  ASSERT_EQ(errors.size(), 2);
  EXPECT_TRUE(errors[0].endsWith("bad.cvn: Data provided are corrupt")) << errors[0].toStdString();
  EXPECT_TRUE(errors[1].endsWith("throws.cvn: File not found")) << errors[1].toStdString();
  // All good: status 0; messages of a good file still go out.
  errors.clear();
  // Without -save the callback gets Save=false; a successful file's message still lands in the
  // error list, yet the status stays 0.
  EXPECT_EQ(RunBatch(
                ParseStartOptions({"a.cvn", "-exit"}),
                [](const QString &, bool Save) {
                  EXPECT_FALSE(Save);
                  return TBatchFileResult{true, {"Node \"X\" was not read"}};
                },
                errors),
            0);
  EXPECT_EQ(errors.size(), 1);
}

}  // namespace
}  // namespace corvina
