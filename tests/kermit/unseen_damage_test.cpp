// Damage that Kermit's one-character check cannot see: two characters of a
// packet changed so that their sum stays the same, as a noisy line does now
// and then. The packets that carry that check only (Send-Init, I, their
// answers, and a command with its answer between two Kermits that name
// checked commands) must not let it change what arrives.

#include <gtest/gtest.h>

#include <string>

#include "kermit/engine_pair.h"
#include "kermit/packet.h"

namespace jov::kermit {
namespace {

using testing::Pair;
using testing::SameBytes;
using testing::SampleFile;

// Sets the DATA character at `at` to `to` and moves another DATA character
// the other way by as much: the sum of the packet, all that check 1 sees,
// stays the same.
void ChangeUnseen(std::vector<uint8_t>& packet, size_t at, uint8_t to) {
  constexpr size_t kData = 4;  // MARK LEN SEQ TYPE
  const int delta = int{to} - int{packet[kData + at]};
  for (size_t k = kData; k + 2 < packet.size(); ++k) {  // up to the check and EOL
    const int moved = int{packet[k]} - delta;
    if (k == kData + at || moved < 32 || moved > 126) continue;
    packet[kData + at] = to;
    packet[k] = static_cast<uint8_t>(moved);
    return;
  }
  ADD_FAILURE() << "no character to balance the change";
}

struct DamageCase {
  const char* what;
  enum Operation : uint8_t { HostCommand, Send, Get } operation;
  bool fromClient;  // the damaged packet goes from the client to the server
  char type;        // a packet of this type in that direction is damaged,
  int skip;         // after this many others
  size_t at;        // the DATA character changed
  char to;
  friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.what; }
};

class KermitUnseenDamage : public ::testing::TestWithParam<DamageCase> {
 protected:
  static Settings Calculator() {
    Settings s;
    s.blockCheck = 3;
    return s;
  }
  KermitUnseenDamage() : p(Calculator(), Calculator()) {}
  Pair p;
};

TEST_P(KermitUnseenDamage, WhatArrivesIsWhatWasSent) {
  const DamageCase& c = GetParam();
  std::vector<std::string> commands;
  p.serverHost.onCommand = [&](std::string_view cmd, std::string& reply, std::string&) {
    commands.emplace_back(cmd);
    reply = "1: 3";
    return Status::Ok;
  };
  bool damaged = false;
  int seen = 0;
  p.line.SetFault([&](bool fromA, uint32_t, std::vector<uint8_t>& packet) {
    if (!damaged && fromA == c.fromClient && packet.size() > 6 && packet[3] == static_cast<uint8_t>(c.type) &&
        seen++ == c.skip) {
      damaged = true;
      ChangeUnseen(packet, c.at, static_cast<uint8_t>(c.to));
    }
    return Loopback::Fault::None;
  });
  const std::string file = SampleFile(3000);
  switch (c.operation) {
    case DamageCase::HostCommand:
      ASSERT_EQ(p.a.StartHostCommand("'xFxD' PURGE", p.line.now()), Status::Ok);
      break;
    case DamageCase::Send:
      p.clientHost.outgoing = file;
      ASSERT_EQ(p.a.StartSend("A", p.line.now()), Status::Ok);
      break;
    case DamageCase::Get:
      p.serverHost.files["A"] = file;
      ASSERT_EQ(p.a.StartGet("A", p.line.now()), Status::Ok);
      break;
  }
  ASSERT_EQ(p.Run(), Status::Ok);
  ASSERT_TRUE(damaged) << "no packet of type " << c.type;
  ASSERT_EQ(p.a.outcome().status, Status::Ok) << p.a.outcome().message;
  switch (c.operation) {
    case DamageCase::HostCommand:
      ASSERT_FALSE(commands.empty());
      for (const std::string& cmd : commands) EXPECT_EQ(cmd, "'xFxD' PURGE");
      EXPECT_EQ(p.clientHost.texts, std::vector<std::string>{"1: 3"});
      break;
    case DamageCase::Send:
      EXPECT_TRUE(SameBytes(p.serverHost.received["A"], file));
      EXPECT_EQ(p.a.progress().blockCheck, 3);
      break;
    case DamageCase::Get:
      EXPECT_TRUE(SameBytes(p.clientHost.received["A"], file));
      EXPECT_EQ(p.a.progress().blockCheck, 3);
      break;
  }
}

// Send-Init DATA: MAXL TIME NPAD PADC EOL QCTL(5) QBIN(6) CHKT(7) REPT(8).
INSTANTIATE_TEST_SUITE_P(
    Packets, KermitUnseenDamage,
    ::testing::Values(DamageCase{"ANameInAHostCommand", DamageCase::HostCommand, true, 'C', 0, 4, 'd'},
                      DamageCase{"TheAnswerToAHostCommand", DamageCase::HostCommand, false, 'Y', 1, 3, '4'},
                      DamageCase{"TheBlockCheckOfAnI", DamageCase::HostCommand, true, 'I', 0, 7, '2'},
                      DamageCase{"ASendInitsRepeatPrefix", DamageCase::Send, true, 'S', 0, 8, '}'},
                      DamageCase{"ASendInitsControlPrefix", DamageCase::Send, true, 'S', 0, 5, '!'},
                      DamageCase{"ASendInitsBlockCheck", DamageCase::Send, true, 'S', 0, 7, '2'},
                      DamageCase{"TheRepeatPrefixOfItsAnswer", DamageCase::Send, false, 'Y', 0, 8, '}'},
                      DamageCase{"TheEighthBitPrefixOfItsAnswer", DamageCase::Send, false, 'Y', 0, 6, 'n'},
                      DamageCase{"TheBlockCheckOfItsAnswer", DamageCase::Send, false, 'Y', 0, 7, '1'},
                      DamageCase{"AGetsSendInit", DamageCase::Get, false, 'S', 0, 8, '}'},
                      DamageCase{"AGetsControlPrefix", DamageCase::Get, false, 'S', 0, 5, '!'}),
    [](const auto& param) { return std::string(param.param.what); });

}  // namespace
}  // namespace jov::kermit
