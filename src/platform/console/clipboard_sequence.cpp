/*
 * Encodes bytes in base64 and wraps the result in the terminal's clipboard sequence.
 */
#include "platform/console/clipboard_sequence.h"

#include <cstdint>

namespace jov::console {

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
    uint32_t group = 0;
    for (size_t k = 0; k < 3; ++k) {
      // The cast keeps bytes above 127 from sign-extending into the group; missing bytes count as
      // zero.
      group = (group << 8) | (k < n ? static_cast<uint8_t>(bytes[i + k]) : 0u);
    }
    for (size_t k = 0; k < 4; ++k) {
      // n bytes give n + 1 digits, then padding: "A" makes the group 0x410000 and "QQ==".
      out.push_back(k <= n ? kDigits[(group >> (18 - 6 * k)) & 0x3F] : '=');
    }
  }
  return out;
}

std::string ClipboardSequence(std::string_view utf8) {
  return "\x1b]52;c;" + Base64(utf8) + "\a";
}

}  // namespace jov::console
