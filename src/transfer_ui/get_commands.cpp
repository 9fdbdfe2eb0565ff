/*
 * Fetches a variable from the calculator and shows it in the editor, as the application's own
 * (Get) or as a copy beside it (Update). Both commands set the command title first, because the
 * progress window and the retry note read it, then make a variable window active, run their
 * dialog, fetch under a progress window and load what came back. A cancelled dialog, or a window
 * that cannot be split or loaded, ends the command with 0; codes from the dialog and the transfer
 * go back to the caller.
 */
#include "transfer_ui/get_commands.h"

#include "editor/text_buffer.h"
#include "transfer/get_variable.h"
#include "transfer/progress.h"
#include "transfer_ui/progress_window.h"
#include "transfer_ui/retry_note.h"
#include "transfer_ui/variable_dialogs.h"

namespace jov::transfer_ui {
namespace {

// Update Variable names the copy by adding to the path: a longer one
// leaves no room.
constexpr size_t kMaxUpdatePath = 75;

// Delete Variable's view of the editor's windows.
class EditorWindows : public VariableWindows {
 public:
  explicit EditorWindows(editor::WindowManager& windows) : windows_(windows) {}
  void StoreWindow(void* window) override { (void)editor::StoreVariable(windows_.State(), Edit(window)); }
  bool LoadVariable(void* window, Variable* variable) override {
    return editor::LoadVariable(windows_.State(), Edit(window), variable) == 0;
  }

 private:
  // The interface hands windows over as void*, and nothing checks this cast: the pointer must be
  // an EditWindow's, not that of the ManagedWindow around it.
  static editor::EditWindow& Edit(void* window) { return *static_cast<editor::EditWindow*>(window); }
  editor::WindowManager& windows_;
};

void ActivateVariableWindow(editor::WindowManager& windows) {
  if (windows.Active().edit.kind != editor::WindowKind::Variable) windows.ActivateWindow(windows.WindowAt(0));
}

VariableDialogContext DialogContext(TransferScreen& t) {
  return VariableDialogContext{t.ui, t.windows.CurrentApplication(), t.context.chars, t.help};
}

// Runs one transfer; `added` and `retries` come from GetVariable and count only when 0 is
// returned. The progress window is closed by hand so that it is gone before the titles are
// redrawn, and its destructor then finds nothing left to close.
ErrorCode Fetch(TransferScreen& t, std::string_view progressText, const std::string& path, GetMode mode,
                Variable*& added, int16_t& retries) {
  ProgressWindow progress(t, ProgressWithPath(progressText, path), true);
  if (progress.Status() < 0) return static_cast<ErrorCode>(progress.Status());
  const ErrorCode rc = GetVariable(t.context, t.windows.CurrentApplication(), path, mode, added, retries);
  progress.Close();
  t.windows.DrawAllTitles();
  return rc;
}

bool Show(editor::WindowManager& windows, editor::EditWindow& window, Variable* variable) {
  return editor::LoadVariable(windows.State(), window, variable) == 0;
}

}  // namespace

ErrorCode GetVariableCommand(TransferScreen& t) {
  t.ui.messages.SetCommandInProgress(kGetVariableTitle);
  editor::WindowManager& windows = t.windows;
  ActivateVariableWindow(windows);
  const VariableDialogResult chosen = RunGetVariableDialog(DialogContext(t));
  if (chosen.status < 0) return static_cast<ErrorCode>(chosen.status);
  if (chosen.choice == VariableChoice::Cancelled) return 0;
  Application& application = windows.CurrentApplication();
  if (chosen.choice == VariableChoice::AcceptedReplacing) {
    EditorWindows editorWindows(windows);
    Variable* old = application.FindVariable(chosen.path);
    // The old variable goes before the transfer starts. A path that is no longer found needs no
    // deletion; a deletion that does not return 0 ends the command with nothing fetched.
    if (old != nullptr && DeleteVariable(application, *old, editorWindows) != 0) return 0;
    windows.DrawAllTitles();
  }
  Variable* added = nullptr;
  int16_t retries = 0;
  if (ErrorCode rc = Fetch(t, "Getting variable ", chosen.path, GetMode::Get, added, retries); rc != 0) return rc;
  if (!Show(windows, windows.Active().edit, added)) return 0;
  return static_cast<ErrorCode>(NoteRetries(t.ui, *t.context.settings, retries));
}

ErrorCode UpdateVariableCommand(TransferScreen& t) {
  t.ui.messages.SetCommandInProgress(kUpdateVariableTitle);
  editor::WindowManager& windows = t.windows;
  ActivateVariableWindow(windows);
  const Variable* shown = windows.Active().edit.variable;
  const VariableDialogResult chosen = RunUpdateVariableDialog(DialogContext(t), shown ? shown->path : "");
  if (chosen.status < 0) return static_cast<ErrorCode>(chosen.status);
  if (chosen.choice == VariableChoice::Cancelled) return 0;
  // Checked before the transfer: 75 characters pass, 76 are turned down with nothing fetched.
  if (chosen.path.size() > kMaxUpdatePath) return msg::kVariablePathTooLong;
  Variable* added = nullptr;
  int16_t retries = 0;
  if (ErrorCode rc = Fetch(t, "Updating variable ", chosen.path, GetMode::Update, added, retries); rc != 0) return rc;
  // The copy goes into window 1, which needs the split view.
  if (!windows.IsSplit() && windows.SplitWindow() != 0) return 0;
  if (!Show(windows, windows.WindowAt(1).edit, added)) return 0;
  editor::ManagedWindow& first = windows.WindowAt(0);
  Variable* own = windows.CurrentApplication().FindVariable(chosen.path);
  // Window 0 is loaded only when it shows something other than the application's own variable.
  if (first.edit.variable != own && !Show(windows, first.edit, own)) return 0;
  windows.ActivateWindow(first);
  return static_cast<ErrorCode>(NoteRetries(t.ui, *t.context.settings, retries));
}

}  // namespace jov::transfer_ui
