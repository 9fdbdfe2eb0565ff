#pragma once
// The file selection dialog: a "File Name:" field, the current directory,
// a "Files" list of the files matching the pattern, a "Dirs/Drives" list,
// and OK, Cancel and Help. What the user types (or picks in a list) is
// resolved: a directory, a drive or a pattern navigates and the dialog
// stays; a file name is checked by the dialog's kind (it must exist, may
// be created, or is asked about before being overwritten).
//
// Navigating changes the current drive and directory; a cancelled dialog
// puts them back, an accepted one leaves the user where they went.
//
//   ui::FileDialogContext context{ui, fs, paths, help};
//   ui::FileDialogResult r = ui::RunFileDialog(context, spec);
//   if (r.result < 0) Report(r.result); else if (r.result != 1) ... r.fullPath

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "model/paths.h"
#include "platform/dos_fs.h"
#include "ui/dialog.h"
#include "ui/user_interface.h"

namespace jov::ui {

enum class FileCheck : uint8_t {
  NewFile,            // a new name; an existing file is asked about
  ExistingFile,       // the file must exist
  ExistingOrNewFile,  // a new name is offered to be created
};

// The result of an ExistingOrNewFile dialog whose user chose to create.
constexpr int kCreateFile = 10;
constexpr int kFileDialogRows = 18;
constexpr int kFileDialogColumns = 60;
constexpr int kExtraControlsRow = 15;  // of the lists shortened for extra controls
constexpr int kMaxFileNameLength = 143;

// What every file dialog stands on.
struct FileDialogContext {
  UserInterface& ui;
  platform::FileSystem& fs;
  PathState& paths;
  std::function<void(int context)> help;  // the short help of a context
};

class FileSelection;

struct FileDialogSpec {
  std::string title;
  std::string fieldLabel = "File Name:";
  std::string fieldText;  // what the file field starts with
  std::string pattern;    // the pattern the lists start filtered by
  FileCheck check = FileCheck::ExistingFile;
  int helpContext = 0;
  int maxLength = kMaxFileNameLength;
  // Commands that need more controls add them at kExtraControlsRow (the
  // lists are shortened to make room), between the lists and the buttons
  // in the Tab order.
  int extraControls = 0;
  std::function<void(FileSelection& selection)> addExtras;
  // Commands that ask for something before the file add those controls
  // first, in the rows above it: the file field, the current directory
  // and the lists move down by leadingRows (the lists get shorter).
  int leadingRows = 0;
  int leadingControls = 0;
  std::function<void(FileSelection& selection)> addLeading;
  // Checks of the command's own controls on OK: checkFirst before the
  // file is looked at, checkLast once the file is accepted. Each refuses
  // through FileSelection::Refuse (the dialog stays open).
  std::function<bool(FileSelection& selection)> checkFirst;
  std::function<bool(FileSelection& selection)> checkLast;
};

struct FileDialogResult {
  // 1 cancelled; kCreateFile; any other value confirmed (fullPath holds
  // the file); negative: a failure code for the caller to report.
  int result = result::kCancel;
  std::string fullPath;
};

// The spec of a command's file dialog: its title (by command number), what
// the file field starts with, the pattern the lists start with, the check
// and the help topic; the rest as FileDialogSpec has it.
FileDialogSpec MakeFileDialogSpec(int command, std::string_view fieldText, std::string_view pattern, FileCheck check,
                                  int helpContext);

FileDialogResult RunFileDialog(FileDialogContext& context, const FileDialogSpec& spec);

// A running file dialog, as the extra controls of a command see it.
class FileSelection {
 public:
  FileSelection(FileDialogContext& context, Dialog& dialog, const FileDialogSpec& spec);

  Dialog& Box() { return dialog_; }
  int NameField() const { return nameField_; }
  // Makes `pattern` the pattern: "File Name:" shows it and the Files list
  // is refilled with the matching files.
  void SwitchPattern(std::string_view pattern);
  // Shows `text` in a box titled as the dialog and focuses `control`;
  // false, for a check to return.
  bool Refuse(int control, std::string_view text, int helpContext);

 private:
  friend FileDialogResult RunFileDialog(FileDialogContext& context, const FileDialogSpec& spec);

  // Adds the standard controls (and the extras) to the open dialog; a
  // current directory that cannot be read is reported.
  void AddControls();
  // The validation callback of the dialog, and its part about the file.
  bool Validate();
  bool ValidateFile();
  struct Lists {
    std::string files;
    std::string dirs;
    bool readable = true;
    bool outOfMemory = false;  // a list was left empty for want of memory
  };
  Lists ListCurrentDirectory() const;
  // The list shows `items`; memory too short for them is reported and
  // leaves it empty.
  void Refill(int list, const std::string& items);
  // A list left empty for want of memory is reported.
  void TellShortMemory(bool outOfMemory);
  void TellUnreadable();
  bool Stay();
  int Ask(std::string_view question, int helpContext, int initialButton);
  void Tell(std::string_view text, int helpContext);
  void Navigate();
  void ShowCurrentDirectory();

  FileDialogContext& context_;
  Dialog& dialog_;
  const FileDialogSpec& spec_;
  std::string name_;
  int directoryRow_ = 0;
  int nameField_ = -1;
  int filesList_ = -1;
  int dirsList_ = -1;
};

}  // namespace jov::ui
