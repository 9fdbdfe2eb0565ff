#include "platform/standard_streams.h"

#include <langinfo.h>
#include <locale.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/codepage437.h"

namespace jov::platform {
namespace {

bool IsUtf8Name(const char* codeset) {
  return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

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
  return utf8 ? Cp437TextToUtf8(cp437) : std::string(cp437);
}

void WriteStandardOutput(std::string_view cp437) { WriteTo(stdout, cp437); }
void WriteStandardError(std::string_view cp437) { WriteTo(stderr, cp437); }

int ReadStandardInputKey() {
  std::fflush(stdout);
  std::fflush(stderr);
  unsigned char byte = 0;
  if (isatty(STDIN_FILENO)) {
    termios saved{};
    const bool haveModes = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (haveModes) {
      termios raw = saved;
      raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
      raw.c_cc[VMIN] = 1;
      raw.c_cc[VTIME] = 0;
      tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    const ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (haveModes) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return got == 1 ? byte : -1;
  }
  // From a pipe the key is the first character of the next line; an empty
  // line is Enter.
  int key = -1;
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got != 1) return key;
    if (byte == '\n') return key < 0 ? '\r' : key;
    if (key < 0) key = byte;
  }
}

}  // namespace jov::platform
