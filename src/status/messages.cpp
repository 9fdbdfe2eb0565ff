#include "status/messages.h"

#include <utility>

#include "platform/standard_streams.h"

namespace jov {
namespace {

// One argument of the printf-style texts of the table: "%i" takes a number,
// "%s" a string. A placeholder without a matching argument is kept as it
// stands, so a mistyped call shows a readable text instead of garbage.
struct Argument {
  bool isNumber;
  long number;
  std::string_view text;
};

std::string Format(std::string_view pattern, std::initializer_list<Argument> args) {
  std::string out;
  auto next = args.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c != '%' || i + 1 >= pattern.size()) {
      out += c;
      continue;
    }
    char kind = pattern[i + 1];
    if (kind == '%') {
      out += '%';
      ++i;
    } else if ((kind == 'i' || kind == 'd') && next != args.end() && next->isNumber) {
      out += std::to_string(next->number);
      ++next;
      ++i;
    } else if (kind == 's' && next != args.end() && !next->isNumber) {
      out += next->text;
      ++next;
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

std::string_view TableTextOrEmpty(ErrorCode code) {
  const char* text = MessageTableText(code);
  return text ? text : "";
}

ErrorCode Store(ErrorCode code, std::string text) {
  SharedMessageBuffer().Set(code, std::move(text));
  return kMessageFormatted;
}

int commandInProgress = 0;
ScreenReporter screenReporter;

bool IsTableMessage(ErrorCode code) {
  return code <= -300 && code >= -933 && MessageTableText(code) != nullptr;
}

}  // namespace

void MessageBuffer::Set(ErrorCode code, std::string text) {
  lastCode_ = code;
  text_ = std::move(text);
}

MessageBuffer& SharedMessageBuffer() {
  static MessageBuffer buffer;
  return buffer;
}

ErrorCode SetMessageText(ErrorCode code, std::string_view text) {
  return Store(code, std::string(text));
}

ErrorCode FormatMessageInt(ErrorCode code, long value) {
  return Store(code, Format(TableTextOrEmpty(code), {{true, value, {}}}));
}

ErrorCode FormatMessageString(ErrorCode code, std::string_view value) {
  return Store(code, Format(TableTextOrEmpty(code), {{false, 0, value}}));
}

ErrorCode FormatMessageStrings(ErrorCode code, std::string_view first, std::string_view second) {
  return Store(code, Format(TableTextOrEmpty(code), {{false, 0, first}, {false, 0, second}}));
}

ErrorCode FormatMessageStringInt(ErrorCode code, std::string_view text, long value) {
  return Store(code, Format(TableTextOrEmpty(code), {{false, 0, text}, {true, value, {}}}));
}

const char* MessageText(ErrorCode code) {
  MessageBuffer& buffer = SharedMessageBuffer();
  buffer.Set(code, buffer.Text());
  const char* text = MessageTableText(code);
  return text ? text : "";
}

int CommandInProgress() { return commandInProgress; }
void SetCommandInProgress(int index) { commandInProgress = index; }

ReportText ResolveReport(ErrorCode code) {
  if (code == kOutOfMemoryRuntime || code == kAllocationFailed) code = msg::kInsufficientMemory;
  if (code != kMessageFormatted && !IsTableMessage(code)) {
    // Internal error numbers, and codes the table does not know, are shown
    // with the fatal-error text so the number reaches the user.
    code = FormatMessageInt(msg::kFatalError, code);
  }
  if (code == kMessageFormatted) {
    const MessageBuffer& buffer = SharedMessageBuffer();
    int number = buffer.LastCode() < 0 ? -buffer.LastCode() : buffer.LastCode();
    return {number, buffer.Text(), buffer.LastCode() == msg::kInsufficientMemory};
  }
  return {-code, MessageTableText(code), code == msg::kInsufficientMemory};
}

void Report(ErrorCode code) {
  ReportText report = ResolveReport(code);
  if (screenReporter) {
    screenReporter(report);
    return;
  }
  platform::WriteStandardError(" \nError " + std::to_string(report.number) + ":\n" + report.text + "\n");
}

void SetScreenReporter(ScreenReporter reporter) { screenReporter = std::move(reporter); }
bool ScreenIsUp() { return static_cast<bool>(screenReporter); }

}  // namespace jov
