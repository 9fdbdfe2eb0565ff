#pragma once
// The Kermit command file of one transfer and the line writers every
// script shares. Each writer returns 0 or an ErrorCode; a line longer than
// the Kermit program accepts (-701) and a failed write (-308) close the file
// first, so the caller only returns the code.

#include <cstdint>
#include <string>
#include <string_view>

#include "config/settings.h"
#include "platform/dos_file.h"
#include "platform/dos_fs.h"
#include "status/messages.h"

namespace jov {

// The longest command line (line end not counted) the Kermit program takes.
constexpr size_t kMaxKermitLine = 110;

class KermitCommandFile {
 public:
  // Creates the file as a working file of a shared directory; -304.
  [[nodiscard]] ErrorCode Open(platform::FileSystem& fs, Messages& messages, std::string path);
  // One line as it stands: -701 when too long, -308 when the write failed.
  [[nodiscard]] ErrorCode WriteLine(std::string_view line);
  // -305 when the close failed. Closing a closed file does nothing.
  [[nodiscard]] ErrorCode Close();
  // Closes and then returns `code` (for failures found by the scripts).
  [[nodiscard]] ErrorCode CloseWith(ErrorCode code);

  const std::string& Path() const { return path_; }
  bool IsOpen() const { return open_; }

 private:
  Messages* messages_ = nullptr;
  std::string path_;
  platform::TextFileWriter writer_;
  bool open_ = false;
};

// "set display serial" ... "set send timeout 5" and the CustomKermit lines,
// after the marker "set up PC communication".
[[nodiscard]] ErrorCode WriteSetupBlock(KermitCommandFile& file, const SettingsTable& settings);
// Nothing for an empty step name (the lines then belong to the step before).
[[nodiscard]] ErrorCode WriteStepMarker(KermitCommandFile& file, std::string_view stepName);
[[nodiscard]] ErrorCode WriteIndexMarker(KermitCommandFile& file, int16_t number);
[[nodiscard]] ErrorCode WriteDoneMarker(KermitCommandFile& file);
// The command is PC text: it is made portable and escaped for the command
// language ("@" for a blank one, "\;" for ";", a blank after a final "-").
[[nodiscard]] ErrorCode WriteRemoteHost(KermitCommandFile& file, std::string_view stepName, std::string_view command,
                                        bool checkFailure);
// The calculator name is PC text; the line carries its calculator codes.
[[nodiscard]] ErrorCode WriteSend(KermitCommandFile& file, std::string_view stepName, std::string_view pcPath,
                                  std::string_view calcName);
[[nodiscard]] ErrorCode WriteGet(KermitCommandFile& file, std::string_view stepName, std::string_view calcName,
                                 std::string_view pcPath, bool checkFailure);
[[nodiscard]] ErrorCode WriteReceive(KermitCommandFile& file, std::string_view stepName, std::string_view pcPath,
                                     bool checkFailure);
// "exit Vexon Kermit Server mode", then "finish".
[[nodiscard]] ErrorCode WriteFinish(KermitCommandFile& file);

// The text a remote host line carries for a command, or -701 when the
// command or its escaped form is too long.
[[nodiscard]] ErrorCode RemoteHostText(std::string_view command, std::string& out);

}  // namespace jov
