// The file selection dialog: its controls, the validation that turns the
// typed text into a file or into navigation, and the save and restore of
// the current directory around it.

#include "ui/file_dialog.h"

#include "status/messages.h"
#include "ui/file_lists.h"
#include "ui/help_contexts.h"

namespace jov::ui {

using platform::DosStatus;

namespace {

constexpr int kFullListRows = 11;
constexpr int kShortListRows = 9;

// The message table's fixed texts (never empty there).
std::string_view TableText(ErrorCode code) {
  const char* text = MessageTableText(code);
  return text != nullptr ? text : "";
}

// The current directory as the row shows it: whole when it fits, else its
// drive and its last names ("C:\...\DEEP\ER").
std::string FitDirectory(const std::string& directory, size_t width) {
  // Width must be at least 6, the length of head, because the subtraction below is unsigned; the
  // one caller passes 59. With width 16, "C:\WORK\PROJECT\DEEP\ER" (23 characters) leaves 10 for
  // the tail, "CT\DEEP\ER".
  if (directory.size() <= width) return directory;
  const std::string head = directory.substr(0, 3) + "...";
  std::string tail = directory.substr(directory.size() - (width - head.size()));
  const size_t slash = tail.find('\\');
  // Dropping the cut-off name up to the first backslash turns that tail into "\DEEP\ER", so the
  // row reads "C:\...\DEEP\ER". A last name too long for the tail has no backslash left in it and
  // stays cut at the front.
  if (slash != std::string::npos) tail.erase(0, slash);
  return head + tail;
}

// A list's failure that says the directory cannot be read (a list that
// did not fit in memory is no such failure).
bool Unreadable(DosStatus listed) { return platform::Failed(listed) && listed != DosStatus::InsufficientMemory; }

}  // namespace

// The spec is kept by reference and must outlive the selection. The field text is copied into
// name_, because the edit field is given a pointer to it.
FileSelection::FileSelection(FileDialogContext& context, Dialog& dialog, const FileDialogSpec& spec)
    : context_(context), dialog_(dialog), spec_(spec), name_(spec.fieldText) {}

FileSelection::Lists FileSelection::ListCurrentDirectory() const {
  Lists lists;
  const DosStatus files = ListFiles(context_.fs, context_.paths.Pattern(), lists.files);
  const DosStatus dirs = ListDirsAndDrives(context_.fs, context_.paths.AvailableDrives(), lists.dirs);
  // Short memory does not make the directory unreadable, so readable can be true while outOfMemory
  // is set; each is reported on its own.
  lists.readable = !Unreadable(files) && !Unreadable(dirs);
  lists.outOfMemory = files == DosStatus::InsufficientMemory || dirs == DosStatus::InsufficientMemory;
  return lists;
}

void FileSelection::Refill(int list, const std::string& items) {
  if (const int status = dialog_.RefillListBox(list, items, CompareItems); status < 0) {
    context_.ui.messages.Report(static_cast<ErrorCode>(status));
  }
}

void FileSelection::TellShortMemory(bool outOfMemory) {
  if (outOfMemory) context_.ui.messages.Report(kAllocationFailed);
}

void FileSelection::AddControls() {
  const bool extras = spec_.extraControls > 0;
  // Leading rows push listRow down and shorten listRows by the same amount, so the lists end on
  // the same row with or without them.
  const int listRows = (extras ? kShortListRows : kFullListRows) - spec_.leadingRows;
  const int fieldRow = 1 + spec_.leadingRows;
  const int listRow = fieldRow + 4;
  directoryRow_ = fieldRow + 2;
  const Lists lists = ListCurrentDirectory();
  // The file field does not exist yet: NameField() still returns -1 inside addLeading, while
  // addExtras below can use it.
  if (spec_.addLeading) spec_.addLeading(*this);
  nameField_ = dialog_.AddEditField(fieldRow, 1, spec_.fieldLabel, 58, spec_.maxLength, &name_);
  ShowCurrentDirectory();
  // Both lists are tied to nameField_, so the edit field has to be added before them.
  filesList_ = dialog_.AddListBox(listRow, 1, listRows, 39, "Files", lists.files, CompareItems, nameField_, nullptr);
  dirsList_ = dialog_.AddListBox(listRow, 42, listRows, 17, "Dirs/Drives", lists.dirs, CompareItems, nameField_,
                                 DriveTransform);
  if (extras && spec_.addExtras) spec_.addExtras(*this);
  dialog_.AddButton(17, 17, TableText(msg::kOkButton), result::kOk, true);
  dialog_.AddButton(17, 30, TableText(msg::kCancelButton), result::kCancel, false);
  dialog_.AddButton(17, 43, TableText(msg::kHelpButton), result::kHelp, false);
  TellShortMemory(lists.outOfMemory);
  if (!lists.readable) TellUnreadable();
}

void FileSelection::ShowCurrentDirectory() {
  std::string directory;
  if (platform::Failed(context_.fs.GetCurrentDirectory(0, directory))) directory.clear();
  const size_t width = kFileDialogColumns - 1;
  std::string row = FitDirectory(directory, width);
  // Padding to the full 59 columns wipes the rest of a longer directory shown before; a directory
  // that cannot be read gives a blank row.
  row.resize(width, ' ');
  context_.ui.kit.WriteText(dialog_.BoxWindow(), directoryRow_, 1, -1, row);
}

void FileSelection::TellUnreadable() {
  std::string directory;
  (void)context_.fs.GetCurrentDirectory(0, directory);  // without it the text still says what failed
  Tell("Cannot read directory " + directory, help_context::kUnreadableDirectory);
}

void FileSelection::Tell(std::string_view text, int helpContext) {
  (void)context_.ui.boxes.ShowMessage(spec_.title, text, helpContext);  // a notice: any answer will do
}

int FileSelection::Ask(std::string_view question, int helpContext, int initialButton) {
  MessageBoxes& boxes = context_.ui.boxes;
  int answer = boxes.OpenMessageBox(spec_.title, question, button::kYes, button::kNo, button::kCancel,
                                    button::kHelp, helpContext, 0, 0);
  // A nonzero result from opening skips the run and becomes the answer. Callers test for kYes and
  // kNo and cancel on anything else.
  if (answer == 0) answer = boxes.RunMessageBox(initialButton, false);
  boxes.CloseMessageBox(false);
  return answer;  // a box that cannot be shown counts as Cancel
}

bool FileSelection::Stay() {
  dialog_.FocusControl(nameField_);
  return false;
}

bool FileSelection::Refuse(int control, std::string_view text, int helpContext) {
  Tell(text, helpContext);
  dialog_.FocusControl(control);
  return false;
}

void FileSelection::SwitchPattern(std::string_view pattern) {
  context_.paths.SetPattern(pattern);
  dialog_.SetEditText(nameField_, pattern);
  // Only the Files list depends on the pattern, so the other list is left alone. A failed listing
  // yields no items, and the Files list is then emptied.
  std::string files;
  const DosStatus listed = ListFiles(context_.fs, pattern, files);
  TellShortMemory(listed == DosStatus::InsufficientMemory);
  if (Unreadable(listed)) TellUnreadable();
  Refill(filesList_, files);
}

void FileSelection::Navigate() {
  platform::FileSystem& fs = context_.fs;
  const std::string target = context_.paths.FullPath();  // "C:\WORK", as resolved
  // Drives count from 1, so "C:\WORK" gives 'C' - 'A' + 1 = 3.
  const int drive = target.size() >= 2 && target[1] == ':' ? target[0] - 'A' + 1 : 0;
  const int fromDrive = fs.CurrentDrive();
  std::string fromDirectory;  // of the drive the user goes to, to come back to
  (void)fs.GetCurrentDirectory(drive, fromDirectory);  // without it, going back fails and says so
  fs.SelectDrive(drive);
  // Selecting a drive is checked by reading the current drive back; the directory is changed only
  // if the drive took.
  ErrorCode changed = fs.CurrentDrive() == drive ? context_.paths.ChangeDirectory(target)
                                                 : msg::kCannotChangeDirectory;
  if (changed != kOk) {
    // On this path the field and both lists are left as they were, so the user can correct the
    // typed text.
    fs.SelectDrive(fromDrive);
    context_.ui.messages.Report(changed);
    return;
  }
  Lists lists = ListCurrentDirectory();
  if (!lists.readable) {
    // Shown empty, it would look like a directory without files: say so
    // and stay where the lists are true.
    TellUnreadable();
    // Each drive keeps its own current directory, so going back takes two steps in this order:
    // first the target drive, still selected, gets its old directory back, then the starting drive
    // is selected. Going from C: to an unreadable directory on D: thus leaves neither drive
    // changed.
    if (platform::Failed(fs.ChangeDirectory(fromDirectory))) context_.ui.messages.Report(msg::kCannotChangeDirectory);
    fs.SelectDrive(fromDrive);
    // The lists are read again because the refills below run on this path too.
    lists = ListCurrentDirectory();
  }
  dialog_.SetEditText(nameField_, context_.paths.Pattern());
  ShowCurrentDirectory();
  TellShortMemory(lists.outOfMemory);
  Refill(filesList_, lists.files);
  Refill(dirsList_, lists.dirs);
}

bool FileSelection::Validate() {
  // Cancel passes before any check, so an invalid name cannot keep the dialog open.
  if (dialog_.CurrentAction() == result::kCancel) return true;
  if (spec_.checkFirst && !spec_.checkFirst(*this)) return false;
  if (!ValidateFile()) return false;
  // A question about the file may have cancelled the dialog.
  if (dialog_.CurrentAction() == result::kCancel || !spec_.checkLast) return true;
  return spec_.checkLast(*this);
}

bool FileSelection::ValidateFile() {
  // A new name under the NewFile check and an existing one under the other two checks are accepted
  // without a question.
  switch (context_.paths.ResolvePath(name_)) {
    case kPathNewFile:
      if (spec_.check == FileCheck::ExistingFile) {
        Tell("File does not exist", help_context::kFileDoesNotExist);
        return Stay();
      }
      if (spec_.check == FileCheck::ExistingOrNewFile) {
        const int answer = Ask("File does not exist.  Do you want to create it?", help_context::kCreateFile, button::kYes);
        if (answer == button::kNo) return Stay();
        // Yes and Cancel both go on to return true, which lets the dialog close; the action set
        // here tells the caller which it was.
        dialog_.SetCurrentAction(answer == button::kYes ? kCreateFile : result::kCancel);
      }
      return true;
    case kPathExistingFile:
      if (spec_.check == FileCheck::NewFile) {
        const int answer = Ask("File already exists.  Do you want to overwrite it?", help_context::kOverwriteFile, button::kNo);
        if (answer == button::kNo) return Stay();
        // Yes leaves the action alone, so a confirmed overwrite looks to the caller like any
        // accepted file.
        if (answer != button::kYes) dialog_.SetCurrentAction(result::kCancel);
      }
      return true;
    case kPathNavigate:
      Navigate();
      // Navigation never accepts the dialog, whether it succeeded or not.
      return Stay();
    default:
      Tell("Invalid file path", help_context::kInvalidFilePath);
      return Stay();
  }
}

FileDialogSpec MakeFileDialogSpec(int command, std::string_view fieldText, std::string_view pattern, FileCheck check,
                                  int helpContext) {
  FileDialogSpec spec;
  spec.title = CommandTitle(command);
  spec.fieldText.assign(fieldText);
  spec.pattern.assign(pattern);
  spec.check = check;
  spec.helpContext = helpContext;
  return spec;
}

FileDialogResult RunFileDialog(FileDialogContext& context, const FileDialogSpec& spec) {
  FileDialogResult outcome;
  // Nothing is opened unless the directory was saved, since cancelling depends on it. Once saved,
  // it is either restored or forgotten below.
  if (const ErrorCode saved = context.paths.SaveDirectory(); saved != kOk) {
    outcome.result = saved;
    return outcome;
  }
  // The pattern must be set before AddControls, which lists the files by it.
  context.paths.SetPattern(spec.pattern);
  Dialog dialog(context.ui.kit, context.ui.screen, context.ui.input, context.ui.status, context.ui.tones);
  dialog.SetHelp(context.help);
  // The validation callback holds a reference to this object, so it has to live until the dialog
  // has run.
  FileSelection selection(context, dialog, spec);
  dialog.Build([&] {
    if (dialog.OpenDialog(kFileDialogRows, kFileDialogColumns, spec.title,
                          6 + spec.leadingControls + spec.extraControls,
                          [&selection](Dialog&) { return selection.Validate(); }, spec.helpContext) == 0) {
      selection.AddControls();
    }
  });
  outcome.result = dialog.RunDialog();
  dialog.CloseDialog();
  // A failure undoes navigation just as Cancel does, and fullPath stays empty for both.
  if (outcome.result == result::kCancel || outcome.result < 0) {
    // A failed restore is reported here and does not replace the dialog's own result.
    if (const ErrorCode restored = context.paths.RestoreDirectory(); restored != kOk) context.ui.messages.Report(restored);
  } else {
    context.paths.ForgetDirectory();
    outcome.fullPath = context.paths.FullPath();
  }
  return outcome;
}

}  // namespace jov::ui
