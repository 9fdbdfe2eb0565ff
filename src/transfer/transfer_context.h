#pragma once
// What every transfer needs from the rest of Jovix: the file system, the
// settings, the messages, the utilities and temporary directories, the enhanced-transfer
// flag, whether the interactive screen is up, and the way the Kermit
// program is run (tests put a scripted one in its place).

#include <functional>
#include <string>
#include <string_view>

#include "config/settings.h"
#include "model/text_input.h"
#include "platform/dos_fs.h"
#include "status/messages.h"
#include "translate/calc_chars.h"

namespace jov {

struct TransferContext;

// Runs the Kermit program on a command file with its output in the log.
using KermitRunner =
    std::function<ErrorCode(const TransferContext& context, std::string_view commandFile, std::string_view logFile)>;

struct TransferContext {
  platform::FileSystem* fs = nullptr;
  const SettingsTable* settings = nullptr;
  Messages* messages = nullptr;
  std::string utilities;  // DOS path, no trailing backslash
  std::string temporary;  // DOS path, "C:" for a root
  bool enhancedTransfer = false;
  // The command options (/S, /B, /R): no screen; scripts end the server
  // mode themselves where their operation says so.
  bool commandOption = false;
  // How text that comes back from the calculator is shown (/F).
  CharOptions chars;
  KermitRunner runKermit;
  // The screen's watch while the Kermit program runs, asked with the log
  // as it grows; true cancels the run. With a watch the program is kept
  // off the terminal, so that only Jovix reads the keyboard.
  std::function<bool(std::string_view logFile)> watch;
};

// A context that runs the real Kermit program of the utilities directory.
TransferContext MakeTransferContext(platform::FileSystem& fs, const SettingsTable& settings, Messages& messages,
                                    std::string utilities, std::string temporary, bool enhancedTransfer,
                                    bool commandOption);

// How the transfers read text files and logs: no comment placing, the
// settings' tab stops, the screen's characters; `escape` protects "@" and a
// leading "/" as in text that came from the calculator.
TextLineOptions TransferLineOptions(const TransferContext& context, size_t maxLength, bool escape);

// The utility file's path in the utilities directory.
std::string UtilityPath(const TransferContext& context, std::string_view file);

}  // namespace jov
