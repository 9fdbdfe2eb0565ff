#include "kermit/packet.h"

#include <gtest/gtest.h>

#include <string>

namespace jov::kermit {
namespace {

std::span<const uint8_t> Bytes(std::string_view s) {
  return std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

std::string Wire(const Packet& p, uint8_t check) {
  std::vector<uint8_t> out;
  WireFormat f;
  f.checkType = check;
  EXPECT_EQ(EncodePacket(p, f, out), Status::Ok);
  return std::string(out.begin(), out.end());
}

Packet Make(uint8_t seq, uint8_t type, std::string_view data) {
  Packet p;
  p.seq = seq;
  p.type = type;
  p.data.assign(data.begin(), data.end());
  return p;
}

TEST(KermitChecks, KnownValues) {
  EXPECT_EQ(Crc16(Bytes("123456789")), 0x2189);
  EXPECT_EQ(Crc16(Bytes("")), 0);
  // Sum 156 folds its two top bits back in: (156 + 2) & 63 = 30.
  EXPECT_EQ(Check1(Bytes("# Y")), 30);
  EXPECT_EQ(Check2(Bytes("# Y")), 156);
  // Check 2 keeps twelve bits of a long sum.
  EXPECT_EQ(Check2(Bytes(std::string(40, '~'))), (40 * 126) & 07777);
}

// Packets as C-Kermit writes them (seen on the line in the interop tests).
TEST(KermitPackets, EncodesKnownPackets) {
  EXPECT_EQ(Wire(Make(0, 'Y', ""), 1), "\x01# Y>\r");
  EXPECT_EQ(Wire(Make(2, 'N', ""), 3), "\x01%\"N(%_\r");
  EXPECT_EQ(Wire(Make(1, 'F', "F0.TXT"), 3), "\x01+!FF0.TXT/\"/\r");
  // An N for seq 5, check 3: LEN counts SEQ TYPE and three check characters.
  const std::string n5 = Wire(Make(5, 'N', ""), 3);
  ASSERT_EQ(n5.size(), 1 + 1 + 2 + 3 + 1u);
  EXPECT_EQ(n5.substr(0, 4), "\x01%%N");
  const uint16_t crc = Crc16(Bytes("%%N"));
  EXPECT_EQ(n5.substr(4, 3), std::string({char(ToChar((crc >> 12) & 15)), char(ToChar((crc >> 6) & 63)),
                                          char(ToChar(crc & 63))}));
}

TEST(KermitPackets, RoundTripsEveryCheckAndLength) {
  for (uint8_t check = 1; check <= 3; ++check) {
    for (size_t len : {size_t{0}, size_t{1}, size_t{88}, size_t{89}, size_t{91}, size_t{92}, size_t{500},
                       kMaxDataLength}) {
      std::string data(len, 'a');
      for (size_t i = 0; i < len; ++i) data[i] = static_cast<char>(33 + (i * 7) % 90);
      const std::string wire = Wire(Make(63, 'D', data), check);
      ASSERT_EQ(wire.front(), '\x01');
      ASSERT_EQ(wire.back(), '\r');
      Packet back;
      ASSERT_EQ(DecodePacket(Bytes(wire).subspan(1, wire.size() - 2), check, back), Status::Ok)
          << "check " << int(check) << " length " << len;
      EXPECT_EQ(back.seq, 63);
      EXPECT_EQ(back.type, 'D');
      EXPECT_EQ(std::string(back.data.begin(), back.data.end()), data);
      // Basic packets up to LEN 94, long ones (LEN blank) beyond.
      EXPECT_EQ(wire[1] == ' ', 2 + len + (check == 2 ? 2 : check == 3 ? 3 : 1) > 94);
    }
  }
}

TEST(KermitPackets, TakesTheLengthCKermitFillsMaxl94To) {
  // LEN 95 (DEL) as C-Kermit sends it when told MAXL 94.
  std::string frame = "\x7f\"D" + std::string(90, 'x');
  const uint16_t crc = Crc16(Bytes(frame));
  frame += {char(ToChar((crc >> 12) & 15)), char(ToChar((crc >> 6) & 63)), char(ToChar(crc & 63))};
  Framer framer;
  bool done = false;
  framer.Feed(kMark);
  for (char c : frame) done = framer.Feed(static_cast<uint8_t>(c));
  ASSERT_TRUE(done);
  Packet p;
  ASSERT_EQ(DecodePacket(framer.frame(), 3, p), Status::Ok);
  EXPECT_EQ(p.data.size(), 90u);
}

TEST(KermitPackets, RefusesWhatCannotBeSent) {
  std::vector<uint8_t> out;
  EXPECT_EQ(EncodePacket(Make(64, 'D', ""), WireFormat{}, out), Status::BadArgument);
  EXPECT_EQ(EncodePacket(Make(0, 'D', std::string(kMaxDataLength + 1, 'x')), WireFormat{}, out),
            Status::BadArgument);
  EXPECT_TRUE(out.empty());
}

TEST(KermitPackets, RejectsDamage) {
  const std::string good = Wire(Make(3, 'D', "hello there"), 3);
  const std::string frame = good.substr(1, good.size() - 2);
  Packet p;
  ASSERT_EQ(DecodePacket(Bytes(frame), 3, p), Status::Ok);
  // Every single-bit change of a printable character is caught by the CRC.
  for (size_t i = 0; i < frame.size(); ++i) {
    for (int bit = 0; bit < 7; ++bit) {
      std::string bad = frame;
      bad[i] = static_cast<char>(bad[i] ^ (1 << bit));
      EXPECT_EQ(DecodePacket(Bytes(bad), 3, p), Status::BadPacket) << "byte " << i << " bit " << bit;
    }
  }
  EXPECT_EQ(DecodePacket(Bytes(frame.substr(0, frame.size() - 1)), 3, p), Status::BadPacket);  // cut short
  EXPECT_EQ(DecodePacket(Bytes(frame), 1, p), Status::BadPacket);  // read with the wrong check
  EXPECT_EQ(DecodePacket(Bytes("\"!"), 1, p), Status::BadPacket);  // LEN too small
  const std::string longOne = Wire(Make(1, 'D', std::string(300, 'q')), 1);
  std::string badHeader = longOne.substr(1, longOne.size() - 2);
  badHeader[3] = static_cast<char>(badHeader[3] + 1);  // extended length, caught by the header check
  EXPECT_EQ(DecodePacket(Bytes(badHeader), 1, p), Status::BadPacket);
}

TEST(KermitFramer, FramesByLengthNotByControls) {
  // C-Kermit leaves harmless control characters bare in DATA: only the
  // length ends a frame, and the check vouches for what is inside.
  std::string bare = Wire(Make(4, 'D', std::string("a\x02b\rc\x85", 6)), 3);
  const std::string longOne = Wire(Make(5, 'D', std::string(300, '\x19')), 2);
  Framer framer;
  std::vector<std::string> frames;
  for (char c : "noise" + Wire(Make(0, 'Y', ""), 1) + "\n\x01garbage" + bare + longOne + "\x01\x7f") {
    if (framer.Feed(static_cast<uint8_t>(c))) frames.emplace_back(framer.frame().begin(), framer.frame().end());
  }
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0], "# Y>");
  Packet p;
  ASSERT_EQ(DecodePacket(Bytes(frames[1]), 3, p), Status::Ok);
  EXPECT_EQ(std::string(p.data.begin(), p.data.end()), std::string("a\x02b\rc\x85", 6));
  ASSERT_EQ(DecodePacket(Bytes(frames[2]), 2, p), Status::Ok);
  EXPECT_EQ(p.data.size(), 300u);
  // A frame claiming more than any packet can hold is dropped at once.
  framer.Feed(kMark);
  for (char c : std::string(" !D~~")) EXPECT_FALSE(framer.Feed(static_cast<uint8_t>(c)));
  for (size_t i = 0; i < kMaxWireLength + 10; ++i) EXPECT_FALSE(framer.Feed('a'));
}

}  // namespace
}  // namespace jov::kermit
