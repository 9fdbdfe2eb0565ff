/*
 * Decodes help file bytes in three stages: an index entry gives a chain, the chain gives a text's
 * offset, and the text gives its title and lines. Topics split this between FindTopicOffset and
 * ReadTopic, so a known offset can be read without a name; short help does it in one call. A
 * Damaged result can leave the output partly filled.
 */
#include "help/help_text.h"

#include "help/byte_cursor.h"
#include "help/help_format.h"
#include "help/help_names.h"

namespace jov::help {
namespace {

// A count never exceeds the bytes left, so no damaged number makes us
// reserve more than the file could hold.
size_t Reservable(size_t count, std::string_view file) { return count < file.size() ? count : file.size(); }

bool DecodeTopicLine(ByteCursor& in, size_t width, bool& bold, HelpLine& line) {
  line.clear();
  for (;;) {
    uint8_t b = 0;
    if (!in.U8(b)) return false;
    if (b == 0) return true;
    if (b == kBoldSwitch) {
      bold = !bold;
      continue;
    }
    uint8_t count = 1;
    uint8_t ch = b;
    // The character of a run is taken literally: 1 1 2 adds a link open mark where a bare 2 would
    // switch bold, and a run of 0 does not end the line.
    if (b == kRunByte && (!in.U8(count) || !in.U8(ch))) return false;
    // A run that does not fit is dropped whole, yet reading goes on to the 0 byte, as the next
    // line starts after it. At width 75 with 70 cells filled, a run of 10 is skipped but a single
    // character after it still fits.
    if (line.size() + count <= width) line.insert(line.end(), count, HelpCell{ch, bold});
  }
}

bool DecodeShortLine(ByteCursor& in, std::string& line) {
  line.clear();
  for (;;) {
    uint8_t b = 0;
    if (!in.U8(b)) return false;
    if (b == 0) break;
    uint8_t count = 1;
    uint8_t ch = b;
    if (b == kRunByte && (!in.U8(count) || !in.U8(ch))) return false;
    // Cannot wrap below zero, as each append takes at most the room left; after 50 characters a
    // run of 10 is cut to 6.
    size_t room = kShortHelpWidth - line.size();
    line.append(count < room ? count : room, static_cast<char>(ch));
  }
  line.resize(kShortHelpWidth, ' ');
  return true;
}

}  // namespace

ReadResult FindTopicOffset(std::string_view file, std::string_view name, uint32_t& offset) {
  ByteCursor index(file, static_cast<uint32_t>(4 * NameBucket(name)));
  uint32_t chain = 0;
  if (!index.U32(chain)) return ReadResult::Damaged;
  if (chain == 0) return ReadResult::NotFound;
  ByteCursor in(file, chain);
  std::string entry;
  for (;;) {
    uint8_t length = 0;
    if (!in.U8(length)) return ReadResult::Damaged;
    // Tested before the compare, so an empty name is never found.
    if (length == 0) return ReadResult::NotFound;
    uint32_t at = 0;
    if (!in.Bytes(length, entry) || !in.U32(at)) return ReadResult::Damaged;
    if (length == name.size() && SameHelpName(entry, name)) {
      offset = at;
      return ReadResult::Ok;
    }
  }
}

ReadResult ReadTopic(std::string_view file, uint32_t offset, size_t width, HelpTopic& topic) {
  ByteCursor in(file, offset);
  uint16_t count = 0;
  if (!in.U16(count) || !in.CString(topic.title) || !in.U32(topic.previous) || !in.U32(topic.next)) {
    return ReadResult::Damaged;
  }
  topic.lines.clear();
  topic.lines.reserve(Reservable(count, file));
  bool bold = false;
  for (uint16_t i = 0; i < count; ++i) {
    topic.lines.emplace_back();
    if (!DecodeTopicLine(in, width, bold, topic.lines.back())) return ReadResult::Damaged;
  }
  return ReadResult::Ok;
}

ReadResult ReadShortHelpText(std::string_view file, int context, ShortHelpText& text) {
  if (context < kFirstContext || context > kLastContext) return ReadResult::NotFound;
  // Context 1234 uses entry 12, at offset 48; the chain is then searched for the full number.
  ByteCursor index(file, static_cast<uint32_t>(4 * (context / 100)));
  uint32_t chain = 0;
  if (!index.U32(chain)) return ReadResult::Damaged;
  if (chain == 0) return ReadResult::NotFound;
  ByteCursor entries(file, chain);
  uint32_t at = 0;
  for (;;) {
    uint16_t number = 0;
    if (!entries.U16(number)) return ReadResult::Damaged;
    // The end of the chain is the 16-bit 0 alone, so it is tested before an offset is read.
    if (number == 0) return ReadResult::NotFound;
    if (!entries.U32(at)) return ReadResult::Damaged;
    if (number == context) break;
  }
  ByteCursor in(file, at);
  uint16_t count = 0;
  if (!in.U16(count) || !in.CString(text.title)) return ReadResult::Damaged;
  text.lines.clear();
  text.lines.reserve(Reservable(count, file));
  for (uint16_t i = 0; i < count; ++i) {
    text.lines.emplace_back();
    if (!DecodeShortLine(in, text.lines.back())) return ReadResult::Damaged;
  }
  return ReadResult::Ok;
}

}  // namespace jov::help
