/*
 * Writes whole lines through Line, which flushes at once so that a reader sees them without delay.
 * Dots and live text instead leave a line open and note it in partial_; Line ends such a line
 * before it writes. The live setting decides between the two, so they do not mix on one line.
 */
#include "jovkerm/log.h"

#include <algorithm>

namespace jov::jovkerm {

std::string OneLine(std::string_view message) {
  std::string out(message);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  return out;
}

std::string WithoutDoubleDots(std::string_view message) {
  std::string out;
  for (char c : message) {
    // Looks at the output so far, so "..." becomes ". . ." and not just one pair is split.
    if (c == '.' && !out.empty() && out.back() == '.') out.push_back(' ');
    out.push_back(c);
  }
  return out;
}

namespace {
constexpr size_t kDotsPerLine = 64;
}

void Log::EndPartialLine() {
  if (partial_ == 0) return;
  std::fputc('\n', out_);
  partial_ = 0;
}

void Log::Dot() {
  if (!display_ || live_) return;
  std::fputc('.', out_);
  // The 64th dot ends the line and sets the count back to 0.
  if (++partial_ == kDotsPerLine) EndPartialLine();
  std::fflush(out_);
}

void Log::Live(std::string_view text) {
  if (!display_ || !live_) return;
  const std::string line = OneLine(text);
  std::fputc('\r', out_);
  std::fwrite(line.data(), 1, line.size(), out_);
  // Blanks over what a longer earlier text left.
  for (size_t i = line.size(); i < partial_; ++i) std::fputc(' ', out_);
  // At least 1, so that even an empty text counts as an open line. After a text of 10, one of 7 is
  // padded with three blanks.
  partial_ = std::max<size_t>(line.size(), 1);
  std::fflush(out_);
}

void Log::Line(std::string_view text) {
  EndPartialLine();
  std::fwrite(text.data(), 1, text.size(), out_);
  std::fputc('\n', out_);
  std::fflush(out_);
}

void Log::Text(std::string_view text) { Line(text); }

void Log::Progress(std::string_view text) {
  if (!display_) return;
  // Callers begin every progress text with a word of ours ("Sending",
  // "Receiving", ...), so it never reads like a line Jovix looks for.
  Line(OneLine(text));
}

void Log::LocalError(std::string_view message) { Line("?" + WithoutDoubleDots(OneLine(message))); }

void Log::PeerError(std::string_view message, bool serverCommand) {
  Line((serverCommand ? "Error: " : "Error ") + OneLine(message));
}

void Log::Retry() { Line("Retry ."); }
void Log::Interrupted() { Line("Interrupted"); }
void Log::PortClosed() { Line("Port Closed"); }

}  // namespace jov::jovkerm
