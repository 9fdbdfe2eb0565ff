/*
 * Opens the printing target named by JOVLPT1 as a stdio stream and reports failures as a DOS
 * status. OpenPrinter gives the caller a stream and a process number, and both must come back to
 * ClosePrinter, since nothing is kept here.
 */
#include "platform/printer.h"

#include <unistd.h>

#include <string>

#include "platform/argument_words.h"
#include "platform/dos_names.h"
#include "platform/environment.h"
#include "platform/program.h"
#include "platform/signals.h"

namespace jov::platform {
namespace {

std::FILE* StartPrinterCommand(std::string_view commandLine, int& command) {
  const std::optional<std::vector<std::string>> words = SplitArgumentWords(commandLine);
  PipedCommand started;
  if (!words || !StartPipedCommand(*words, started)) return nullptr;
  std::FILE* handle = fdopen(started.input, "w");
  // The pipe end is still ours when fdopen fails. It is closed before the wait so that the command
  // sees the end of its input and can finish.
  if (handle == nullptr) {
    ::close(started.input);
    (void)WaitForPipedCommand(started.pid);
    return nullptr;
  }
  command = started.pid;
  return handle;
}

}  // namespace

bool IsPrinterName(std::string_view dosPath) {
  const size_t cut = dosPath.find_last_of("\\/:");
  const std::string name = CanonicalDosName(cut == std::string_view::npos ? dosPath : dosPath.substr(cut + 1));
  // C:\OUT\PRN.TXT is cut to PRN.TXT and then to PRN; without a dot the whole name is kept.
  const std::string base = name.substr(0, name.find('.'));
  return base == "LPT1" || base == "PRN";
}

DosStatus OpenPrinter(std::FILE*& handle, int& command) {
  command = -1;
  const std::string target = GetEnvironment("JOVLPT1").value_or("");
  if (target.empty()) return DosStatus::NotReady;
  handle = target[0] == '|' ? StartPrinterCommand(std::string_view(target).substr(1), command)
                            : std::fopen(target.c_str(), "abe");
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

DosStatus ClosePrinter(std::FILE* handle, int command) {
  const SignalsIgnored quiet({SIGPIPE});
  const bool flushed = std::fflush(handle) == 0 && !std::ferror(handle);
  // The stream is closed before the wait, because a command that reads to the end of its input
  // would otherwise never exit. Both steps run even after a failed flush, so the stream is
  // released and the command reaped.
  const bool closed = std::fclose(handle) == 0;
  const bool succeeded = command < 0 || WaitForPipedCommand(command);
  return flushed && closed && succeeded ? DosStatus::Ok : DosStatus::NotReady;
}

}  // namespace jov::platform
