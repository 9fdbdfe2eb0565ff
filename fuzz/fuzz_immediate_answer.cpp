// The calculator's stack display in the log of an Immediate command, as
// Jovix takes it into the Immediate window. Under any line length and tab
// stops, every line of the answer is indented and fits the line length;
// blank lines before it and the done marker are left out; the answer grows
// at most by the escapes its characters need, and holds no mark of the
// window's packed text.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"
#include "platform/dos_fs.h"
#include "transfer/immediate.h"
#include "transfer/step_names.h"
#include "transfer/transfer_log.h"
#include "translate/line_text.h"
#include "fuzz_directory.h"

namespace {

void Fail(const char* what, std::string_view line) {
  std::fprintf(stderr, "immediate answer: %s: \"%.*s\"\n", what, static_cast<int>(line.size()), line.data());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const jov::fuzz::FuzzDirectory directory;
  static jov::platform::FileSystem fs{{{3, directory.root}}, directory.root};
  if (size < 2) return 0;
  jov::SettingsTable settings;
  settings.SetValue(jov::SettingId::LineLength, static_cast<int16_t>(78 + data[0] % 55));
  settings.SetValue(jov::SettingId::TabStops, static_cast<int16_t>(1 + data[1] % 80));
  jov::Messages messages;
  jov::TransferContext context;
  context.fs = &fs;
  context.messages = &messages;
  context.settings = &settings;
  context.chars.directChars = (data[1] & 0x80) != 0;

  const std::string_view log(reinterpret_cast<const char*>(data + 2), size - 2);
  directory.Write("IMX.LOG", log);
  std::vector<std::string> lines;
  const jov::ErrorCode rc = jov::ReadImmediateAnswer(context, "C:\\IMX.LOG", lines);
  if (rc == jov::msg::kInvalidLogData) {
    if (!lines.empty()) Fail("an answer without its marker", lines[0]);
    return 0;
  }
  if (rc != jov::kOk) Fail("the log could not be read", log);

  // The tab stops indent the answer while they leave room for it.
  const auto width = static_cast<size_t>(settings.LineLength());
  const size_t indent = std::min<size_t>(static_cast<size_t>(settings.TabStops()), width - 8);
  size_t characters = 0;
  for (const std::string& line : lines) {
    if (line.size() > width) Fail("a line wider than the line length", line);
    if (line.size() < indent || line.find_first_not_of(' ') < indent) Fail("a line not indented", line);
    // The Immediate window's text ends its lines with NUL and itself with 0x01.
    if (line.find_first_of(std::string_view("\0\x01", 2)) != std::string::npos) Fail("a text mark inside a line", line);
    if (line.compare(indent, jov::marker::kDone.size(), jov::marker::kDone) == 0) Fail("the done marker shown", line);
    characters += line.size() - indent;
  }
  if (!lines.empty() && jov::IsBlank(lines.front())) Fail("a blank line before the answer", lines.front());
  // Each byte is at most an escape of four characters; a cut line adds its "\".
  if (characters > 4 * log.size() + 2 * lines.size()) Fail("the answer grew beyond its escapes", log);
  return 0;
}
