// SPDX-License-Identifier: MIT
// Property trees: values, clamping, defaults, storage in knots and change notification.
#include "foundation/property.h"

#include <gtest/gtest.h>

#include "foundation/knot.h"

namespace corvina {
namespace {

// Counts the notifications of one object.
struct TListener {
  // Registers the thunk with this listener as context; the destructor removes the same pair. The
  // listener holds a reference, so it must be destroyed before Object, which the tests get by
  // declaring it after the settings.
  explicit TListener(TItfObject &Object) : m_object(Object) {
    Object.AddNotifyHandler(&NotifyThunk<TListener, &TListener::OnNotify>, this);
  }
  ~TListener() {
    m_object.RemoveNotifyHandler(&NotifyThunk<TListener, &TListener::OnNotify>, this);
  }
  // Every notification the tests expect is kPropertyChanged with both parameters zero.
  void OnNotify(TItfObject *, int Kind, intptr_t P1, intptr_t P2) {
    ++Count;
    EXPECT_EQ(Kind, kPropertyChanged);
    EXPECT_EQ(P1, 0);
    EXPECT_EQ(P2, 0);
  }
  int Count = 0;

 private:
  TItfObject &m_object;
};

// A group that records which property reported a change and which requests reached it.
class TRecordingGroup : public TProperty {
 public:
  using TProperty::TProperty;
  // For kPropertyChanged, P1 carries the reporting property; the message is then passed on to the
  // base so its handling still runs.
  intptr_t HandleMessage(int Msg, intptr_t P1, intptr_t P2) override {
    if (Msg == kPropertyChanged) ChangedBy.push_back(reinterpret_cast<TProperty *>(P1));
    if (Msg == kPropertyFirstStart) ++FirstStarts;
    return TProperty::HandleMessage(Msg, P1, P2);
  }
  std::vector<TProperty *> ChangedBy;
  int FirstStarts = 0;
};

// Root > Sheet > {NonPrintingCharacters, CaretSize 1..20, Theme, FontSize}, Root > Misc.
struct TSettings {
  // Root is a member; each other node is made with new and handed its parent, and the struct never
  // deletes them itself.
  TRecordingGroup Root{nullptr, "Settings"};
  TRecordingGroup *Sheet = new TRecordingGroup(&Root, "Sheet");
  TBooleanProperty *NonPrinting = new TBooleanProperty(Sheet, "NonPrintingCharacters", false);
  // Default 1, range 1 to 20.
  TIntegerProperty *CaretSize = new TIntegerProperty(Sheet, "CaretSize", 1, 1, 20);
  TStringProperty *Theme = new TStringProperty(Sheet, "Theme", "Default");
  // Index 0 has the empty name, which makes 0 the default.
  TEnumProperty *FontSize = new TEnumProperty(Sheet, "FontSize", {"", "Large", "Great"});
  TProperty *Misc = new TProperty(&Root, "Misc");
  TBooleanProperty *Backup = new TBooleanProperty(Misc, "BackupOnSave", true);
};

// The knot tree of a settings file holding one stored text for Sheet/<Name>/Value.
std::unique_ptr<TKnot> StoredSheetValue(const QString &Name, const QString &Value) {
  auto root = std::make_unique<TKnot>("Settings");
  root->SetInheritedOptions(0x8E);
  // Builds Settings > Sheet > Name and writes the stored text under "Value".
  root->Knot("Sheet")->Knot(Name)->WriteString("Value", Value);
  return root;
}

TEST(IntegerPropertyTest, SetValueClampsIntoTheRange) {
  TIntegerProperty ranged(nullptr, "N", 1, 1, 20);
  // Values above the range become 20 and values below it become 1, INT32_MIN and INT32_MAX
  // included.
  const std::pair<int, int> cases[] = {{50, 20}, {-5, 1}, {7, 7}, {INT32_MIN, 1}, {INT32_MAX, 20}};
  for (auto [given, stored] : cases) {
    ranged.SetValue(given);
    EXPECT_EQ(ranged.Value(), stored) << given;
  }
  // With no range given, any value is kept as it is.
  TIntegerProperty unranged(nullptr, "N", 0);
  unranged.SetValue(-900);
  EXPECT_EQ(unranged.Value(), -900);
  // With the bounds given in reverse order (10, then 1), setting 50 ends at 10.
  TIntegerProperty reversed(nullptr, "N", 5, 10, 1);
  reversed.SetValue(50);
  EXPECT_EQ(reversed.Value(), 10);
}

struct StoredCase {
  const char *Name;  // property under Sheet
  const char *Stored;
  const char *Expected;  // Value as text after loading
};

// Lets gtest print a case as Name="Stored" in its output.
void PrintTo(const StoredCase &c, std::ostream *os) { *os << c.Name << "=\"" << c.Stored << '"'; }

class StoredValueTest : public testing::TestWithParam<StoredCase> {};

TEST_P(StoredValueTest, LoadsOrFallsBackToTheDefault) {
  const StoredCase &c = GetParam();
  TSettings s;
  // Non-default values set beforehand, so a fallback shows as the default (CaretSize 1, FontSize
  // 0) rather than the old 5 or 2.
  s.CaretSize->SetValue(5);  // loading a stored value replaces whatever was there
  s.FontSize->SetValue(2);
  auto root = StoredSheetValue(c.Name, c.Stored);
  s.Root.LoadChildren(*root);
  const QString name = QString::fromUtf8(c.Name);
  QString actual;
  if (name == "CaretSize") actual = QString::number(s.CaretSize->Value());
  if (name == "FontSize") actual = QString::number(s.FontSize->Value());
  if (name == "NonPrintingCharacters") actual = s.NonPrinting->Value() ? "true" : "false";
  if (name == "Theme") actual = s.Theme->Value();
  EXPECT_EQ(actual, QString::fromUtf8(c.Expected)) << c.Name << " = " << c.Stored;
}

// Out-of-range "50" loads as the default 1, not as a clamped 20. Non-numeric "x7" falls back to 1.
// Enum names match regardless of case ("GREAT" gives 2), and an unknown name gives 0. Only "1"
// reads as true. An empty stored text is kept as empty.
INSTANTIATE_TEST_SUITE_P(
    Table, StoredValueTest,
    testing::Values(StoredCase{"CaretSize", "50", "1"}, StoredCase{"CaretSize", "0", "1"},
                    StoredCase{"CaretSize", "20", "20"}, StoredCase{"CaretSize", "x7", "1"},
                    StoredCase{"FontSize", "large", "1"}, StoredCase{"FontSize", "GREAT", "2"},
                    StoredCase{"FontSize", "Huge", "0"}, StoredCase{"FontSize", "", "0"},
                    StoredCase{"NonPrintingCharacters", "1", "true"},
                    StoredCase{"NonPrintingCharacters", "yes", "false"},
                    StoredCase{"Theme", "Dark Blue", "Dark Blue"}, StoredCase{"Theme", "", ""}));

// In contrast to an invalid stored value, a missing Value knot leaves the current value and does
// not reset it to the default.
TEST(PropertyTreeTest, MissingKnotsKeepCurrentValues) {
  TSettings s;
  s.CaretSize->SetValue(9);
  s.Theme->SetValue("Dark");
  TKnot root("Settings");
  root.Knot("Sheet");  // the group is there, its values are not
  s.Root.LoadChildren(root);
  EXPECT_EQ(s.CaretSize->Value(), 9);
  EXPECT_EQ(s.Theme->Value(), "Dark");
}

// The default is the index of the first empty name, 1 here. SetValue clamps into the names: 9
// becomes 2 and -3 becomes 0. An empty name list stays at 0.
TEST(EnumPropertyTest, DefaultIsTheFirstEmptyNameAndSetValueClamps) {
  TEnumProperty align(nullptr, "Align", {"Right", "", "Bottom"});
  EXPECT_EQ(align.Default(), 1);
  EXPECT_EQ(align.Value(), 1);
  EXPECT_TRUE(align.IsDefault());
  align.SetValue(9);
  EXPECT_EQ(align.Value(), 2);
  align.SetValue(-3);
  EXPECT_EQ(align.Value(), 0);
  EXPECT_EQ(align.ValueName(), "Right");
  TEnumProperty none(nullptr, "None", {});
  none.SetValue(4);
  EXPECT_EQ(none.Value(), 0);
  EXPECT_TRUE(none.IsDefault());
}

// With every value at its default, saving still creates the Sheet knot, yet the root counts as
// empty, so nothing reaches the file.
TEST(PropertyTreeTest, DefaultsLeaveNoTrace) {
  TSettings s;
  TKnot root("Settings");
  root.SetInheritedOptions(0x8E);
  s.Root.SaveChildren(root);
  ASSERT_NE(root.FindKnot(u"Sheet"), nullptr);
  EXPECT_TRUE(root.IsEmpty());  // empty group knots, left out of the file

  s.NonPrinting->SetValue(true);
  s.FontSize->SetValue(2);
  s.Backup->SetValue(false);
  TKnot again("Settings");
  again.SetInheritedOptions(0x8E);
  s.Root.SaveChildren(again);
  TKnot *sheet = again.FindKnot(u"Sheet");
  ASSERT_NE(sheet, nullptr);
  // Booleans are stored as "1" or "0" and enums by their name; values at their default get no
  // knot.
  EXPECT_EQ(sheet->KnotByPath(u"NonPrintingCharacters", false)->ReadString(u"Value"), "1");
  EXPECT_EQ(sheet->KnotByPath(u"FontSize", false)->ReadString(u"Value"), "Great");
  EXPECT_EQ(sheet->FindKnot(u"CaretSize"), nullptr);
  EXPECT_EQ(sheet->FindKnot(u"Theme"), nullptr);
  EXPECT_EQ(again.KnotByPath(u"Misc.BackupOnSave", false)->ReadString(u"Value"), "0");

  TSettings loaded;
  loaded.Root.LoadChildren(again);
  EXPECT_TRUE(loaded.NonPrinting->Value());
  EXPECT_EQ(loaded.FontSize->Value(), 2);
  EXPECT_FALSE(loaded.Backup->Value());
}

// Enabled is at its default, so even the changed Volume under it is not saved; once Enabled is
// true, the path Enabled.Volume holds 8.
TEST(PropertyTreeTest, AValueAtItsDefaultSkipsItsChildren) {
  TProperty root(nullptr, "Root");
  auto *enabled = new TBooleanProperty(&root, "Enabled", false);
  auto *volume = new TIntegerProperty(enabled, "Volume", 5);
  volume->SetValue(8);
  TKnot knot("Root");
  root.SaveChildren(knot);
  EXPECT_EQ(knot.FindKnot(u"Enabled"), nullptr);
  enabled->SetValue(true);
  root.SaveChildren(knot);
  EXPECT_EQ(knot.KnotByPath(u"Enabled.Volume", false)->ReadInteger(u"Value", 0), 8);
}

// Three calls really change a value; the other three do not and send nothing. Each change reaches
// both Sheet and Root, and CaretSize's own listener once.
TEST(PropertyNotifyTest, EachRealChangeNotifiesTheGroupAndTheRoot) {
  TSettings s;
  TListener sheet(*s.Sheet), root(s.Root), caret(*s.CaretSize);
  s.NonPrinting->SetValue(true);
  s.CaretSize->SetValue(50);
  s.Theme->SetValue("Dark");
  s.CaretSize->SetValue(70);  // clamps to 20 again: no change
  s.Theme->SetValue("Dark");  // the same text: no change
  s.FontSize->SetValue(0);    // already the default
  EXPECT_EQ(sheet.Count, 3);
  EXPECT_EQ(root.Count, 3);
  EXPECT_EQ(caret.Count, 1);
  // Each group records the reporting properties in the order they changed.
  EXPECT_EQ(s.Sheet->ChangedBy, (std::vector<TProperty *>{s.NonPrinting, s.CaretSize, s.Theme}));
  EXPECT_EQ(s.Root.ChangedBy, s.Sheet->ChangedBy);
}

// Loading through Sheet notifies Sheet once and nothing above it. ChangedBy stays empty, so no
// per-property report is sent during loading.
TEST(PropertyNotifyTest, LoadingNotifiesTheGroupOnceAndNotItsAncestors) {
  TSettings s;
  TListener sheet(*s.Sheet), root(s.Root), caret(*s.CaretSize);
  auto knot = StoredSheetValue("CaretSize", "7");
  knot->KnotByPath(u"Sheet.Theme", true)->WriteString("Value", "Dark");
  knot->KnotByPath(u"Sheet.FontSize", true)->WriteString("Value", "large");
  // LoadFrom gets the knot that holds Sheet's own knot, which it finds by its name.
  s.Sheet->LoadFrom(*knot);
  EXPECT_EQ(s.CaretSize->Value(), 7);
  EXPECT_EQ(s.FontSize->Value(), 1);
  EXPECT_EQ(sheet.Count, 1);
  EXPECT_EQ(root.Count, 0);
  EXPECT_EQ(caret.Count, 1);  // its own unlock after reading, not a change report
  EXPECT_TRUE(s.Sheet->ChangedBy.empty());
}

// Locks are counted: after two Locks, one Unlock still holds Sheet's notifications back, while
// Root gets each change. The last Unlock notifies once for both changes.
TEST(PropertyNotifyTest, LockHoldsNotificationsBackUntilTheLastUnlock) {
  TSettings s;
  TListener sheet(*s.Sheet), root(s.Root);
  s.Sheet->Lock();
  s.Sheet->Lock();
  s.CaretSize->SetValue(3);
  s.Theme->SetValue("x");
  s.Sheet->Unlock();
  EXPECT_EQ(sheet.Count, 0);
  EXPECT_EQ(root.Count, 2);  // the root was never locked
  s.Sheet->Unlock();
  EXPECT_EQ(sheet.Count, 1);
  // An Unlock with no matching Lock keeps the count at 0 and notifies again.
  s.Sheet->Unlock();  // unbalanced: the count stays at 0 and it notifies once more
  EXPECT_EQ(s.Sheet->LockCount(), 0);
  EXPECT_EQ(sheet.Count, 2);
}

// Assign copies by position. CaretSize and FontSize change under Sheet, Theme stays the same and
// is not reported, and Backup is under Misc, so Sheet is notified once.
TEST(PropertyAssignTest, CopiesByPositionReportingRealChanges) {
  TSettings source, target;
  source.CaretSize->SetValue(12);
  source.FontSize->SetValue(1);
  source.Backup->SetValue(false);
  TListener sheet(*target.Sheet), root(target.Root), backup(*target.Backup);
  target.Root.Assign(source.Root);
  EXPECT_EQ(target.CaretSize->Value(), 12);
  EXPECT_EQ(target.FontSize->Value(), 1);
  EXPECT_FALSE(target.Backup->Value());
  EXPECT_EQ(sheet.Count, 1);  // once, at its unlock
  EXPECT_EQ(root.Count, 1);
  EXPECT_EQ(backup.Count, 1);  // its own change
  EXPECT_EQ(target.Sheet->ChangedBy, (std::vector<TProperty *>{target.CaretSize, target.FontSize}));
}

// A type mismatch at the same position leaves the target's value alone, and B, which has no
// counterpart in the source, keeps 6.
TEST(PropertyAssignTest, MismatchedShapesLeaveTheRestAlone) {
  TProperty source(nullptr, "S");
  new TStringProperty(&source, "A", "x");  // a string where the target has a boolean
  TProperty target(nullptr, "T");
  auto *flag = new TBooleanProperty(&target, "A", true);
  auto *extra = new TIntegerProperty(&target, "B", 4);
  flag->SetValue(false);
  extra->SetValue(6);
  target.Assign(source);
  EXPECT_FALSE(flag->Value());
  EXPECT_EQ(extra->Value(), 6);
}

// The broadcast reaches every group once, including one nested two levels down.
TEST(PropertyTreeTest, FirstStartReachesEveryGroup) {
  TSettings s;
  auto *nested = new TRecordingGroup(s.Sheet, "Naming");
  s.Root.BroadcastFirstStart();
  EXPECT_EQ(s.Root.FirstStarts, 1);
  EXPECT_EQ(s.Sheet->FirstStarts, 1);
  EXPECT_EQ(nested->FirstStarts, 1);
}

// SetParent attaches a group built without a parent, and a change inside it then reaches Root; it
// is detached again before the test deletes it.
TEST(PropertyTreeTest, GroupsCanBeAttachedLater) {
  TSettings s;
  auto *log = new TRecordingGroup(nullptr, "Log");
  auto *info = new TBooleanProperty(log, "WriteInformation", true);
  log->SetParent(s.Sheet);
  TListener root(s.Root);
  info->SetValue(false);
  EXPECT_EQ(root.Count, 1);
  log->SetParent(nullptr);
  delete log;
}

}  // namespace
}  // namespace corvina
