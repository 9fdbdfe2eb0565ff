#pragma once
// End-to-end sessions: a program runs in a pseudo-terminal, its output goes
// through a real terminal emulator (libvterm), and the test reads the screen
// a user would see and sends the bytes real keys and mouse clicks make.
// Every wait has a deadline; nothing sleeps for a fixed time.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/child_process.h"

struct VTerm;
struct VTermScreen;

namespace jov::e2e {

// Unicode text as the UTF-8 the screen is searched with.
std::string ToUtf8(std::u32string_view text);

struct CellPosition {
  int row;
  int column;
  bool operator==(const CellPosition&) const = default;
};

struct SessionOptions {
  int rows = 25;
  int columns = 80;
  std::string term = "xterm-256color";
  std::map<std::string, std::string> environment;  // added to the caller's
  std::string directory;  // where the program starts (empty: the caller's)
  // Answer the kitty keyboard query as a terminal that offers it would.
  bool offerKittyProtocol = false;
};

class TerminalSession {
 public:
  TerminalSession() = default;
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Starts `program` with `args`; false (and `error`) when it cannot.
  bool Start(const std::string& program, const std::vector<std::string>& args,
             const SessionOptions& options, std::string& error);

  // --- input, as a terminal sends it
  void Send(std::string_view bytes);
  void Click(CellPosition at, int button = 0);  // SGR press and release, 0 left, 2 right
  void Press(CellPosition at, int button = 0);
  void Release(CellPosition at, int button = 0);
  void Drag(CellPosition to, int button = 0);
  void Resize(int rows, int columns);
  // The terminal goes away (its window closed): the program's side hangs up.
  void CloseTerminal();

  // --- output
  // Reads what the program writes for up to `timeoutMs`.
  void Pump(int timeoutMs);
  // Reads until `done` holds; false when it does not within `timeoutMs`.
  bool WaitUntil(const std::function<bool()>& done, int timeoutMs);
  bool WaitForText(std::string_view utf8, int timeoutMs);
  bool WaitUntilGone(std::string_view utf8, int timeoutMs);
  // Waits until the program has written nothing for `quietMs` (at most
  // `timeoutMs` in all): used before counting bytes.
  void WaitForQuiet(int quietMs, int timeoutMs);
  std::string RowText(int row) const;  // UTF-8
  std::string ScreenText() const;      // rows joined by newlines
  std::optional<CellPosition> Find(std::string_view utf8) const;
  // Colour indexes of a cell (-1: the default colour).
  int Foreground(CellPosition at) const;
  int Background(CellPosition at) const;
  bool Bold(CellPosition at) const;
  char32_t Character(CellPosition at) const;  // the cell's first character, a blank for an empty cell
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  CellPosition Cursor() const;
  const std::string& Written() const { return written_; }  // every byte the program wrote
  size_t BytesWritten() const { return written_.size(); }

  // Waits for the program to end; its exit status, or -1 on timeout (or a
  // signal).
  int WaitForExit(int timeoutMs);
  bool Exited() const { return child_.Exit().has_value(); }
  int TermSignal() const { return Exited() ? child_.Exit()->signal : 0; }  // the signal that ended it, or 0
  pid_t Pid() const { return child_.Pid(); }

 private:
  static void OnOutput(const char* bytes, size_t length, void* user);
  void Feed(const char* bytes, size_t length);

  test::ChildProcess child_;  // on the terminal whose master end is child_.TerminalFd()
  int rows_ = 0;
  int columns_ = 0;
  bool offerKitty_ = false;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::string written_;
};

}  // namespace jov::e2e
