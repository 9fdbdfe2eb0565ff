// Help sources of arbitrary bytes through hlpc. Sources it rejects get
// located diagnostics; sources it accepts compile into a file that the
// help window's reader reads back to the same topics (names, titles,
// browsing order, text and bold) or the same short-help texts.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "help/help_format.h"
#include "help/help_text.h"
#include "tools/hlpc/help_source.h"
#include "tools/hlpc/help_writer.h"

namespace {

namespace help = jov::help;
namespace hlpc = jov::hlpc;

void Fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "hlpc: %s: \"%.*s\"\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// The sources are the input's pieces between "\0\0".
std::vector<std::string_view> Sources(std::string_view input) {
  // The result has at least one piece, even for empty input. The search resumes just after a cut,
  // so "a\0\0\0b" gives "a" and "\0b". The pieces are views into the input and must not outlive
  // it.
  std::vector<std::string_view> sources;
  for (;;) {
    const size_t cut = input.find(std::string_view("\0\0", 2));
    sources.push_back(input.substr(0, cut));
    if (cut == std::string_view::npos) return sources;
    input.remove_prefix(cut + 2);
  }
}

// Relies on the names the entry point makes, such as "source1t": eight characters with the
// source's digit at position 6. A character below '0' turns into a huge size_t, so it fails the
// range test as well.
void CheckDiagnostics(const hlpc::Diagnostics& problems, size_t sourceCount) {
  for (const hlpc::Diagnostic& d : problems) {
    if (d.text.empty() || d.line < 0) Fail("a diagnostic without its text or line", d.Format());
    if (d.file.size() != 8 || d.file.compare(0, 6, "source") != 0 || static_cast<size_t>(d.file[6] - '0') >= sourceCount) {
      Fail("a diagnostic names no source", d.Format());
    }
  }
}

// Compares a marked source line with the cells read back. A bold mark flips the state and takes no
// cell, so mark, 'a', mark, 'b' must read as a bold a and a plain b. The state belongs to the
// caller because bold may run on into the next line.
void CheckLine(const hlpc::MarkedLine& source, const help::HelpLine& read, bool& bold) {
  size_t cell = 0;
  for (int c : source) {
    if (c == hlpc::kBoldMark) {
      bold = !bold;
      continue;
    }
    if (cell >= read.size() || read[cell].ch != c || read[cell].bold != bold) Fail("a line reads back changed");
    ++cell;
  }
  // The loop catches a line that reads back too short; only this test catches extra cells.
  if (cell != read.size()) Fail("a line reads back longer");
}

// Works in two passes, since checking a topic's link to the next one needs an offset that is known
// only after all topics are looked up. Each topic must have at least one name, as names[0] is used
// untested.
void ReadBackTopics(const std::vector<hlpc::TopicSource>& topics) {
  const std::string file = hlpc::BuildTopicFile(topics);
  std::vector<uint32_t> offsets;
  for (const hlpc::TopicSource& t : topics) {
    uint32_t offset = 0;
    if (help::FindTopicOffset(file, t.names[0], offset) != help::ReadResult::Ok) Fail("a topic is not found", t.names[0]);
    for (const std::string& name : t.names) {
      uint32_t same = 0;
      if (help::FindTopicOffset(file, name, same) != help::ReadResult::Ok || same != offset) {
        Fail("a name does not find its topic", name);
      }
    }
    offsets.push_back(offset);
  }
  for (size_t i = 0; i < topics.size(); ++i) {
    help::HelpTopic read;
    if (help::ReadTopic(file, offsets[i], hlpc::kTopicLineWidth, read) != help::ReadResult::Ok) {
      Fail("a topic does not read back", topics[i].names[0]);
    }
    if (read.title != topics[i].title) Fail("a title reads back changed", read.title);
    // Offset 0 stands for no neighbour. With three topics, the first must have previous 0 and next
    // offsets[1], and the last previous offsets[1] and next 0.
    if (read.previous != (i == 0 ? 0 : offsets[i - 1]) || read.next != (i + 1 == topics.size() ? 0 : offsets[i + 1])) {
      Fail("the browsing order changed", topics[i].names[0]);
    }
    if (read.lines.size() != topics[i].lines.size()) Fail("a topic reads back with other lines", topics[i].names[0]);
    // Bold starts off in each topic but is not reset between its lines.
    bool bold = false;
    for (size_t l = 0; l < read.lines.size(); ++l) CheckLine(topics[i].lines[l], read.lines[l], bold);
  }
}

void ReadBackShortTexts(const std::vector<hlpc::ShortSource>& texts) {
  const std::string file = hlpc::BuildShortHelpFile(texts);
  for (const hlpc::ShortSource& s : texts) {
    for (int context : s.contexts) {
      help::ShortHelpText read;
      if (help::ReadShortHelpText(file, context, read) != help::ReadResult::Ok) Fail("a context is not found");
      if (read.title != s.title || read.lines.size() != s.lines.size()) Fail("a short text reads back changed", read.title);
      for (size_t l = 0; l < s.lines.size(); ++l) {
        // Short-help lines read back at full width, so a source line "ab" is expected as "ab"
        // followed by blanks up to kShortHelpWidth.
        std::string expected(s.lines[l].begin(), s.lines[l].end());
        expected.resize(help::kShortHelpWidth, ' ');
        if (read.lines[l] != expected) Fail("a short-help line reads back changed", read.lines[l]);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool topics = data[0] & 1;
  std::vector<std::string_view> sources = Sources(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  // At most nine sources keeps the index to one digit, 0 to 8. A longer number would break the
  // eight-character names CheckDiagnostics expects.
  if (sources.size() > 9) sources.resize(9);
  hlpc::Diagnostics problems;
  std::vector<hlpc::TopicSource> topicSources;
  std::vector<hlpc::ShortSource> shortSources;
  for (size_t i = 0; i < sources.size(); ++i) {
    const std::string name = "source" + std::to_string(i) + (topics ? "t" : "s");
    if (topics) {
      hlpc::ParseTopicSource(name, sources[i], topicSources, problems);
    } else {
      hlpc::ParseShortSource(name, sources[i], shortSources, problems);
    }
  }
  // Runs once after the parsing loop, because the checks take the topics or texts of all sources
  // together.
  if (topics) {
    hlpc::CheckTopics(topicSources, problems);
  } else {
    hlpc::CheckShortTexts(shortSources, problems);
  }
  // Diagnostics are examined before the early return, so rejected input is tested too. Only
  // sources without problems go on to be compiled and read back.
  CheckDiagnostics(problems, sources.size());
  if (!problems.empty()) return 0;
  if (topics) {
    ReadBackTopics(topicSources);
  } else {
    ReadBackShortTexts(shortSources);
  }
  return 0;
}
