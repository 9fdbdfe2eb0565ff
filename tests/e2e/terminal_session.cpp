#include "e2e/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace jov::e2e {

namespace {

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

std::string ToUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) AppendUtf8(out, c);
  return out;
}

namespace {

std::u32string FromUtf8(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<uint8_t>(s[i]);
    int len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1Fu) : len == 3 ? (b & 0x0Fu) : (b & 0x07u);
    for (int k = 1; k < len && i + static_cast<size_t>(k) < s.size(); ++k) {
      cp = (cp << 6) | (static_cast<uint8_t>(s[i + static_cast<size_t>(k)]) & 0x3Fu);
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

std::string Mouse(int button, CellPosition at, char final) {
  return "\x1b[<" + std::to_string(button) + ";" + std::to_string(at.column + 1) + ";" +
         std::to_string(at.row + 1) + final;
}

}  // namespace

TerminalSession::~TerminalSession() {
  if (vt_ != nullptr) vterm_free(vt_);
}

bool TerminalSession::Start(const std::string& program, const std::vector<std::string>& args,
                            const SessionOptions& options, std::string& error) {
  rows_ = options.rows;
  columns_ = options.columns;
  offerKitty_ = options.offerKittyProtocol;
  vt_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
  vterm_output_set_callback(vt_, &TerminalSession::OnOutput, this);

  std::map<std::string, std::string> environment{{"TERM", options.term}};
  if (getenv("LANG") == nullptr && getenv("LC_ALL") == nullptr) environment["LC_ALL"] = "C.UTF-8";
  for (const auto& [name, value] : options.environment) environment[name] = value;
  test::ChildOptions how = test::OnTerminal();
  how.rows = rows_;
  how.columns = columns_;
  how.environment = test::EnvironmentWith(environment);
  how.directory = options.directory;
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), args.begin(), args.end());
  if (!child_.Start(argv, how, &error)) return false;
  fcntl(child_.TerminalFd(), F_SETFL, fcntl(child_.TerminalFd(), F_GETFL) | O_NONBLOCK);
  return true;
}

void TerminalSession::OnOutput(const char* bytes, size_t length, void* user) {
  // libvterm's answers to queries go back to the program.
  auto* self = static_cast<TerminalSession*>(user);
  if (self->child_.TerminalFd() >= 0) {
    ssize_t unused = write(self->child_.TerminalFd(), bytes, length);
    (void)unused;
  }
}

void TerminalSession::Feed(const char* bytes, size_t length) {
  written_.append(bytes, length);
  if (offerKitty_ && std::string_view(bytes, length).find("\x1b[?u") != std::string_view::npos) {
    // libvterm does not know the kitty protocol; answer the query before
    // libvterm answers the device attributes that follow it.
    Send("\x1b[?0u");
  }
  vterm_input_write(vt_, bytes, length);
}

void TerminalSession::Pump(int timeoutMs) {
  const int64_t deadline = NowMs() + timeoutMs;
  for (;;) {
    const int64_t left = deadline - NowMs();
    pollfd p{child_.TerminalFd(), POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left < 0 ? 0 : left)) <= 0) return;
    char buffer[8192];
    const ssize_t n = read(child_.TerminalFd(), buffer, sizeof buffer);
    if (n <= 0) return;  // EIO once the program has gone
    Feed(buffer, static_cast<size_t>(n));
    if (left <= 0) return;
  }
}

bool TerminalSession::WaitUntil(const std::function<bool()>& done, int timeoutMs) {
  const int64_t deadline = NowMs() + timeoutMs;
  while (!done()) {
    const int64_t left = deadline - NowMs();
    if (left <= 0) return false;
    Pump(static_cast<int>(std::min<int64_t>(left, 20)));
  }
  return true;
}

bool TerminalSession::WaitForText(std::string_view utf8, int timeoutMs) {
  return WaitUntil([&] { return Find(utf8).has_value(); }, timeoutMs);
}

bool TerminalSession::WaitUntilGone(std::string_view utf8, int timeoutMs) {
  return WaitUntil([&] { return !Find(utf8).has_value(); }, timeoutMs);
}

void TerminalSession::WaitForQuiet(int quietMs, int timeoutMs) {
  const int64_t deadline = NowMs() + timeoutMs;
  size_t seen = written_.size();
  int64_t quietSince = NowMs();
  while (NowMs() < deadline) {
    Pump(10);
    if (written_.size() != seen) {
      seen = written_.size();
      quietSince = NowMs();
    } else if (NowMs() - quietSince >= quietMs) {
      return;
    }
  }
}

void TerminalSession::Send(std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(child_.TerminalFd(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      Pump(5);  // the program is not reading: let its output drain
      continue;
    }
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

void TerminalSession::Press(CellPosition at, int button) { Send(Mouse(button, at, 'M')); }
void TerminalSession::Release(CellPosition at, int button) { Send(Mouse(button, at, 'm')); }
void TerminalSession::Drag(CellPosition to, int button) { Send(Mouse(button + 32, to, 'M')); }
void TerminalSession::Click(CellPosition at, int button) {
  Press(at, button);
  Release(at, button);
}

void TerminalSession::CloseTerminal() { child_.CloseTerminal(); }

void TerminalSession::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(columns);
  ioctl(child_.TerminalFd(), TIOCSWINSZ, &ws);
  vterm_set_size(vt_, rows, columns);
}

std::string TerminalSession::RowText(int row) const {
  std::string out;
  for (int c = 0; c < columns_; ++c) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, c}, &cell);
    if (cell.chars[0] == 0xFFFFFFFF) continue;  // the second half of a wide character
    if (cell.chars[0] == 0) {
      out.push_back(' ');
      continue;
    }
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) AppendUtf8(out, cell.chars[i]);
  }
  return out;
}

std::string TerminalSession::ScreenText() const {
  std::string out;
  for (int r = 0; r < rows_; ++r) out += RowText(r) + "\n";
  return out;
}

std::optional<CellPosition> TerminalSession::Find(std::string_view utf8) const {
  const std::u32string needle = FromUtf8(utf8);
  for (int r = 0; r < rows_; ++r) {
    std::u32string line;
    for (int c = 0; c < columns_; ++c) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen_, VTermPos{r, c}, &cell);
      line.push_back(cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]));
    }
    const size_t at = line.find(needle);
    if (at != std::u32string::npos) return CellPosition{r, static_cast<int>(at)};
  }
  return std::nullopt;
}

int TerminalSession::Foreground(CellPosition at) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{at.row, at.column}, &cell);
  if (VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) || !VTERM_COLOR_IS_INDEXED(&cell.fg)) return -1;
  return cell.fg.indexed.idx;
}

int TerminalSession::Background(CellPosition at) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{at.row, at.column}, &cell);
  if (VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) || !VTERM_COLOR_IS_INDEXED(&cell.bg)) return -1;
  return cell.bg.indexed.idx;
}

bool TerminalSession::Bold(CellPosition at) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{at.row, at.column}, &cell);
  return cell.attrs.bold != 0;
}

char32_t TerminalSession::Character(CellPosition at) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{at.row, at.column}, &cell);
  return cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
}

CellPosition TerminalSession::Cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return CellPosition{pos.row, pos.col};
}

int TerminalSession::WaitForExit(int timeoutMs) {
  const int64_t deadline = NowMs() + timeoutMs;
  // Its output is read meanwhile: a program blocked on a full terminal
  // would never end.
  while (!child_.Ended()) {
    if (NowMs() >= deadline) return -1;
    Pump(10);
  }
  Pump(0);
  return child_.Exit() ? child_.Exit()->code : -1;
}

}  // namespace jov::e2e
