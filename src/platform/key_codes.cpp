/*
 * Converts between plain keys and the codes they have with Alt, Ctrl or Shift. Function keys are
 * computed from the first code of a row, editing keys are looked up because their codes keep no
 * common distance, and Alt with a letter goes through one scan code table, read in both
 * directions. When several flags are set, Alt wins over Ctrl and Ctrl over Shift.
 */
#include "platform/key_codes.h"

#include <array>
#include <cstddef>

namespace jov::keys {
namespace {

// Scan codes of the letter keys, A to Z.
constexpr std::array<uint8_t, 26> kLetterScan = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

struct EditingKey {
  uint16_t plain;
  uint16_t ctrl;
  uint16_t alt;
};
constexpr std::array<EditingKey, 10> kEditingKeys = {{
    {kHome, kCtrlHome, kAltHome},
    {kUp, kCtrlUp, kAltUp},
    {kPgUp, kCtrlPgUp, kAltPgUp},
    {kLeft, kCtrlLeft, kAltLeft},
    {kRight, kCtrlRight, kAltRight},
    {kEnd, kCtrlEnd, kAltEnd},
    {kDown, kCtrlDown, kAltDown},
    {kPgDn, kCtrlPgDn, kAltPgDn},
    {kIns, kCtrlIns, kAltIns},
    {kDel, kCtrlDel, kAltDel},
}};

}  // namespace

uint16_t FunctionKey(int n, uint16_t shift) {
  if (n < 1 || n > 12) return 0;
  const bool alt = shift & kAlt;
  const bool ctrl = shift & kCtrl;
  const bool sh = shift & kShiftEither;
  // F11 and F12 do not follow on from F10 (0x4400, then 0x8500), so they have rows of their own:
  // Ctrl+F12 is 0x8900 + 0x100 = 0x8A00.
  if (n >= 11) {
    const int i = n - 11;
    if (alt) return static_cast<uint16_t>(kAltF11 + i * 0x100);
    if (ctrl) return static_cast<uint16_t>(kCtrlF11 + i * 0x100);
    if (sh) return static_cast<uint16_t>(kShiftF11 + i * 0x100);
    return static_cast<uint16_t>(kF11 + i * 0x100);
  }
  const int i = n - 1;
  if (alt) return static_cast<uint16_t>(kAltF1 + i * 0x100);
  if (ctrl) return static_cast<uint16_t>(kCtrlF1 + i * 0x100);
  if (sh) return static_cast<uint16_t>(kShiftF1 + i * 0x100);
  return static_cast<uint16_t>(kF1 + i * 0x100);
}

uint16_t ModifiedEditingKey(uint16_t plain, uint16_t shift) {
  for (const EditingKey& k : kEditingKeys) {
    if (k.plain != plain) continue;
    if (shift & kAlt) return k.alt;
    if (shift & kCtrl) return k.ctrl;
    return k.plain;  // Shift travels in the flags, as the BIOS gives it
  }
  // A key outside the table comes back unchanged, whatever the flags.
  return plain;
}

uint16_t AltCharacter(uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') ch = static_cast<uint8_t>(ch - 'a' + 'A');
  if (ch >= 'A' && ch <= 'Z') return Extended(kLetterScan[ch - 'A']);
  // '1' to '9' run from 0x78 to 0x80, and '0' follows '9' as on the keyboard: '3' gives 0x7A00.
  if (ch >= '1' && ch <= '9') return Extended(static_cast<uint8_t>(0x78 + (ch - '1')));
  if (ch == '0') return Extended(0x81);
  if (ch == '-') return Extended(0x82);
  if (ch == '=') return Extended(0x83);
  return 0;
}

uint8_t LetterOfAltKey(uint16_t key) {
  // A low byte other than zero marks an ordinary character. 0x1E00 passes and gives 'A'; 0x7800
  // (Alt+1) passes too but matches no letter.
  if (key & 0xFF) return 0;
  const uint8_t scan = static_cast<uint8_t>(key >> 8);
  for (size_t i = 0; i < kLetterScan.size(); ++i) {
    if (kLetterScan[i] == scan) return static_cast<uint8_t>('A' + i);
  }
  return 0;
}

}  // namespace jov::keys
