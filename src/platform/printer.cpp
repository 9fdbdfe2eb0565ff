#include "platform/printer.h"

#include <sys/wait.h>

#include <string>

#include "platform/dos_names.h"
#include "platform/environment.h"
#include "platform/signals.h"

namespace jov::platform {

bool IsPrinterName(std::string_view dosPath) {
  const size_t cut = dosPath.find_last_of("\\/:");
  const std::string name = CanonicalDosName(cut == std::string_view::npos ? dosPath : dosPath.substr(cut + 1));
  const std::string base = name.substr(0, name.find('.'));
  return base == "LPT1" || base == "PRN";
}

DosStatus OpenPrinter(std::FILE*& handle, bool& pipe) {
  const std::string target = GetEnvironment("JOVLPT1").value_or("|lp");
  pipe = !target.empty() && target[0] == '|';
  handle = pipe ? popen(target.c_str() + 1, "we") : std::fopen(target.c_str(), "abe");
  if (handle == nullptr) return DosStatus::NotReady;
  // Line by line, so that a printer that fails is noticed at the line.
  setvbuf(handle, nullptr, _IOLBF, BUFSIZ);
  return DosStatus::Ok;
}

DosStatus WritePrinter(std::FILE* handle, std::string_view bytes) {
  // A command that stops reading must not end Jovix with SIGPIPE.
  const SignalsIgnored quiet({SIGPIPE});
  // A failed flush of the line buffer may show only in the error flag.
  if (std::fwrite(bytes.data(), 1, bytes.size(), handle) != bytes.size() || std::ferror(handle)) {
    return DosStatus::NotReady;
  }
  return DosStatus::Ok;
}

DosStatus ClosePrinter(std::FILE* handle, bool pipe) {
  const SignalsIgnored quiet({SIGPIPE});
  const bool flushed = std::fflush(handle) == 0 && !std::ferror(handle);
  if (!pipe) return std::fclose(handle) == 0 && flushed ? DosStatus::Ok : DosStatus::NotReady;
  const int status = pclose(handle);
  const bool succeeded = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return flushed && succeeded ? DosStatus::Ok : DosStatus::NotReady;
}

}  // namespace jov::platform
