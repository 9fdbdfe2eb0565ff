#include "transfer_ui/transfer_watch.h"

#include <fstream>
#include <sstream>

#include "platform/key_codes.h"
#include "transfer_ui/progress_window.h"

namespace jov::transfer_ui {
namespace {

constexpr std::string_view kStepMarker = "xFeR ";
constexpr std::string_view kIndexMarker = "xFeRi ";
constexpr int kCtrlC = 3;

// The Kermit program's lines about the data it moves.
bool IsDataLine(std::string_view line) {
  for (std::string_view start : {"Sending ", "Getting ", "Receiving ", "Starting ", "Finished ", "Done: "}) {
    if (line.starts_with(start)) return true;
  }
  return false;
}

std::string LogText(const TransferScreen& t, std::string_view logFile) {
  std::string host;
  bool exists = false;
  if (platform::Failed(t.context.fs->HostPathOf(logFile, host, exists)) || !exists) return {};
  std::ifstream in(host, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

RunProgress ReadRunProgress(std::string_view log) {
  RunProgress progress;
  std::string index;
  while (!log.empty()) {
    const size_t end = log.find('\n');
    std::string_view line = log.substr(0, end);
    log = end == std::string_view::npos ? std::string_view() : log.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with(kIndexMarker)) {
      index = std::string(line.substr(kIndexMarker.size()));
    } else if (line.starts_with(kStepMarker)) {
      progress.step = std::string(line.substr(kStepMarker.size()));
      progress.detail.clear();
    } else if (IsDataLine(line)) {
      progress.detail = std::string(line);
    }
  }
  // The variable after the last one the log confirmed is on its way.
  if (progress.step == "send variable" || progress.step == "send linked file") {
    const int sent = index.empty() ? 0 : std::atoi(index.c_str());
    progress.step += " " + std::to_string(sent + 1);
  }
  if (!progress.step.empty()) progress.step[0] = static_cast<char>(std::toupper(progress.step[0]));
  return progress;
}

bool IsCancelKey(int key) { return key == kCtrlC || key == 'q' || key == 'Q' || key == keys::kEnter; }

void WatchTransfers(TransferScreen& t) {
  t.context.watch = [&t](std::string_view logFile) {
    bool cancel = false;
    ui::InputEvent e;
    // Waits briefly for input: this paces the watch. Other keys wait for
    // the end of the run.
    for (int key = t.ui.input.GetEvent(t.ui.input.FocusWindow(), &e); key != ui::ev::kNoEvent;
         key = t.ui.input.GetEvent(t.ui.input.FocusWindow(), &e)) {
      if (IsCancelKey(key)) {
        cancel = true;
      } else if (e.code != ui::ev::kPaste) {
        t.typeAhead.push_back(e);
      }
    }
    if (t.progress != nullptr) {
      const RunProgress run = ReadRunProgress(LogText(t, logFile));
      t.progress->ShowRun(run.step, run.detail);
    }
    return cancel;
  };
  t.context.runKermit = [&t, run = t.context.runKermit](const TransferContext& context, std::string_view commandFile,
                                                        std::string_view logFile) {
    const ErrorCode rc = run(context, commandFile, logFile);
    for (const ui::InputEvent& e : t.typeAhead) t.ui.input.PostEvent(e.target, e.code, e.param1, e.param2, e.param3, e.shift);
    t.typeAhead.clear();
    return rc;
  };
}

}  // namespace jov::transfer_ui
