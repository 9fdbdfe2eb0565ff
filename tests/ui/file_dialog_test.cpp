/*
 * Runs the Open, Link, Save As and Merge dialogs against a real temporary directory tree and
 * checks the returned result and path, the current directory left behind and the screens. A whole
 * script of keys and clicks is queued before the dialog starts and also answers the message boxes
 * that come up on the way. F1 in a script records the help context and the screen of that moment,
 * which proves which box was up. Further tests cover unreadable and vanished directories and the
 * item lists the dialogs show.
 */
#include <dirent.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>

#include "ui/application_file_dialogs.h"
#include "ui/file_dialog_fixture.h"
#include "ui/file_lists.h"

namespace jov::ui {
namespace {

using namespace std::string_literals;

class FileDialogTest : public FileDialogFixture {};

// While it lives, this thread's permission bits hold for root too: the
// capabilities that override them are dropped from its effective set.
class PermissionBitsHold {
 public:
  PermissionBitsHold() {
    // Process id 0 in header_ means the calling thread. If the read fails, dropped_ stays false
    // and the destructor leaves the capabilities alone.
    if (syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    // Both capabilities have numbers below 32, so they sit in the first of the two 32-bit halves
    // that version 3 uses. Only the effective set shrinks; the permitted set keeps them, which
    // lets the destructor raise them again.
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    dropped_ = syscall(SYS_capset, &header_, reduced) == 0;
  }
  ~PermissionBitsHold() {
    if (dropped_) syscall(SYS_capset, &header_, saved_);
  }
  PermissionBitsHold(const PermissionBitsHold&) = delete;
  PermissionBitsHold& operator=(const PermissionBitsHold&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool dropped_ = false;
};

enum class Which { Open, Link, SaveAs };

// Save As is given an existing file to start from, so a bare {enter} in a script leads straight to
// the overwrite question.
FileDialogResult RunDialogOf(FileDialogContext& context, Which which) {
  switch (which) {
    case Which::Open:
      return OpenApplicationDialog(context);
    case Which::Link:
      return LinkDialog(context);
    case Which::SaveAs:
      return SaveAsDialog(context, "C:\\WORK\\GAME.APP");
  }
  return {};
}

TEST_F(FileDialogTest, ScenesEndWithTheirResultPathAndDirectory) {
  struct Scene {
    const char* what;
    Which which;
    const char* script;
    int result;
    const char* path;  // when confirmed
    // Confirming keeps the directory navigated to; Cancel brings back the one from the start,
    // across drives too.
    const char* cwd;   // afterwards
    // Contexts recorded by the script's F1 keys, in order; they tell an overwrite question (2009)
    // from a create question (2010) or a rejected path (2008).
    std::vector<int> helps;
  };
  // A typed name takes the extension of the current pattern: "game" becomes GAME.APP under *.APP,
  // "notes" becomes NOTES.TXT once *.txt was entered. Cancel in a question ends the file dialog as
  // well, whereas No returns to it, so "ghost", n, "game" still ends in OK. Clicks name rows of
  // the box: with the lists starting at row 7, {click:10:45} hits the fourth entry of Dirs/Drives,
  // [-D-].
  const Scene scenes[] = {
      {"a typed name gets the pattern's extension", Which::Open, "{clear}game{enter}", result::kOk,
       "C:\\WORK\\GAME.APP", "C:\\WORK", {}},
      {"a new name, created", Which::Open, "{clear}ghost{enter}{f1}y", kCreateFile, "C:\\WORK\\GHOST.APP",
       "C:\\WORK", {2010}},
      {"a new name, No lets the user type another", Which::Open, "{clear}ghost{enter}n{clear}game{enter}",
       result::kOk, "C:\\WORK\\GAME.APP", "C:\\WORK", {}},
      {"a new name, Cancel in the question", Which::Open, "{clear}sub\\ghost{enter}c", result::kCancel, "",
       "C:\\WORK", {}},
      {"Link needs an existing file", Which::Link, "{clear}ghost{enter}{f1}{enter}{esc}", result::kCancel, "",
       "C:\\WORK", {2007}},
      {"Save As over an existing file, Yes", Which::SaveAs, "{enter}{f1}y", result::kOk, "C:\\WORK\\GAME.APP",
       "C:\\WORK", {2009}},
      {"Save As over an existing file: No is the default", Which::SaveAs, "{enter}{enter}{clear}fresh{enter}",
       result::kOk, "C:\\WORK\\FRESH.APP", "C:\\WORK", {}},
      {"Save As over an existing file, Cancel", Which::SaveAs, "{enter}c", result::kCancel, "", "C:\\WORK", {}},
      {"Save As a new name asks nothing", Which::SaveAs, "{clear}sub\\new.app{enter}", result::kOk,
       "C:\\WORK\\SUB\\NEW.APP", "C:\\WORK", {}},
      {"nine characters before the point", Which::Open, "{clear}ninechars.app{enter}{f1}{enter}{esc}",
       result::kCancel, "", "C:\\WORK", {2008}},
      {"a drive that is not there", Which::Open, "{clear}q:{enter}{f1}{enter}{esc}", result::kCancel, "",
       "C:\\WORK", {2008}},
      {".. in the root", Which::Open, "{clear}\\{enter}{clear}..{enter}{f1}{enter}{esc}", result::kCancel, "",
       "C:\\WORK", {2008}},
      {"a typed directory, then a name there", Which::Open, "{clear}sub{enter}{clear}inner{enter}", result::kOk,
       "C:\\WORK\\SUB\\INNER.APP", "C:\\WORK\\SUB", {}},
      {"a typed drive", Which::Open, "{clear}d:{enter}{clear}other{enter}", result::kOk, "D:\\OTHER.APP", "D:\\",
       {}},
      {"Cancel after a drive and a directory change", Which::Open, "{clear}sub{enter}{clear}d:{enter}{esc}",
       result::kCancel, "", "C:\\WORK", {}},
      {"a pattern, then a name with its extension", Which::Link, "{clear}*.txt{enter}{clear}notes{enter}",
       result::kOk, "C:\\WORK\\NOTES.TXT", "C:\\WORK", {}},
      {"Enter in Files on the second file (an alias)", Which::Open, "{tab}{down}{enter}", result::kOk,
       "C:\\WORK\\MYLONG~1.APP", "C:\\WORK", {}},
      {"Enter in Dirs/Drives on SUB, then in Files", Which::Open, "{tab}{tab}{down}{enter}{tab}{enter}",
       result::kOk, "C:\\WORK\\SUB\\INNER.APP", "C:\\WORK\\SUB", {}},
      {"Enter in Dirs/Drives on a drive", Which::Open, "{tab}{tab}{end}{enter}{clear}other{enter}", result::kOk,
       "D:\\OTHER.APP", "D:\\", {}},
      // Files rows start at box row 7; Dirs/Drives holds .., SUB, [-C-], [-D-].
      {"double click in Files", Which::Open, "{click:8:5}{click:8:5}", result::kOk, "C:\\WORK\\MYLONG~1.APP",
       "C:\\WORK", {}},
      {"double click on a drive, then on its file", Which::Open, "{click:10:45}{click:10:45}{click:7:5}{click:7:5}",
       result::kOk, "D:\\OTHER.APP", "D:\\", {}},
      {"double click on .. moves to the parent", Which::Open, "{click:7:45}{click:7:45}{esc}", result::kCancel, "",
       "C:\\WORK", {}},
  };
  for (const Scene& s : scenes) {
    // Each drive has its own current directory, so both are reset besides selecting C: (drive 3);
    // an earlier scene may have ended in SUB or on D:.
    fs_->SelectDrive(3);
    ASSERT_EQ(fs_->ChangeDirectory("C:\\WORK"), platform::DosStatus::Ok);
    ASSERT_EQ(fs_->ChangeDirectory("D:\\"), platform::DosStatus::Ok);
    helps_.clear();
    Script(s.script);
    const FileDialogResult r = RunDialogOf(*context_, s.which);
    EXPECT_EQ(r.result, s.result) << s.what;
    if (s.result != result::kCancel) {
      EXPECT_EQ(r.fullPath, s.path) << s.what;
    }
    EXPECT_EQ(Cwd(), s.cwd) << s.what;
    EXPECT_EQ(HelpContexts(), s.helps) << s.what;
    // Whatever the dialog saved in order to undo its navigation must be given up on every way out,
    // or it would pile up from scene to scene.
    EXPECT_EQ(paths_->SavedDirectories(), 0u) << s.what;
  }
}

TEST_F(FileDialogTest, TheDialogShowsItsListsAndFollowsNavigation) {
  // F1 is pressed five times, giving helps_ 0 to 4. It also puts the focus back on the field, so
  // two Tabs lead to Dirs/Drives each time, and the {enter} after the third F1 acts on the SUB
  // that the list had put into the field.
  Script("{f1}{clear}*.txt{enter}{f1}{tab}{tab}{down}{f1}{enter}{f1}{tab}{tab}{end}{f1}{esc}");
  EXPECT_EQ(LinkDialog(*context_).result, result::kCancel);
  ASSERT_EQ(HelpContexts(), (std::vector<int>{2003, 2003, 2003, 2003, 2003}));
  // Cuts one row of the box out of a recorded screen: box row 1 is screen row 3 + 1 = 4, columns
  // 10 to 69.
  auto row = [&](int help, int boxRow) {
    const std::string& screen = helps_[static_cast<size_t>(help)].screen;
    std::vector<std::string> rows;
    for (size_t at = 0; at <= screen.size();) {
      // The last row may have no newline after it; find then gives npos, min turns that into the
      // length, and the loop ends after that row.
      const size_t end = std::min(screen.find('\n', at), screen.size());
      rows.push_back(screen.substr(at, end - at));
      at = end + 1;
    }
    return rows[static_cast<size_t>(kBoxTop + boxRow)].substr(kBoxLeft, 60);
  };
  // At the start: the pattern, the directory, no file matching *.VAR, the
  // subdirectories and the drives.
  EXPECT_EQ(row(0, 1).substr(0, 19), " File Name: [*.VAR ");
  EXPECT_EQ(row(0, 3), " C:\\WORK" + std::string(52, ' '));
  // The form draws a blank before each item (whose own text starts with
  // one, but for a drive).
  EXPECT_EQ(row(0, 7).substr(42, 7), "\xB3  ..  ");
  EXPECT_EQ(row(0, 8).substr(42, 7), "\xB3  SUB ");
  EXPECT_EQ(row(0, 9).substr(42, 7), "\xB3 [-C-]");
  EXPECT_EQ(row(0, 10).substr(42, 7), "\xB3 [-D-]");
  EXPECT_EQ(row(0, 7).substr(1, 12), "\xB3           ");
  // A typed pattern is shown in upper case and filters the files.
  EXPECT_EQ(row(1, 1).substr(0, 19), " File Name: [*.TXT ");
  EXPECT_EQ(row(1, 7).substr(1, 12), "\xB3  NOTES.TXT");
  EXPECT_EQ(row(1, 8).substr(1, 12), "\xB3           ");
  // Moving through Dirs/Drives shows the directory name, a drive as D:.
  EXPECT_EQ(row(2, 1).substr(0, 19), " File Name: [ SUB  ");
  // Enter on SUB: its directory and files, the field back on the pattern.
  EXPECT_EQ(row(3, 3).substr(0, 13), " C:\\WORK\\SUB ");
  EXPECT_EQ(row(3, 1).substr(0, 19), " File Name: [*.TXT ");
  EXPECT_EQ(row(3, 8).substr(42, 7), "\xB3 [-C-]");
  EXPECT_EQ(row(4, 1).substr(0, 16), " File Name: [D: ");
}

TEST_F(FileDialogTest, ADirectoryTooLongForItsRowShowsItsDriveAndItsLastNames) {
  tree_.MakeDir("c/WORK/ABCDEFGH/IJKLMNOP/QRSTUVWX/YZABCDEF/GHIJKLMN/OPQRSTUV/WXYZ");
  Script("{clear}c:\\work\\abcdefgh\\ijklmnop\\qrstuvwx\\yzabcdef\\ghijklmn\\opqrstuv\\wxyz{enter}{f1}{esc}");
  EXPECT_EQ(OpenApplicationDialog(*context_).result, result::kCancel);
  ASSERT_EQ(helps_.size(), 1u);
  // The full path takes 66 characters and the row has 60. Whole names after the drive give way to
  // "...": what is left takes 56, which with the leading blank and 3 trailing ones fills the 60.
  // Keeping ABCDEFGH as well would need 9 more.
  EXPECT_NE(helps_[0].screen.find(" C:\\...\\IJKLMNOP\\QRSTUVWX\\YZABCDEF\\GHIJKLMN\\OPQRSTUV\\WXYZ   \xB3"),
            std::string::npos)
      << helps_[0].screen;
}

TEST_F(FileDialogTest, TheQuestionsAndMessagesSayWhatIsWrong) {
  Script("{clear}ghost{enter}{f1}n{clear}toolongname{enter}{f1}{enter}{esc}");
  EXPECT_EQ(OpenApplicationDialog(*context_).result, result::kCancel);
  ASSERT_EQ(helps_.size(), 2u);
  EXPECT_NE(helps_[0].screen.find("File does not exist.  Do you want to create it?"), std::string::npos);
  EXPECT_NE(helps_[0].screen.find(" Open Application "), std::string::npos);
  EXPECT_NE(helps_[0].screen.find("< Yes  >"), std::string::npos);
  EXPECT_NE(helps_[1].screen.find("Invalid file path"), std::string::npos);
  helps_.clear();
  Script("{enter}{f1}{esc}{esc}");
  EXPECT_EQ(SaveAsDialog(*context_, "C:\\WORK\\GAME.APP").result, result::kCancel);
  ASSERT_EQ(helps_.size(), 1u);
  EXPECT_NE(helps_[0].screen.find("File already exists.  Do you want to overwrite it?"), std::string::npos);
}

TEST_F(FileDialogTest, MergeSwitchesThePatternWithTheChoiceAndKeepsTheChoiceWhenConfirmed) {
  struct Case {
    const char* what;
    int16_t before;
    const char* script;  // F1 once, to see the field
    const char* field;   // then
    int result;
    const char* path;
    int16_t after;
  };
  // Tab order: the field, Files, Dirs/Drives, the two radio buttons, OK,
  // Cancel, Help (moving through a list would put its item into the
  // field). F1 puts the focus back on the field, Tab then goes to Files.
  // The radio buttons' brackets are at row 15, columns 1 and 21.
  const Case cases[] = {
      {"Merge Variable: the field and the files follow", kMergeAsText,
       "{stab}{stab}{stab}{stab} {f1}{tab}{enter}", "[*.APP ", result::kOk, "C:\\WORK\\GAME.APP", kMergeVariable},
      {"back to Merge As Text, by a click", kMergeVariable, "{click:15:2}{f1}{tab}{enter}", "[*.TXT ", result::kOk,
       "C:\\WORK\\NOTES.TXT", kMergeAsText},
      {"a typed name stays", kMergeAsText, "{clear}c:\\work\\*.txt{click:15:22}{f1}{esc}", "[c:\\work\\*.txt ",
       result::kCancel, "", kMergeAsText},
      {"Cancel keeps the choice", kMergeAsText, "{click:15:22}{f1}{esc}", "[*.APP ", result::kCancel, "",
       kMergeAsText},
  };
  for (const Case& c : cases) {
    helps_.clear();
    int16_t choice = c.before;
    // Four Shift+Tabs from the field pass Help, Cancel and OK and reach the second radio button,
    // which the blank selects. Clicks at columns 2 and 22 hit the cell inside the brackets that
    // open at 1 and 21. A pattern typed by the user survives the switch; an untouched one follows
    // it.
    Script(c.script);
    // The choice goes in and comes back by reference. It changes only when the dialog is
    // confirmed, although the pattern on screen has already followed the radio button.
    const FileDialogResult r = MergeDialog(*context_, choice);
    EXPECT_EQ(r.result, c.result) << c.what;
    if (c.result != result::kCancel) {
      EXPECT_EQ(r.fullPath, c.path) << c.what;
    }
    EXPECT_EQ(choice, c.after) << c.what;
    ASSERT_EQ(HelpContexts(), std::vector<int>{2001}) << c.what;
    EXPECT_NE(helps_[0].screen.find(c.field), std::string::npos) << c.what << "\n" << helps_[0].screen;
  }
}

TEST_F(FileDialogTest, ADirectoryThatCannotBeReadIsReportedNotShownEmpty) {
  tree_.MakeDir("c/WORK/LOCKED");
  tree_.Write("c/WORK/LOCKED/SECRET.APP", "secret");
  ASSERT_EQ(chmod(tree_.Path("c/WORK/LOCKED").c_str(), 0111), 0);  // it may be entered, not listed
  FileDialogResult r;
  {
    PermissionBitsHold hold;
    // Finds out by trying whether the permission bits really hold; where they do not, the dialog
    // would have no failure to report. GTEST_SKIP leaves the function, so the mode is put back
    // first.
    if (DIR* listing = opendir(tree_.Path("c/WORK/LOCKED").c_str()); listing != nullptr) {
      closedir(listing);
      chmod(tree_.Path("c/WORK/LOCKED").c_str(), 0755);
      GTEST_SKIP() << "this user reads every directory";
    }
    Script("{clear}locked{enter}{f1}{enter}{clear}game{enter}");
    r = OpenApplicationDialog(*context_);
  }
  // Restored before the checks, since a failing ASSERT returns at once and would leave the
  // directory unlistable for whatever removes the tree.
  chmod(tree_.Path("c/WORK/LOCKED").c_str(), 0755);
  EXPECT_EQ(r.result, result::kOk);
  EXPECT_EQ(r.fullPath, "C:\\WORK\\GAME.APP");
  ASSERT_EQ(HelpContexts(), std::vector<int>{2012});
  EXPECT_NE(helps_[0].screen.find("Cannot read directory C:\\WORK\\LOCKED"), std::string::npos);
  EXPECT_EQ(Cwd(), "C:\\WORK");
}

TEST_F(FileDialogTest, AFailedChangeOfDirectoryIsReportedAndTheDialogStays) {
  // Drive D: was there at start-up; its folder has gone since.
  std::filesystem::remove_all(tree_.Path("d"));
  Script("{clear}d:{enter}{f1}{enter}{clear}game{enter}");
  const FileDialogResult r = OpenApplicationDialog(*context_);
  EXPECT_EQ(r.result, result::kOk);
  EXPECT_EQ(r.fullPath, "C:\\WORK\\GAME.APP");
  ASSERT_EQ(HelpContexts(), std::vector<int>{309});
  EXPECT_NE(helps_[0].screen.find("Cannot change directory"), std::string::npos);
  // Drive D: must not stay selected after the failure; 3 is C:.
  EXPECT_EQ(fs_->CurrentDrive(), 3);
}

TEST_F(FileDialogTest, ListsHoldFilesDirectoriesAndDrives) {
  ASSERT_EQ(chmod(tree_.Path("c/WORK/NOTES.TXT").c_str(), 0444), 0);  // read-only files are listed
  tree_.MakeDir("c/WORK/.cache");  // a hidden directory is not
  std::string items;
  EXPECT_EQ(ListFiles(*fs_, "*.*", items), platform::DosStatus::Ok);
  // Each item ends with a NUL and a \x01 closes the list, so an empty list is that one character.
  // The s suffix keeps the embedded NULs; a plain literal would end at the first.
  EXPECT_EQ(items, " GAME.APP\0 MYLONG~1.APP\0 NOTES.TXT\0\x01"s);
  EXPECT_EQ(ListFiles(*fs_, "*.VAR", items), platform::DosStatus::Ok);
  EXPECT_EQ(items, "\x01");
  EXPECT_EQ(ListDirsAndDrives(*fs_, paths_->AvailableDrives(), items), platform::DosStatus::Ok);
  EXPECT_EQ(items, " ..\0 SUB\0[-C-]\0[-D-]\0\x01"s);
  ASSERT_EQ(fs_->ChangeDirectory("C:\\"), platform::DosStatus::Ok);
  // Bit n of the mask stands for drive n, with 1 for A:, so bits 1 and 3 give [-A-] and [-C-].
  // There is no .. entry because the current directory is the root.
  EXPECT_EQ(ListDirsAndDrives(*fs_, 1u << 1 | 1u << 3, items), platform::DosStatus::Ok);
  EXPECT_EQ(items, " WORK\0[-A-]\0[-C-]\0\x01"s);
  EXPECT_EQ(DriveTransform("[-D-]"), "D:");
  EXPECT_EQ(DriveTransform(" SUB"), " SUB");
  // The results agree with plain character order: the blank before '[' puts directories ahead of
  // drives, and '.' before 'A' puts .. first.
  EXPECT_LT(CompareItems(" ZED", "[-A-]"), 0);
  EXPECT_LT(CompareItems(" ..", " A"), 0);
}

}  // namespace
}  // namespace jov::ui
