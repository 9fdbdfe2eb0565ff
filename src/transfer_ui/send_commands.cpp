/*
 * Sends the changed, all or current variables to the calculator. SendCommand stores the editor's
 * text into the variables, collects the set and hands it to SendInteractively, which asks about
 * unnamed variables, sets up directories, sends, and then shows either the rejected text or the
 * retry note. The order matters: text not stored before the set is collected would be missed, and
 * a question answered with anything but Yes must stop the command before the calculator is
 * touched.
 */
#include "transfer_ui/send_commands.h"

#include <algorithm>

#include "editor/text_buffer.h"
#include "transfer/progress.h"
#include "transfer_ui/progress_window.h"
#include "transfer_ui/retry_note.h"

namespace jov::transfer_ui {
namespace {

constexpr const char* kUnnamedQuestion = "One or more variables are not named.  Continue\nwith send?";

int TitleOf(SendSetKind kind) {
  switch (kind) {
    case SendSetKind::All:
      return kSendAllTitle;
    case SendSetKind::Changed:
      return kSendChangedTitle;
    case SendSetKind::Current:
      break;
  }
  return kSendCurrentTitle;
}

const char* EmptySetText(SendSetKind kind) {
  switch (kind) {
    case SendSetKind::All:
      return "Application is empty";
    case SendSetKind::Changed:
      return "No variables have changed";
    case SendSetKind::Current:
      break;
  }
  return "Current variable is empty";
}

// Only Yes goes on; Esc and a box that cannot open decline.
bool SendUnnamed(ui::UserInterface& ui) {
  int answer = ui.boxes.OpenMessageBox(CommandTitle(ui.messages.CommandInProgress()), kUnnamedQuestion,
                                       ui::button::kYes, ui::button::kNo, 0, 0, 0, 0, 0);
  // Runs only if the box opened (0). A negative opening code stays in `answer`, differs from Yes
  // and so declines.
  if (answer == 0) answer = ui.boxes.RunMessageBox(ui::button::kYes, false);
  ui.boxes.CloseMessageBox(false);
  return answer == ui::button::kYes;
}

// Matches by the address of the edit window that the variable points to; null when none of the
// windows shows it.
editor::ManagedWindow* WindowShowing(editor::WindowManager& windows, const Variable& variable) {
  for (size_t i = 0; i < windows.WindowCount(); ++i) {
    if (&windows.WindowAt(i).edit == variable.window) return &windows.WindowAt(i);
  }
  return nullptr;
}

// The variable the calculator rejected, in the active window, with the
// rejected text selected; then -709 for the caller to report.
ErrorCode ShowRejected(TransferScreen& t, const SendResult& result) {
  if (result.failed != nullptr) {
    editor::WindowManager& windows = t.windows;
    if (editor::ManagedWindow* showing = WindowShowing(windows, *result.failed)) {
      windows.ActivateWindow(*showing);
    } else {
      // The variable is on no window, so one has to load it. That must be a variable window, hence
      // the change to window 0 when another kind is active.
      if (windows.Active().edit.kind != editor::WindowKind::Variable) windows.ActivateWindow(windows.WindowAt(0));
      if (editor::LoadVariable(windows.State(), windows.Active().edit, result.failed) < 0) return 0;
    }
    editor::ShowRejectedText(windows, t.search, result.errorText);
  }
  return msg::kInvalidSyntaxFindNext;
}

// An empty progress text means that this VarManage setting and kind call for no set-up, and the
// send follows directly. Otherwise the set-up runs under its own progress window, closed again
// before the send opens the next.
ErrorCode SetUp(TransferScreen& t, const std::vector<Variable*>& set, SendSetKind kind) {
  const std::string text = SetUpProgressText(t.context.settings->Value(SettingId::VarManage), kind);
  if (text.empty()) return 0;
  return RunWithProgress(t, text, true, [&](int16_t& retries) {
    return SetUpDirectories(t.context, t.windows.CurrentApplication(), set, kind, retries);
  });
}

ErrorCode SendInteractively(TransferScreen& t, const std::vector<Variable*>& set, SendSetKind kind) {
  if (std::any_of(set.begin(), set.end(), [](const Variable* v) { return IsUnnamedPath(v->path); }) &&
      !SendUnnamed(t.ui)) {
    return 0;
  }
  // A failed set-up ends the command before any variable is sent.
  if (ErrorCode rc = SetUp(t, set, kind); rc != 0) return rc;
  SendResult result;
  ErrorCode rc = 0;
  {
    ProgressWindow progress(t, SendProgressText(kind, set), true);
    if (progress.Status() < 0) return static_cast<ErrorCode>(progress.Status());
    std::vector<std::string> paths;
    // The paths must keep the order of `set`: the watch picks the name to show by the position it
    // works out from the log.
    for (const Variable* v : set) paths.push_back(v->path);
    progress.Follow(std::move(paths));
    rc = SendSet(t.context, t.windows.CurrentApplication(), set, kind, result);
  }
  t.windows.DrawAllTitles();  // the changed marks follow the flags
  // Handled after the block, so the progress window is gone when the rejected text is brought into
  // view. The retry note is shown only after a send that returned 0.
  if (rc == msg::kInvalidSyntax) return ShowRejected(t, result);
  if (rc != 0) return rc;
  return static_cast<ErrorCode>(NoteRetries(t.ui, *t.context.settings, result.retries));
}

}  // namespace

ErrorCode SendCommand(TransferScreen& t, SendSetKind kind) {
  t.ui.messages.SetCommandInProgress(TitleOf(kind));
  editor::WindowManager& windows = t.windows;
  Variable* current = nullptr;
  if (kind == SendSetKind::Current) {
    editor::EditWindow& active = windows.Active().edit;
    // Send Current needs a variable window; elsewhere it only sounds the error tone and returns 0.
    if (active.kind != editor::WindowKind::Variable) {
      t.ui.tones.SignalTone(ui::kErrorTone);
      return 0;
    }
    // Brings the variable up to date with the window's text, as the set refers to variables and
    // not to windows.
    if (editor::StoreVariable(windows.State(), active) < 0) return 0;
    current = active.variable;
  } else {
    windows.StoreAllWindows();
  }
  const std::vector<Variable*> set = CollectSendSet(windows.CurrentApplication(), kind, current);
  if (set.empty()) {
    return static_cast<ErrorCode>(t.ui.boxes.ShowMessage(CommandTitle(TitleOf(kind)), EmptySetText(kind), 0));
  }
  return SendInteractively(t, set, kind);
}

}  // namespace jov::transfer_ui
