/*
 * Runs one command line on the calculator and extracts its printed answer from the log.
 * ExecuteImmediate writes a script that puts index marker -1 just before the command, runs it, and
 * passes the log to ReadImmediateAnswer, which skips everything up to that marker. The lines are
 * then trimmed at the end and packed into the answer. The shared ImmediateState stays pending
 * until a run has got through all of this.
 */
#include "transfer/immediate.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "model/text_input.h"
#include "transfer/step_names.h"
#include "transfer/transfer_log.h"
#include "transfer/transfer_script.h"
#include "transfer/working_files.h"
#include "translate/line_text.h"

namespace jov {
namespace {

// from_chars skips no blanks, so the number must follow the marker text directly; -1 matches, -12
// and 1 do not.
bool IsAnswerMarker(std::string_view line) {
  if (line.substr(0, marker::kIndex.size()) != marker::kIndex) return false;
  std::string_view number = line.substr(marker::kIndex.size());
  int value = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  return error == std::errc() && value == -1;
}

// Tab stops may be set wider than the line (80 against 78): the indent
// then leaves this much room for the answer, an escape and a cut mark.
constexpr size_t kAnswerRoom = 8;

void TrimEnd(std::string& line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
}

}  // namespace

[[nodiscard]] ErrorCode ReadImmediateAnswer(const TransferContext& context, std::string_view logPath,
                                            std::vector<std::string>& lines) {
  TextInput in;
  if (platform::Failed(in.Open(*context.fs, logPath))) return context.messages->FormatMessageString(msg::kCannotOpenFile, logPath);
  std::string line;
  bool found = false;
  while (!found && ReadLogLine(in, line)) found = IsAnswerMarker(line);
  if (!found) {
    bool readError = in.ReadError();
    (void)in.Close();  // the failure found is the one returned
    return readError ? context.messages->FormatMessageString(msg::kCannotReadFile, logPath) : msg::kInvalidLogData;
  }
  const auto width = static_cast<size_t>(context.settings->LineLength());
  // With a line of 78 and tab stops of 80 the indent becomes 70 and leaves 8 for text. LineLength
  // must be at least kAnswerRoom, because the subtraction is unsigned.
  const size_t indent = std::min(static_cast<size_t>(context.settings->TabStops()), width - kAnswerRoom);
  const TextLineOptions options = TransferLineOptions(context, width - indent, true);
  bool continued = false;
  while (!in.AtEnd()) {
    if (ErrorCode rc = ReadTextLine(*context.messages, logPath, in, line, options, continued)) {
      (void)in.Close();  // the failure found is the one returned
      return rc;
    }
    // Blank lines are dropped while nothing has been stored, so the vector must come in empty;
    // later ones are kept.
    if (lines.empty() && IsBlank(line)) continue;
    if (line.substr(0, marker::kDone.size()) == marker::kDone) continue;
    if (line.substr(0, marker::kRetry.size()) == marker::kRetry) continue;
    lines.push_back(std::string(indent, ' ') + line);
  }
  if (platform::Failed(in.Close())) return context.messages->FormatMessageString(msg::kCannotCloseFile, logPath);
  return kOk;
}

ErrorCode ExecuteImmediate(const TransferContext& context, ImmediateState& state, std::string_view base,
                           std::string_view commandLine, PackedText& answer, int16_t& retries) {
  answer = PackedText();
  retries = 0;
  platform::FileSystem& fs = *context.fs;
  ScriptFiles files;
  if (ErrorCode made = MakeScriptFiles(context, base, "IMX", files)) return made;
  ErrorCode rc = WriteTransferScript(context, files, [&](KermitCommandFile& file) {
    if (state.translationPending) {
      if (ErrorCode written = WriteRemoteHost(file, step::kSetTranslateCode, "3 TRANSIO", false)) return written;
    }
    if (ErrorCode written = WriteStepMarker(file, step::kExecuteImmediate)) return written;
    if (ErrorCode written = WriteIndexMarker(file, -1)) return written;
    if (ErrorCode written = WriteRemoteHost(file, step::kNone, commandLine, false)) return written;
    return WriteDoneMarker(file);
  });
  if (rc != kOk) return rc;
  TransferLog log;
  rc = RunWrittenScript(context, files, log, true);
  retries = log.retries;
  // Without a log that was read there is no answer to take, so the script's result is returned as
  // it is.
  if (!log.read) return rc;
  // A calculator error is part of the answer: its "Error: " line shows it.
  if (rc != kOk && log.failure != LogFailure::CalculatorError) {
    if (ErrorCode removed = RemoveWorkingFile(fs, *context.messages, files.log)) return removed;
    return rc;
  }
  std::vector<std::string> lines;
  rc = ReadImmediateAnswer(context, files.log, lines);
  ErrorCode removed = RemoveWorkingFile(fs, *context.messages, files.log);
  if (rc != kOk) return rc;
  if (removed != kOk) return removed;
  // Trimming works on the last line, again after each blank one is popped; lines above the last
  // one with text keep their trailing blanks.
  while (!lines.empty()) {
    TrimEnd(lines.back());
    if (!IsBlank(lines.back())) break;
    lines.pop_back();
  }
  for (const std::string& line : lines) {
    if (ErrorCode appended = answer.AppendLine(line)) return appended;
  }
  // Reached after a calculator error as well. An earlier return leaves the flag as it was, so a
  // pending 3 TRANSIO is sent again next time.
  state.translationPending = false;
  return kOk;
}

}  // namespace jov
