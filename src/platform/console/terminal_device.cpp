#include "platform/console/terminal_device.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/codepage437.h"
#include "platform/console/clipboard_sequence.h"

namespace jov::console {
namespace {

// Mouse reporting with button-motion tracking, in SGR form, and pasted
// text bracketed, so that no byte of it is taken as a key.
constexpr std::string_view kMouseOn = "\x1b[?1002h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1002l";
constexpr std::string_view kPasteOn = "\x1b[?2004h";
constexpr std::string_view kPasteOff = "\x1b[?2004l";
// How long a paste whose end has not come waits for more of it.
constexpr int kPasteTimeoutMs = 1000;
// Kitty keyboard protocol: disambiguate, report releases, alternate keys,
// every key as a sequence (so Alt alone is seen), and the text typed.
// Without it, xterm's modifyOtherKeys (tmux asks for it too) tells
// Shift+Enter and Ctrl+Enter from Enter.
constexpr std::string_view kModifyOtherKeysOn = "\x1b[>4;1m";
constexpr std::string_view kModifyOtherKeysOff = "\x1b[>4m";
constexpr std::string_view kKittyPush = "\x1b[>31u";
constexpr std::string_view kKittyPop = "\x1b[<u";
constexpr std::string_view kQueries = "\x1b[?u\x1b[c";

// What a signal handler must write to give the terminal back: kept
// ready-made, since nothing else is safe to do there.
struct EmergencyRestore {
  int fd = -1;
  char bytes[256] = {};
  size_t length = 0;
  termios saved{};
  bool haveTermios = false;
};
EmergencyRestore g_restore;
volatile sig_atomic_t g_resized = 0;
// The open device, given back at exit() too (the exit paths of the
// program end the process from deep inside its loops).
TerminalDevice* g_open = nullptr;

constexpr std::array<int, 8> kFatalSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT,
                                              SIGSEGV, SIGABRT, SIGBUS, SIGFPE};

void RestoreInSignal(int sig) {
  if (g_restore.fd >= 0) {
    ssize_t unused = write(g_restore.fd, g_restore.bytes, g_restore.length);
    (void)unused;
    if (g_restore.haveTermios) tcsetattr(g_restore.fd, TCSANOW, &g_restore.saved);
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

void OnResize(int) { g_resized = 1; }

std::string StringOf(const char* name) {
  const char* s = tigetstr(const_cast<char*>(name));
  return s != nullptr && s != reinterpret_cast<char*>(-1) ? s : "";
}

bool FlagOf(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }

// The sequences the frames are written with, from the terminal's
// description.
TerminalStrings DescribedStrings(int colours) {
  TerminalStrings t;
  t.normal = StringOf("sgr0");
  t.bold = StringOf("bold");
  t.reverse = StringOf("rev");
  t.clearScreen = StringOf("clear");
  t.clearToLineEnd = StringOf("el");
  t.carriageReturn = StringOf("cr");
  t.cursorShown = StringOf("cnorm");
  t.cursorHidden = StringOf("civis");
  t.moveTo = StringOf("cup");
  t.moveToColumn = StringOf("hpa");
  t.moveToRow = StringOf("vpa");
  t.right = StringOf("cuf");
  t.rightOne = StringOf("cuf1");
  t.foreground = StringOf("setaf");
  t.background = StringOf("setab");
  t.eraseCharacters = StringOf("ech");
  t.scrollRegion = StringOf("csr");
  t.insertLines = StringOf("il");
  t.insertLine = StringOf("il1");
  t.deleteLines = StringOf("dl");
  t.deleteLine = StringOf("dl1");
  t.erasesInColour = FlagOf("bce");
  t.autoMargins = FlagOf("am");
  t.lateWrap = FlagOf("xenl");
  t.colours = colours;
  return t;
}

// The terminal's own cursor shape back (we may have set another), once
// ncurses has read the terminal's description.
std::string CursorStyleReset() { return StringOf("Se"); }

void SetEmergencyBytes(int fd, bool kitty, std::string_view cursorReset) {
  std::string s(kMouseOff);
  s += kPasteOff;
  s += kitty ? kKittyPop : kModifyOtherKeysOff;
  s += cursorReset;
  s += "\x1b[0m\x1b[?25h\x1b[?1049l";
  g_restore.fd = fd;
  g_restore.length = std::min(s.size(), sizeof g_restore.bytes);
  std::memcpy(g_restore.bytes, s.data(), g_restore.length);
}

void InstallSignalHandlers() {
  struct sigaction sa {};
  sa.sa_handler = RestoreInSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : kFatalSignals) sigaction(sig, &sa, nullptr);
  struct sigaction winch {};
  winch.sa_handler = OnResize;
  sigemptyset(&winch.sa_mask);
  sigaction(SIGWINCH, &winch, nullptr);
}

void RemoveSignalHandlers() {
  for (int sig : kFatalSignals) signal(sig, SIG_DFL);
  signal(SIGWINCH, SIG_DFL);
  g_restore.fd = -1;
}

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

struct TerminalDevice::ScreenHolder {
  SCREEN* screen = nullptr;
  FILE* in = nullptr;
  FILE* out = nullptr;
  ~ScreenHolder() {
    if (screen != nullptr) {
      // Ended already when the terminal was handed over: ending it again
      // would write the screen's restore once more, over what came after.
      if (!isendwin()) endwin();
      delscreen(screen);
    }
    if (in != nullptr) fclose(in);
    if (out != nullptr) fclose(out);
  }
};

namespace {
// ESCDELAY, as ncurses programs read it, lengthens the wait for the rest
// of a sequence (a slow connection).
int EscTimeout(int fallback) {
  const char* text = std::getenv("ESCDELAY");
  if (text == nullptr) return fallback;
  char* end = nullptr;
  const long ms = std::strtol(text, &end, 10);
  return end != text && ms > 0 && ms <= 5000 ? static_cast<int>(ms) : fallback;
}
}  // namespace

TerminalDevice::TerminalDevice(const TerminalOptions& options)
    : options_(options),
      family_(FamilyOfTerm(std::getenv("TERM") != nullptr ? std::getenv("TERM") : "")),
      decoder_(family_) {
  options_.escTimeoutMs = EscTimeout(options_.escTimeoutMs);
}

std::unique_ptr<TerminalDevice> TerminalDevice::Open(const TerminalOptions& options,
                                                     std::string& error) {
  std::unique_ptr<TerminalDevice> device(new TerminalDevice(options));
  if (!device->Start(error)) return nullptr;
  return device;
}

bool TerminalDevice::Start(std::string& error) {
  if (!isatty(options_.outFd) || !isatty(options_.inFd)) {
    error = "the screen needs a terminal";
    return false;
  }
  std::setlocale(LC_ALL, "");
  // The code page's box drawing and symbols need Unicode output; today's
  // terminals take UTF-8 even where no locale says so.
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  g_restore.haveTermios = tcgetattr(options_.inFd, &g_restore.saved) == 0;
  // Our own resize handler, installed before ncurses starts, keeps ncurses
  // from installing its own.
  SetEmergencyBytes(options_.outFd, false, "");
  InstallSignalHandlers();
  screen_ = std::make_unique<ScreenHolder>();
  screen_->in = fdopen(dup(options_.inFd), "r");
  screen_->out = fdopen(dup(options_.outFd), "w");
  if (screen_->in == nullptr || screen_->out == nullptr) {
    error = "cannot open the terminal";
    RemoveSignalHandlers();
    return false;
  }
  screen_->screen = newterm(nullptr, screen_->out, screen_->in);
  if (screen_->screen == nullptr) {
    error = "the terminal type is not known (TERM)";
    RemoveSignalHandlers();
    return false;
  }
  set_term(screen_->screen);
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);
  meta(stdscr, TRUE);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  // ncurses only reads the terminal's description and enters its modes;
  // the frames are written by our own writer, which keeps the colours
  // from one frame to the next where ncurses resets them after each.
  if (has_colors()) colours_ = tigetnum(const_cast<char*>("colors"));
  writer_ = std::make_unique<FrameWriter>(DescribedStrings(colours_), options_.glyph);
  getmaxyx(stdscr, rows_, columns_);
  static const bool atExitInstalled = std::atexit([] {
    if (g_open != nullptr) g_open->Close();
  }) == 0;
  (void)atExitInstalled;
  g_open = this;
  refresh();  // enters the alternate screen
  Negotiate();
  EnterModes();
  return true;
}

void TerminalDevice::WriteRaw(std::string_view bytes) {
  fflush(screen_->out);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(options_.outFd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

void TerminalDevice::EnterModes() {
  WriteRaw(kMouseOn);
  WriteRaw(kPasteOn);
  WriteRaw(decoder_.KittyActive() ? kKittyPush : kModifyOtherKeysOn);
  SetEmergencyBytes(options_.outFd, decoder_.KittyActive(), CursorStyleReset());
}

void TerminalDevice::LeaveModes() {
  WriteRaw(kMouseOff);
  WriteRaw(kPasteOff);
  WriteRaw(decoder_.KittyActive() ? kKittyPop : kModifyOtherKeysOff);
  if (shownStyle_ >= 0) {
    WriteRaw(CursorStyleReset());
    shownStyle_ = -1;
  }
  // The colours and attributes the frames left set go with them.
  WriteRaw(StringOf("sgr0"));
}

void TerminalDevice::Negotiate() {
  // Ask for the kitty flags and the device attributes together: every
  // terminal answers the second, so its arrival ends the wait; a flags
  // reply before it means the protocol is offered. Keys typed meanwhile
  // stay keys.
  decoder_.SetExpectingReplies(true);
  WriteRaw(kQueries);
  const int64_t deadline = NowMs() + options_.replyTimeoutMs;
  while (!decoder_.DeviceAttributesSeen()) {
    const int64_t left = deadline - NowMs();
    if (left <= 0) break;
    ReadInput(static_cast<int>(left));
  }
  decoder_.SetExpectingReplies(false);
  decoder_.SetKittyActive(decoder_.KittyFlagsReply().has_value());
}

TerminalDevice::~TerminalDevice() { Close(); }

void TerminalDevice::Close() {
  if (g_open == this) g_open = nullptr;
  if (screen_ == nullptr) return;
  if (screen_->screen != nullptr && !suspended_) LeaveModes();
  screen_.reset();
  RemoveSignalHandlers();
}

void TerminalDevice::Present(const Frame& frame) {
  if (suspended_) return;
  std::string out = writer_->Write(frame, rows_, columns_);
  const bool cursorShown = frame.cursorVisible && frame.cursorRow < rows_ && frame.cursorColumn < columns_;
  const int style = frame.cursorStyle == CursorStyle::Block ? 2 : 4;
  if (cursorShown && style != shownStyle_) {
    const std::string ss = StringOf("Ss");
    if (!ss.empty()) out += tiparm(ss.c_str(), style);
    shownStyle_ = style;
  }
  // The clipboard goes with the frame that follows its command.
  out += clipboard_;
  clipboard_.clear();
  if (!out.empty()) WriteRaw(out);
}

bool TerminalDevice::SetClipboard(std::string_view utf8) {
  // The Linux console would take the sequence for a palette change and
  // show the rest as text.
  if (family_ == TerminalFamily::Linux) return false;
  clipboard_ = ClipboardSequence(utf8);
  return true;
}

void TerminalDevice::FollowResize() {
  g_resized = 0;
  winsize ws{};
  if (ioctl(options_.outFd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return;
  if (ws.ws_row == rows_ && ws.ws_col == columns_) return;
  resizeterm(ws.ws_row, ws.ws_col);
  rows_ = ws.ws_row;
  columns_ = ws.ws_col;
  writer_->Forget();
  pending_.push_back(InputItem::MakeResize(rows_, columns_));
}

void TerminalDevice::ReadInput(int timeoutMs) {
  pollfd p{options_.inFd, POLLIN, 0};
  const int ready = poll(&p, 1, timeoutMs);
  if (ready <= 0) return;  // EINTR: a resize, looked at by the caller
  char bytes[512];
  const ssize_t n = read(options_.inFd, bytes, sizeof bytes);
  if (n <= 0) return;
  std::vector<InputItem> items;
  decoder_.Feed(std::string_view(bytes, static_cast<size_t>(n)), items);
  // A sequence cut short: the rest follows at once, or it was a lone Esc.
  // A paste comes in pieces as fast as the terminal writes them.
  while (decoder_.Pending()) {
    pollfd more{options_.inFd, POLLIN, 0};
    if (poll(&more, 1, decoder_.InPaste() ? kPasteTimeoutMs : options_.escTimeoutMs) <= 0) {
      decoder_.Flush(items);
      break;
    }
    const ssize_t m = read(options_.inFd, bytes, sizeof bytes);
    if (m <= 0) {
      decoder_.Flush(items);
      break;
    }
    decoder_.Feed(std::string_view(bytes, static_cast<size_t>(m)), items);
  }
  pending_.insert(pending_.end(), items.begin(), items.end());
}

std::optional<InputItem> TerminalDevice::Poll(int timeoutMs) {
  if (g_resized) FollowResize();
  if (pending_.empty() && !suspended_) {
    ReadInput(timeoutMs);
    if (g_resized) FollowResize();
  }
  if (pending_.empty()) return std::nullopt;
  InputItem item = pending_.front();
  pending_.pop_front();
  return item;
}

void TerminalDevice::Bell() {
  if (!suspended_) WriteRaw("\a");
}

void TerminalDevice::Suspend() {
  if (suspended_) return;
  LeaveModes();
  endwin();
  suspended_ = true;
}

void TerminalDevice::Resume() {
  if (!suspended_) return;
  suspended_ = false;
  reset_prog_mode();
  refresh();
  EnterModes();
  writer_->Forget();
  g_resized = 1;  // the child may have left the terminal another size
}

}  // namespace jov::console
