/*
 * Builds the text of the About box from two byte counts and shows it for the current drive. The
 * disk is asked first; if that fails, the error is reported and no box appears.
 */
#include "startup/about_box.h"

#include <cstdio>

#include "ui/user_interface.h"

namespace jov {
namespace {
constexpr int kAboutTitle = 9;
constexpr int kAboutHelp = 2006;
}  // namespace

std::string AboutText(uint64_t freeMemoryBytes, uint64_t freeDiskBytes) {
  char text[160];
  // The division drops the remainder: 655359 bytes show as 639K.
  std::snprintf(text, sizeof text,
                "Jovix\nVersion 1.0\n\nConventional Memory Free: %3luK bytes\n\nDisk Space Free: %12luK bytes",
                static_cast<unsigned long>(freeMemoryBytes / 1024), static_cast<unsigned long>(freeDiskBytes / 1024));
  return text;
}

int AboutCommand(InteractiveProgram& program) {
  // Set before anything can fail and cleared at the end. Both failures go through result instead
  // of returning early, so the clearing is not missed.
  program.messages.SetCommandInProgress(kAboutTitle);
  int result = 0;
  uint64_t freeDisk = 0;
  if (const platform::DosStatus disk = program.fs.FreeSpace(0, freeDisk); platform::Failed(disk)) {
    // The drive's directory is gone or unreadable: the system's number.
    program.messages.Report(static_cast<ErrorCode>(disk));
    result = 1;
  } else if (const int shown = program.ui->boxes.ShowMessage(CommandTitle(kAboutTitle),
                                                              AboutText(ui::FreeDosMemory(), freeDisk), kAboutHelp);
             shown < 0) {
    program.messages.Report(msg::kInsufficientMemory);
    result = 1;
  }
  program.messages.SetCommandInProgress(0);
  return result;
}

}  // namespace jov
