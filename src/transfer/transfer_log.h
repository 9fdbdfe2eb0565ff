#pragma once
// Reading the transfer log: the Kermit program's output, judged by the
// beginnings of its lines. The markers the script echoed name the step in
// force, the index markers tell how far a send got, and the first error
// line decides the failure.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/text_input.h"
#include "platform/dos_fs.h"
#include "status/messages.h"

namespace jov {

// Lines are read at most this long; a longer one is read as several.
constexpr size_t kMaxLogLine = 160;
constexpr size_t kMaxStepName = 115;

enum class LogFailure { None, InvalidSyntax, KermitError, CalculatorError, PortClosed };

// What one read of a log found.
struct TransferLog {
  std::string stepName{"run Kermit"};
  int16_t retries = 0;    // "Retry ." lines
  int16_t lastIndex = 0;  // from the last "xFeRi " line; 0 when none
  bool done = false;      // "xFeRs" seen
  LogFailure failure = LogFailure::None;
  std::string message;  // the text that goes with the failure
  bool read = false;    // the log was there and was read
};

// Takes one line of the log into `log`; false when the line stops the read.
bool TakeLogLine(TransferLog& log, std::string_view line);

// The result of a finished read: 0, -708 (bare: the caller reports it),
// or -702, -703, -704, -705 formatted with the step name.
[[nodiscard]] ErrorCode TransferLogResult(Messages& messages, const TransferLog& log);

// Reads the log file; 0 or an ErrorCode (-304, -305, -307 with the log's
// path, or the result above). `log` keeps the last index and the retries.
[[nodiscard]] ErrorCode ReadTransferLog(const platform::FileSystem& fs, Messages& messages, std::string_view logPath, TransferLog& log);

// The next line of a log, at most kMaxLogLine characters (a longer line
// comes as several), without its line end; false at the end of the file.
bool ReadLogLine(TextInput& in, std::string& line);

}  // namespace jov
