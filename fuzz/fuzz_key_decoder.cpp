// The terminal's input bytes through the key decoder. However the bytes are
// cut into reads, the same items come out; what the decoder holds back
// between reads stays small, and after the final flush nothing is held and
// the next plain key comes through by itself.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/console/key_decoder.h"

namespace {

using jov::console::InputItem;
using jov::console::KeyDecoder;

struct Mode {
  jov::console::TerminalFamily family;
  bool kitty;
  bool replies;
};

void Fail(const char* what) {
  std::fprintf(stderr, "key decoder: %s\n", what);
  std::abort();
}

// Feeds the bytes in pieces whose lengths come from `cuts` (0: all the
// rest), checking the bound on held bytes after each read.
std::vector<InputItem> Decode(const Mode& mode, std::string_view bytes, std::string_view cuts) {
  KeyDecoder decoder(mode.family);
  decoder.SetKittyActive(mode.kitty);
  decoder.SetExpectingReplies(mode.replies);
  std::vector<InputItem> items;
  size_t next = 0;
  while (!bytes.empty()) {
    size_t piece = cuts.empty() ? bytes.size() : static_cast<uint8_t>(cuts[next++ % cuts.size()]) % 8;
    if (piece == 0) piece = cuts.empty() ? bytes.size() : 1;
    piece = piece < bytes.size() ? piece : bytes.size();
    decoder.Feed(bytes.substr(0, piece), items);
    bytes.remove_prefix(piece);
    const size_t bound = KeyDecoder::kLongestSequence + (decoder.InPaste() ? jov::console::kPasteLimitBytes : 0);
    if (decoder.HeldBytes() > bound) Fail("holds more than the longest sequence or paste");
  }
  decoder.Flush(items);
  if (decoder.Pending()) Fail("holds bytes after the flush");
  // Nothing of the input lingers: a plain letter now is that letter alone.
  std::vector<InputItem> after;
  decoder.Feed("q", after);
  if (after.size() != 1 || after[0] != InputItem::MakeKey('q')) Fail("a plain key after the flush is not itself");
  return items;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const Mode mode{data[0] & 1 ? jov::console::TerminalFamily::Linux : jov::console::TerminalFamily::Xterm,
                  (data[0] & 2) != 0, (data[0] & 4) != 0};
  // The second byte says how much of the rest chooses the cuts.
  std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  const size_t cutBytes = std::min<size_t>(data[1] % 16, rest.size());
  const std::string_view cuts = rest.substr(0, cutBytes);
  const std::string_view bytes = rest.substr(cutBytes);

  const std::vector<InputItem> whole = Decode(mode, bytes, {});
  // An item is at most three (Alt pressed, the key, Alt released) per byte.
  if (whole.size() > 3 * bytes.size()) Fail("more items than the bytes can carry");
  if (Decode(mode, bytes, std::string_view("\x01", 1)) != whole) Fail("byte by byte differs from one read");
  if (!cuts.empty() && Decode(mode, bytes, cuts) != whole) Fail("cut into reads differs from one read");
  return 0;
}
