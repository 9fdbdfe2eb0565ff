#pragma once
// The window that stays on the screen while the Kermit program runs: the
// operation's text, the server hint where the calculator must be a server,
// and the cancel keys; titled with the command in progress.

#include <string_view>

#include "kit/kit.h"
#include "ui/user_interface.h"

namespace jov::transfer_ui {

class ProgressWindow {
 public:
  // Opens and shows the window at once; Status() says whether it could.
  ProgressWindow(ui::UserInterface& ui, std::string_view text, bool serverHint);
  ~ProgressWindow();
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  // 0, or the kit's negative code when the window could not be opened.
  int Status() const { return window_ < 1 ? window_ : 0; }
  // Removes the window now (the destructor does it otherwise).
  void Close();

 private:
  ui::UserInterface& ui_;
  kit::Handle window_ = 0;
};

}  // namespace jov::transfer_ui
