// The Kermit program's log as Jovix reads it after a transfer. Read from a
// file (whose 64 KiB reads may end inside the fuzzed bytes) and line by line
// from memory, it gives the same result; lines are bounded and no
// character but the line ends is lost; the result is one of the log's
// outcomes and agrees with what was found.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/text_input.h"
#include "platform/dos_fs.h"
#include "status/messages.h"
#include "transfer/transfer_log.h"
#include "fuzz_directory.h"

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "transfer log: %s\n", what);
  std::abort();
}

// Filler lines the reader skips, ending `length` bytes in.
std::string Filler(size_t length) {
  std::string text;
  while (text.size() + 82 <= length) text += std::string(80, '.') + "\r\n";
  if (text.size() < length) text += std::string(length - text.size() - 1, '.') + "\n";
  return text;
}

// What a DOS text reader gives: CR LF as LF, nothing from Ctrl+Z on.
std::string Decoded(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\x1a'));
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += bytes[i];
  }
  return text;
}

struct Outcome {
  jov::ErrorCode code;
  std::string text;
  bool operator==(const Outcome&) const = default;
};

// The code a result stands for, and its text when it was formatted.
Outcome Result(const jov::Messages& messages, jov::ErrorCode code) {
  if (code != jov::kMessageFormatted) return {code, ""};
  return {messages.Buffer().LastCode(), messages.Buffer().Text()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const jov::fuzz::FuzzDirectory directory;
  static const jov::platform::FileSystem fs{{{3, directory.root}}, directory.root};
  if (size < 1) return 0;
  // A first byte below 16 puts the end of the file's first 64 KiB read that
  // many sixteens of bytes into the fuzzed part, after filler lines that
  // change nothing (slow, so seldom; the read from memory goes without).
  const std::string log(reinterpret_cast<const char*>(data + 1), size - 1);
  directory.Write("KERMIT.LOG", (data[0] < 16 ? Filler((64 << 10) - data[0] * 16u) : std::string()) + log);
  jov::TransferLog fromFile;
  jov::Messages messages;
  const Outcome fileResult = Result(messages, jov::ReadTransferLog(fs, messages, "C:\\KERMIT.LOG", fromFile));
  if (!fromFile.read) Fail("the log was not read");

  jov::TextInput in;
  in.OpenBytes(log);
  jov::TransferLog fromLines;
  std::string line;
  std::string joined;
  bool stopped = false;
  int retries = 0;
  while (jov::ReadLogLine(in, line)) {
    if (line.size() > jov::kMaxLogLine) Fail("a line longer than the reader's limit");
    if (line.find('\n') != std::string::npos) Fail("a line end inside a line");
    joined += line;
    if (stopped) continue;
    if (line.rfind("Retry .", 0) == 0) ++retries;
    stopped = !jov::TakeLogLine(fromLines, line);
  }
  std::string expected = Decoded(log);
  std::erase(expected, '\n');
  if (joined != expected) Fail("the lines lost or gained characters");

  if (fromLines.stepName.size() > jov::kMaxStepName) Fail("a step name longer than its limit");
  if (fromLines.retries != retries) Fail("the retries miscounted");
  if (stopped != (fromLines.failure != jov::LogFailure::None)) Fail("a stop without a failure");
  const Outcome lineResult = Result(messages, jov::TransferLogResult(messages, fromLines));
  if (fromFile.stepName != fromLines.stepName || fromFile.retries != fromLines.retries ||
      fromFile.lastIndex != fromLines.lastIndex || fromFile.done != fromLines.done ||
      fromFile.failure != fromLines.failure || fromFile.message != fromLines.message || fileResult != lineResult) {
    Fail("the file and the lines read differently");
  }
  const bool clean = fromLines.done && fromLines.failure == jov::LogFailure::None;
  if ((lineResult.code == jov::kOk) != clean) Fail("success does not match a finished log without errors");
  switch (lineResult.code) {
    case jov::kOk: case jov::msg::kKermitError: case jov::msg::kUnexpectedKermitError: case jov::msg::kVexonError:
    case jov::msg::kStepFailed: case jov::msg::kInvalidSyntax:
      break;
    default:
      Fail("a result the log cannot give");
  }
  return 0;
}
