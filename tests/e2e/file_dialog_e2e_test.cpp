// The File menu's file dialogs on a pseudo-terminal over real directories
// mapped as drives C: and D:, used by real key and mouse bytes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "e2e/driver_test.h"
#include "e2e/key_bytes.h"
#include "e2e/terminal_session.h"
#include "platform/host_tree.h"
#include "ui/file_dialog_tree.h"

namespace jov::e2e {
namespace {

// The dialogs start in C:\WORK of the tree of file_dialog_tree.h.
class FileDialogE2eTest : public DriverTest {
 protected:
  // Only the tree is made here. The driver is started by each test through Start, since the dialog
  // and its arguments differ from test to test.
  void SetUp() override { ui::testing::BuildFileDialogTree(tree_); }
  void Start(std::vector<std::string> args) {
    resultPath_ = ::testing::TempDir() + "jov_file_dialog_" + std::to_string(getpid()) + ".txt";
    // The name depends on the process alone, so tests run in one process share it; a file left by
    // the one before would otherwise pass for this run's result.
    std::remove(resultPath_.c_str());
    // The caller gives the dialog first and then what follows the directory. {"saveas",
    // "C:\\WORK\\GAME.APP"} becomes result file, saveas, start directory, application path, the
    // order the driver reads. `args` must not be empty.
    args.insert(args.begin() + 1, tree_.Path("c/WORK"));
    args.insert(args.begin(), resultPath_);
    SessionOptions options;
    options.environment["JOVDRIVES"] = ui::testing::FileDialogDrives(tree_);
    std::string error;
    ASSERT_TRUE(session_.Start(JOV_FILE_DIALOG_DRIVER, args, options, error)) << error;
    ASSERT_TRUE(session_.WaitForText("[-D-]", kWait)) << session_.ScreenText();
  }
  void DoubleClick(std::string_view text) {
    // The cell is looked up once, so that both clicks hit the same place even if the first one
    // redraws the list.
    const CellPosition at = At(text);
    session_.Click(at);
    session_.Click(at);
  }
  void ClearField() {
    // Deletes from the start of the field, at most 20 characters, which is enough for the patterns
    // and names used here; a longer text would leave its end behind.
    session_.Send(XtermKey("Home"));
    for (int i = 0; i < 20; ++i) session_.Send(XtermKey("Del"));
  }

  platform::testing::HostTree tree_;
};

TEST_F(FileDialogE2eTest, OpenByMouseThroughAnotherDrive) {
  Start({"open"});
  EXPECT_TRUE(session_.WaitForText(" Open Application ", kWait)) << session_.ScreenText();
  EXPECT_TRUE(session_.WaitForText("File Name: [*.APP", kWait)) << session_.ScreenText();
  EXPECT_TRUE(session_.WaitForText("C:\\WORK", kWait));
  EXPECT_TRUE(session_.WaitForText("MYLONG~1.APP", kWait)) << session_.ScreenText();
  EXPECT_EQ(session_.Find("NOTES.TXT"), std::nullopt);
  DoubleClick("[-D-]");
  ASSERT_TRUE(session_.WaitForText("OTHER.APP", kWait)) << session_.ScreenText();
  EXPECT_TRUE(session_.WaitForText("D:\\ ", kWait)) << session_.ScreenText();
  EXPECT_TRUE(session_.WaitUntilGone("GAME.APP", kWait)) << session_.ScreenText();
  DoubleClick("OTHER.APP");
  EXPECT_EQ(session_.WaitForExit(kWait), 3);
  // The exit status and `result` are the same number. `merge` is the driver's starting value,
  // which only the merge dialog is given to change.
  EXPECT_EQ(Result(), "result=3 path=D:\\OTHER.APP cwd=D:\\ merge=1\n");
}

TEST_F(FileDialogE2eTest, APatternAndADirectoryByKeysThenCancelPutsTheDirectoryBack) {
  Start({"link"});
  ClearField();
  session_.Send("*.txt\r");
  ASSERT_TRUE(session_.WaitForText("File Name: [*.TXT", kWait)) << session_.ScreenText();
  EXPECT_TRUE(session_.WaitForText("NOTES.TXT", kWait)) << session_.ScreenText();
  ClearField();
  session_.Send("sub\r");
  ASSERT_TRUE(session_.WaitForText("C:\\WORK\\SUB", kWait)) << session_.ScreenText();
  EXPECT_TRUE(session_.WaitUntilGone("NOTES.TXT", kWait)) << session_.ScreenText();
  ClearField();
  session_.Send("ghost\r");
  ASSERT_TRUE(session_.WaitForText("File does not exist", kWait)) << session_.ScreenText();
  // Enter closes the message box alone; the dialog is still there for the Esc below.
  session_.Send("\r");
  EXPECT_TRUE(session_.WaitUntilGone("File does not exist", kWait)) << session_.ScreenText();
  session_.Send(XtermKey("Esc"));
  EXPECT_EQ(session_.WaitForExit(kWait), 1);
  // The dialog had gone down to SUB, so C:\WORK here shows that Esc restored the directory.
  EXPECT_EQ(Result(), "result=1 path= cwd=C:\\WORK merge=1\n");
}

TEST_F(FileDialogE2eTest, SaveAsOverAnExistingFileAsksFirst) {
  Start({"saveas", "C:\\WORK\\GAME.APP"});
  EXPECT_TRUE(session_.WaitForText("File Name: [C:\\WORK\\GAME.APP", kWait)) << session_.ScreenText();
  session_.Send("\r");
  ASSERT_TRUE(session_.WaitForText("File already exists.  Do you want to overwrite it?", kWait))
      << session_.ScreenText();
  session_.Send("y");
  EXPECT_EQ(session_.WaitForExit(kWait), 3);
  EXPECT_EQ(Result(), "result=3 path=C:\\WORK\\GAME.APP cwd=C:\\WORK merge=1\n");
}

}  // namespace
}  // namespace jov::e2e
