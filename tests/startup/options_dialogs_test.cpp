/*
 * Drives the options dialogs through scripted keys and checks what they store. A test queues every
 * key first, including those that answer a message box, because the dialog call returns only when
 * it is closed. It then compares the result code with the settings or the application. The fixture
 * supplies the screen, the windows and the key device, and the settings carry over from one dialog
 * to the next within a test.
 */
#include "startup/options_dialogs.h"

#include "editor/window_fixture.h"
#include "ui/dialog.h"

namespace jov {
namespace {

using namespace jov::keys;

class OptionsDialogTest : public editor::WindowFixture {
 protected:
  OptionsDialogTest() {
    EXPECT_EQ(windows_.SetUp(), kOk);
    EXPECT_EQ(ui_.screen.ApplyColourSet(kColourSetDay), 0);
  }
  // Clears a text field with End and backspaces, then types.
  void Retype(const std::string& text) {
    // Backspace deletes to the left, so the cursor has to go to the end first. Twenty strokes are
    // enough for the texts used here, the longest old one being "{ HOME GAMES }" with 14
    // characters.
    device_.Key(kEnd);
    for (int i = 0; i < 20; ++i) device_.Key(kBackspace);
    device_.Keys(text);
  }
  OptionsContext Context() { return OptionsContext{ui_, settings_, windows_, false, nullptr, nullptr}; }
};

TEST_F(OptionsDialogTest, EditorNumbersAreCheckedAgainstTheirLimits) {
  struct Case {
    const char* align;
    const char* tabs;
    bool refused;  // a message box came, the dialog stayed open
    int16_t alignAfter;
    int16_t tabsAfter;
  };
  // The largest column accepted is one less than the line length. The first two cases stand on
  // either side of that limit.
  const int16_t last = static_cast<int16_t>(settings_.LineLength() - 1);
  // The cases keep only pointers from c_str, so these strings need names that live as long as the
  // table.
  const std::string lastText = std::to_string(last);
  const std::string lineLength = std::to_string(settings_.LineLength());
  const Case cases[] = {
      {lastText.c_str(), "80", false, last, 80},
      {lineLength.c_str(), "8", true, 30, 8},
      {"5", "0", true, 30, 8},
      {"5", "81", true, 30, 8},
      {"", "", false, 30, 8},  // blank fields keep the old values
      {" +12x", "4", false, 12, 4},
  };
  for (const Case& c : cases) {
    // Both settings start from 30 and 8 in each case, so a value left by an earlier case cannot
    // pass for the expected one.
    settings_.SetValue(SettingId::CommentAlign, 30);
    settings_.SetValue(SettingId::TabStops, 8);
    device_.Key(kTab).Key(kTab).Key(kTab);  // to the alignment column
    Retype(c.align);
    device_.Key(kTab).Key(kTab);
    Retype(c.tabs);
    device_.Key(kEnter);
    // A refused entry needs two more keys: Enter closes the message and Esc leaves the dialog,
    // which is still open.
    if (c.refused) device_.Key(kEnter).Key(kEsc);  // the message, then Cancel
    OptionsContext context = Context();
    EXPECT_EQ(EditorOptionsDialog(context), c.refused ? ui::result::kCancel : ui::result::kOk) << c.align << c.tabs;
    // A refusal stores neither field: with 5 and 0 the column 5 is valid, yet it stays 30 because
    // the tab stops are not. In " +12x" the number is read up to the x and gives 12.
    EXPECT_EQ(settings_.CommentAlign(), c.alignAfter) << c.align;
    EXPECT_EQ(settings_.TabStops(), c.tabsAfter) << c.tabs;
  }
}

TEST_F(OptionsDialogTest, EditorCustomEditorIsStoredAsReadAndBlankRemovesIt) {
  OptionsContext context = Context();
  for (int i = 0; i < 6; ++i) device_.Key(kTab);
  // Typed without clearing, so the field has to be empty when the dialog first opens. The second
  // round has "vi -n" to remove and uses Retype.
  device_.Keys("vi -n").Key(kEnter);
  EXPECT_EQ(EditorOptionsDialog(context), ui::result::kOk);
  EXPECT_EQ(settings_.Text(SettingId::CustomEditor), "vi -n");
  EXPECT_EQ(settings_.Record(SettingId::CustomEditor).state, kStateChanged);
  for (int i = 0; i < 6; ++i) device_.Key(kTab);
  Retype("   ");
  device_.Key(kEnter);
  EXPECT_EQ(EditorOptionsDialog(context), ui::result::kOk);
  EXPECT_EQ(settings_.Text(SettingId::CustomEditor), "");
}

TEST_F(OptionsDialogTest, TransferDirectoryMarksVariablesOnlyWhenThePlaceChanges) {
  Application& app = windows_.CurrentApplication();
  Variable* v = app.NewVariable("X");
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->text.AppendLine("1"), kOk);
  // The line went straight into the text, so the count is set by hand to match it.
  v->lineCount = 1;
  app.installDir = "{ HOME GAMES }";
  struct Case {
    const char* typed;
    int result;
    int16_t changed;
    const char* dir;
  };
  // The cases build on one another, as only the flags are reset between them: the refused entry
  // must leave the { HOME WORK } of the case before it. The first differs from the old directory
  // only in spaces, so it names the same place and marks no variable.
  const Case cases[] = {
      {"{HOME   GAMES}", ui::result::kOk, 0, "{ HOME GAMES }"},
      {"{ HOME WORK }", ui::result::kOk, 1, "{ HOME WORK }"},
      {"{ HOME", ui::result::kCancel, 0, "{ HOME WORK }"},  // refused, then cancelled
      {"", ui::result::kOk, 1, nullptr},
  };
  for (const Case& c : cases) {
    v->changed = 0;
    app.modified = 0;
    Retype(c.typed);
    device_.Key(kEnter);
    if (c.result == ui::result::kCancel) device_.Key(kEnter).Key(kEsc);
    OptionsContext context = Context();
    EXPECT_EQ(TransferOptionsDialog(context), c.result) << c.typed;
    EXPECT_EQ(v->changed, c.changed) << c.typed;
    EXPECT_EQ(app.installDir.has_value(), c.dir != nullptr) << c.typed;
    if (c.dir != nullptr && app.installDir) {
      EXPECT_EQ(*app.installDir, c.dir) << c.typed;
    }
    // The application counts as modified after each OK, even in the first case, where the variable
    // is not marked.
    EXPECT_EQ(app.modified, c.result == ui::result::kOk ? 1 : 0) << c.typed;
  }
}

TEST_F(OptionsDialogTest, ColorsApplyTheChosenSetAndCancelKeepsIt) {
  OptionsContext context = Context();
  // The space selects the other set, but Esc drops the choice and Day stays in force.
  device_.Key(kTab).Key(' ').Key(kEsc);
  EXPECT_EQ(ColorOptionsDialog(context), ui::result::kCancel);
  EXPECT_EQ(settings_.ColorSet(), kColourSetDay);
  device_.Key(kTab).Key(' ').Key(kEnter);  // Night
  EXPECT_EQ(ColorOptionsDialog(context), ui::result::kOk);
  EXPECT_EQ(settings_.ColorSet(), kColourSetNight);
  // The drawing has to reach the device before its attributes can be read back.
  kit_.Flush();
  EXPECT_EQ(device_.AttrAt(5, 10), 0x1F);  // an edit window's text in Night
}

TEST_F(OptionsDialogTest, CommunicationStoresItsGroupsAndTheCustomCommands) {
  OptionsContext context = Context();
  settings_.SetValue(SettingId::Port, 1);
  device_.Key(kTab).Key(' ');  // COM2
  // Five steps lead from the port group to Odd in the parity group, and eight more to the custom
  // commands. A control added between them would send the keys to the wrong place.
  for (int i = 0; i < 5; ++i) device_.Key(kTab);
  device_.Key(' ');  // Odd (1)
  for (int i = 0; i < 8; ++i) device_.Key(kTab);
  device_.Keys("set key 1").Key(kEnter);
  EXPECT_EQ(CommunicationOptionsDialog(context), ui::result::kOk);
  EXPECT_EQ(settings_.Value(SettingId::Port), 2);
  EXPECT_EQ(settings_.Value(SettingId::Parity), 1);
  EXPECT_EQ(settings_.Value(SettingId::Baud), 9600);  // left as it was
  EXPECT_EQ(settings_.Text(SettingId::CustomKermit), "set key 1");
  // The dialog opens again with COM2 stored. The space picks COM1, and Esc must leave the stored 2
  // alone.
  device_.Key(' ').Key(kEsc);  // COM1, cancelled
  EXPECT_EQ(CommunicationOptionsDialog(context), ui::result::kCancel);
  EXPECT_EQ(settings_.Value(SettingId::Port), 2);
}

}  // namespace
}  // namespace jov
