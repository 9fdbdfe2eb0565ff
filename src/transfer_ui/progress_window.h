#pragma once
// The window that stays on the screen while the Kermit program runs: the
// operation's text, the server hint where the calculator must be a server,
// and the cancel keys; titled with the command in progress. Below them,
// two rows follow the run as the log tells it.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "ui/user_interface.h"

namespace jov::transfer_ui {

struct TransferScreen;

class ProgressWindow {
 public:
  // Opens and shows the window at once; Status() says whether it could.
  // While it is open, the transfers' watch writes into it.
  ProgressWindow(TransferScreen& t, std::string_view text, bool serverHint);
  ~ProgressWindow();
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  // 0, or the kit's negative code when the window could not be opened.
  int Status() const { return window_ < 1 ? window_ : 0; }
  // Removes the window now (the destructor does it otherwise).
  void Close();
  // The live rows: what runs, and what moved.
  void ShowRun(std::string_view step, std::string_view detail);
  // The paths of the variables the run sends, in their order: the live
  // step then names the one on its way.
  void Follow(std::vector<std::string> paths) { sending_ = std::move(paths); }
  const std::vector<std::string>& Sending() const { return sending_; }

 private:
  TransferScreen& t_;
  kit::Handle window_ = 0;
  int firstLiveRow_ = 0;
  int width_ = 0;
  std::vector<std::string> sending_;
};

// One script run under its progress window, then the note about its
// retries: 0, or the code to report.
using ScriptRun = std::function<ErrorCode(int16_t& retries)>;
[[nodiscard]] ErrorCode RunWithProgress(TransferScreen& t, std::string_view text, bool serverHint, const ScriptRun& run);

}  // namespace jov::transfer_ui
