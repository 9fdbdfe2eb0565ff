// A command conversion file of arbitrary bytes, loaded as at start-up, then
// lines converted with what it gave. Every entry loaded keeps the file's
// rules and is found again; a known command typed alone is converted;
// conversion only raises letters and, done twice, changes nothing more.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/settings.h"
#include "editor/command_files.h"
#include "platform/dos_fs.h"
#include "status/messages.h"
#include "translate/text_translate.h"
#include "fuzz_directory.h"

namespace {

// The length goes to printf explicitly because a string_view need not end in NUL. abort() is what
// makes the fuzzer record the input as a failure.
void Fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "command conversions: %s: \"%.*s\"\n", what, static_cast<int>(text.size()), text.data());
  std::abort();
}

// The explicit length 20 must match the literal when characters are added. NUL is not in the set,
// so CheckEntries tests for it separately.
bool IsWordEnd(unsigned char c) {
  return std::string_view(" ()\"[]{}'#:;_@.,\x01\x02\xae\xaf", 20).find(static_cast<char>(c)) != std::string_view::npos;
}

// The whole command an entry of list `index` stands for.
void CheckEntries(const jov::CommandWords& words, int index, const jov::editor::CommandConversions& conversions,
                  const jov::SettingsTable& settings) {
  // A list is packed as a length byte followed by that many characters, repeated. Lists 1 to 26
  // leave out the command's first letter, which the index gives back: in list 3, the entry 2,"os"
  // stands for 'a' + 3 - 1 = 'c' plus "os", so "cos". List 0 stores its commands whole.
  const std::string& entries = words.List(index);
  for (size_t at = 0; at < entries.size();) {
    const size_t length = static_cast<unsigned char>(entries[at]);
    // Tested before substr, which would quietly shorten an entry running past the end instead of
    // showing the damage.
    if (at + 1 + length > entries.size()) Fail("an entry runs past its list", entries);
    std::string command = index == 0 ? std::string() : std::string(1, static_cast<char>('a' + index - 1));
    command += entries.substr(at + 1, length);
    at += 1 + length;
    if (command.size() < 2) Fail("a command shorter than two characters", command);
    if (index == 0 && command[0] >= 'a' && command[0] <= 'z') Fail("a letter's command in the others' list", command);
    bool plain = true;
    for (unsigned char c : command) {
      if (c >= 'A' && c <= 'Z') Fail("a capital letter in a stored command", command);
      if (c == ' ' || (c >= '\t' && c <= '\r')) Fail("white space in a stored command", command);
      // A command holding a word end or NUL still has to be found by Contains, but is left out of
      // the typed-alone test below.
      plain = plain && !IsWordEnd(c) && c != '\0';
    }
    if (!words.Contains(command)) Fail("a stored command is not found", command);
    if (!plain) continue;
    std::string line = command;
    conversions.Convert(line, settings);
    // From here `command` holds the expected result: "cos" becomes "COS", while digits, signs and
    // bytes outside a to z stay as they are.
    for (char& c : command) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (line != command) Fail("a known command typed alone is not converted", line);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const jov::fuzz::FuzzDirectory directory;
  static const jov::platform::FileSystem fs{{{3, directory.root}}, directory.root};
  static jov::SettingsTable settings;
  settings.SetValue(jov::SettingId::ConvertCommands, 1);

  // The file, then after "\xff\xff" the typed lines.
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // Only the first pair cuts; later pairs belong to the typed lines. Without a pair the whole
  // input is the file and no lines are typed.
  const size_t cut = input.find("\xff\xff");
  const std::string_view file = input.substr(0, cut);
  const std::string_view typed = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 2);
  // Must precede Load. The directory outlives a single run, so this replaces the file left by the
  // previous input.
  directory.Write("VEXON.CMD", file);
  int reports = 0;
  // Messages and conversions are new for each input, so no entries or reports carry over. The
  // reporter is set before Load so that its reports are counted.
  jov::Messages messages;
  messages.SetScreenReporter([&reports](const jov::ReportText&) { ++reports; });
  jov::editor::CommandConversions conversions;
  const jov::CharOptions options{};
  conversions.Load(fs, messages, "C:\\", settings, options);
  if (!conversions.Loaded()) std::abort();
  if (reports > 1) Fail("loading reported more than once", file);
  // 27 lists: index 0 for commands that start with no letter, then 1 to 26 for a to z.
  for (int index = 0; index < 27; ++index) CheckEntries(conversions.Words(), index, conversions, settings);

  size_t start = 0;
  while (start < typed.size()) {
    size_t end = typed.find('\n', start);
    if (end == std::string_view::npos) end = typed.size();
    std::string line(typed.substr(start, end - start));
    start = end + 1;
    // Translation runs before `once` is copied, so its effects are not mistaken for changes made
    // by Convert.
    jov::TranslateText(line, true, options);
    std::string once = line;
    conversions.Convert(once, settings);
    // The loop below indexes both strings by the size of `line`, so equal sizes must be settled
    // first.
    if (once.size() != line.size()) Fail("conversion changed the line's length", line);
    for (size_t i = 0; i < line.size(); ++i) {
      const bool raised = line[i] >= 'a' && line[i] <= 'z' && once[i] == line[i] - 'a' + 'A';
      if (once[i] != line[i] && !raised) Fail("conversion changed more than letters", line);
    }
    std::string twice = once;
    conversions.Convert(twice, settings);
    if (twice != once) Fail("converting twice changed the line again", once);
  }
  return 0;
}
