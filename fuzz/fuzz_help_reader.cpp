// Help files come with the program but may be damaged or replaced: every
// reader of them must stay inside the file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "help/help_format.h"
#include "help/help_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view file(reinterpret_cast<const char*>(data), size);
  jov::help::HelpTopic topic;
  for (std::string_view name : {"Contents", "x", "\x1ANUM", "Help on Help"}) {
    uint32_t offset = 0;
    if (jov::help::FindTopicOffset(file, name, offset) == jov::help::ReadResult::Ok) {
      jov::help::ReadTopic(file, offset, 73, topic);
    }
  }
  // Every place in a small file may be taken for a topic.
  for (uint32_t at = 0; at < size && at < 512; ++at) jov::help::ReadTopic(file, at, 127, topic);
  jov::help::ShortHelpText text;
  for (int context : {1, 99, 304, 1001, 1705, 2007, 2999}) jov::help::ReadShortHelpText(file, context, text);
  return 0;
}
