/*
 * Turns the text of a transfer log into a TransferLog record and that record into one ErrorCode.
 * ReadTransferLog pulls lines with ReadLogLine and hands them to TakeLogLine, which notes progress
 * until a failure line makes it return false. TransferLogResult then picks the code from the
 * record, so it has to run after the reading is over. The step name noted last is the one that
 * failure messages carry.
 */
#include "transfer/transfer_log.h"

#include <charconv>

#include "transfer/step_names.h"

namespace jov {
namespace {

// substr clamps to the line's length, so a line shorter than the prefix compares unequal and is
// not read past its end.
bool StartsWith(std::string_view line, std::string_view prefix) {
  return line.substr(0, prefix.size()) == prefix;
}

// The digits must stand right at the start: "12 x" gives 12, while " 12" or text without a number
// leaves the initial 0.
int16_t LeadingNumber(std::string_view text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return static_cast<int16_t>(value);
}

// Returns false so that a caller can record the failure and end the read in one return statement.
bool Stop(TransferLog& log, LogFailure failure, std::string_view message) {
  log.failure = failure;
  log.message = std::string(message);
  return false;
}

}  // namespace

// The order of the tests matters: "Error Invalid Syntax" also begins with "Error ", so it has to
// be tried first. "Error: " does not collide with "Error ", because its sixth character is a
// colon. A line that matches nothing is skipped and reading goes on.
bool TakeLogLine(TransferLog& log, std::string_view line) {
  if (StartsWith(line, marker::kStep)) {
    // Each step marker replaces the name before it, and a longer name is cut to kMaxStepName
    // characters.
    log.stepName = std::string(line.substr(marker::kStep.size(), kMaxStepName));
  } else if (StartsWith(line, marker::kRetry)) {
    ++log.retries;
  } else if (StartsWith(line, "Error Invalid Syntax")) {
    return Stop(log, LogFailure::InvalidSyntax, {});
  } else if (StartsWith(line, "?") && line.find("..") == std::string_view::npos) {
    // A "?" line that contains ".." anywhere does not count as an error. Otherwise the mark is
    // dropped: "?No reply" gives the message "No reply".
    return Stop(log, LogFailure::KermitError, line.substr(1));
  } else if (StartsWith(line, "Error ")) {
    return Stop(log, LogFailure::KermitError, line.substr(6));
  } else if (StartsWith(line, "Interrupted")) {
    return Stop(log, LogFailure::KermitError, line);
  } else if (StartsWith(line, "Error: ")) {
    return Stop(log, LogFailure::CalculatorError, line.substr(7));
  } else if (StartsWith(line, "Port Closed")) {
    return Stop(log, LogFailure::PortClosed, {});
  } else if (StartsWith(line, marker::kIndex)) {
    log.lastIndex = LeadingNumber(line.substr(marker::kIndex.size()));
  } else if (StartsWith(line, marker::kDone)) {
    log.done = true;
  }
  return true;
}

ErrorCode TransferLogResult(Messages& messages, const TransferLog& log) {
  switch (log.failure) {
    case LogFailure::InvalidSyntax:
      return msg::kInvalidSyntax;
    case LogFailure::KermitError:
      return messages.FormatMessageStrings(msg::kKermitError, log.stepName, log.message);
    case LogFailure::CalculatorError:
      return messages.FormatMessageStrings(msg::kVexonError, log.stepName, log.message);
    case LogFailure::PortClosed:
      return messages.FormatMessageString(msg::kStepFailed, log.stepName);
    case LogFailure::None:
      break;
  }
  // No failure line and no done marker means that the output broke off. An empty log ends here
  // too, with the default step name "run Kermit".
  if (!log.done) return messages.FormatMessageString(msg::kUnexpectedKermitError, log.stepName);
  return kOk;
}

bool ReadLogLine(TextInput& in, std::string& line) {
  line.clear();
  int c = in.Get();
  // The end is reported only when nothing was read before it, so a last line without a line end is
  // still delivered. An empty line gives true with an empty string.
  if (c == TextInput::kEnd) return false;
  while (c != TextInput::kEnd && c != '\n') {
    line += static_cast<char>(c);
    // Looking one character ahead keeps a line of exactly 160 characters from being followed by a
    // false empty one.
    if (line.size() == kMaxLogLine) {
      // The rest comes as the next line; a line end right here ends this one.
      int next = in.Get();
      if (next != '\n') in.Unget(next);
      break;
    }
    c = in.Get();
  }
  return true;
}

ErrorCode ReadTransferLog(const platform::FileSystem& fs, Messages& messages, std::string_view logPath, TransferLog& log) {
  // Clears what an earlier read left, so a log that cannot be opened shows no old retries or
  // index.
  log = TransferLog{};
  TextInput reader;
  if (platform::Failed(reader.Open(fs, logPath)))
    return messages.FormatMessageString(msg::kCannotOpenFile, logPath);
  log.read = true;
  std::string line;
  bool stopped = false;
  while (!stopped && ReadLogLine(reader, line)) stopped = !TakeLogLine(log, line);
  // Asked only when no line stopped the loop: a failure already found in the text outranks a read
  // error.
  if (!stopped && reader.ReadError()) {
    (void)reader.Close();  // the failure found is the one returned
    return messages.FormatMessageString(msg::kCannotReadFile, logPath);
  }
  if (!stopped && !log.done) {
    (void)reader.Close();  // the failure found is the one returned
    return TransferLogResult(messages, log);
  }
  // Reached after a failure line or the done marker; a failed close is returned in place of either
  // result.
  if (platform::Failed(reader.Close())) return messages.FormatMessageString(msg::kCannotCloseFile, logPath);
  return TransferLogResult(messages, log);
}

}  // namespace jov
