#pragma once
// The input vocabulary from the console device up to the editor: BIOS key
// codes (the character code for an ordinary key, the scan code times 256
// for an extended key), the BIOS shift flags and the mouse buttons.

#include <cstdint>

namespace jov::keys {

// Keyboard shift flags in the BIOS layout.
constexpr uint16_t kShiftRight = 0x01;
constexpr uint16_t kShiftLeft = 0x02;
constexpr uint16_t kShiftEither = kShiftRight | kShiftLeft;
constexpr uint16_t kCtrl = 0x04;
constexpr uint16_t kAlt = 0x08;

// Mouse button bits as the mouse driver reports them.
constexpr uint8_t kLeftButton = 0x01;
constexpr uint8_t kRightButton = 0x02;
constexpr uint8_t kMiddleButton = 0x04;

constexpr uint16_t Extended(uint8_t scan) { return static_cast<uint16_t>(scan << 8); }

constexpr uint16_t kBackspace = 0x08;
constexpr uint16_t kTab = 0x09;
constexpr uint16_t kCtrlEnter = 0x0A;
constexpr uint16_t kEnter = 0x0D;
constexpr uint16_t kEsc = 0x1B;
constexpr uint16_t kCtrlBackspace = 0x7F;

constexpr uint16_t kAltEsc = 0x0100;
constexpr uint16_t kCtrlAt = 0x0300;
constexpr uint16_t kAltBackspace = 0x0E00;
constexpr uint16_t kShiftTab = 0x0F00;
constexpr uint16_t kAltEnter = 0x1C00;

constexpr uint16_t kF1 = 0x3B00;  // F1..F10: 0x3B00..0x4400
constexpr uint16_t kF10 = 0x4400;
constexpr uint16_t kHome = 0x4700;
constexpr uint16_t kUp = 0x4800;
constexpr uint16_t kPgUp = 0x4900;
constexpr uint16_t kLeft = 0x4B00;
constexpr uint16_t kCentre = 0x4C00;
constexpr uint16_t kRight = 0x4D00;
constexpr uint16_t kEnd = 0x4F00;
constexpr uint16_t kDown = 0x5000;
constexpr uint16_t kPgDn = 0x5100;
constexpr uint16_t kIns = 0x5200;
constexpr uint16_t kDel = 0x5300;
constexpr uint16_t kShiftF1 = 0x5400;  // ..0x5D00
constexpr uint16_t kCtrlF1 = 0x5E00;   // ..0x6700
constexpr uint16_t kAltF1 = 0x6800;    // ..0x7100
constexpr uint16_t kCtrlLeft = 0x7300;
constexpr uint16_t kCtrlRight = 0x7400;
constexpr uint16_t kCtrlEnd = 0x7500;
constexpr uint16_t kCtrlPgDn = 0x7600;
constexpr uint16_t kCtrlHome = 0x7700;
constexpr uint16_t kCtrlPgUp = 0x8400;
constexpr uint16_t kF11 = 0x8500;
constexpr uint16_t kF12 = 0x8600;
constexpr uint16_t kShiftF11 = 0x8700;
constexpr uint16_t kShiftF12 = 0x8800;
constexpr uint16_t kCtrlF11 = 0x8900;
constexpr uint16_t kCtrlF12 = 0x8A00;
constexpr uint16_t kAltF11 = 0x8B00;
constexpr uint16_t kAltF12 = 0x8C00;
constexpr uint16_t kCtrlUp = 0x8D00;
constexpr uint16_t kCtrlDown = 0x9100;
constexpr uint16_t kCtrlIns = 0x9200;
constexpr uint16_t kCtrlDel = 0x9300;
constexpr uint16_t kCtrlTab = 0x9400;
constexpr uint16_t kAltHome = 0x9700;
constexpr uint16_t kAltUp = 0x9800;
constexpr uint16_t kAltPgUp = 0x9900;
constexpr uint16_t kAltLeft = 0x9B00;
constexpr uint16_t kAltRight = 0x9D00;
constexpr uint16_t kAltEnd = 0x9F00;
constexpr uint16_t kAltDown = 0xA000;
constexpr uint16_t kAltPgDn = 0xA100;
constexpr uint16_t kAltIns = 0xA200;
constexpr uint16_t kAltDel = 0xA300;
constexpr uint16_t kAltTab = 0xA500;

// Function key n (1 to 12) with the given shift flags.
uint16_t FunctionKey(int n, uint16_t shift);
// A cursor or editing key (Home, Up, PgUp, Left, Right, End, Down, PgDn,
// Ins, Del as their plain codes) with the given shift flags.
uint16_t ModifiedEditingKey(uint16_t plain, uint16_t shift);
// Alt with a letter or digit key (either case); 0 if there is none.
uint16_t AltCharacter(uint8_t ch);
// The letter of an Alt+letter code ('A' to 'Z'), or 0.
uint8_t LetterOfAltKey(uint16_t key);

}  // namespace jov::keys
