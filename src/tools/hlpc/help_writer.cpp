/*
 * Builds both help files in memory as byte strings: a table of four-byte offsets, then the lists
 * it leads to, then the texts. Offsets count from the start of the file and are stored low byte
 * first. Lists are written before the places of the texts are known, so they get zeros that SetU32
 * overwrites at the end. EncodeLine serves both files for the text lines.
 */
#include "tools/hlpc/help_writer.h"

#include <map>

#include "help/help_format.h"
#include "help/help_names.h"

namespace jov::hlpc {
namespace {

// A run takes three bytes: shorter repeats are written as they stand.
constexpr size_t kShortestRun = 4;
// The length of a run is stored in one byte.
constexpr size_t kLongestRun = 255;

void PutU16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

void PutU32(std::string& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

// Overwrites four bytes that must already be there. The length of `out` does not change, so
// positions noted earlier stay right.
void SetU32(std::string& out, size_t at, uint32_t v) {
  std::string bytes;
  PutU32(bytes, v);
  out.replace(at, 4, bytes);
}

// Characters 1 and 2 (the link marks) can only be written as runs.
bool NeedsRun(int c) { return c == help::kLinkOpen || c == help::kLinkClose; }

}  // namespace

// Six blanks and "A" become the run byte, 6, a blank, "A" and the ending 0. 300 equal characters
// make a run of 255 and one of 45.
std::string EncodeLine(const MarkedLine& line) {
  std::string out;
  for (size_t i = 0; i < line.size();) {
    int c = line[i];
    if (c == kBoldMark) {
      out += static_cast<char>(help::kBoldSwitch);
      ++i;
      continue;
    }
    size_t n = 1;
    while (i + n < line.size() && line[i + n] == c && n < kLongestRun) ++n;
    // A link mark is written as a run even when it stands alone, with length 1.
    if (n >= kShortestRun || NeedsRun(c)) {
      out += static_cast<char>(help::kRunByte);
      out += static_cast<char>(n);
      out += static_cast<char>(c);
    } else {
      out.append(n, static_cast<char>(c));
    }
    i += n;
  }
  out += '\0';
  return out;
}

std::string BuildTopicFile(const std::vector<TopicSource>& topics) {
  std::string chains[help::kTopicIndexEntries];
  std::vector<std::vector<std::pair<size_t, size_t>>> patches(help::kTopicIndexEntries);  // (chain pos, topic)
  for (size_t t = 0; t < topics.size(); ++t) {
    for (const std::string& name : topics[t].names) {
      std::string& chain = chains[help::NameBucket(name)];
      // The length fits one byte because CheckName limits the names.
      chain += static_cast<char>(name.size());
      chain += name;
      // Taken after the name is added, so it is the position of the offset that follows. It counts
      // from the start of the chain, whose place in the file is not known yet.
      patches[static_cast<size_t>(help::NameBucket(name))].push_back({chain.size(), t});
      PutU32(chain, 0);
    }
  }
  std::string out(4 * help::kTopicIndexEntries, '\0');
  std::vector<size_t> chainStart(help::kTopicIndexEntries, 0);
  for (int b = 0; b < help::kTopicIndexEntries; ++b) {
    // A bucket without names keeps offset 0 in the index.
    if (chains[b].empty()) continue;
    chainStart[static_cast<size_t>(b)] = out.size();
    SetU32(out, 4 * static_cast<size_t>(b), static_cast<uint32_t>(out.size()));
    out += chains[b];
    // A length of 0 ends the chain; it cannot be mistaken for an entry, as names are never empty.
    out += '\0';
  }
  std::vector<size_t> topicAt;
  std::vector<size_t> browseAt;
  for (const TopicSource& t : topics) {
    topicAt.push_back(out.size());
    PutU16(out, static_cast<uint32_t>(t.lines.size()));
    out += t.title;
    out += '\0';
    // The offsets of the previous and next topic go here, between the title and the lines.
    browseAt.push_back(out.size());
    PutU32(out, 0);
    PutU32(out, 0);
    for (const MarkedLine& line : t.lines) out += EncodeLine(line);
  }
  for (size_t t = 0; t < topics.size(); ++t) {
    // The first topic has no previous and the last no next, so those fields stay 0. No topic can
    // start at 0, where the index lies.
    if (t > 0) SetU32(out, browseAt[t], static_cast<uint32_t>(topicAt[t - 1]));
    if (t + 1 < topics.size()) SetU32(out, browseAt[t] + 4, static_cast<uint32_t>(topicAt[t + 1]));
  }
  for (size_t b = 0; b < patches.size(); ++b) {
    // An alias has an entry of its own, which gets the same topic offset as the main name.
    for (auto [pos, t] : patches[b]) SetU32(out, chainStart[b] + pos, static_cast<uint32_t>(topicAt[t]));
  }
  return out;
}

std::string BuildShortHelpFile(const std::vector<ShortSource>& texts) {
  // Each hundred's chain lists its contexts in ascending order.
  std::map<int, size_t> byContext;
  for (size_t i = 0; i < texts.size(); ++i) {
    for (int c : texts[i].contexts) byContext.emplace(c, i);
  }
  std::string out(4 * help::kShortHelpIndexEntries, '\0');
  std::vector<std::pair<size_t, size_t>> patches;  // (offset field, text)
  for (int hundred = 0; hundred < help::kShortHelpIndexEntries; ++hundred) {
    // For hundred 2 this covers contexts 200 to 299; the upper bound is the first context not
    // below 300.
    auto first = byContext.lower_bound(hundred * 100);
    auto last = byContext.lower_bound(hundred * 100 + 100);
    if (first == last) continue;
    SetU32(out, 4 * static_cast<size_t>(hundred), static_cast<uint32_t>(out.size()));
    for (auto it = first; it != last; ++it) {
      PutU16(out, static_cast<uint32_t>(it->first));
      patches.push_back({out.size(), it->second});
      PutU32(out, 0);
    }
    PutU16(out, 0);  // the end, with room for an offset as in every entry
    PutU32(out, 0);
  }
  std::vector<size_t> textAt;
  for (const ShortSource& s : texts) {
    textAt.push_back(out.size());
    PutU16(out, static_cast<uint32_t>(s.lines.size()));
    out += s.title;
    out += '\0';
    for (const MarkedLine& line : s.lines) out += EncodeLine(line);
  }
  // Contexts listed in the same .context line all receive the offset of one shared text.
  for (auto [field, text] : patches) SetU32(out, field, static_cast<uint32_t>(textAt[text]));
  return out;
}

}  // namespace jov::hlpc
