/*
 * Asks what to print, builds a print job from the answer and runs it under a small notice window.
 * The command stores the windows, makes sure a variable window is active, shows the dialog, then
 * hands heading and source to the temporary-file printing. Failures are reported here, and the
 * caller only learns 0 or 1.
 */
#include "startup/print_command.h"

#include "help/short_help.h"
#include "startup/print_job.h"
#include "ui/dialog.h"

namespace jov {
namespace {

constexpr int kPrintTitle = 7;
constexpr int kPrintHelp = 2005;

// Falls back to an empty label, so the dialog never gets a null pointer when the table has no
// text.
const char* ButtonText(ErrorCode code) {
  const char* text = MessageTableText(code);
  return text != nullptr ? text : "";
}

// The Print dialog; its result (3 OK, 1 Cancel, or a negative code).
int AskWhatToPrint(InteractiveProgram& program, int16_t& choice) {
  ui::UserInterface& ui = *program.ui;
  ui::Dialog dialog(ui.kit, ui.screen, ui.input, ui.status, ui.tones);
  dialog.SetHelp(help::ShortHelpCallback(*program.help, ui));
  // The dialog edits this copy, and the caller's choice changes only on OK, so a cancelled dialog
  // leaves the remembered choice alone.
  int16_t chosen = choice;
  dialog.Build([&] {
    if (dialog.OpenDialog(5, 44, CommandTitle(kPrintTitle), 5, nullptr, kPrintHelp) != 0) return;
    dialog.AddRadioButton(1, 2, "Print Current Variable", kPrintVariable, &chosen, 2);
    dialog.AddRadioButton(2, 2, "Print Application", kPrintApplication, nullptr, 0);
    dialog.AddButton(4, 8, ButtonText(msg::kOkButton), ui::result::kOk, true);
    dialog.AddButton(4, 21, ButtonText(msg::kCancelButton), ui::result::kCancel, false);
    dialog.AddButton(4, 34, ButtonText(msg::kHelpButton), ui::result::kHelp, false);
  });
  const int result = dialog.RunDialog();
  dialog.CloseDialog();
  if (result == ui::result::kOk) choice = chosen;
  return result;
}

// A small window saying what is being printed, closed when it goes.
class PrintingNotice {
 public:
  PrintingNotice(ui::UserInterface& ui, std::string_view text) : kit_(ui.kit) {
    window_ = ui.screen.OpenBox(1, static_cast<int>(text.size()) + 4, "", 0);
    // Without a window the notice stays silent and printing goes on; the destructor makes the same
    // test before closing.
    if (window_ < 1) return;
    kit_.WriteText(window_, 0, 1, -1, text);
    kit_.ShowWindow(window_, true);
    kit_.Flush();
  }
  ~PrintingNotice() {
    if (window_ >= 1) kit_.CloseWindow(window_);
  }
  PrintingNotice(const PrintingNotice&) = delete;
  PrintingNotice& operator=(const PrintingNotice&) = delete;

 private:
  kit::Kit& kit_;
  kit::Handle window_ = 0;
};

int Print(InteractiveProgram& program, int16_t& choice) {
  editor::WindowManager& windows = *program.windows;
  // Stored before anything is read, because the job takes its text from the variable and
  // application, not from the windows.
  windows.StoreAllWindows();
  if (windows.Active().edit.kind != editor::WindowKind::Variable) windows.ActivateWindow(windows.WindowAt(0));
  const int asked = AskWhatToPrint(program, choice);
  if (asked < 0) {
    program.messages.Report(static_cast<ErrorCode>(asked));
    return 1;
  }
  if (asked == ui::result::kCancel) return 1;
  const Application& application = program.CurrentApplication();
  PrintJob job;
  job.heading = application.filePath;
  job.application = &application;
  if (choice == kPrintVariable) {
    const Variable* variable = windows.Active().edit.variable;
    if (variable == nullptr || variable->lineCount == 0) {
      program.messages.Report(msg::kCannotPrintEmptyVariable);
      return 1;
    }
    // The variable path follows the file path after two spaces. Setting job.variable is what
    // selects variable printing, as job.application is set in both cases.
    job.heading += "  " + variable->path;
    job.variable = variable;
  }
  ErrorCode status = kOk;
  {
    // The inner block closes the notice before a failure is reported below.
    const PrintingNotice notice(*program.ui, choice == kPrintVariable ? "Printing variable" : "Printing application");
    status = PrintThroughTemporaryFile(program.Files(), program.session.directories.temporary, job);
  }
  if (status == kOk) return 0;
  program.messages.Report(status);
  return 1;
}

}  // namespace

int PrintCommand(InteractiveProgram& program, int16_t& choice) {
  // Set around the whole of Print, so each of its early returns still comes back to the reset to
  // 0.
  program.messages.SetCommandInProgress(kPrintTitle);
  const int result = Print(program, choice);
  program.messages.SetCommandInProgress(0);
  return result;
}

}  // namespace jov
