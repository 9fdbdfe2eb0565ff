/*
 * Turns the argument vector into a CommandLine, or nullopt for a usage error. ParseCommandLine
 * draws one letter at a time from OptionScanner, which keeps its place as a word index and a
 * position inside that word. Scanning stops at a command option, at a word that is no option, or
 * at an error. The words left over then decide whether the line is valid.
 */
#include "startup/command_line.h"

#include <cctype>
#include <string_view>

namespace jov {

const char* const kUsageText =
    "Usage:\n  JOV [startup-options]\n    or\n  JOV [/E] [command-options]\n\n"
    "Startup options (choose one or more):\n"
    "  /H                    Use highest resolution screen mode\n"
    "  /E                    Use enhanced transfer capability\n"
    "  application-file      Open application file\n\n"
    "Command options (choose only one; JOV exits after completion):\n"
    "  /S application-file   Send application\n"
    "  /D application-file   Save application as Vexon directory\n"
    "  /B backup-file        Back up Vexon user memory\n"
    "  /R backup-file        Restore Vexon user memory\n";

namespace {

// A colon after a letter marks an option that takes an argument.
constexpr std::string_view kOptionSpec = "hHfFeEs:S:b:B:d:D:r:R:";

// A getopt-style scanner: letters may share a word (/HE), an argument is the
// rest of the word (/SFILE.APP) or the next word (/S FILE.APP).
class OptionScanner {
 public:
  static constexpr int kEnd = -1;
  static constexpr int kError = '?';

  explicit OptionScanner(const std::vector<std::string>& args) : args_(args) {}

  int Next() {
    // Position 1 is the first letter after the '/' or '-', so the prefix is tested once per word;
    // in /HE the E is read at position 2 without it.
    if (position_ == 1) {
      if (index_ >= args_.size()) return kEnd;
      const std::string& word = args_[index_];
      if (word.empty() || (word[0] != '/' && word[0] != '-') || word.size() == 1) return kEnd;
      // The marker itself is consumed, so in "JOV -- /X" the word /X is left over and becomes the
      // application file.
      if (word == "--") {
        ++index_;
        return kEnd;
      }
    }
    const std::string& word = args_[index_];
    char letter = word[position_];
    // The colon is a marker inside kOptionSpec, so a search would find it and accept it as an
    // option letter.
    size_t at = letter == ':' ? std::string_view::npos : kOptionSpec.find(letter);
    if (at == std::string_view::npos) {
      Advance(word);
      return kError;
    }
    bool takesArgument = at + 1 < kOptionSpec.size() && kOptionSpec[at + 1] == ':';
    if (!takesArgument) {
      Advance(word);
      return letter;
    }
    // /SFILE.APP yields FILE.APP and moves on one word; /S FILE.APP yields the same and moves on
    // two. The next word is taken even if it starts with '/'.
    if (position_ + 1 < word.size()) {
      argument_ = word.substr(position_ + 1);
    } else if (index_ + 1 < args_.size()) {
      argument_ = args_[index_ + 1];
      ++index_;
    } else {
      ++index_;
      position_ = 1;
      return kError;
    }
    ++index_;
    position_ = 1;
    return letter;
  }

  const std::string& Argument() const { return argument_; }
  size_t Index() const { return index_; }

 private:
  void Advance(const std::string& word) {
    if (++position_ >= word.size()) {
      ++index_;
      position_ = 1;
    }
  }

  const std::vector<std::string>& args_;
  size_t index_ = 1;
  size_t position_ = 1;
  std::string argument_;
};

}  // namespace

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args) {
  // Without this test a leading '?' would pass for an application file, as it has no option
  // prefix.
  if (args.size() > 1 && !args[1].empty() && args[1][0] == '?') return std::nullopt;
  CommandLine line;
  OptionScanner scanner(args);
  bool commandOption = false;
  while (!commandOption) {
    int letter = scanner.Next();
    if (letter == OptionScanner::kEnd) break;
    switch (std::toupper(letter)) {
      case 'H': line.highResolution = true; break;
      case 'E': line.enhancedTransfer = true; break;
      case 'F': line.directCharacters = true; break;
      case 'S': line.mode = CommandMode::Send; break;
      case 'B': line.mode = CommandMode::BackUp; break;
      case 'R': line.mode = CommandMode::Restore; break;
      case 'D': line.mode = CommandMode::SaveDirectory; break;
      default: return std::nullopt;  // the error mark
    }
    if (line.mode != CommandMode::Interactive) {
      commandOption = true;
      line.optionArgument = scanner.Argument();
    }
  }
  // "JOV /E A.APP" stops at index 2 of 3, leaving one word, the application file. "JOV /S A.APP B"
  // stops at index 3 of 4, and the leftover B is a usage error.
  size_t remaining = args.size() - scanner.Index();
  if (commandOption ? remaining != 0 : remaining > 1) return std::nullopt;
  if (!commandOption && remaining == 1) line.applicationFile = args[scanner.Index()];
  return line;
}

}  // namespace jov
