#pragma once
// Messages and error reporting.
//
// Every operation returns an ErrorCode: 0 success, -300..-933 a message of
// the table, kMessageFormatted (-9999) when the text is already in the
// message buffer, anything else an internal error number (shown with the
// text of -300). A failing operation returns the result of one of the
// Format* calls; whoever receives the status reports it once.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace jov {

using ErrorCode = int16_t;

constexpr ErrorCode kOk = 0;
constexpr ErrorCode kMessageFormatted = -9999;
constexpr ErrorCode kOutOfMemoryRuntime = 12;  // the run-time library's number
constexpr ErrorCode kAllocationFailed = -103;  // internal status of a failed allocation
constexpr size_t kMessageBufferSize = 250;

// Message codes by name, for the ones code refers to often.
namespace msg {
constexpr ErrorCode kFatalError = -300;
constexpr ErrorCode kInsufficientMemory = -301;
constexpr ErrorCode kDosVersion = -302;
constexpr ErrorCode kInvalidFilePath = -303;
constexpr ErrorCode kCannotOpenFile = -304;
constexpr ErrorCode kCannotCloseFile = -305;
constexpr ErrorCode kCannotRemoveFile = -306;
constexpr ErrorCode kCannotReadFile = -307;
constexpr ErrorCode kCannotWriteFile = -308;
constexpr ErrorCode kCannotChangeDirectory = -309;
constexpr ErrorCode kFileLineTooLong = -310;
constexpr ErrorCode kInvalidVariablePath = -311;
}  // namespace msg

// The text of a code in the message table, or nullptr when the code has
// no entry. Code -410 exists and is empty.
const char* MessageTableText(ErrorCode code);

// The shared message buffer and the last code formatted into it.
class MessageBuffer {
 public:
  const std::string& Text() const { return text_; }
  ErrorCode LastCode() const { return lastCode_; }
  void Set(ErrorCode code, std::string text);

 private:
  std::string text_;
  ErrorCode lastCode_ = 0;
};

MessageBuffer& SharedMessageBuffer();

// Each writes into the shared buffer, remembers `code`, returns -9999.
ErrorCode SetMessageText(ErrorCode code, std::string_view text);
ErrorCode FormatMessageInt(ErrorCode code, long value);
ErrorCode FormatMessageString(ErrorCode code, std::string_view value);
ErrorCode FormatMessageStrings(ErrorCode code, std::string_view first, std::string_view second);
ErrorCode FormatMessageStringInt(ErrorCode code, std::string_view text, long value);
// The code's table text; remembers the code, leaves the buffer's text.
const char* MessageText(ErrorCode code);

// The title of the command in progress (0 to 36) for error boxes.
const char* CommandTitle(int index);
int CommandInProgress();
void SetCommandInProgress(int index);

// What Report shows, worked out from a status: the number shown (without
// sign) and the text.
struct ReportText {
  int number;
  std::string text;
  bool insufficientMemory;  // -301 after mapping 12 and -103
};
ReportText ResolveReport(ErrorCode code);

// Shows the message of `code`: on standard error before the screen is up,
// through the installed screen reporter afterwards.
void Report(ErrorCode code);

// The screen-up branch: set by the interactive start-up once the screen
// exists (message boxes); cleared again when the screen goes away.
using ScreenReporter = std::function<void(const ReportText&)>;
void SetScreenReporter(ScreenReporter reporter);
bool ScreenIsUp();

}  // namespace jov
