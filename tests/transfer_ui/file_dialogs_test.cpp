// The Send From File and Get To File dialogs over a real temporary tree:
// where their controls stand (the file selection dialog moved down under
// Get To File's variable), and what they hand to the command.

#include "transfer_ui/file_dialogs.h"

#include <gtest/gtest.h>

#include <sstream>

#include "transfer/file_transfer.h"
#include "ui/file_dialog_fixture.h"

namespace jov::transfer_ui {
namespace {

// The two Get To File values open the same dialog and differ in the transfer mode it starts with.
enum class Which { SendFromFile, GetToFileAscii, GetToFileBinary };

class FileDialogsTest : public ui::FileDialogFixture {
 protected:
  // Leaves the chosen mode in mode_ for Get To File; Send From File has no mode and leaves mode_
  // as it was.
  FileTransferChoice Run(Which which) {
    if (which == Which::SendFromFile) return RunSendFromFileDialog(*context_, chars_);
    mode_ = static_cast<int16_t>(which == Which::GetToFileBinary ? GetToFileMode::Binary : GetToFileMode::Ascii);
    return RunGetToFileDialog(*context_, chars_, mode_);
  }
  // The text at a row and column inside the dialog, on a screen F1 kept.
  static std::string At(const std::string& screen, int row, int column, size_t length) {
    std::istringstream rows(screen);
    std::string line;
    // Reads kBoxTop + row + 1 lines, so the last one read is the wanted row, counted from 0 at the
    // top of the box. Columns count bytes, which works because a frame or mark character is one
    // byte here.
    for (int r = 0; r <= kBoxTop + row; ++r) std::getline(rows, line);
    // substr throws when the start lies beyond the end of the line, so a screen with a too short
    // row ends the test with an exception, not a mismatch.
    return line.substr(static_cast<size_t>(kBoxLeft + column), length);
  }

  CharOptions chars_;
  int16_t mode_ = 0;
};

TEST_F(FileDialogsTest, ControlsStandWhereEachDialogHasThem) {
  struct Placed {
    int row;
    int column;
    std::string text;
  };
  struct Layout {
    Which which;
    std::vector<Placed> texts;
  };
  const std::string bottom = "\xC0";  // a list's lower frame
  const std::string mark = "(\x07)";
  // Get To File puts its variable in row 1, which moves the file name from row 1 to 3, the
  // directory from 3 to 5 and the list titles from 5 to 7. The lower frame stays in row 13, so the
  // lists lose two rows. The binary layout names just the two mode buttons, where it differs from
  // the ASCII one.
  const Layout layouts[] = {
      {Which::SendFromFile,
       {{1, 1, "Send File: [*.VAR"}, {3, 1, "C:\\WORK"}, {5, 1, "Files"}, {5, 42, "Dirs/Drives"}, {13, 1, bottom},
        {15, 1, "Send As Vexon Variable: [ "}, {17, 13, "<  OK  >"}, {17, 39, "< Help >"}}},
      {Which::GetToFileAscii,
       {{1, 1, "Get Vexon Variable: [ "}, {3, 1, "Save As File: [*.VAR"}, {5, 1, "C:\\WORK"}, {7, 1, "Files"},
        {7, 42, "Dirs/Drives"}, {13, 1, bottom}, {15, 1, mark + " ASCII Transfer Mode"},
        {15, 26, "( ) Binary Transfer Mode"}, {17, 13, "<  OK  >"}}},
      {Which::GetToFileBinary, {{15, 1, "( ) ASCII"}, {15, 26, mark + " Binary"}}},
  };
  for (const Layout& layout : layouts) {
    // Emptied for each layout, so that entry 0 is the screen of this run.
    helps_.clear();
    // F1 keeps the screen while the dialog is still open; Escape then ends it with kCancel.
    Script("{f1}{esc}");
    EXPECT_EQ(Run(layout.which).result, ui::result::kCancel);
    ASSERT_EQ(helps_.size(), 1u);
    for (const Placed& p : layout.texts) {
      EXPECT_EQ(At(helps_[0].screen, p.row, p.column, p.text.size()), p.text)
          << "row " << p.row << " column " << p.column << "\n" << helps_[0].screen;
    }
  }
}

TEST_F(FileDialogsTest, WhatTheDialogsHandOn) {
  struct Case {
    const char* what;
    Which which;
    const char* before;  // keys, then the path typed, then keys
    const char* path;
    const char* after;
    const char* file;
    const char* variablePath;
  };
  // Names come back as full upper case paths: "new" becomes C:\WORK\NEW.VAR with the extension
  // added. A variable path is tidied to single blanks inside the braces, and one of blanks alone
  // becomes empty. Get To File starts in its variable field, so it needs no keys before the path.
  const Case cases[] = {
      {"a blank name", Which::SendFromFile, "{clear}game.app{stab}{stab}{stab}{stab}", "   ", "{enter}",
       "C:\\WORK\\GAME.APP", ""},
      {"a path to send as", Which::SendFromFile, "{clear}notes.txt{stab}{stab}{stab}{stab}", "{HOME  G P}", "{enter}",
       "C:\\WORK\\NOTES.TXT", "{ HOME G P }"},
      {"a new file", Which::GetToFileAscii, "", "{HOME G P}", "{tab}{clear}new{enter}", "C:\\WORK\\NEW.VAR",
       "{ HOME G P }"},
  };
  for (const Case& c : cases) {
    Script(c.before);
    // The path goes in through Keys because Script reads braces as key names, and "{HOME G P}" is
    // meant as text.
    device_.Keys(c.path);
    Script(c.after);
    const FileTransferChoice choice = Run(c.which);
    EXPECT_TRUE(choice.Accepted()) << c.what;
    EXPECT_EQ(choice.file, c.file) << c.what;
    EXPECT_EQ(choice.variablePath, c.variablePath) << c.what;
  }
}

}  // namespace
}  // namespace jov::transfer_ui
