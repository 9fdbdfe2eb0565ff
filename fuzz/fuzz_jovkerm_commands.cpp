// jovkerm's command language on arbitrary text. What its rules take apart
// renders back to a text they take apart the same way; every command line
// Jovix writes for the calculator reaches it as the command Jovix meant.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "jovkerm/command_text.h"
#include "jovkerm/session.h"
#include "transfer/command_file.h"
#include "translate/text_translate.h"

namespace {

namespace kerm = jov::jovkerm;

void Fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "jovkerm commands: %s: \"%.*s\"\n", what, static_cast<int>(text.size()), text.data());
  std::abort();
}

// The text of a remote host line that reads as `command`.
std::string EscapeRemoteHost(std::string_view command, bool continues) {
  std::string text;
  for (char c : command) {
    if (c == ';') text += '\\';
    text += c;
  }
  if (continues) text += '-';
  return text;
}

void CheckLineRules(std::string_view line) {
  const kerm::Split split = kerm::SplitWord(line);
  if (split.word.find_first_of(" \t") != std::string::npos) Fail("a word with blanks", line);
  if (!split.rest.empty() && kerm::IsBlank(split.rest.front())) Fail("the rest starts with a blank", line);
  if (split.word.empty() != kerm::TrimBlanks(line).empty()) Fail("a line's word is lost", line);
  if (!split.word.empty()) {
    const kerm::Split again = kerm::SplitWord(split.word + " " + split.rest);
    if (again.word != split.word || again.rest != split.rest) Fail("a split word renders back otherwise", line);
  }

  const std::string stripped = kerm::StripTrailingComment(line);
  if (line.substr(0, stripped.size()) != stripped) Fail("stripping a comment changed the text", line);
  if (!stripped.empty() && kerm::IsBlank(stripped.back())) Fail("blanks left before a comment", line);
  if (kerm::StripTrailingComment(stripped) != stripped) Fail("a stripped line has a comment still", line);

  if (kerm::EchoText(line).size() > line.size()) Fail("echo text longer than its line", line);

  bool continues = false;
  const std::string command = kerm::RemoteHostLine(line, continues);
  bool again = false;
  if (kerm::RemoteHostLine(EscapeRemoteHost(command, continues), again) != command || again != continues) {
    Fail("a remote host line renders back otherwise", line);
  }
}

// A script of arbitrary lines: every label found jumps to the line after
// the first line with that label.
void CheckScript(std::string_view text) {
  const std::vector<std::string> lines = kerm::ScriptSource::SplitLines(text);
  std::string rendered;
  for (const std::string& line : lines) {
    if (line.find_first_of(std::string_view("\n\x1a", 2)) != std::string::npos) Fail("a line end inside a line", line);
    rendered += line + "\r\n";
  }
  if (kerm::ScriptSource::SplitLines(rendered) != lines) Fail("the lines render back otherwise", text);
  for (const std::string& line : lines) {
    CheckLineRules(line);
    const auto label = kerm::LabelOf(line);
    if (!label) continue;
    kerm::ScriptSource source(lines);
    if (!source.JumpTo(*label)) Fail("a label is not found", line);
    size_t first = 0;
    while (!kerm::LabelOf(lines[first]) || kerm::Lower(*kerm::LabelOf(lines[first])) != kerm::Lower(*label)) ++first;
    std::string next;
    if (source.Next(next) != (first + 1 < lines.size()) || (first + 1 < lines.size() && next != lines[first + 1])) {
      Fail("a jump lands elsewhere", line);
    }
  }
}

// Jovix's remote host line for a calculator command, read by jovkerm as a
// command file line: the keyword, then the command as it goes to the
// calculator.
void CheckRemoteHostLine(std::string_view pcCommand) {
  std::string text;
  if (jov::RemoteHostText(pcCommand, text) != jov::kOk) return;
  const std::vector<std::string> lines = kerm::ScriptSource::SplitLines("remote host " + text + "\r\necho next\r\n");
  if (lines.size() != 2) Fail("a remote host line is not one line", text);
  const kerm::Split keyword = kerm::SplitWord(lines[0]);
  const kerm::Split host = kerm::SplitWord(keyword.rest);
  if (keyword.word != "remote" || host.word != "host") Fail("a remote host line reads as another command", text);
  bool continues = false;
  const std::string sent(kerm::TrimBlanks(kerm::RemoteHostLine(host.rest, continues)));
  if (continues) Fail("a remote host line takes the next line", text);
  const std::string portable = jov::EncodePortable(pcCommand);
  std::string meant(kerm::TrimBlanks(portable));
  if (meant.empty()) meant = "@";  // a calculator comment, answered with the stack
  if (sent != meant) Fail("the calculator gets another command", sent);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckScript(text);
  CheckRemoteHostLine(text.substr(0, 160));
  return 0;
}
