#include "platform/console/key_decoder.h"

#include <array>
#include <cstdint>

#include "platform/codepage437.h"
#include "platform/key_codes.h"

namespace jov::console {

using namespace jov::keys;

namespace {

constexpr char kEscByte = 0x1B;
constexpr std::string_view kPasteEnd = "\x1b[201~";
constexpr int kPasteStart = 200;

// Modifier parameter of xterm-style sequences (1 + bits) to BIOS flags.
uint16_t ShiftOfModifier(int param) {
  if (param < 2) return 0;
  const int bits = param - 1;
  uint16_t shift = 0;
  if (bits & 1) shift |= kShiftLeft;
  if (bits & (2 | 8 | 32)) shift |= kAlt;  // Alt, or Meta (xterm's 8, kitty's 32)
  if (bits & 4) shift |= kCtrl;
  return shift;
}

// Final bytes of CSI and SS3 sequences that name a key by themselves.
struct FinalKey {
  char final;
  uint16_t key;   // plain key code
  int function;   // or a function key number
};
constexpr std::array<FinalKey, 11> kFinalKeys = {{
    {'A', kUp, 0},
    {'B', kDown, 0},
    {'C', kRight, 0},
    {'D', kLeft, 0},
    {'H', kHome, 0},
    {'F', kEnd, 0},
    {'E', kCentre, 0},
    {'P', 0, 1},
    {'Q', 0, 2},
    {'R', 0, 3},
    {'S', 0, 4},
}};

// CSI n ~ numbers.
struct TildeKey {
  int number;
  uint16_t key;
  int function;
};
constexpr std::array<TildeKey, 20> kTildeKeys = {{
    {1, kHome, 0},  {2, kIns, 0},   {3, kDel, 0},   {4, kEnd, 0},   {5, kPgUp, 0},
    {6, kPgDn, 0},  {7, kHome, 0},  {8, kEnd, 0},   {11, 0, 1},     {12, 0, 2},
    {13, 0, 3},     {14, 0, 4},     {15, 0, 5},     {17, 0, 6},     {18, 0, 7},
    {19, 0, 8},     {20, 0, 9},     {21, 0, 10},    {23, 0, 11},    {24, 0, 12},
}};

// The Linux console sends Shift+F1..F10 as F11..F20.
struct LinuxShiftF {
  int number;
  int function;
};
constexpr std::array<LinuxShiftF, 10> kLinuxShiftF = {{
    {23, 1}, {24, 2}, {25, 3}, {26, 4}, {28, 5}, {29, 6}, {31, 7}, {32, 8}, {33, 9}, {34, 10},
}};

// Key numbers of the kitty protocol beyond Unicode text.
struct KittyKey {
  int code;
  uint16_t key;
  char character;  // or a character (keypad)
};
constexpr std::array<KittyKey, 28> kKittyKeys = {{
    {57399, 0, '0'}, {57400, 0, '1'}, {57401, 0, '2'}, {57402, 0, '3'}, {57403, 0, '4'},
    {57404, 0, '5'}, {57405, 0, '6'}, {57406, 0, '7'}, {57407, 0, '8'}, {57408, 0, '9'},
    {57409, 0, '.'}, {57410, 0, '/'}, {57411, 0, '*'}, {57412, 0, '-'}, {57413, 0, '+'},
    {57414, kEnter, 0}, {57415, 0, '='}, {57416, 0, ','},
    {57417, kLeft, 0}, {57418, kRight, 0}, {57419, kUp, 0}, {57420, kDown, 0},
    {57421, kPgUp, 0}, {57422, kPgDn, 0}, {57423, kHome, 0}, {57424, kEnd, 0},
    {57425, kIns, 0}, {57426, kDel, 0},
}};

// Modifier keys of the kitty protocol and the flag each holds.
struct KittyModifier {
  int code;
  uint16_t flag;
};
constexpr std::array<KittyModifier, 6> kKittyModifiers = {{
    {57441, kShiftLeft}, {57442, kCtrl}, {57443, kAlt},
    {57447, kShiftRight}, {57448, kCtrl}, {57449, kAlt},
}};

// Control bytes to keys: everything not listed is Ctrl+letter.
struct ControlByte {
  uint8_t byte;
  uint16_t key;
  uint16_t shift;
};
constexpr std::array<ControlByte, 6> kControlBytes = {{
    {0x00, kCtrlAt, kCtrl},
    {0x08, kBackspace, kCtrl},  // terminals send Ctrl+Backspace as BS
    {0x09, kTab, 0},
    {0x0A, kCtrlEnter, kCtrl},
    {0x0D, kEnter, 0},
    {0x7F, kBackspace, 0},
}};

int Utf8Length(uint8_t lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

char32_t DecodeUtf8(std::string_view s) {
  const auto b = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  switch (s.size()) {
    case 1: return b(0);
    case 2: return ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
    case 3: return ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    default:
      return ((b(0) & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) |
             (b(3) & 0x3Fu);
  }
}

// Text as Unicode; a byte that begins no character, or a character cut
// short, is U+FFFD.
std::u32string DecodeUtf8Text(std::string_view bytes) {
  std::u32string text;
  size_t i = 0;
  while (i < bytes.size()) {
    const int len = Utf8Length(static_cast<uint8_t>(bytes[i]));
    bool whole = len > 0 && i + static_cast<size_t>(len) <= bytes.size();
    for (int k = 1; whole && k < len; ++k) {
      whole = (static_cast<uint8_t>(bytes[i + static_cast<size_t>(k)]) & 0xC0) == 0x80;
    }
    if (!whole) {
      text.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    text.push_back(DecodeUtf8(bytes.substr(i, static_cast<size_t>(len))));
    i += static_cast<size_t>(len);
  }
  return text;
}

// A digit or point of the main row never carries Shift: with Shift held
// the keypad's digits are the cursor keys, and a terminal that names the
// unshifted key alone must not turn Shift+1 into End.
uint16_t MainRowShift(char32_t ch, uint16_t shift) {
  const bool digit = (ch >= '0' && ch <= '9') || ch == '.';
  return digit ? static_cast<uint16_t>(shift & ~kShiftEither) : shift;
}

}  // namespace

// A parsed CSI sequence: prefix ('<', '?', '>' or 0), parameters with their
// colon-separated sub-parameters, final byte.
struct KeyDecoder::Sequence {
  char prefix = 0;
  char final = 0;
  std::vector<std::vector<int>> params;

  int Param(size_t i, int fallback) const {
    if (i >= params.size() || params[i].empty() || params[i][0] < 0) return fallback;
    return params[i][0];
  }
  int Sub(size_t i, size_t j, int fallback) const {
    if (i >= params.size() || j >= params[i].size() || params[i][j] < 0) return fallback;
    return params[i][j];
  }
};

TerminalFamily FamilyOfTerm(std::string_view term) {
  return term == "linux" ? TerminalFamily::Linux : TerminalFamily::Xterm;
}

void KeyDecoder::Feed(std::string_view bytes, std::vector<InputItem>& out) {
  buffer_.append(bytes);
  Decode(false, out);
}

void KeyDecoder::Flush(std::vector<InputItem>& out) {
  Decode(true, out);
  buffer_.clear();
}

void KeyDecoder::Decode(bool final, std::vector<InputItem>& out) {
  size_t pos = 0;
  while (pos < buffer_.size() || (final && pasting_)) {
    const std::string_view rest = std::string_view(buffer_).substr(pos);
    if (pasting_) {
      const size_t used = TakePaste(rest, final, out);
      if (used == 0 && pasting_) break;
      pos += used;
      continue;
    }
    size_t used = 0;
    if (DecodeOne(rest, used, out, final) == Result::NeedMore) break;
    pos += used;
  }
  buffer_.erase(0, pos);
}

size_t KeyDecoder::TakePaste(std::string_view in, bool final, std::vector<InputItem>& out) {
  const size_t end = in.find(kPasteEnd);
  size_t taken = end == std::string_view::npos ? in.size() : end;
  if (end == std::string_view::npos && !final) {
    // The end mark may be cut short: hold back what could begin it.
    for (size_t keep = std::min(in.size(), kPasteEnd.size() - 1); keep > 0; --keep) {
      if (kPasteEnd.starts_with(in.substr(in.size() - keep))) {
        taken = in.size() - keep;
        break;
      }
    }
  }
  if (paste_.size() + taken > kPasteLimitBytes) {
    pasteTooLong_ = true;
    paste_.clear();
  }
  if (!pasteTooLong_) paste_.append(in.substr(0, taken));
  if (end != std::string_view::npos) {
    EndPaste(out);
    return end + kPasteEnd.size();
  }
  if (final) EndPaste(out);
  return taken;
}

void KeyDecoder::EndPaste(std::vector<InputItem>& out) {
  pasting_ = false;
  if (pasteTooLong_) {
    out.push_back(InputItem::MakePasteTooLong());
  } else {
    out.push_back(InputItem::MakePaste(DecodeUtf8Text(paste_)));
  }
  paste_.clear();
  pasteTooLong_ = false;
}

void KeyDecoder::EmitKey(uint16_t key, uint16_t shift, std::vector<InputItem>& out) {
  // Without the kitty protocol Alt never arrives alone: report it pressed
  // around the key, as a PC keyboard would, so the menu bar opens on it.
  const bool wrapAlt = !kittyActive_ && (shift & kAlt);
  if (wrapAlt) out.push_back(InputItem::MakeShift(shift));
  out.push_back(InputItem::MakeKey(key, shift));
  if (wrapAlt) out.push_back(InputItem::MakeShift(0));
}

void KeyDecoder::EmitCharacter(char32_t ch, uint16_t shift, std::vector<InputItem>& out) {
  if (ch < 0x80) {
    const auto byte = static_cast<uint8_t>(ch);
    for (const ControlByte& c : kControlBytes) {
      if (c.byte != byte) continue;
      if (shift & kAlt) {
        if (byte == 0x7F || byte == 0x08) return EmitKey(kAltBackspace, shift, out);
        if (byte == 0x0D) return EmitKey(kAltEnter, shift, out);
        if (byte == 0x09) return EmitKey(kAltTab, shift, out);
      }
      // Enter and Tab with modifiers, as CSI u and modifyOtherKeys report them.
      if (byte == 0x0D && (shift & kCtrl)) return EmitKey(kCtrlEnter, shift, out);
      if (byte == 0x09 && (shift & kShiftEither)) return EmitKey(kShiftTab, shift, out);
      if (byte == 0x09 && (shift & kCtrl)) return EmitKey(kCtrlTab, shift, out);
      return EmitKey(c.key, static_cast<uint16_t>(shift | c.shift), out);
    }
    if (byte == 0x1B) return EmitKey(shift & kAlt ? kAltEsc : kEsc, shift, out);
    if (byte < 0x20) return EmitKey(byte, static_cast<uint16_t>(shift | kCtrl), out);
    if ((shift & kCtrl) && !(shift & kAlt)) {
      // Ctrl with a letter reported as the letter (CSI u, modifyOtherKeys).
      if (byte >= 'a' && byte <= 'z') return EmitKey(static_cast<uint16_t>(byte - 'a' + 1), shift, out);
      if (byte >= 'A' && byte <= 'Z') return EmitKey(static_cast<uint16_t>(byte - 'A' + 1), shift, out);
    }
    if (shift & kAlt) {
      const uint16_t alt = AltCharacter(byte);
      if (alt != 0) return EmitKey(alt, shift, out);
    }
    return EmitKey(byte, shift, out);
  }
  // A character the code page lacks cannot be typed into Jovix's text; nor
  // can one whose code is a control byte there (an arrow, a heart), which
  // would arrive as Esc or a Ctrl key.
  const int cp = platform::UnicodeToCp437(ch);
  if (cp >= 0x20 && cp != 0x7F) EmitKey(static_cast<uint16_t>(cp), shift, out);
}

KeyDecoder::Result KeyDecoder::DecodeOne(std::string_view in, size_t& used,
                                         std::vector<InputItem>& out, bool final) {
  const auto b0 = static_cast<uint8_t>(in[0]);
  if (b0 == kEscByte) {
    if (in.size() == 1) {
      if (!final) return Result::NeedMore;
      used = 1;
      EmitKey(kEsc, 0, out);
      return Result::Done;
    }
    const char b1 = in[1];
    if (final && in.size() == 2 && (b1 == '[' || b1 == 'O' || b1 == 'P')) {
      // Nothing followed in time: Alt with that key, not a sequence.
      used = 2;
      EmitCharacter(static_cast<uint8_t>(b1), kAlt, out);
      return Result::Done;
    }
    if (b1 == '[') {
      if (DecodeCsi(in, used, out) == Result::Done) return Result::Done;
      if (!final) return Result::NeedMore;
    } else if (b1 == 'O') {
      if (DecodeSs3(in, used, out) == Result::Done) return Result::Done;
      if (!final) return Result::NeedMore;
    } else if (b1 == 'P' && expectingReplies_) {
      // DCS reply (the terminal's name): skip to the string terminator.
      const size_t st = in.substr(0, kLongestSequence).find("\x1b\\", 2);
      if (st != std::string_view::npos) {
        used = st + 2;
        return Result::Done;
      }
      if (!final && in.size() < kLongestSequence) return Result::NeedMore;
    } else if (b1 != kEscByte) {
      // Alt with a key: Esc followed by the key's bytes.
      const int len = Utf8Length(static_cast<uint8_t>(b1));
      if (len == 0) {
        used = 2;
        return Result::Done;
      }
      if (in.size() < static_cast<size_t>(1 + len)) {
        if (!final) return Result::NeedMore;
      } else {
        used = static_cast<size_t>(1 + len);
        EmitCharacter(DecodeUtf8(in.substr(1, static_cast<size_t>(len))), kAlt, out);
        return Result::Done;
      }
    }
    // A sequence that never completed, or Esc Esc: the first Esc is a key.
    used = 1;
    EmitKey(kEsc, 0, out);
    return Result::Done;
  }
  const int len = Utf8Length(b0);
  if (len == 0) {
    used = 1;  // a stray continuation byte
    return Result::Done;
  }
  if (in.size() < static_cast<size_t>(len)) {
    if (!final) return Result::NeedMore;
    used = in.size();
    return Result::Done;
  }
  used = static_cast<size_t>(len);
  EmitCharacter(DecodeUtf8(in.substr(0, used)), 0, out);
  return Result::Done;
}

KeyDecoder::Result KeyDecoder::DecodeCsi(std::string_view in, size_t& used,
                                         std::vector<InputItem>& out) {
  size_t i = 2;
  if (family_ == TerminalFamily::Linux && i < in.size() && in[i] == '[') {
    // Linux console F1-F5: CSI [ A to CSI [ E.
    if (in.size() < 4) return Result::NeedMore;
    used = 4;
    if (in[3] >= 'A' && in[3] <= 'E') EmitKey(FunctionKey(in[3] - 'A' + 1, 0), 0, out);
    return Result::Done;
  }
  if (i < in.size() && in[i] == 'M') {
    // A mouse report in the old X10 form (terminals without SGR reports):
    // three bytes follow, each offset by 32; a release names no button.
    if (in.size() < 6) return Result::NeedMore;
    used = 6;
    const int b = static_cast<uint8_t>(in[3]) - 32;
    MouseReport(b, static_cast<uint8_t>(in[5]) - 33, static_cast<uint8_t>(in[4]) - 33,
                (b & 3) == 3 && !(b & 32), out);
    return Result::Done;
  }
  Sequence seq;
  if (i < in.size() && (in[i] == '<' || in[i] == '?' || in[i] == '>' || in[i] == '=')) {
    seq.prefix = in[i++];
  }
  seq.params.emplace_back();
  int number = -1;
  for (; i < in.size(); ++i) {
    const auto c = static_cast<unsigned char>(in[i]);
    if (i + 1 >= kLongestSequence) return EscAlone(used, out);  // too long to be one of ours
    if (c >= '0' && c <= '9') {
      number = (number < 0 ? 0 : number) * 10 + (c - '0');
      if (number > 0xFFFFF) number = 0xFFFFF;
    } else if (c == ':' || c == ';') {
      seq.params.back().push_back(number);
      number = -1;
      if (c == ';') seq.params.emplace_back();
    } else if (c >= 0x20 && c <= 0x2F) {
      continue;  // intermediate bytes: none of ours use them
    } else if (c >= 0x40 && c <= 0x7E) {
      seq.params.back().push_back(number);
      seq.final = static_cast<char>(c);
      used = i + 1;
      if (seq.prefix == '<') {
        if (seq.final == 'M' || seq.final == 'm') Mouse(seq, out);
      } else if (seq.prefix == '?') {
        if (seq.final == 'u') kittyFlags_ = seq.Param(0, 0);
        if (seq.final == 'c') deviceAttributes_ = true;
      } else if (seq.prefix == 0) {
        if (seq.final == '~' && seq.params.size() == 1 && seq.Param(0, 0) == kPasteStart) {
          pasting_ = true;
        } else if (seq.final == 'u') {
          CsiU(seq, out);
        } else {
          CsiKey(seq, out);
        }
      }
      return Result::Done;
    } else {
      return EscAlone(used, out);  // not a sequence after all
    }
  }
  return Result::NeedMore;
}

KeyDecoder::Result KeyDecoder::EscAlone(size_t& used, std::vector<InputItem>& out) {
  // The Esc is a key; what followed it is read as typed.
  used = 1;
  EmitKey(kEsc, 0, out);
  return Result::Done;
}

KeyDecoder::Result KeyDecoder::DecodeSs3(std::string_view in, size_t& used,
                                         std::vector<InputItem>& out) {
  // SS3 [modifier] final: F1-F4 and the cursor keys in keypad-transmit mode.
  size_t i = 2;
  int modifier = 1;
  while (i < in.size() && in[i] >= '0' && in[i] <= '9') {
    if (i + 1 >= kLongestSequence) return EscAlone(used, out);  // too long to be one of ours
    modifier = in[i] - '0';
    ++i;
  }
  if (i >= in.size()) return Result::NeedMore;
  used = i + 1;
  Sequence seq;
  seq.final = in[i];
  seq.params = {{1}, {modifier}};
  CsiKey(seq, out);
  return Result::Done;
}

void KeyDecoder::CsiKey(const Sequence& seq, std::vector<InputItem>& out) {
  const int eventType = seq.Sub(1, 1, 1);
  if (eventType == 3) return;  // a key release (kitty): only presses count
  uint16_t shift = ShiftOfModifier(seq.Param(1, 1));
  if (seq.final == 'Z') return EmitKey(kShiftTab, static_cast<uint16_t>(shift | kShiftLeft), out);
  int function = 0;
  uint16_t key = 0;
  if (seq.final == '~') {
    const int n = seq.Param(0, 0);
    if (n == 27) {
      // xterm modifyOtherKeys: CSI 27 ; modifier ; code ~
      const auto ch = static_cast<char32_t>(seq.Param(2, 0));
      return EmitCharacter(ch, MainRowShift(ch, ShiftOfModifier(seq.Param(1, 1))), out);
    }
    if (family_ == TerminalFamily::Linux) {
      for (const LinuxShiftF& f : kLinuxShiftF) {
        if (f.number == n) {
          function = f.function;
          shift |= kShiftLeft;
        }
      }
    }
    if (function == 0) {
      for (const TildeKey& t : kTildeKeys) {
        if (t.number != n) continue;
        key = t.key;
        function = t.function;
      }
    }
    if (function == 0 && key == 0) {
      // Shift+F3..F10 of terminals without modifier parameters (rxvt).
      for (const LinuxShiftF& f : kLinuxShiftF) {
        if (f.number == n && f.function > 2) {
          function = f.function;
          shift |= kShiftLeft;
        }
      }
    }
  } else {
    for (const FinalKey& f : kFinalKeys) {
      if (f.final == seq.final) {
        key = f.key;
        function = f.function;
      }
    }
  }
  if (function != 0) {
    if (function == 10 && shift == 0 && !kittyActive_) {
      // F10 is the Alt tap where Alt alone cannot be reported.
      out.push_back(InputItem::MakeShift(kAlt));
      out.push_back(InputItem::MakeShift(0));
      return;
    }
    return EmitKey(FunctionKey(function, shift), shift, out);
  }
  if (key != 0) EmitKey(ModifiedEditingKey(key, shift), shift, out);
}

void KeyDecoder::CsiU(const Sequence& seq, std::vector<InputItem>& out) {
  // CSI code[:shifted[:base]] ; modifier[:event] ; text u
  const int code = seq.Param(0, 0);
  const int eventType = seq.Sub(1, 1, 1);
  uint16_t shift = ShiftOfModifier(seq.Param(1, 1));
  for (const KittyModifier& m : kKittyModifiers) {
    if (m.code != code) continue;
    const uint16_t before = kittyShift_;
    if (eventType == 3) {
      kittyShift_ = static_cast<uint16_t>(kittyShift_ & ~m.flag);
    } else {
      kittyShift_ = static_cast<uint16_t>(kittyShift_ | m.flag);
    }
    if (kittyShift_ != before) out.push_back(InputItem::MakeShift(kittyShift_));
    return;
  }
  if (eventType == 3) return;
  for (const KittyKey& k : kKittyKeys) {
    if (k.code != code) continue;
    if (k.character != 0) return EmitCharacter(static_cast<char32_t>(k.character), shift, out);
    if (k.key == kEnter) return EmitCharacter(0x0D, shift, out);
    return EmitKey(ModifiedEditingKey(k.key, shift), shift, out);
  }
  if (code >= 57344 && code <= 63743) return;  // other functional keys: none of ours
  // The text the key produces, when the terminal reports it.
  if (seq.params.size() > 2 && !seq.params[2].empty() && seq.params[2][0] > 0) {
    for (int cp : seq.params[2]) {
      if (cp > 0) EmitCharacter(static_cast<char32_t>(cp), shift, out);
    }
    return;
  }
  auto ch = static_cast<char32_t>(code);
  if (shift & kShiftEither) {
    const int shifted = seq.Sub(0, 1, 0);
    if (shifted > 0) {
      ch = static_cast<char32_t>(shifted);
    } else if (ch >= 'a' && ch <= 'z') {
      ch = ch - 'a' + 'A';
    }
  }
  EmitCharacter(ch, MainRowShift(ch, shift), out);
}

void KeyDecoder::Mouse(const Sequence& seq, std::vector<InputItem>& out) {
  // SGR: CSI < button ; column ; row M (press, motion) or m (release).
  MouseReport(seq.Param(0, 0), seq.Param(2, 1) - 1, seq.Param(1, 1) - 1, seq.final == 'm', out);
}

void KeyDecoder::MouseReport(int b, int row, int column, bool release, std::vector<InputItem>& out) {
  uint16_t shift = 0;
  if (b & 4) shift |= kShiftLeft;
  if (b & 8) shift |= kAlt;
  if (b & 16) shift |= kCtrl;
  if (b & 64) {
    // The wheel: buttons 64 and 65 turn it up and down, 66 and 67 tilt it
    // (nothing scrolls sideways); it reports no release.
    if (!release && (b & 3) < 2) {
      out.push_back(InputItem::MakeWheel(row < 0 ? 0 : row, column < 0 ? 0 : column, (b & 1) ? 1 : -1, shift));
    }
    return;
  }
  static constexpr std::array<uint8_t, 4> kBit = {kLeftButton, kMiddleButton, kRightButton, 0};
  const uint8_t bit = kBit[static_cast<size_t>(b & 3)];
  if (!(b & 32)) {
    if (!release) {
      buttons_ = static_cast<uint8_t>(buttons_ | bit);
    } else {
      buttons_ = bit == 0 ? 0 : static_cast<uint8_t>(buttons_ & ~bit);
    }
  }
  out.push_back(InputItem::MakeMouse(row < 0 ? 0 : row, column < 0 ? 0 : column, buttons_, shift));
}

}  // namespace jov::console
