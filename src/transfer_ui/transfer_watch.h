#pragma once
// While the Kermit program runs, Jovix alone reads the keyboard: Ctrl+C, Q
// or Enter cancels the run (the Kermit program is interrupted, its script
// cleans up on the calculator and the log names the step). The progress
// window follows the log as it grows.

#include <string>
#include <string_view>
#include <vector>

#include "transfer_ui/transfer_screen.h"

namespace jov::transfer_ui {

// What a log says so far: the step that runs ("Sending variable 7 of 40:
// GAMES/DICE" while the variables of `sending` go, their paths in the order
// sent) and what moved: the bytes and the rate of the files finished, or
// before the first, the last line about the data.
struct RunProgress {
  std::string step;
  std::string detail;
};

RunProgress ReadRunProgress(std::string_view log, const std::vector<std::string>& sending = {});

// True for the keys that cancel a run.
bool IsCancelKey(int key);

// Installs the watch into the screen's transfer context, around its
// Kermit runner (which must be in place): keys other than the cancel keys
// are taken up again once the run has ended.
void WatchTransfers(TransferScreen& t);

}  // namespace jov::transfer_ui
