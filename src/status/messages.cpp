/*
 * Turns status codes into the text and number the user sees. A Format call fills in a table text,
 * keeps it in the one buffer with its code and returns kMessageFormatted, which travels up to
 * Report. Report resolves the code and sends the result to the screen reporter or, without one, to
 * standard error. Because there is a single buffer, a message must be reported before the next one
 * is formatted.
 */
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
      // Copies just the percent sign and uses up no argument; the next round copies the letter, so
      // an unmatched "%i" comes out as "%i".
      out += c;
    }
  }
  return out;
}

std::string_view TableTextOrEmpty(ErrorCode code) {
  const char* text = MessageTableText(code);
  return text ? text : "";
}

bool IsTableMessage(ErrorCode code) {
  // The range keeps out kMessageFormatted and internal numbers such as -103, and the lookup then
  // rejects the gaps inside it.
  return code <= -300 && code >= -933 && MessageTableText(code) != nullptr;
}

}  // namespace

void MessageBuffer::Set(ErrorCode code, std::string text) {
  lastCode_ = code;
  text_ = std::move(text);
}

ErrorCode Messages::Store(ErrorCode code, std::string text) {
  buffer_.Set(code, std::move(text));
  return kMessageFormatted;
}

ErrorCode Messages::SetMessageText(ErrorCode code, std::string_view text) {
  return Store(code, std::string(text));
}

ErrorCode Messages::FormatMessageInt(ErrorCode code, long value) {
  return Store(code, Format(TableTextOrEmpty(code), {{true, value, {}}}));
}

ErrorCode Messages::FormatMessageString(ErrorCode code, std::string_view value) {
  return Store(code, Format(TableTextOrEmpty(code), {{false, 0, value}}));
}

ErrorCode Messages::FormatMessageStrings(ErrorCode code, std::string_view first, std::string_view second) {
  return Store(code, Format(TableTextOrEmpty(code), {{false, 0, first}, {false, 0, second}}));
}

ErrorCode Messages::FormatMessageStringInt(ErrorCode code, std::string_view text, long value) {
  return Store(code, Format(TableTextOrEmpty(code), {{false, 0, text}, {true, value, {}}}));
}

const char* Messages::MessageText(ErrorCode code) {
  // Set takes its text by value, so the buffer's text is copied before it is assigned back; the
  // code changes and the text survives.
  buffer_.Set(code, buffer_.Text());
  const char* text = MessageTableText(code);
  return text ? text : "";
}

ReportText Messages::ResolveReport(ErrorCode code) {
  if (code == kOutOfMemoryRuntime || code == kAllocationFailed) code = msg::kInsufficientMemory;
  if (code != kMessageFormatted && !IsTableMessage(code)) {
    // Internal error numbers, and codes the table does not know, are shown
    // with the fatal-error text so the number reaches the user.
    code = FormatMessageInt(msg::kFatalError, code);
  }
  // Unknown codes arrive here too: 5 was formatted under -300 above, so the user sees number 300
  // with a text that names 5.
  if (code == kMessageFormatted) {
    int number = buffer_.LastCode() < 0 ? -buffer_.LastCode() : buffer_.LastCode();
    return {number, buffer_.Text(), buffer_.LastCode() == msg::kInsufficientMemory};
  }
  return {-code, MessageTableText(code), code == msg::kInsufficientMemory};
}

void Messages::Report(ErrorCode code) {
  ReportText report = ResolveReport(code);
  // An empty std::function tests false, so SetScreenReporter(nullptr) sends later reports to
  // standard error.
  if (screenReporter_) {
    screenReporter_(report);
    return;
  }
  platform::WriteStandardError(" \nError " + std::to_string(report.number) + ":\n" + report.text + "\n");
}

}  // namespace jov
