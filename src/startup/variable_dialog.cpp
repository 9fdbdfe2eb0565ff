/*
 * Runs the name-and-list dialog of the variable commands and holds the window helpers they share.
 * Run builds the controls and starts the dialog, which calls Validate when a button is pressed.
 * Validate puts the normalised path in path_ and then either returns false, which keeps the dialog
 * open, or returns true, sometimes after swapping the button's action for a more exact result.
 * When the dialog closes without a cancel or an error, Run copies path_ into the caller's name.
 * Deletions reach the editor's windows through the EditorWindows adapter.
 */
#include "startup/variable_dialog.h"

#include "editor/text_buffer.h"
#include "help/short_help.h"
#include "model/variable_naming.h"
#include "startup/question_box.h"
#include "status/messages.h"

namespace jov {

namespace {

namespace vr = variable_result;

constexpr int kHelpInvalidPath = 2204;
constexpr int kHelpNoSuchVariable = 2205;
constexpr int kHelpBeingEdited = 2206;
constexpr int kHelpReplace = 2207;
constexpr int kHelpCreate = 2208;

struct Layout {
  int rows;
  int listRows;
  int buttonRow;  // the first row of buttons; Cancel and Help may stand one row lower
  int help;
};

// The numbers depend on each other: buttonRow is listRows + 4, and rows is buttonRow + 1 for one
// row of buttons or + 2 for two. Open has 12 list rows, so its buttons start at row 16 and the
// dialog has 18 rows. Delete has 13 list rows and buttons at row 17, which also makes 18.
Layout LayoutOf(const VariableDialogSpec& spec) {
  // Tested before the type because Name/Move passes New as its type.
  if (spec.rename) return {16, 11, 15, 2201};
  switch (spec.type) {
    case VariableDialogType::New: return {17, 11, 15, 2200};
    case VariableDialogType::Merge: return {17, 11, 15, 2002};
    case VariableDialogType::Open: return {18, 12, 16, 2202};
    case VariableDialogType::Delete: return {18, 13, 17, 2209};
  }
  return {17, 11, 15, 2200};
}

class VariableDialog {
 public:
  VariableDialog(InteractiveProgram& program, const VariableDialogSpec& spec, std::string& name)
      : program_(program),
        spec_(spec),
        name_(name),
        title_(spec.title != nullptr ? spec.title : CommandTitle(spec.titleIndex)),
        dialog_(program.ui->kit, program.ui->screen, program.ui->input, program.ui->status, program.ui->tones) {
    dialog_.SetHelp(help::ShortHelpCallback(*program.help, *program.ui));
  }

  int Run() {
    const Layout layout = LayoutOf(spec_);
    PackedText list;
    // A merge lists the variables of the file, while a clash of names is still looked up in the
    // current application.
    const Application& listed = spec_.merged != nullptr ? *spec_.merged : program_.CurrentApplication();
    if (const ErrorCode status = VariableList(listed, list); status != kOk) return status;
    // The field and the list make 2, and the buttons add 3 or 4. The count must agree with what
    // AddButtons creates: 5 controls for Name/Move and Delete, 6 for the others.
    const int controls = 2 + (spec_.rename || spec_.type == VariableDialogType::Delete ? 3 : 4);
    dialog_.Build([&] {
      if (dialog_.OpenDialog(layout.rows, 60, title_, controls, [this](ui::Dialog&) { return Validate(); },
                             layout.help) != 0) {
        return;
      }
      // The field is given the caller's string itself, and Validate reads the typed name from
      // there.
      field_ = dialog_.AddEditField(1, 1, spec_.rename ? "New Variable Name:" : "Variable Name:", 58,
                                    static_cast<int>(kMaxPathLength), &name_);
      // The list refers to the field by its id, so the field has to be added first. PathOfItem
      // turns a list item into the text for the field.
      list_ = dialog_.AddListBox(3, 1, layout.listRows, 58, "Variables", list.Bytes(), nullptr, field_, PathOfItem);
      AddButtons(layout.buttonRow);
    });
    const int result = dialog_.RunDialog();
    dialog_.CloseDialog();
    if (result != ui::result::kCancel && result >= 0) name_ = path_;
    return result;
  }

 private:
  void AddButtons(int row) {
    const std::string cancel = MessageTableText(msg::kCancelButton);
    const std::string help = MessageTableText(msg::kHelpButton);
    if (spec_.rename) {
      dialog_.AddButton(row, 17, MessageTableText(msg::kOkButton), ui::result::kOk, true);
      dialog_.AddButton(row, 30, cancel, ui::result::kCancel, false);
      dialog_.AddButton(row, 43, help, ui::result::kHelp, false);
    } else if (spec_.type == VariableDialogType::Delete) {
      dialog_.AddButton(row, 17, "Delete", vr::kDelete, true);
      dialog_.AddButton(row, 31, cancel, ui::result::kCancel, false);
      dialog_.AddButton(row, 44, help, ui::result::kHelp, false);
    } else {
      dialog_.AddButton(row, 19, "Edit in Active", vr::kEditInActive, true);
      dialog_.AddButton(row, 40, "Edit in Split", vr::kEditInSplit, false);
      dialog_.AddButton(row + 1, 23, cancel, ui::result::kCancel, false);
      dialog_.AddButton(row + 1, 36, help, ui::result::kHelp, false);
    }
  }

  // Drops one leading blank, which is not part of the path: " ABC" gives "ABC", and "ABC" stays as
  // it is. The test for an empty item comes first because front() needs at least one character.
  static std::string PathOfItem(std::string_view item) {
    return std::string(item.empty() || item.front() != ' ' ? item : item.substr(1));
  }

  // False is the check's answer that keeps the dialog open. The focus returns to the name so that
  // it can be corrected.
  bool Stay() {
    dialog_.FocusControl(field_);
    return false;
  }

  bool Tell(std::string_view text, int help) {
    (void)program_.ui->boxes.ShowMessage(title_, text, help);
    return Stay();
  }

  // Yes closes with `yes`, No stays, anything else cancels.
  bool Question(std::string_view question, int help, int initial, int yes) {
    const int answer = AskYesNoCancel(*program_.ui, title_, question, initial, help);
    if (answer == ui::button::kNo) return Stay();
    // Replaces the pressed button's action with the answer, which becomes the dialog's result.
    // Edit in Split on an unused name in Open closes with kCreateInSplit (11) after a Yes, not
    // with kEditInSplit (5).
    dialog_.SetCurrentAction(answer == ui::button::kYes ? yes : ui::result::kCancel);
    return true;
  }

  bool Validate() {
    const int pressed = dialog_.CurrentAction();
    Application& current = program_.CurrentApplication();
    const NameCheck check = CheckVariableName(name_, program_.Files().Chars(), current, spec_.merged);
    // Set before the verdict is looked at, because the Exists case finds the variable by this path
    // and Run returns it to the caller.
    path_ = check.path;
    const bool split = pressed == vr::kEditInSplit;
    switch (check.verdict) {
      case NameVerdict::Invalid: return Tell("Invalid variable path", kHelpInvalidPath);
      case NameVerdict::NotInMergedFile: return Tell("Variable does not exist", kHelpNoSuchVariable);
      case NameVerdict::Unused:
        switch (spec_.type) {
          // Nothing to ask for a free name: the dialog closes with the pressed button's own
          // result, which is kOk for Name/Move.
          case VariableDialogType::New:
          case VariableDialogType::Merge: return true;
          case VariableDialogType::Open:
            return Question("Variable does not exist.  Do you want to create it?", kHelpCreate, ui::button::kYes,
                            split ? vr::kCreateInSplit : vr::kCreateInActive);
          case VariableDialogType::Delete: return Tell("Variable does not exist", kHelpNoSuchVariable);
        }
        break;
      // The Exists verdict has to mean that the current application holds path_, since the found
      // pointer is dereferenced directly.
      case NameVerdict::Exists: return Existing(*current.FindVariable(path_), pressed, split);
    }
    return true;
  }

  bool Existing(Variable& variable, int pressed, bool split) {
    switch (spec_.type) {
      case VariableDialogType::New:
      case VariableDialogType::Merge:
        // No is the initial button, unlike in the create question, because a Yes in New or
        // Name/Move leads to the old variable being deleted. Name/Move has no split button, so its
        // Yes gives kReplaceInActive.
        return Question("Variable already exists.  Do you want to replace it?", kHelpReplace, ui::button::kNo,
                        split ? vr::kReplaceInSplit : vr::kReplaceInActive);
      case VariableDialogType::Open:
        // A variable that already has a window is refused for both edit buttons, and the user can
        // pick another name.
        if (variable.window != nullptr && (pressed == vr::kEditInActive || split)) {
          return Tell("Variable is already being edited", kHelpBeingEdited);
        }
        return true;
      case VariableDialogType::Delete:
        if (pressed != vr::kDelete) return true;
        if (DeleteShownVariable(program_, variable) != kOk) {
          // A deletion that was cancelled or failed closes the dialog as a cancel, which makes the
          // Delete command return 1.
          dialog_.SetCurrentAction(ui::result::kCancel);
          return true;
        }
        return Refill();
    }
    return true;
  }

  // After a deletion the dialog stays for the next one.
  bool Refill() {
    PackedText list;
    if (const ErrorCode status = VariableList(program_.CurrentApplication(), list); status != kOk) {
      program_.messages.Report(status);
    }
    if (const int refilled = dialog_.RefillListBox(list_, list.Bytes(), nullptr); refilled < 0) {
      program_.messages.Report(static_cast<ErrorCode>(refilled));
    }
    // The name in the field has just been deleted, so the field starts again from what the active
    // window shows now, or empty if that is nothing.
    const editor::EditWindow& active = program_.windows->Active().edit;
    name_ = active.variable != nullptr ? active.variable->path : std::string();
    (void)dialog_.SetEditText(field_, name_);
    return Stay();
  }

  InteractiveProgram& program_;
  // This and name_ refer to the caller's objects. The commands pass a temporary spec that lives
  // until their call ends, so a VariableDialog must not be kept beyond RunVariableDialog.
  const VariableDialogSpec& spec_;
  std::string& name_;
  std::string title_;
  ui::Dialog dialog_;
  std::string path_;
  int field_ = 0;
  int list_ = 0;
};

// Lets the model's deletion code store and reload editor windows that it knows only as void
// pointers. Edit casts them straight back, so the pointer handed in must have been an EditWindow
// pointer, not one to the ManagedWindow around it.
class EditorWindows : public VariableWindows {
 public:
  explicit EditorWindows(editor::WindowManager& windows) : windows_(windows) {}
  void StoreWindow(void* window) override { (void)editor::StoreVariable(windows_.State(), Edit(window)); }
  bool LoadVariable(void* window, Variable* variable) override {
    return editor::LoadVariable(windows_.State(), Edit(window), variable) == kOk;
  }

 private:
  static editor::EditWindow& Edit(void* window) { return *static_cast<editor::EditWindow*>(window); }
  editor::WindowManager& windows_;
};

}  // namespace

int RunVariableDialog(InteractiveProgram& program, const VariableDialogSpec& spec, std::string& name) {
  return VariableDialog(program, spec, name).Run();
}

bool EditsInSplit(int result) {
  return result == vr::kEditInSplit || result == vr::kCreateInSplit || result == vr::kReplaceInSplit;
}

bool GoToSplitWindow(InteractiveProgram& program) {
  editor::WindowManager& windows = *program.windows;
  if (!windows.IsSplit()) return windows.SplitWindow() == 0;
  // Steps on before testing, so the search leaves the present window even if it is a variable
  // window, and passes over windows of other kinds. It ends only at a variable window, so one must
  // exist.
  do windows.NextWindow();
  while (windows.Active().edit.kind != editor::WindowKind::Variable);
  return true;
}

bool ShowInActiveWindow(InteractiveProgram& program, Variable& variable) {
  editor::WindowManager& windows = *program.windows;
  return editor::LoadVariable(windows.State(), windows.Active().edit, &variable) == kOk;
}

ErrorCode DeleteShownVariable(InteractiveProgram& program, Variable& variable) {
  EditorWindows windows(*program.windows);
  const ErrorCode status = DeleteVariable(program.CurrentApplication(), variable, windows);
  // Redrawn whatever the status, because the deletion can change what windows show through the
  // adapter.
  program.windows->DrawAllTitles();
  return status;
}

void ActivateVariableWindow(InteractiveProgram& program) {
  editor::WindowManager& windows = *program.windows;
  // Later steps load into the active window or read its variable, so a window of another kind must
  // not stay active.
  if (windows.Active().edit.kind != editor::WindowKind::Variable) windows.Focus(windows.WindowAt(0));
}

}  // namespace jov
