#include "platform/standard_streams.h"

#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/codepage437.h"
#include "platform/terminal_modes.h"

namespace jov::platform {
namespace {

bool IsUtf8Name(const char* codeset) {
  return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

enum class KeyRead { Byte, End, Interrupted };

volatile sig_atomic_t gInterrupted = 0;
void NoteInterrupt(int) { gInterrupted = 1; }

// While a prompt waits, SIGINT answers it as Ctrl+C does instead of ending
// the program. The signal is held back except inside ppoll, so none comes
// between the look at the flag and the wait. An ignored SIGINT stays so.
class InterruptAsKey {
 public:
  InterruptAsKey() {
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    sigprocmask(SIG_BLOCK, &interrupt, &oldMask_);
    waitMask_ = oldMask_;
    sigdelset(&waitMask_, SIGINT);
    gInterrupted = 0;
    struct sigaction note {};
    note.sa_handler = NoteInterrupt;
    sigemptyset(&note.sa_mask);
    installed_ = sigaction(SIGINT, nullptr, &oldAction_) == 0 && oldAction_.sa_handler != SIG_IGN &&
                 sigaction(SIGINT, &note, nullptr) == 0;
  }
  ~InterruptAsKey() {
    // A SIGINT still held back is taken here, by our handler.
    sigprocmask(SIG_SETMASK, &oldMask_, nullptr);
    if (installed_) sigaction(SIGINT, &oldAction_, nullptr);
  }
  InterruptAsKey(const InterruptAsKey&) = delete;
  InterruptAsKey& operator=(const InterruptAsKey&) = delete;

  KeyRead Read(unsigned char& byte) const {
    for (;;) {
      pollfd input{STDIN_FILENO, POLLIN, 0};
      const int ready = ppoll(&input, 1, nullptr, &waitMask_);
      if (gInterrupted) return KeyRead::Interrupted;
      if (ready < 0) {
        if (errno == EINTR) continue;
        return KeyRead::End;
      }
      const ssize_t got = read(STDIN_FILENO, &byte, 1);
      if (got == 1) return KeyRead::Byte;
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      return KeyRead::End;
    }
  }

 private:
  sigset_t oldMask_{};
  sigset_t waitMask_{};
  struct sigaction oldAction_ {};
  bool installed_ = false;
};

void WriteTo(std::FILE* stream, std::string_view cp437) {
  const std::string text = StreamTextOf(cp437, LocaleIsUtf8());
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

bool LocaleIsUtf8() {
  if (IsUtf8Name(nl_langinfo(CODESET))) return true;
  // A program that has not yet taken its locale from the environment (the
  // command options run before any screen): ask the environment itself.
  const char* current = setlocale(LC_CTYPE, nullptr);
  if (current != nullptr && std::strcmp(current, "C") != 0 && std::strcmp(current, "POSIX") != 0) return false;
  locale_t environment = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (environment == static_cast<locale_t>(0)) return false;
  const bool utf8 = IsUtf8Name(nl_langinfo_l(CODESET, environment));
  freelocale(environment);
  return utf8;
}

std::string StreamTextOf(std::string_view cp437, bool utf8) {
  if (utf8) return Cp437TextToUtf8(cp437);
  // Without a glyph to show, a character of the control range is a '?',
  // never the control code itself.
  std::string out(cp437);
  for (size_t i = 0; i < out.size(); ++i) {
    const auto code = static_cast<uint8_t>(out[i]);
    if ((code < 0x20 || code == 0x7F) && !IsStreamControl(cp437, i)) out[i] = '?';
  }
  return out;
}

void WriteStandardOutput(std::string_view cp437) { WriteTo(stdout, cp437); }
void WriteStandardError(std::string_view cp437) { WriteTo(stderr, cp437); }

void RingTerminalBell() {
  std::fputc('\a', stderr);
  std::fflush(stderr);
}

int ReadStandardInputKey() {
  std::fflush(stdout);
  std::fflush(stderr);
  const InterruptAsKey interrupt;
  unsigned char byte = 0;
  if (isatty(STDIN_FILENO)) {
    const TerminalModes keys(STDIN_FILENO, [](termios& modes) { KeysOneAtATime(modes, 1); },
                             Interrupt::HandledElsewhere);
    const KeyRead got = interrupt.Read(byte);
    return got == KeyRead::Byte ? byte : got == KeyRead::Interrupted ? kCtrlC : -1;
  }
  // From a pipe the key is the first character of the next line; an empty
  // line is Enter.
  int key = -1;
  for (;;) {
    const KeyRead got = interrupt.Read(byte);
    if (got == KeyRead::Interrupted) return kCtrlC;
    if (got == KeyRead::End) return key;
    if (byte == '\n') return key < 0 ? '\r' : key;
    if (key < 0) key = byte;
  }
}

}  // namespace jov::platform
