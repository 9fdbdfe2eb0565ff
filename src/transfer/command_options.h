#pragma once
// The transfer command options: jov /S (send an application file), /B
// (back up the calculator's user memory) and /R (restore it), without the
// screen. Progress goes to standard output, reports to standard error; the
// result is the process's exit status.

#include <functional>
#include <string>
#include <string_view>

#include "config/settings.h"
#include "model/paths.h"
#include "platform/dos_fs.h"
#include "transfer/transfer_context.h"

namespace jov {

struct CommandOptionInputs {
  platform::FileSystem* fs = nullptr;
  PathState* paths = nullptr;  // the path resolver over the same file system
  const SettingsTable* settings = nullptr;
  Messages* messages = nullptr;
  std::string utilities;  // the start-up's directories (DOS paths)
  std::string temporary;
  bool enhancedTransfer = false;  // /E or the setting EnhancedTransfer
  bool directChars = false;       // /F
  // The Y/N prompt's keys (-1 at the end of input), and the error tone for
  // any other key.
  std::function<int()> readKey;
  std::function<void()> errorTone;
  KermitRunner runKermit;
};

// Inputs that read keys from standard input, sound the tone as the
// terminal bell and run the real Kermit program.
CommandOptionInputs MakeCommandOptionInputs(platform::FileSystem& fs, PathState& paths, const SettingsTable& settings,
                                            Messages& messages,
                                            std::string utilities, std::string temporary, bool enhancedTransfer,
                                            bool directChars);

// Exit statuses: 0 done; 1 nothing to send (/S), declined with N (/B, /R)
// or a failed second run of /R; 2 any other failure.
int SendApplicationFile(const CommandOptionInputs& inputs, std::string_view path);
int BackUpFile(const CommandOptionInputs& inputs, std::string_view path);
int RestoreFile(const CommandOptionInputs& inputs, std::string_view path);

}  // namespace jov
