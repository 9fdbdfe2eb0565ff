/*
 * Keeps a box on the screen during a transfer. The constructor opens it and registers it in
 * TransferScreen::progress, through which the watch finds it and calls ShowRun; Close unregisters
 * it. RunWithProgress wraps one run in such a window and shows the retry note afterwards.
 */
#include "transfer_ui/progress_window.h"

#include <string>

#include "transfer/progress.h"
#include "transfer_ui/retry_note.h"
#include "transfer_ui/transfer_screen.h"

namespace jov::transfer_ui {
namespace {

constexpr int kLiveRows = 2;
constexpr int kMargin = 4;

}  // namespace

ProgressWindow::ProgressWindow(TransferScreen& t, std::string_view text, bool serverHint) : t_(t) {
  const ProgressLayout layout = LayOutTransferProgress(text, serverHint);
  ui::UserInterface& ui = t.ui;
  window_ = ui.screen.OpenBox(layout.rows + kLiveRows, layout.width, CommandTitle(ui.messages.CommandInProgress()), 0);
  if (window_ < 1) return;
  for (const ProgressText& p : layout.texts) ui.kit.WriteText(window_, p.row, p.column, -1, p.text);
  firstLiveRow_ = layout.rows;
  width_ = layout.width;
  ui.kit.CursorOn(window_, false);
  ui.kit.ShowWindow(window_, true);
  t.progress = this;
  // The Kermit program runs next: what the window says must be on the
  // terminal before it starts.
  ui.kit.Flush();
}

ProgressWindow::~ProgressWindow() { Close(); }

// May be called again, as window_ is 0 after the first time. The registration is cleared before
// the box goes, so that no ShowRun reaches a closed window.
void ProgressWindow::Close() {
  if (window_ < 1) return;
  if (t_.progress == this) t_.progress = nullptr;
  t_.ui.kit.CloseWindow(window_);
  window_ = 0;
}

void ProgressWindow::ShowRun(std::string_view step, std::string_view detail) {
  if (window_ < 1) return;
  // A width of 60 leaves 52 columns. Text is cut to that and padded with blanks, so that a short
  // line wipes out a longer one before it.
  const size_t room = static_cast<size_t>(width_ - 2 * kMargin);
  int row = firstLiveRow_;
  for (std::string_view text : {step, detail}) {
    std::string shown(text.substr(0, room));
    shown.resize(room, ' ');
    t_.ui.kit.WriteText(window_, row++, kMargin, -1, shown);
  }
  t_.ui.kit.Flush();
}

ErrorCode RunWithProgress(TransferScreen& t, std::string_view text, bool serverHint, const ScriptRun& run) {
  int16_t retries = 0;
  // The block ends the progress window before the note opens its own box.
  ErrorCode rc = 0;
  {
    ProgressWindow progress(t, text, serverHint);
    if (progress.Status() < 0) return static_cast<ErrorCode>(progress.Status());
    rc = run(retries);
  }
  if (rc != 0) return rc;
  return static_cast<ErrorCode>(NoteRetries(t.ui, *t.context.settings, retries));
}

}  // namespace jov::transfer_ui
