#pragma once
// Turns the bytes a terminal sends into BIOS key codes, shift changes and
// mouse changes. Each family of sequences (plain bytes, Alt as an Esc
// prefix, CSI and SS3 keys, CSI u keys of the kitty protocol and of tmux,
// SGR mouse reports, replies to our queries) is matched from tables; a
// sequence cut short waits for more bytes, and when none come within the
// Esc timeout the caller flushes it (a lone Esc is the Esc key).
//
// A bracketed paste (Esc [ 200 ~ ... Esc [ 201 ~) is one paste item: no
// byte inside it is taken as a key, an Esc included.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/console_device.h"

namespace jov::console {

enum class TerminalFamily : uint8_t {
  Xterm,  // xterm, tmux, screen, libvterm, kitty and the like
  Linux,  // the Linux console: F1-F5 as CSI [ A-E, Shift+F1.. as F11..
};

TerminalFamily FamilyOfTerm(std::string_view term);

// The most a paste may bring, in bytes; a longer one is dropped whole.
constexpr size_t kPasteLimitBytes = size_t{256} * 1024;

class KeyDecoder {
 public:
  // No sequence we read is longer: a longer one is not a sequence, so
  // garbage on the line cannot make the decoder hold bytes without end.
  static constexpr size_t kLongestSequence = 256;

  explicit KeyDecoder(TerminalFamily family = TerminalFamily::Xterm) : family_(family) {}

  void Feed(std::string_view bytes, std::vector<InputItem>& out);
  // Takes a held, incomplete sequence as typed: Esc alone, or Alt with
  // what followed. A paste whose end never came ends with what it brought.
  void Flush(std::vector<InputItem>& out);
  bool Pending() const { return !buffer_.empty() || pasting_; }
  // Inside a bracketed paste, waiting for its end.
  bool InPaste() const { return pasting_; }
  // What is held for later: the start of a sequence, at most
  // kLongestSequence bytes, and a paste's text, at most kPasteLimitBytes.
  size_t HeldBytes() const { return buffer_.size() + paste_.size(); }

  // Once the kitty protocol is pushed, Alt arrives by itself; otherwise
  // Alt is reported around each Alt key, and F10 stands for the Alt tap.
  void SetKittyActive(bool on) { kittyActive_ = on; }
  bool KittyActive() const { return kittyActive_; }
  // While queries are outstanding, DCS replies are read and dropped
  // (otherwise Esc P is Alt+Shift+P).
  void SetExpectingReplies(bool on) { expectingReplies_ = on; }

  // Replies seen so far: the kitty flags (CSI ? flags u), and whether the
  // primary device attributes (CSI ? ... c) have arrived.
  std::optional<int> KittyFlagsReply() const { return kittyFlags_; }
  bool DeviceAttributesSeen() const { return deviceAttributes_; }

 private:
  enum class Result : uint8_t { Done, NeedMore };
  struct Sequence;

  void Decode(bool final, std::vector<InputItem>& out);
  size_t TakePaste(std::string_view in, bool final, std::vector<InputItem>& out);
  void EndPaste(std::vector<InputItem>& out);
  Result DecodeOne(std::string_view in, size_t& used, std::vector<InputItem>& out, bool final);
  Result DecodeCsi(std::string_view in, size_t& used, std::vector<InputItem>& out);
  Result DecodeSs3(std::string_view in, size_t& used, std::vector<InputItem>& out);
  Result EscAlone(size_t& used, std::vector<InputItem>& out);
  void CsiKey(const Sequence& seq, std::vector<InputItem>& out);
  void CsiU(const Sequence& seq, std::vector<InputItem>& out);
  void Mouse(const Sequence& seq, std::vector<InputItem>& out);
  void MouseReport(int b, int row, int column, bool release, std::vector<InputItem>& out);
  void EmitKey(uint16_t key, uint16_t shift, std::vector<InputItem>& out);
  void EmitCharacter(char32_t ch, uint16_t shift, std::vector<InputItem>& out);

  TerminalFamily family_;
  std::string buffer_;
  bool kittyActive_ = false;
  bool expectingReplies_ = false;
  std::optional<int> kittyFlags_;
  bool deviceAttributes_ = false;
  uint8_t buttons_ = 0;
  uint16_t kittyShift_ = 0;  // modifier keys held, as the kitty protocol reports them
  bool pasting_ = false;
  std::string paste_;  // the bytes of the paste so far
  bool pasteTooLong_ = false;
};

}  // namespace jov::console
