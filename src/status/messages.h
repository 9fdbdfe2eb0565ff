#pragma once
// Messages and error reporting.
//
// Every operation returns an ErrorCode: 0 success, -300..-933 a message of
// the table, kMessageFormatted (-9999) when the text is already in the
// message buffer, anything else an internal error number (shown with the
// text of -300). A failing operation returns the result of one of the
// Format* calls of the run's Messages; whoever receives the status reports
// it once.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace jov {

using ErrorCode = int16_t;

constexpr ErrorCode kOk = 0;
constexpr ErrorCode kMessageFormatted = -9999;
constexpr ErrorCode kOutOfMemoryRuntime = 12;  // the run-time library's number
constexpr ErrorCode kAllocationFailed = -103;  // internal status of a failed allocation
constexpr size_t kMessageBufferSize = 250;

// Message codes by name, one for every code the program refers to.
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
constexpr ErrorCode kCannotPrintEmptyVariable = -312;
constexpr ErrorCode kCannotPrint = -313;
constexpr ErrorCode kArgumentsTooLong = -314;
constexpr ErrorCode kCannotRunShell = -315;
// Application files, formatted with the line number.
constexpr ErrorCode kDuplicateAngle = -400;
constexpr ErrorCode kInvalidAngle = -401;
constexpr ErrorCode kDuplicateFractionMark = -402;
constexpr ErrorCode kInvalidFractionMark = -403;
constexpr ErrorCode kDuplicateInstallDir = -404;
constexpr ErrorCode kDuplicateAutoExec = -405;
constexpr ErrorCode kTextOfLinkedVariable = -406;
constexpr ErrorCode kLinkAfterText = -407;
constexpr ErrorCode kInvalidApplicationData = -408;
constexpr ErrorCode kInvalidPathOnLine = -409;
constexpr ErrorCode kDuplicatePath = -411;
// The editor and help.
constexpr ErrorCode kEditWindowFull = -500;
constexpr ErrorCode kCannotFindHelp = -501;
constexpr ErrorCode kLinkedPathOneLine = -502;
constexpr ErrorCode kCannotRunCustomEditor = -503;
constexpr ErrorCode kImmediateLineTooLong = -504;
// JOV.INI.
constexpr ErrorCode kInvalidSettingsData = -600;
constexpr ErrorCode kCannotWriteSettings = -601;
// Command conversion files, formatted with the file and the line number.
constexpr ErrorCode kInvalidCharInFile = -602;
constexpr ErrorCode kCommandTooShort = -603;
// Transfers.
constexpr ErrorCode kVariablePathTooLong = -700;
constexpr ErrorCode kKermitLineTooLong = -701;
constexpr ErrorCode kKermitError = -702;
constexpr ErrorCode kUnexpectedKermitError = -703;
constexpr ErrorCode kVexonError = -704;
constexpr ErrorCode kStepFailed = -705;
constexpr ErrorCode kInvalidLogData = -706;
constexpr ErrorCode kInvalidVariableFileData = -707;
constexpr ErrorCode kInvalidSyntax = -708;
constexpr ErrorCode kInvalidSyntaxFindNext = -709;
constexpr ErrorCode kInvalidSyntaxIn = -710;
constexpr ErrorCode kInvalidSyntaxInNoText = -711;
constexpr ErrorCode kCannotRunKermit = -712;
// Message boxes given arguments they cannot show.
constexpr ErrorCode kInvalidBox = -800;
// Fixed texts and file names of the table.
constexpr ErrorCode kFindWhatLabel = -901;
constexpr ErrorCode kChangeToLabel = -902;
constexpr ErrorCode kMatchCaseLabel = -903;
constexpr ErrorCode kSearchWindowLabel = -904;
constexpr ErrorCode kSearchApplicationLabel = -905;
constexpr ErrorCode kConfirmChangeTitle = -906;
constexpr ErrorCode kChangeThisOccurrence = -907;
constexpr ErrorCode kOccurrencesChanged = -908;
constexpr ErrorCode kCancelButton = -909;
constexpr ErrorCode kHelpButton = -910;
constexpr ErrorCode kOkButton = -911;
constexpr ErrorCode kFindAndVerifyButton = -915;
constexpr ErrorCode kChangeAllButton = -916;
constexpr ErrorCode kCannotFindSearchText = -919;
constexpr ErrorCode kMacrosSection = -920;
constexpr ErrorCode kKermitProgramName = -921;
constexpr ErrorCode kSettingsFileName = -922;
constexpr ErrorCode kNewSettingsFileName = -923;
constexpr ErrorCode kCommandFilePattern = -924;
constexpr ErrorCode kHelpContents = -927;
constexpr ErrorCode kCommandDictionary = -928;
constexpr ErrorCode kHelpOnHelp = -929;
}  // namespace msg

// The text of a code in the message table, or nullptr when the code has
// no entry. Code -410 exists and is empty.
const char* MessageTableText(ErrorCode code);

// The title of the command in progress (0 to 36) for error boxes.
const char* CommandTitle(int index);

// What Report shows, worked out from a status: the number shown (without
// sign) and the text.
struct ReportText {
  int number;
  std::string text;
  bool insufficientMemory;  // -301 after mapping 12 and -103
};

// The screen-up branch of Report: set by the interactive start-up once the
// screen exists (message boxes); cleared again when the screen goes away.
using ScreenReporter = std::function<void(const ReportText&)>;

// The message buffer and the last code formatted into it.
class MessageBuffer {
 public:
  const std::string& Text() const { return text_; }
  [[nodiscard]] ErrorCode LastCode() const { return lastCode_; }
  void Set(ErrorCode code, std::string text);

 private:
  std::string text_;
  ErrorCode lastCode_ = 0;
};

// The messages of one run: the buffer, the command in progress and where
// reports go. The session owns it; code that formats or reports a message
// is handed it.
class Messages {
 public:
  const MessageBuffer& Buffer() const { return buffer_; }

  // Each writes into the buffer, remembers `code`, returns -9999.
  [[nodiscard]] ErrorCode SetMessageText(ErrorCode code, std::string_view text);
  [[nodiscard]] ErrorCode FormatMessageInt(ErrorCode code, long value);
  [[nodiscard]] ErrorCode FormatMessageString(ErrorCode code, std::string_view value);
  [[nodiscard]] ErrorCode FormatMessageStrings(ErrorCode code, std::string_view first, std::string_view second);
  [[nodiscard]] ErrorCode FormatMessageStringInt(ErrorCode code, std::string_view text, long value);
  // The code's table text; remembers the code, leaves the buffer's text.
  const char* MessageText(ErrorCode code);

  int CommandInProgress() const { return commandInProgress_; }
  void SetCommandInProgress(int index) { commandInProgress_ = index; }

  ReportText ResolveReport(ErrorCode code);
  // Shows the message of `code`: on standard error before the screen is
  // up, through the installed screen reporter afterwards.
  void Report(ErrorCode code);
  void SetScreenReporter(ScreenReporter reporter) { screenReporter_ = std::move(reporter); }
  bool ScreenIsUp() const { return static_cast<bool>(screenReporter_); }

 private:
  [[nodiscard]] ErrorCode Store(ErrorCode code, std::string text);

  MessageBuffer buffer_;
  int commandInProgress_ = 0;
  ScreenReporter screenReporter_;
};

}  // namespace jov
