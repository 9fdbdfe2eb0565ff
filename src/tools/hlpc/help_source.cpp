/*
 * Turns the UTF-8 text of topic and short-help sources into entries of code page 437 characters,
 * then checks the entries against each other. Classify cuts a source into directives and text
 * lines, and the two Parse functions walk these, keeping the open entry and an EntryState that
 * says which directives may still follow. Titles, names and text pass through ToCp437 first and
 * ParseMarkup second. Problems are collected in the caller's Diagnostics while reading goes on.
 * CheckTopics and CheckShortTexts must run after the last source is parsed, because links and
 * duplicates can cross files.
 */
#include "tools/hlpc/help_source.h"

#include <charconv>
#include <cstdio>
#include <map>

#include "help/help_format.h"
#include "help/help_names.h"
#include "platform/codepage437.h"

namespace jov::hlpc {
namespace {

enum class Kind { Topic, Short };

std::string Quoted(std::string_view cp437) { return "\"" + platform::Cp437ToUtf8(cp437) + "\""; }

// The lines are views into `text`, so they are valid only as long as its buffer. A final line
// break adds no empty line: "a\n" gives one line, while "a\n\nb" gives three.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Sources with CR LF line ends would otherwise fail in ToCp437, which refuses control
    // characters.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// One UTF-8 line as code page 437; false with `error` set when a
// character has no code page 437 form or is a control character.
bool ToCp437(std::string_view utf8, std::string& out, std::string& error) {
  out.clear();
  for (size_t i = 0; i < utf8.size();) {
    auto b = static_cast<uint8_t>(utf8[i]);
    // The lead byte tells how many continuation bytes follow: 0xC3 has one, 0xE2 two. A
    // continuation byte in lead position (0x80 to 0xBF) gives -1.
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    // The sequence needs extra + 1 bytes. A lone 0xC3 at the end of the line leaves 1 <= 1 and is
    // refused before the loop below could read past the end.
    if (extra < 0 || utf8.size() - i <= static_cast<size_t>(extra)) {
      error = "invalid UTF-8";
      return false;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // more bytes. For C3 A9 that is 3, and the loop then makes (3 << 6) | 0x29 = 0xE9.
    char32_t ch = extra == 0 ? b : (b & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
      auto c = static_cast<uint8_t>(utf8[i + static_cast<size_t>(k)]);
      if ((c & 0xC0) != 0x80) {
        error = "invalid UTF-8";
        return false;
      }
      ch = (ch << 6) | (c & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    if (ch < 0x20 || ch == 0x7F) {
      error = ch == '\t' ? "a tab: write blanks" : "a control character: write @#ddd";
      return false;
    }
    int code = platform::UnicodeToCp437(ch);
    if (code < 0) {
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(ch));
      error = std::string(name) + " has no code page 437 form: write @#ddd";
      return false;
    }
    // These codes are what ParseMarkup puts around a link name. Taken from the text as plain
    // characters, they would look like links to CheckTopics and the writer.
    if (code == help::kLinkOpen || code == help::kLinkClose) {
      error = "characters 1 and 2 mark links: write @{NAME}";
      return false;
    }
    out += static_cast<char>(code);
  }
  return true;
}

// The markup of one line (code page 437) into characters and bold marks.
bool ParseMarkup(std::string_view in, bool boldAndLinks, MarkedLine& out, std::string& error) {
  // Bold switches become kBoldMark, which lies outside the byte range, and links become the name
  // between kLinkOpen and kLinkClose. On failure `out` holds the part read so far.
  out.clear();
  bool inLink = false;
  for (size_t i = 0; i < in.size(); ++i) {
    auto c = static_cast<uint8_t>(in[i]);
    // Only inside a link does "}" have a meaning; elsewhere it falls through as an ordinary
    // character.
    if (inLink && c == '}') {
      // The last item can be kLinkOpen only when nothing followed "@{", since neither ToCp437 nor
      // "@#" lets that code in as text.
      if (out.back() == help::kLinkOpen) {
        error = "empty link name";
        return false;
      }
      out.push_back(help::kLinkClose);
      inLink = false;
      continue;
    }
    // An "@" that ends the line has no next character to look at and stands for itself.
    if (c != '@' || i + 1 == in.size()) {
      out.push_back(c);
      continue;
    }
    char next = in[i + 1];
    if (next == '@') {
      out.push_back('@');
      ++i;
    } else if (next == '#') {
      int code = -1;
      // At most three characters are taken, so "@#0651" is character 65 followed by "1". Near the
      // line's end the view is shorter, and the size test below catches it.
      std::string_view digits = in.substr(i + 2, 3);
      auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
      if (digits.size() != 3 || ec != std::errc() || end != digits.data() + 3 || code > 255) {
        error = "@# needs three decimal digits, 001 to 255";
        return false;
      }
      // from_chars also accepts a minus sign, so "-01" gets past the test above as -1, the value
      // of kBoldMark. This comparison refuses it along with the link codes.
      if (code <= help::kLinkOpen) {
        error = "characters 0 to 2 cannot be written: links are @{NAME}";
        return false;
      }
      out.push_back(code);
      // Moves to the last digit; the loop's own step then passes it.
      i += 4;
    } else if (next == '*' || next == '{') {
      if (!boldAndLinks) {
        error = "bold text and links belong in topics only";
        return false;
      }
      // A link name is plain text up to its "}", so that it can be compared with topic names.
      if (inLink) {
        error = "bold or a link inside a link name";
        return false;
      }
      if (next == '*') {
        out.push_back(kBoldMark);
      } else {
        out.push_back(help::kLinkOpen);
        inLink = true;
      }
      ++i;
    } else {
      // Only the "@" is consumed here; the next round reads the character after it in the ordinary
      // way.
      out.push_back('@');
    }
  }
  if (inLink) {
    error = "link without its closing }";
    return false;
  }
  return true;
}

// Expects a line without bold marks, as kBoldMark would turn into a byte like any other. PlainText
// ensures this by parsing with boldAndLinks off.
std::string Plain(const MarkedLine& line) {
  std::string text;
  for (int c : line) text += static_cast<char>(c);
  return text;
}

// The bold switch takes no column, but the two link marks count as one each: "@{AB}" is 4 wide.
size_t Width(const MarkedLine& line) {
  size_t n = 0;
  for (int c : line) n += c != kBoldMark ? 1 : 0;
  return n;
}

// Removes blanks only. A tab at the end of a line stays and is reported by ToCp437.
void TrimRight(std::string_view& s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
}

// Reports the problems of one source; reading goes on after each.
class SourceReader {
 public:
  SourceReader(std::string_view file, Kind kind, Diagnostics& problems)
      : file_(file), kind_(kind), problems_(problems) {}

  void Problem(int line, std::string text) { problems_.push_back({file_, line, std::move(text)}); }

  // The argument of a directive, or a text line, as marked characters.
  bool Marked(int number, std::string_view utf8, bool boldAndLinks, MarkedLine& out) {
    std::string cp437;
    std::string error;
    // ParseMarkup runs only when the conversion succeeded, so `error` holds the message of
    // whichever step failed first.
    if (!ToCp437(utf8, cp437, error) || !ParseMarkup(cp437, boldAndLinks, out, error)) {
      Problem(number, error);
      return false;
    }
    return true;
  }

  bool PlainText(int number, std::string_view utf8, std::string& out) {
    MarkedLine marked;
    if (!Marked(number, utf8, false, marked)) return false;
    out = Plain(marked);
    return true;
  }

  Kind SourceKind() const { return kind_; }

 private:
  std::string file_;
  Kind kind_;
  // The caller's list, to which every report is appended; it must outlive the reader.
  Diagnostics& problems_;
};

// Drops the blank lines that separate entries in the source.
void DropTrailingBlankLines(std::vector<MarkedLine>& lines, std::vector<int>* numbers) {
  // `numbers` runs parallel to `lines`, so both shrink together. A line holding just a bold switch
  // is not empty and stays.
  while (!lines.empty() && lines.back().empty()) {
    lines.pop_back();
    if (numbers) numbers->pop_back();
  }
}

// A source line past the comments: a directive with its argument, or text
// (".." already turned back into ".").
struct SourceLine {
  // Counted from 1 over all lines of the file, comments included, so that diagnostics point at the
  // right place.
  int number = 0;
  bool directive = false;
  std::string_view name;  // ".topic", ".title", ...
  std::string_view body;  // the argument, or the text
};

std::vector<SourceLine> Classify(std::string_view text) {
  std::vector<SourceLine> out;
  int number = 0;
  for (std::string_view line : SplitLines(text)) {
    ++number;
    // Trimming comes before the tests, so a line of blanks counts as empty and blanks at a line's
    // end never add to its width.
    TrimRight(line);
    // This holds inside an entry's text too; a text line that must begin with ";" can be written
    // with "@#059".
    if (!line.empty() && line[0] == ';') continue;
    SourceLine l{number, false, {}, line};
    // Must be tested before the single dot, or escaped text would be read as a directive. One dot
    // is removed: "...etc" becomes "..etc".
    if (line.substr(0, 2) == "..") {
      l.body.remove_prefix(1);
    } else if (!line.empty() && line[0] == '.') {
      // ".topic  Mode" gives the name ".topic" and the body "Mode". Without a blank the whole line
      // is the name and the body is empty.
      size_t space = line.find(' ');
      l.directive = true;
      l.name = line.substr(0, space);
      l.body = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
      while (!l.body.empty() && l.body.front() == ' ') l.body.remove_prefix(1);
    }
    out.push_back(l);
  }
  return out;
}

// What the two kinds of source share: the title after the entry's
// directive, and the text lines.
struct EntryState {
  // Set by the first .topic or .context that is accepted, and from then on an entry exists to
  // receive titles and lines.
  bool open = false;
  bool titled = false;
  // Set by the first text line that is not blank; .title and .alias are refused from then on.
  bool inText = false;
};

// `title` and `lines` belong to the open entry (none while state.open is
// false).
bool TakeTitle(SourceReader& reader, const SourceLine& l, EntryState& state, std::string_view after, size_t width,
               std::string* title) {
  // Tested before `title` is used, which is null while no entry is open.
  if (!state.open || state.inText || state.titled) {
    reader.Problem(l.number, ".title belongs right after " + std::string(after) + ", once");
    return false;
  }
  std::string text;
  if (!reader.PlainText(l.number, l.body, text)) return false;
  // A title that is too long is reported but still stored, so a second .title is reported as a
  // repeat.
  if (text.size() > width) reader.Problem(l.number, "title longer than " + std::to_string(width) + " characters");
  *title = text;
  state.titled = true;
  return true;
}

// A text line of the open entry; false when it was not taken.
bool TakeText(SourceReader& reader, const SourceLine& l, EntryState& state, std::string_view first, size_t width,
              std::string_view shows, std::vector<MarkedLine>* lines) {
  // The callers handle the directives they know first, so one that arrives here is unknown to this
  // kind of source.
  if (l.directive) {
    reader.Problem(l.number, "unknown directive (a text line starting with \".\" is written \"..\")");
    return false;
  }
  if (!state.open) {
    if (!l.body.empty()) reader.Problem(l.number, "text before the first " + std::string(first));
    return false;
  }
  if (!state.inText && l.body.empty()) return false;  // blank lines after the directives
  // Set before the line is checked, so a faulty first line still ends the part where .title is
  // allowed.
  state.inText = true;
  MarkedLine marked;
  if (!reader.Marked(l.number, l.body, reader.SourceKind() == Kind::Topic, marked)) return false;
  // Measured after decoding: "@#196" counts as one character, not five.
  if (Width(marked) > width) {
    reader.Problem(l.number, "line of " + std::to_string(Width(marked)) + " characters; " + std::string(shows) +
                                 " shows " + std::to_string(width));
    return false;
  }
  lines->push_back(std::move(marked));
  return true;
}

// Checks a topic name; false (after reporting) when it cannot be used.
bool CheckName(SourceReader& reader, int number, const std::string& name) {
  // The name is in code page 437 here, one byte a character, so size() is its length in
  // characters.
  if (name.empty()) {
    reader.Problem(number, "a topic needs a name");
  } else if (name.size() > help::kMaxLookupName) {
    reader.Problem(number, "name longer than " + std::to_string(help::kMaxLookupName) + " characters");
  } else if (help::IsFrameOnly(name)) {
    reader.Problem(number, "a name of frame characters only cannot be looked up");
  } else {
    return true;
  }
  return false;
}

void FinishTopic(SourceReader& reader, TopicSource* topic) {
  if (!topic) return;
  // Comes first, since the tests for an empty and for an overlong topic must not count blank lines
  // that only separate entries.
  DropTrailingBlankLines(topic->lines, &topic->lineNumbers);
  if (topic->lines.empty()) reader.Problem(topic->place.line, "topic " + Quoted(topic->names[0]) + " has no text");
  if (topic->lines.size() > kMaxTopicLines) {
    reader.Problem(topic->place.line, "topic has " + std::to_string(topic->lines.size()) +
                                          " lines; a help window holds " + std::to_string(kMaxTopicLines));
  }
  // Bold may run over several lines, so the switches are counted over the whole topic. An odd
  // count means it is still on at the end.
  int bold = 0;
  for (const MarkedLine& l : topic->lines) {
    for (int c : l) bold += c == kBoldMark ? 1 : 0;
  }
  if (bold % 2 != 0) reader.Problem(topic->place.line, "bold text (@*) not switched off by the topic's end");
}

// Reads numbers parted by blanks, as in "12 15 20". "12,15" fails because the number stops before
// the word does. Numbers read before a bad word stay in `contexts`, and an empty list is a
// failure.
bool ParseContexts(std::string_view list, std::vector<int>& contexts) {
  contexts.clear();
  while (!list.empty()) {
    size_t end = list.find(' ');
    std::string_view word = list.substr(0, end);
    int value = 0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || ec != std::errc() || ptr != word.data() + word.size()) return false;
    contexts.push_back(value);
    list.remove_prefix(end == std::string_view::npos ? list.size() : end);
    while (!list.empty() && list.front() == ' ') list.remove_prefix(1);
  }
  return !contexts.empty();
}

}  // namespace

std::string Diagnostic::Format() const { return file + ":" + std::to_string(line) + ": " + text; }

void ParseTopicSource(std::string_view file, std::string_view text, std::vector<TopicSource>& topics,
                      Diagnostics& problems) {
  SourceReader reader(file, Kind::Topic, problems);
  // Points into `topics` and holds only until the next emplace_back, which may move the elements.
  TopicSource* topic = nullptr;
  EntryState state;
  for (const SourceLine& l : Classify(text)) {
    if (l.directive && (l.name == ".topic" || l.name == ".alias")) {
      bool alias = l.name == ".alias";
      // Aliases may stand before or after .title, but not once the text has begun.
      if (alias && (!topic || state.inText)) {
        reader.Problem(l.number, ".alias belongs right after .topic");
        continue;
      }
      std::string name;
      // The name is checked before a topic is created, so every topic in the list has at least one
      // usable name.
      if (!reader.PlainText(l.number, l.body, name) || !CheckName(reader, l.number, name)) continue;
      if (!alias) {
        // The previous topic is finished while its pointer is still valid, before emplace_back.
        FinishTopic(reader, topic);
        topic = &topics.emplace_back();
        topic->place = {std::string(file), l.number};
        // The default title; a later .title overwrites it. `titled` stays false, so that one
        // .title is accepted.
        topic->title = name;
        state = {true, false, false};
      }
      // The two lists are filled in step, as CheckTopics uses one index for both.
      topic->names.push_back(name);
      topic->namePlaces.push_back({std::string(file), l.number});
    } else if (l.directive && l.name == ".title") {
      TakeTitle(reader, l, state, ".topic", kTopicTitleWidth, topic ? &topic->title : nullptr);
    } else if (TakeText(reader, l, state, ".topic", kTopicLineWidth, "the help window",
                        topic ? &topic->lines : nullptr)) {
      // Reached only when TakeText stored the line, which keeps lineNumbers parallel to lines.
      topic->lineNumbers.push_back(l.number);
    }
  }
  // No further .topic follows the last topic, so it is finished here.
  FinishTopic(reader, topic);
}

void ParseShortSource(std::string_view file, std::string_view text, std::vector<ShortSource>& texts,
                      Diagnostics& problems) {
  SourceReader reader(file, Kind::Short, problems);
  ShortSource* entry = nullptr;
  EntryState state;
  for (const SourceLine& l : Classify(text)) {
    if (l.directive && l.name == ".context") {
      if (entry) DropTrailingBlankLines(entry->lines, nullptr);
      // The entry is opened even when its numbers turn out bad, so that the text below does not
      // cause more reports.
      entry = &texts.emplace_back();
      entry->place = {std::string(file), l.number};
      state = {true, false, false};
      if (!ParseContexts(l.body, entry->contexts)) reader.Problem(l.number, ".context needs one or more numbers");
      // Also covers the numbers read before a bad word, so one line can bring several reports.
      for (int c : entry->contexts) {
        if (c < help::kFirstContext || c > help::kLastContext) {
          reader.Problem(l.number, "context " + std::to_string(c) + " is outside 1 to 2999");
        }
      }
    } else if (l.directive && l.name == ".title") {
      TakeTitle(reader, l, state, ".context", kShortTitleWidth, entry ? &entry->title : nullptr);
    } else {
      TakeText(reader, l, state, ".context", help::kShortHelpWidth, "short help",
               entry ? &entry->lines : nullptr);
    }
  }
  if (entry) DropTrailingBlankLines(entry->lines, nullptr);
}

void CheckTopics(const std::vector<TopicSource>& topics, Diagnostics& problems) {
  // Names compare without regard to case, as the lookup does.
  std::map<std::string, Place> seen;
  // Folds only a to z to capitals; accented code page 437 letters compare as they are.
  auto key = [](std::string_view name) {
    std::string k(name);
    for (char& c : k) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    }
    return k;
  };
  for (const TopicSource& t : topics) {
    for (size_t i = 0; i < t.names.size(); ++i) {
      const Place& at = t.namePlaces[i];
      // These names are kept out of `seen`, since links with them are accepted without a topic.
      if (help::CommandLinkOf(t.names[i]) != help::CommandLink::None) {
        problems.push_back({at.file, at.line, Quoted(t.names[i]) + " is a browse button's name"});
        continue;
      }
      auto [it, fresh] = seen.emplace(key(t.names[i]), at);
      if (!fresh) {
        problems.push_back({at.file, at.line,
                            "duplicate topic name " + Quoted(t.names[i]) + " (first at " + it->second.file + ":" +
                                std::to_string(it->second.line) + ")"});
      }
    }
  }
  // A second pass, because a link may lead to a topic that comes later or in another source.
  for (const TopicSource& t : topics) {
    for (size_t l = 0; l < t.lines.size(); ++l) {
      const MarkedLine& line = t.lines[l];
      for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != help::kLinkOpen) continue;
        std::string target;
        // Moves the outer index on to the closing mark. It needs no end test because ParseMarkup
        // refuses a line whose link is not closed.
        for (++i; line[i] != help::kLinkClose; ++i) target += static_cast<char>(line[i]);
        if (help::CommandLinkOf(target) == help::CommandLink::None && !seen.count(key(target))) {
          problems.push_back({t.place.file, t.lineNumbers[l], "link to missing topic " + Quoted(target)});
        }
      }
    }
  }
}

void CheckShortTexts(const std::vector<ShortSource>& texts, Diagnostics& problems) {
  std::map<int, Place> seen;
  for (const ShortSource& s : texts) {
    for (int c : s.contexts) {
      // emplace keeps the first place, which the message names. A number given twice in one
      // .context line is reported as well.
      auto [it, fresh] = seen.emplace(c, s.place);
      if (!fresh) {
        problems.push_back({s.place.file, s.place.line,
                            "duplicate context " + std::to_string(c) + " (first at " + it->second.file + ":" +
                                std::to_string(it->second.line) + ")"});
      }
    }
  }
}

}  // namespace jov::hlpc
