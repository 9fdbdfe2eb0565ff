/*
 * Runs Kermit commands from a script or the terminal over one serial port and one engine. Run
 * pulls lines from a LineSource and gives each command to Execute, which picks the action by the
 * first word; take leads back into Run with a source of its own. For a transfer, ReadyLine
 * prepares port and engine, and Transfer drives the started operation and reports its end. The
 * result of the last command stays in succeeded_, which if tests and quit hands back.
 */
#include "jovkerm/session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "jovkerm/command_text.h"
#include "jovkerm/line_driver.h"
#include "platform/clock.h"
#include "platform/dos_fs.h"
#include "platform/environment.h"

namespace jov::jovkerm {

namespace {

constexpr int kMaxTakeDepth = 8;  // a file that takes itself must end somewhere
constexpr uint64_t kSettleMs = 150;

// The whole file; false with the reason when it cannot be read (a
// directory, which would otherwise read as an empty file, among them).
bool ReadCommandFile(const std::string& hostPath, std::string& text, std::string& error) {
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat st{};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    error = "Is a directory";
    return false;
  }
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      // A signal that interrupts the read is no error; the same read is tried again.
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      ::close(fd);
      return false;
    }
    // Appends, so the caller passes an empty string; after a failed read it may hold part of the
    // file.
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

}  // namespace

// ---- ScriptSource ----

std::vector<std::string> ScriptSource::SplitLines(std::string_view text) {
  // Ctrl+Z ends the text wherever it stands, even in the middle of a line.
  const size_t eof = text.find('\x1a');
  if (eof != std::string_view::npos) text = text.substr(0, eof);
  std::vector<std::string> lines;
  size_t start = 0;
  // "A\r\n\r\nB" gives "A", an empty line and "B". A line end at the very end of the text adds no
  // further line, and a last line without one is still taken.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

bool ScriptSource::Next(std::string& line) {
  if (next_ >= lines_.size()) return false;
  line = lines_[next_++];
  return true;
}

bool ScriptSource::JumpTo(std::string_view label) {
  const std::string wanted = Lower(label);
  // The search starts at the top, so a jump can go backwards and make a loop. The first of two
  // equal labels wins, and a label that is not found leaves the position as it was.
  for (size_t i = 0; i < lines_.size(); ++i) {
    const auto found = LabelOf(lines_[i]);
    if (found && Lower(*found) == wanted) {
      next_ = i + 1;
      return true;
    }
  }
  return false;
}

// ---- Session ----

Session::Session(Log& log) : log_(log), display_(log), host_(log, display_), engine_(options_.engine, host_) {
  // options_ and host_ are declared before engine_ because its constructor takes both. The engine
  // was built with the values from before these changes, hence the SetSettings below.
  options_.engine.maxPacketLength = 4096;  // long packets and windows when the other side offers them
  options_.engine.windowSize = 16;
  options_.engine.attributes = true;  // the size of a file received, for the display
  (void)engine_.SetSettings(options_.engine);  // a new engine is idle, the settings valid
  display_.Watch(engine_.progress());
}

// Defined here because the header only forward-declares platform::FileSystem, and deleting through
// the unique_ptr needs the full type.
Session::~Session() = default;

bool Session::Fail(std::string_view message) {
  // The false result lets a caller report an error and end its command in one statement.
  log_.LocalError(message);
  return false;
}

bool Session::Run(LineSource& source) {
  std::string line;
  while (!quit_ && source.Next(line)) {
    // Skipped lines leave succeeded_ alone, so "if failure" after a comment or a label still
    // judges the command before it. As quit_ is tested before each read, a quit in a nested file
    // ends the outer ones too.
    if (IsCommentLine(line) || LabelOf(line) || TrimBlanks(line).empty()) continue;
    succeeded_ = Execute(line, source);
  }
  return succeeded_;
}

bool Session::RunFile(std::string_view path) {
  // A command file counts as one command: what follows it (QUIT, if
  // failure) sees whether it could be run and how its last command ended.
  succeeded_ = TakeFile(path);
  return succeeded_;
}

bool Session::TakeFile(std::string_view path) {
  const auto hostPath = LocalPath(path);
  if (!hostPath) return false;
  std::string text;
  std::string error;
  if (!ReadCommandFile(*hostPath, text, error))
    return Fail("Cannot open command file " + std::string(path) + ": " + error);
  // Eight files can be open within one another: the eighth enters with a depth of 7, the ninth
  // finds 8 and is refused.
  if (takeDepth_ >= kMaxTakeDepth) return Fail("Command files nested too deeply");
  ++takeDepth_;
  // Each file has its own source, so goto searches that file alone and the outer file keeps its
  // place.
  ScriptSource source(ScriptSource::SplitLines(text));
  const bool ok = Run(source);
  --takeDepth_;
  return ok;
}

bool Session::Execute(std::string_view line, LineSource& source) {
  const Split cmd = SplitWord(line);
  const std::string keyword = Lower(cmd.word);
  // These commands get their text before trailing comments are stripped, so a ';' in it reaches
  // them.
  if (keyword == "send") return Send(cmd.rest);
  if (keyword == "get") return Get(cmd.rest, source);
  if (keyword == "receive") return Receive(cmd.rest);
  if (keyword == "remote") {
    const Split sub = SplitWord(cmd.rest);
    if (Lower(sub.word) == "host") return RemoteHost(sub.rest, source);
    return Fail("Unknown remote command: " + sub.word);
  }
  // Keyword commands: a ';' after white space starts a trailing comment.
  const std::string args = StripTrailingComment(cmd.rest);
  if (keyword == "echo") {
    log_.Text(EchoText(args));
    return true;
  }
  if (keyword == "set") return Set(args);
  if (keyword == "finish") return Generic('F', "Finishing the server");
  if (keyword == "bye") return Generic('L', "Logging out the server");
  if (keyword == "quit" || keyword == "exit") {
    quit_ = true;
    // Returns the earlier status, so quitting after a failed command still ends the run as failed.
    return succeeded_;
  }
  if (keyword == "goto" || keyword == "if") {
    // "if failure goto L", "if success goto L", "goto L": the status of
    // the last command stays as it was.
    std::string label(TrimBlanks(args));
    if (keyword == "if") {
      const Split condition = SplitWord(args);
      const std::string which = Lower(condition.word);
      if (which != "failure" && which != "success") return Fail("Unknown condition: " + condition.word);
      const Split action = SplitWord(condition.rest);
      if (Lower(action.word) != "goto") return Fail("Only goto can follow if");
      // True when the condition does not hold: "if failure" after a success compares true with
      // true, "if success" after a failure false with false. Either way there is no jump and the
      // status stays.
      if ((which == "failure") == succeeded_) return succeeded_;
      label = TrimBlanks(action.rest);
    }
    if (label.empty()) return Fail("goto needs a label");
    if (!source.JumpTo(label)) return Fail("Label not found: " + label);
    return succeeded_;
  }
  if (keyword == "take") return TakeFile(TrimBlanks(args));
  if (keyword == "show") {
    Show();
    return true;
  }
  if (keyword == "help") {
    Help();
    return true;
  }
  if (keyword == "connect") return Connect();
  return Fail("Unknown command: " + cmd.word);
}

std::optional<std::string> Session::LocalPath(std::string_view path) {
  path = TrimBlanks(path);
  if (path.empty()) {
    Fail("A file name is missing");
    return std::nullopt;
  }
  if (path.front() == '/') return std::string(path);
  // Made at the first DOS path and then kept, so a run that uses host paths alone never builds it.
  if (!fs_) fs_ = std::make_unique<platform::FileSystem>(platform::FileSystem::FromEnvironment());
  auto host = fs_->HostPath(path);
  if (!host) Fail("Cannot find the drive or directory of " + std::string(path));
  return host;
}

std::string Session::DevicePath() const {
  // Port "1" is the device named by JOVCOM1 if that is set and not empty, else /dev/ttyS0. Other
  // text is taken as a path as it stands, even "3".
  if (options_.port == "1" || options_.port == "2") {
    const auto fromEnv = platform::GetEnvironment(options_.port == "1" ? "JOVCOM1" : "JOVCOM2");
    if (fromEnv && !fromEnv->empty()) return *fromEnv;
    return options_.port == "1" ? "/dev/ttyS0" : "/dev/ttyS1";
  }
  return options_.port;
}

bool Session::EnsurePort() {
  if (port_.IsOpen()) return true;
  const std::string device = DevicePath();
  std::string error;
  std::string note;
  const bool opened = port_.Open(device, options_.line, error, note);
  // Shown even when the open failed, because the lock code gives this note once per run and it
  // would be lost.
  if (!note.empty()) log_.Text(note);
  if (!opened) return Fail("Cannot open port " + device + ": " + error);
  // What was learned about the line holds for one opening; a reopened port gets its full retries
  // again.
  lineAnswered_ = lineSilent_ = false;
  return true;
}

bool Session::ReadyLine(bool discardOld) {
  if (!EnsurePort()) return false;
  const uint64_t now = platform::MonotonicMilliseconds();
  // With settleUntil_ at 1150 and the clock at 1040, this sleeps 110 ms; once the time has passed
  // it does not sleep. Old input is discarded after the wait, so that bytes arriving meanwhile go
  // too.
  if (now < settleUntil_) ::usleep(static_cast<useconds_t>((settleUntil_ - now) * 1000));
  if (discardOld) port_.DiscardInput();
  // A copy, so that the retry limit of 0 for a silent line does not end up in the user's options.
  kermit::Settings settings = options_.engine;
  if (lineSilent_) settings.retryLimitUnanswered = 0;
  if (engine_.SetSettings(settings) != kermit::Status::Ok) return Fail("Cannot start the transfer");
  return true;
}

bool Session::FileTransfer(uint64_t size, bool weAnswerLast) {
  display_.Begin(size);
  const bool ok = Transfer(false, weAnswerLast);
  // The result is held back until here so that the display is ended after a failed transfer as
  // well.
  display_.End();
  return ok;
}

bool Session::Transfer(bool serverCommand, bool weAnswerLast) {
  LineDriver driver(port_);
  const RunEnd end = driver.Run(engine_);
  // Set before the ending is looked at, so the pause also follows an operation that failed or was
  // interrupted.
  settleUntil_ = weAnswerLast ? platform::MonotonicMilliseconds() + kSettleMs : 0;
  // Comes before the test for silence: a single packet received in this operation keeps the line
  // from being marked silent, even if the retries then ran out.
  if (engine_.progress().packetsReceived > 0) lineAnswered_ = true;
  if (end == RunEnd::Done && engine_.outcome().status == kermit::Status::TooManyRetries && !lineAnswered_)
    lineSilent_ = true;
  if (end == RunEnd::Interrupted) {
    log_.Interrupted();
    return false;
  }
  if (end == RunEnd::PortClosed) {
    // Closing also gives up the locks, and EnsurePort takes them anew.
    port_.Close();  // the next command opens it again
    log_.PortClosed();
    return false;
  }
  const kermit::Outcome& outcome = engine_.outcome();
  switch (outcome.status) {
    case kermit::Status::Ok:
      if (!serverCommand) {
        const kermit::Progress& p = engine_.progress();
        log_.Progress("Done: " + std::to_string(p.fileBytes) + " bytes, block check " +
                      std::to_string(p.blockCheck) + ", packet length " + std::to_string(p.maxPacketLength) +
                      ", window " + std::to_string(p.window));
      }
      return true;
    case kermit::Status::PeerError:
      log_.PeerError(outcome.message, serverCommand);
      return false;
    default:
      // The name of the status stands in when the engine left no message, so the error line is not
      // blank.
      return Fail(outcome.message.empty() ? std::string(kermit::StatusName(outcome.status)) : outcome.message);
  }
}

}  // namespace jov::jovkerm
