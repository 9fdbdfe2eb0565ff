/*
 * Follows a running transfer through its log and the keyboard. WatchTransfers installs two hooks
 * in the transfer context: a watch that reads keys, redraws the progress window from the log and
 * returns whether to cancel, and a wrapper around the Kermit runner that gives back the keys typed
 * meanwhile. ReadRunProgress turns the log text into the two live rows and keeps nothing between
 * calls, so each reading starts from the beginning of the log.
 */
#include "transfer_ui/transfer_watch.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "platform/key_codes.h"
#include "transfer_ui/progress_window.h"

namespace jov::transfer_ui {
namespace {

constexpr std::string_view kStepMarker = "xFeR ";
constexpr std::string_view kIndexMarker = "xFeRi ";
constexpr std::string_view kFinished = "Finished ";
constexpr std::string_view kBytesIn = " bytes in ";
constexpr int kCtrlC = 3;

// The Kermit program's lines about the data it moves.
bool IsDataLine(std::string_view line) {
  for (std::string_view start : {"Sending ", "Getting ", "Receiving ", "Starting ", "Finished ", "Done: "}) {
    if (line.starts_with(start)) return true;
  }
  return false;
}

// "{ GAMES DICE }" as "GAMES/DICE": the names from the outermost
// directory on.
std::string SlashedPath(std::string_view path) {
  // A path without the brace is returned as it is. A closing brace ends a name just as a blank
  // does, so "{ GAMES DICE}" gives the same result.
  if (!path.starts_with('{')) return std::string(path);
  std::string slashed;
  std::string name;
  for (char c : path.substr(1)) {
    if (c != ' ' && c != '}') {
      name += c;
      continue;
    }
    if (name.empty()) continue;
    if (!slashed.empty()) slashed += '/';
    slashed += name;
    name.clear();
  }
  return slashed;
}

// The Kermit program ends each file with "Finished NAME: 69 bytes in
// 0.1 s, 758 bytes/s": the run's files so far, summed.
struct FilesMoved {
  int files = 0;
  uint64_t bytes = 0;
  uint64_t milliseconds = 0;

  void Add(std::string_view line) {
    if (!line.starts_with(kFinished)) return;
    // Searching from the right keeps a file name that itself holds ": " from being taken for the
    // separator.
    const size_t in = line.rfind(kBytesIn);
    const size_t from = line.rfind(": ", in);
    if (in == std::string_view::npos || from == std::string_view::npos) return;
    uint64_t b = 0;
    const char* first = line.data() + from + 2;
    // Nothing is added until both numbers have been read, so a line that does not parse leaves the
    // totals alone.
    if (std::from_chars(first, line.data() + in, b).ec != std::errc()) return;
    double s = 0;
    const char* time = line.data() + in + kBytesIn.size();
    if (std::from_chars(time, line.data() + line.size(), s).ec != std::errc()) return;
    ++files;
    bytes += b;
    // "0.1" becomes 100 ms. Two files of 69 bytes in 0.1 s each sum to 138 bytes in 200 ms, which
    // Text gives as "138 bytes moved, 690 bytes/s".
    milliseconds += static_cast<uint64_t>(std::llround(s * 1000));
  }

  // Files quicker than the tenths the program writes give no rate.
  std::string Text() const {
    std::string text = std::to_string(bytes) + " bytes moved";
    if (milliseconds > 0) text += ", " + std::to_string(bytes * 1000 / milliseconds) + " bytes/s";
    return text;
  }
};

// Empty when the log's path cannot be resolved or the file does not exist yet. Read as binary, so
// a carriage return may remain, which ReadRunProgress strips.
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

RunProgress ReadRunProgress(std::string_view log, const std::vector<std::string>& sending) {
  RunProgress progress;
  std::string index;
  FilesMoved moved;
  while (!log.empty()) {
    // A line still being written is taken once it is whole.
    const size_t end = log.find('\n');
    if (end == std::string_view::npos) break;
    std::string_view line = log.substr(0, end);
    log = log.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with(kIndexMarker)) {
      index = std::string(line.substr(kIndexMarker.size()));
    } else if (line.starts_with(kStepMarker)) {
      progress.step = std::string(line.substr(kStepMarker.size()));
      // The last data line belonged to the step before. The totals in `moved` are not reset and
      // run across all steps.
      progress.detail.clear();
    } else if (IsDataLine(line)) {
      progress.detail = std::string(line);
      moved.Add(line);
    }
  }
  // The variable after the last one the log confirmed is on its way.
  if (progress.step == "send variable" || progress.step == "send linked file") {
    // An index of 2 makes number 3, and with five paths the step reads "Sending variable 3 of 5:
    // GAMES/DICE". With no index yet the number is 1; past the end of the list only the number is
    // shown.
    const size_t number = static_cast<size_t>(index.empty() ? 0 : std::max(0, std::atoi(index.c_str()))) + 1;
    progress.step = "Sending variable " + std::to_string(number);
    if (number <= sending.size()) {
      progress.step += " of " + std::to_string(sending.size()) + ": " + SlashedPath(sending[number - 1]);
    }
  }
  if (!progress.step.empty()) progress.step[0] = static_cast<char>(std::toupper(progress.step[0]));
  // Once a file has finished, the totals replace the latest data line.
  if (moved.files > 0) progress.detail = moved.Text();
  return progress;
}

// One of these keys is enough by itself, though the texts name them as a sequence.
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
        // The loop goes on after a cancel key, so that the rest of the sequence is read here too
        // and not left waiting in the input.
        cancel = true;
      } else if (e.code != ui::ev::kPaste) {
        t.typeAhead.push_back(e);
      }
    }
    // Null when the run has no progress window, as when the Immediate window uses only the status
    // line; the log is then not read.
    if (t.progress != nullptr) {
      const RunProgress run = ReadRunProgress(LogText(t, logFile), t.progress->Sending());
      t.progress->ShowRun(run.step, run.detail);
    }
    return cancel;
  };
  // `run` is a copy of the runner as it stands now, so the runner must be set before this function
  // is called; one assigned later would replace this wrapper. The keys are posted only after the
  // run, because the watch reads the same input and would take them again. They go back in the
  // order typed, and the list is cleared so that the next run does not repeat them.
  t.context.runKermit = [&t, run = t.context.runKermit](const TransferContext& context, std::string_view commandFile,
                                                        std::string_view logFile) {
    const ErrorCode rc = run(context, commandFile, logFile);
    for (const ui::InputEvent& e : t.typeAhead) t.ui.input.PostEvent(e.target, e.code, e.param1, e.param2, e.param3, e.shift);
    t.typeAhead.clear();
    return rc;
  };
}

}  // namespace jov::transfer_ui
