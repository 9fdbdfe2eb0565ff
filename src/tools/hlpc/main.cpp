// hlpc: builds Jovix's help files from their readable sources.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/hlpc/help_source.h"
#include "tools/hlpc/help_writer.h"
#include "tools/hlpc/output_file.h"

namespace {

// The limits here are written out by hand. A change to the widths in help_source.h or to the
// accepted markup must be repeated in this text.
constexpr const char* kUsage =
    "Usage: hlpc topics OUTPUT SOURCE...   build a topic file (JOV1.HLP)\n"
    "       hlpc short OUTPUT SOURCE...    build the short-help file (JOV2.HLP)\n"
    "       hlpc --help\n"
    "\n"
    "Sources are UTF-8 text; every character must have a code page 437 form.\n"
    "A line starting with \";\" is a comment. Directives start with \".\" in\n"
    "the first column; a text line that starts with \".\" is written \"..\".\n"
    "\n"
    "Topic sources:\n"
    "  .topic NAME     starts a topic found by NAME (at most 78 characters)\n"
    "  .alias NAME     another name that finds the same topic\n"
    "  .title TEXT     the title shown (default: the topic's name)\n"
    "  other lines     the topic's text, at most 73 characters a line\n"
    "Short-help sources:\n"
    "  .context N ...  starts the text of the contexts N (1 to 2999)\n"
    "  .title TEXT     the box title (default: none), at most 44 characters\n"
    "  other lines     the text, at most 56 characters a line\n"
    "In text, titles and names:\n"
    "  @#ddd           the code page 437 character of decimal code ddd\n"
    "  @@              \"@\"; an \"@\" before anything else stands for itself\n"
    "In topic text only:\n"
    "  @*              bold text on or off (off again by the topic's end)\n"
    "  @{NAME}         a link to the topic NAME; @{Browse@#024}, @{Browse@#025}\n"
    "                  and @{@#027Back} are the browse and back buttons\n"
    "\n"
    "Topics are browsed in the order written, across the sources in the order\n"
    "given. Problems are reported as FILE:LINE: TEXT; then nothing is written.\n"
    "The output replaces OUTPUT only when it is complete.\n";

// Returns false when the file cannot be opened. An empty file is accepted and gives an empty text.
bool ReadSource(const std::string& path, std::string& text) {
  // Binary mode hands the bytes over unchanged; the parser itself deals with CR LF line ends.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Help that was asked for goes to standard output with status 0, while wrong usage below goes to
  // standard error with status 2.
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  // At least three arguments are needed: the kind of file, the output and one source.
  if (args.size() < 3 || (args[0] != "topics" && args[0] != "short")) {
    std::cerr << kUsage;
    return 2;
  }
  bool topics = args[0] == "topics";
  jov::hlpc::Diagnostics problems;
  std::vector<jov::hlpc::TopicSource> topicSources;
  std::vector<jov::hlpc::ShortSource> shortSources;
  // Sources start at index 2, after the kind and the output. Their order matters, as it becomes
  // the browse order of the topics.
  for (size_t i = 2; i < args.size(); ++i) {
    std::string text;
    // A source that cannot be read ends the run at once, before the output is touched.
    if (!ReadSource(args[i], text)) {
      std::cerr << "hlpc: cannot read " << args[i] << "\n";
      return 1;
    }
    if (topics) {
      jov::hlpc::ParseTopicSource(args[i], text, topicSources, problems);
    } else {
      jov::hlpc::ParseShortSource(args[i], text, shortSources, problems);
    }
  }
  // Runs once over the entries of all sources, so a link in one file may lead to a topic in
  // another.
  if (topics) {
    jov::hlpc::CheckTopics(topicSources, problems);
  } else {
    jov::hlpc::CheckShortTexts(shortSources, problems);
  }
  for (const jov::hlpc::Diagnostic& d : problems) std::cerr << d.Format() << "\n";
  // The Build functions rely on checked entries: link marks in pairs, names that fit a length
  // byte, no context twice. So a single problem is enough to stop before anything is built.
  if (!problems.empty()) return 1;
  std::string bytes = topics ? jov::hlpc::BuildTopicFile(topicSources) : jov::hlpc::BuildShortHelpFile(shortSources);
  std::string error;
  // The complete file is already in memory here, so only writing it can still fail; that also ends
  // with status 1.
  if (!jov::hlpc::WriteFileAtomically(args[1], bytes, error)) {
    std::cerr << "hlpc: " << error << "\n";
    return 1;
  }
  return 0;
}
