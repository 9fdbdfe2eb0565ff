#pragma once
// One jovkerm run: its settings, the serial line, the engine and the
// command language over them. Commands come from command files (-F, take)
// or, interactively, from the terminal.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "jovkerm/file_host.h"
#include "jovkerm/log.h"
#include "jovkerm/serial_port.h"
#include "jovkerm/transfer_display.h"
#include "kermit/engine.h"

namespace jov::platform {
class FileSystem;
}

namespace jov::jovkerm {

// Where the lines of the running commands come from. Commands that take
// the following lines (a bare get, a continued remote host) read them here.
class LineSource {
 public:
  virtual ~LineSource() = default;
  virtual bool Next(std::string& line) = 0;
  // Jumps to the line after ":label"; false when there is none (or the
  // source cannot jump, as the terminal cannot).
  virtual bool JumpTo(std::string_view label) = 0;
};

struct Options {
  std::string port = "1";  // "1", "2" or a device path
  LineSettings line;
  kermit::Settings engine;
};

class Session {
 public:
  explicit Session(Log& log);
  ~Session();

  // Runs the lines of a source until it ends or quit; the result of the
  // last command.
  bool Run(LineSource& source);
  // Runs a command file (DOS text, by DOS or host path) as the commands
  // before it would run: its status is the last command's.
  bool RunFile(std::string_view path);
  // One command line; `source` supplies any lines it takes after it.
  bool Execute(std::string_view line, LineSource& source);

  bool quitting() const { return quit_; }
  bool lastSucceeded() const { return succeeded_; }
  const Options& options() const { return options_; }

 private:
  friend struct Commands;

  // A local path (DOS or host) as a host path; nullopt with an error shown.
  std::optional<std::string> LocalPath(std::string_view path);
  // take FILE: false with a message when it cannot be read.
  bool TakeFile(std::string_view path);
  // Opens the port when it is not open; false with an error shown.
  bool EnsurePort();
  // Readies the line for a new operation: the port open, the other side
  // given its moment after our last ACK, and, unless the other side may
  // already be talking (receive), whatever is left of an earlier
  // conversation thrown away.
  bool ReadyLine(bool discardOld);
  std::string DevicePath() const;
  // Runs the started engine operation and reports how it ended.
  // weAnswerLast: the operation ends with our ACK (we received a file or a
  // text), after which the other side needs a moment (below).
  bool Transfer(bool serverCommand, bool weAnswerLast);
  // Transfer for a send, get or receive, with the files' progress shown.
  bool FileTransfer(uint64_t size, bool weAnswerLast);
  bool Fail(std::string_view message);

  bool Set(std::string_view args);
  void Show();
  void Help();
  bool Connect();
  bool Send(std::string_view args);
  bool Get(std::string_view args, LineSource& source);
  bool Receive(std::string_view args);
  bool RemoteHost(std::string_view text, LineSource& source);
  bool Generic(uint8_t kind, std::string_view what);

  Log& log_;
  Options options_;
  SerialPort port_;
  TransferDisplay display_;
  FileHost host_;
  kermit::Engine engine_;
  std::unique_ptr<platform::FileSystem> fs_;
  // C-Kermit clears its input when it goes back to waiting for commands,
  // so a command sent on the heels of our last ACK is lost (and costs a
  // timeout): the next operation waits until this time.
  uint64_t settleUntil_ = 0;
  // Since the port was opened: whether the other side ever sent a valid
  // packet, and whether an operation ran out of retries with none. A line
  // that has never answered and already let one operation time out is
  // dead (calculator not in server mode, cable on the other port): the
  // operations after it give up at their first timeout, so the clean-up
  // steps of a script are still tried without each waiting out its retries.
  bool lineAnswered_ = false;
  bool lineSilent_ = false;
  bool succeeded_ = true;
  bool quit_ = false;
  int takeDepth_ = 0;
};

// A command file's lines: DOS text (CR LF, Ctrl+Z ends it), bytes as
// they stand.
class ScriptSource : public LineSource {
 public:
  explicit ScriptSource(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  static std::vector<std::string> SplitLines(std::string_view text);
  bool Next(std::string& line) override;
  bool JumpTo(std::string_view label) override;

 private:
  std::vector<std::string> lines_;
  size_t next_ = 0;
};

}  // namespace jov::jovkerm
