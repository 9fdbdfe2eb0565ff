#include "transfer_ui/progress_window.h"

#include "transfer/progress.h"

namespace jov::transfer_ui {

ProgressWindow::ProgressWindow(ui::UserInterface& ui, std::string_view text, bool serverHint) : ui_(ui) {
  const ProgressLayout layout = LayOutTransferProgress(text, serverHint);
  window_ = ui.screen.OpenBox(layout.rows, layout.width, CommandTitle(ui.messages.CommandInProgress()), 0);
  if (window_ < 1) return;
  for (const ProgressText& t : layout.texts) ui.kit.WriteText(window_, t.row, t.column, -1, t.text);
  ui.kit.CursorOn(window_, false);
  ui.kit.ShowWindow(window_, true);
  // The Kermit program runs next: what the window says must be on the
  // terminal before it starts.
  ui.kit.Flush();
}

ProgressWindow::~ProgressWindow() { Close(); }

void ProgressWindow::Close() {
  if (window_ < 1) return;
  ui_.kit.CloseWindow(window_);
  window_ = 0;
}

}  // namespace jov::transfer_ui
