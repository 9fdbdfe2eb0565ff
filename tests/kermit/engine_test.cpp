/*
 * Runs Kermit engines through whole exchanges and checks how each side ends. Tests with a Pair
 * start an operation on client a and call Run, which returns once a is done: its status says that
 * the exchange ended, and outcome() says how. Server b keeps serving between operations, so later
 * steps of such a test build on earlier ones. Other tests play the peer by hand: they pass built
 * packets to Receive, read Output, and call ConsumeOutput before the next step so that old packets
 * are not read again.
 */
#include "kermit/engine.h"

#include <gtest/gtest.h>

#include <random>

#include "kermit/engine_pair.h"

namespace jov::kermit {
namespace {

using testing::MemoryHost;
using testing::Pair;
using testing::SameBytes;
using testing::SampleFile;

// One kind of line. Both engines get the same settings, so what they agree on must be exactly
// these values.
struct LineCase {
  const char* what;
  uint8_t check;
  Parity parity;
  uint16_t packetLength;
  uint8_t window;
  friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.what; }
};

class KermitTransfer : public ::testing::TestWithParam<LineCase> {
 protected:
  Settings MakeSettings() const {
    Settings s;
    s.blockCheck = GetParam().check;
    s.parity = GetParam().parity;
    s.maxPacketLength = GetParam().packetLength;
    s.windowSize = GetParam().window;
    return s;
  }
};

// Three operations follow each other on one pair: a send, a get and a finish. That the get works
// at all shows that the server went back to waiting after the send.
TEST_P(KermitTransfer, SendGetAndFinish) {
  Pair p(MakeSettings(), MakeSettings());
  const std::string data = SampleFile(7000);
  p.clientHost.outgoing = data;
  ASSERT_EQ(p.a.StartSend("PROG;1-", p.line.now()), Status::Ok);
  ASSERT_EQ(p.Run(), Status::Ok);
  EXPECT_EQ(p.a.outcome().status, Status::Ok) << p.a.outcome().message;
  EXPECT_TRUE(SameBytes(p.serverHost.received["PROG;1-"], data));
  EXPECT_EQ(p.a.progress().blockCheck, GetParam().check);
  EXPECT_EQ(p.a.progress().window, GetParam().window);
  // Compares two yes-or-no answers: packets longer than 94, the basic limit, must be agreed on
  // exactly when the case asks for them.
  EXPECT_EQ(p.a.progress().maxPacketLength > 94, GetParam().packetLength > 94);
  // Nothing is lost on this line, so any retry would mean a reply that was late or not understood.
  EXPECT_EQ(p.clientHost.retries, 0);

  // Starts 100 bytes into the data, so a get that returned the file sent before would not match.
  p.serverHost.files["BACK"] = data.substr(100);
  ASSERT_EQ(p.a.StartGet("BACK", p.line.now()), Status::Ok);
  ASSERT_EQ(p.Run(), Status::Ok);
  EXPECT_EQ(p.a.outcome().status, Status::Ok) << p.a.outcome().message;
  EXPECT_TRUE(SameBytes(p.clientHost.received["BACK"], data.substr(100)));

  // The server must survive both transfers; only the generic command F ends it, and serverEnd
  // keeps which command did.
  ASSERT_TRUE(p.b.Active());
  ASSERT_EQ(p.a.StartGeneric('F', {}, p.line.now()), Status::Ok);
  ASSERT_EQ(p.Run(), Status::Ok);
  EXPECT_EQ(p.a.outcome().status, Status::Ok);
  EXPECT_FALSE(p.b.Active());
  EXPECT_EQ(p.b.outcome().serverEnd, 'F');
}

// With a parity the eighth bit is not free for data, while SampleFile holds bytes above 127, so
// those cases need eighth-bit prefixes to pass. The last case joins long packets, a full window of
// 31 and a parity.
INSTANTIATE_TEST_SUITE_P(
    Lines, KermitTransfer,
    ::testing::Values(LineCase{"Check1", 1, Parity::None, 94, 1}, LineCase{"Check2", 2, Parity::None, 94, 1},
                      LineCase{"Check3", 3, Parity::None, 94, 1}, LineCase{"EvenParity", 3, Parity::Even, 94, 1},
                      LineCase{"OddParity", 1, Parity::Odd, 94, 1}, LineCase{"MarkParity", 2, Parity::Mark, 94, 1},
                      LineCase{"SpaceParity", 3, Parity::Space, 94, 1},
                      LineCase{"LongPackets", 3, Parity::None, 2000, 1},
                      LineCase{"Windows", 3, Parity::None, 94, 8},
                      LineCase{"LongWindows", 2, Parity::Even, 4096, 31}),
    [](const auto& param) { return std::string(param.param.what); });

TEST(KermitEngine, ParityIsOnTheWireAndStripped) {
  Settings s;
  s.parity = Parity::Mark;
  MemoryHost host;
  Engine e(s, host);
  host.outgoing = "x";
  ASSERT_EQ(e.StartSend("A", 0), Status::Ok);
  // An empty output would make the loop below pass without checking anything.
  ASSERT_FALSE(e.Output().empty());
  // Mark parity sets the top bit of each byte, the packet's framing included.
  for (uint8_t b : e.Output()) EXPECT_TRUE(b & 0x80);
}

// The first pair offers 4096 bytes and 31 packets against 500 and 4, and must settle on a window
// of 4 and a length above 94 but not above 500. The second pair shows that the larger offer alone
// changes nothing.
TEST(KermitEngine, OnlyTheSmallerOfferIsUsed) {
  Settings big;
  big.maxPacketLength = 4096;
  big.windowSize = 31;
  Settings small;
  small.maxPacketLength = 500;
  small.windowSize = 4;
  Pair p(big, small);
  p.clientHost.outgoing = SampleFile(20000);
  ASSERT_EQ(p.a.StartSend("A", p.line.now()), Status::Ok);
  ASSERT_EQ(p.Run(), Status::Ok);
  EXPECT_EQ(p.a.progress().window, 4);
  EXPECT_LE(p.a.progress().maxPacketLength, 500);
  EXPECT_GT(p.a.progress().maxPacketLength, 94);
  EXPECT_TRUE(SameBytes(p.serverHost.received["A"], p.clientHost.outgoing));

  // A side that offers neither keeps both to basic packets, one at a time.
  Pair q(big, Settings{});
  q.clientHost.outgoing = "abc";
  ASSERT_EQ(q.a.StartSend("A", q.line.now()), Status::Ok);
  ASSERT_EQ(q.Run(), Status::Ok);
  EXPECT_EQ(q.a.progress().window, 1);
  EXPECT_LE(q.a.progress().maxPacketLength, 94);
}

TEST(KermitEngine, HostCommandRepliesShortAndLong) {
  Pair p;
  p.serverHost.onCommand = [](std::string_view cmd, std::string& reply, std::string& error) {
    if (cmd == "BAD") {
      error = "Undefined Name";
      return Status::Refused;
    }
    // The long reply does not fit a basic packet even when coded as runs: 3000 L's are 31 runs of
    // 94 and one of 86, 32 times 3 bytes, and CR LF adds 4, so 100 in all. It must still reach the
    // client as one text.
    reply = cmd == "LONG" ? std::string(3000, 'L') + "\r\n" : "1: " + std::string(cmd);
    return Status::Ok;
  };
  ASSERT_EQ(p.a.StartHostCommand("1 2 +", p.line.now()), Status::Ok);
  ASSERT_EQ(p.Run(), Status::Ok);
  EXPECT_EQ(p.a.outcome().status, Status::Ok);
  ASSERT_EQ(p.a.StartHostCommand("LONG", p.line.now()), Status::Ok);
  ASSERT_EQ(p.Run(), Status::Ok);
  EXPECT_EQ(p.a.outcome().status, Status::Ok);
  EXPECT_EQ(p.clientHost.texts, (std::vector<std::string>{"1: 1 2 +", std::string(3000, 'L') + "\r\n"}));
  ASSERT_EQ(p.a.StartHostCommand("BAD", p.line.now()), Status::Ok);
  ASSERT_EQ(p.Run(), Status::Ok);
  // Run gave Ok because the exchange came to its end; the refusal is seen in the outcome, with the
  // server's own words.
  EXPECT_EQ(p.a.outcome().status, Status::PeerError);
  EXPECT_EQ(p.a.outcome().message, "Undefined Name");
  EXPECT_TRUE(p.b.Active()) << "an error leaves the server serving";
}

// Three refusals in a row on one pair: by the server's host at the end of a send, by the server
// for an unknown name, and by the client's own host. After each the next operation must still
// start, so no error may leave either engine stuck.
TEST(KermitEngine, ErrorPacketsEndTransfers) {
  Pair p;
  // The calculator refuses the text at its end.
  p.serverHost.refuseAtEnd = "Invalid Syntax";
  p.clientHost.outgoing = "1 2 +";
  ASSERT_EQ(p.a.StartSend("A", p.line.now()), Status::Ok);
  ASSERT_EQ(p.Run(), Status::Ok);
  EXPECT_EQ(p.a.outcome().status, Status::PeerError);
  EXPECT_EQ(p.a.outcome().message, "Invalid Syntax");
  // The data had all arrived when the host refused it, and still no file may be kept.
  EXPECT_TRUE(p.serverHost.received.empty());
  // A name the server does not have.
  ASSERT_EQ(p.a.StartGet("NONE", p.line.now()), Status::Ok);
  ASSERT_EQ(p.Run(), Status::Ok);
  EXPECT_EQ(p.a.outcome().status, Status::PeerError);
  EXPECT_EQ(p.a.outcome().message, "Undefined Name");
  // Our own sink refusing the file: the server hears an E packet, we fail.
  p.serverHost.files["X"] = "data";
  p.clientHost.refuseOpen = "Cannot create file";
  ASSERT_EQ(p.a.StartGet("X", p.line.now()), Status::Ok);
  ASSERT_EQ(p.Run(), Status::Ok);
  // The client's own refusal is reported as Refused, not as PeerError, which is for errors that
  // came from the other side.
  EXPECT_EQ(p.a.outcome().status, Status::Refused);
  EXPECT_EQ(p.a.outcome().message, "Cannot create file");
  EXPECT_TRUE(p.b.Active());
  EXPECT_EQ(p.b.progress().phase, Phase::ServerIdle);
}

struct FaultCase {
  const char* what;
  Loopback::Fault fault;
  uint32_t every;
  uint8_t window;
  friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.what; }
};

class KermitFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(KermitFaults, FilesArriveIntact) {
  Settings s;
  s.blockCheck = 3;
  s.windowSize = GetParam().window;
  s.maxPacketLength = GetParam().window > 1 ? 1000 : 94;
  Pair p(s, s);
  const FaultCase c = GetParam();
  // Hits the last packet of each group of `every`: with 4 these are numbers 3, 7, 11 and so on, so
  // the opening packets of the first transfer get through. The lambda keeps its own copy of the
  // case.
  p.line.SetFault([c](bool, uint32_t index, std::span<const uint8_t>) {
    return index % c.every == c.every - 1 ? c.fault : Loopback::Fault::None;
  });
  const std::string data = SampleFile(9000);
  p.clientHost.outgoing = data;
  ASSERT_EQ(p.a.StartSend("A", p.line.now()), Status::Ok);
  ASSERT_EQ(p.Run(), Status::Ok);
  ASSERT_EQ(p.a.outcome().status, Status::Ok) << p.a.outcome().message;
  EXPECT_TRUE(SameBytes(p.serverHost.received["A"], data));
  p.serverHost.files["B"] = data;
  ASSERT_EQ(p.a.StartGet("B", p.line.now()), Status::Ok);
  ASSERT_EQ(p.Run(), Status::Ok);
  ASSERT_EQ(p.a.outcome().status, Status::Ok) << p.a.outcome().message;
  EXPECT_TRUE(SameBytes(p.clientHost.received["B"], data));
  // A duplicate loses nothing, so no retry is required there. For a lost or damaged packet either
  // side may be the one that asks again, so the two counts are added.
  if (c.fault != Loopback::Fault::Duplicate) {
    EXPECT_GT(p.clientHost.retries + p.serverHost.retries, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, KermitFaults,
                         ::testing::Values(FaultCase{"Lost", Loopback::Fault::Drop, 4, 1},
                                           FaultCase{"Damaged", Loopback::Fault::Corrupt, 5, 1},
                                           FaultCase{"Duplicated", Loopback::Fault::Duplicate, 3, 1},
                                           FaultCase{"LostInWindow", Loopback::Fault::Drop, 7, 8},
                                           FaultCase{"DamagedInWindow", Loopback::Fault::Corrupt, 6, 8},
                                           FaultCase{"DuplicatedInWindow", Loopback::Fault::Duplicate, 2, 8}),
                         [](const auto& param) { return std::string(param.param.what); });

struct SilentCase {
  const char* what;
  uint16_t retryLimitUnanswered;
  // The smaller of the two limits: with a retryLimit of 3, an unanswered limit of UINT16_MAX gives
  // 3 and one of 1 gives 1.
  uint16_t retries;  // retransmissions before giving up
  friend void PrintTo(const SilentCase& c, std::ostream* os) { *os << c.what; }
};

class KermitSilentPeer : public ::testing::TestWithParam<SilentCase> {};

TEST_P(KermitSilentPeer, GivesUpWhenThePeerNeverAnswers) {
  Settings s;
  s.retryLimit = 3;
  s.timeoutSeconds = 2;
  s.retryLimitUnanswered = GetParam().retryLimitUnanswered;
  // With 3 retries this is 4 waits of 2 seconds, 8000 ms; with none it is the first try alone,
  // 2000 ms.
  const uint64_t waited = (GetParam().retries + 1) * 2000u;  // the first try and each retry
  MemoryHost host, silentHost;
  Engine a(s, host);
  Engine silent(s, silentHost);  // never started: a line with nobody on it
  Loopback line(a, silent);
  host.outgoing = "x";
  ASSERT_EQ(a.StartSend("A", line.now()), Status::Ok);
  uint64_t start = line.now();
  ASSERT_EQ(line.RunUntilADone(60000), Status::Ok);
  EXPECT_EQ(a.outcome().status, Status::TooManyRetries);
  EXPECT_EQ(host.retries, GetParam().retries);
  EXPECT_GE(line.now() - start, waited);
  // Less than one more timeout, so a retry too many fails here: 3 retries must end between 8000
  // and 10000 ms.
  EXPECT_LT(line.now() - start, waited + 2000u);
  // The receiving side gives up the same way.
  ASSERT_EQ(a.StartReceive(line.now()), Status::Ok);
  // The simulated clock runs on from the first operation, so the start is taken again.
  start = line.now();
  ASSERT_EQ(line.RunUntilADone(60000), Status::Ok);
  EXPECT_EQ(a.outcome().status, Status::TooManyRetries);
  EXPECT_GE(line.now() - start, waited);
  EXPECT_LT(line.now() - start, waited + 2000u);
}

INSTANTIATE_TEST_SUITE_P(Lines, KermitSilentPeer,
                         ::testing::Values(SilentCase{"AnyLine", UINT16_MAX, 3},
                                           SilentCase{"LowerThanTheRetryLimit", 1, 1},
                                           SilentCase{"KnownDead", 0, 0}),
                         [](const auto& param) { return std::string(param.param.what); });

TEST(KermitEngine, ASideThatAnswersGetsTheFullRetriesOnALineThoughtDead) {
  // The calculator came to life: once its first packet is in, a packet lost
  // over and over later in the same transfer is still sent again.
  Settings s;
  // No retry at all is allowed until the peer has answered; after that the limit of 5 applies.
  s.retryLimitUnanswered = 0;
  s.retryLimit = 5;
  Pair p(s, Settings{});
  p.clientHost.outgoing = SampleFile(3000);
  p.line.SetFault([](bool fromA, uint32_t index, std::span<const uint8_t>) {
    // A packet sent again takes a new number, so with one packet at a time numbers 3 to 6 are the
    // same packet lost four times. The fifth copy arrives, within the limit of 5 retries.
    return fromA && index >= 3 && index <= 6 ? Loopback::Fault::Drop : Loopback::Fault::None;
  });
  ASSERT_EQ(p.a.StartSend("A", p.line.now()), Status::Ok);
  ASSERT_EQ(p.Run(), Status::Ok);
  EXPECT_EQ(p.a.outcome().status, Status::Ok) << p.a.outcome().message;
  EXPECT_GE(p.clientHost.retries, 4);
  EXPECT_TRUE(SameBytes(p.serverHost.received["A"], p.clientHost.outgoing));
}

TEST(KermitEngine, CancelSendsAnErrorAndTheServerDiscardsTheFile) {
  Pair p;
  p.clientHost.outgoing = SampleFile(50000);
  ASSERT_EQ(p.a.StartSend("BIG", p.line.now()), Status::Ok);
  // The file is long enough that 200 steps end in the middle of its data; the ASSERT below makes
  // sure of that.
  for (int i = 0; i < 200; ++i) p.line.Step();
  ASSERT_EQ(p.a.progress().phase, Phase::SendData);
  ASSERT_EQ(p.a.Cancel("Interrupted", p.line.now()), Status::Ok);
  EXPECT_EQ(p.a.outcome().status, Status::Interrupted);
  // The first Cancel already ended the operation, so there is nothing left to cancel, and the
  // outcome must not be overwritten.
  EXPECT_EQ(p.a.Cancel("again", p.line.now()), Status::Busy);
  // The client is done as soon as it cancels, so Run cannot be used to wait for the server. These
  // steps carry the E packet over.
  for (int i = 0; i < 5; ++i) p.line.Step();
  EXPECT_EQ(p.serverHost.discarded, (std::vector<std::string>{"BIG"}));
  EXPECT_TRUE(p.serverHost.received.empty());
  EXPECT_EQ(p.b.progress().phase, Phase::ServerIdle);
}

// Interrupted before the ACK of its Send-Init came back, a sender does not
// know the block check agreed on and sends its E packet with check 1; the
// server, which took the Send-Init, already expects the agreed one. It must
// still take the E and go back to waiting for commands, or it stays in the
// transfer and the clean-up commands that follow find no server.
TEST(KermitEngine, AnErrorBeforeTheSendInitWasAnsweredEndsTheServersTransfer) {
  Settings checked;
  checked.blockCheck = 3;
  Pair p(checked, checked);
  p.clientHost.outgoing = SampleFile(5000);
  p.line.SetFault([](bool fromA, uint32_t index, std::span<const uint8_t>) {
    return !fromA && index == 0 ? Loopback::Fault::Drop : Loopback::Fault::None;  // the ACK of S
  });
  ASSERT_EQ(p.a.StartSend("BIG", p.line.now()), Status::Ok);
  // One step takes the Send-Init to the server, whose phase shows that it accepted it. The ACK is
  // dropped, so the client cancels without knowing the agreed check.
  p.line.Step();
  ASSERT_EQ(p.b.progress().phase, Phase::ReceiveFile);
  ASSERT_EQ(p.a.Cancel("Interrupted", p.line.now()), Status::Ok);
  for (int i = 0; i < 5; ++i) p.line.Step();
  EXPECT_EQ(p.b.progress().phase, Phase::ServerIdle);
  EXPECT_EQ(p.serverHost.retries, 0) << "the E was taken, not asked for again";
}

TEST(KermitEngine, ReceiveTakesWhatTheOtherSideSends) {
  MemoryHost rh, sh;
  Engine receiver(Settings{}, rh);
  // The receiver is the first engine on this line because RunUntilADone waits for the first one.
  Engine sender(Settings{}, sh);
  Loopback line(receiver, sender);
  sh.outgoing = SampleFile(3000);
  ASSERT_EQ(receiver.StartReceive(line.now()), Status::Ok);
  for (int i = 0; i < 1500; ++i) line.Step();  // the other side starts late
  ASSERT_EQ(sender.StartSend("MEM", line.now()), Status::Ok);
  ASSERT_EQ(line.RunUntilADone(60000), Status::Ok);
  EXPECT_EQ(receiver.outcome().status, Status::Ok) << receiver.outcome().message;
  EXPECT_TRUE(SameBytes(rh.received["MEM"], sh.outgoing));
  EXPECT_EQ(rh.retries, 0) << "waiting for the first packet is no retry";
}

TEST(KermitEngine, SendPauseSpacesThePackets) {
  Settings s;
  s.sendPauseMs = 20;
  Pair p(s, Settings{});
  p.clientHost.outgoing = std::string(2000, 'a') + SampleFile(2000);
  const uint64_t start = p.line.now();
  ASSERT_EQ(p.a.StartSend("A", start), Status::Ok);
  ASSERT_EQ(p.Run(), Status::Ok);
  EXPECT_EQ(p.a.outcome().status, Status::Ok);
  // A lower bound only: the server has no pause set, and its replies take their own time on top.
  EXPECT_GE(p.line.now() - start, 20u * p.a.progress().packetsSent);
}

// Kermits differ in the check of a command after the I exchange: the
// server takes any and answers in the one that came.
TEST(KermitEngine, ServerAnswersInTheCheckTheCommandCame) {
  for (uint8_t check = 1; check <= 3; ++check) {
    MemoryHost host;
    Engine server(Settings{}, host);
    ASSERT_EQ(server.StartServer(0), Status::Ok);
    std::vector<uint8_t> wire;
    // The eighth character is the check asked for, as a digit: '2' for check 2.
    Packet init{0, 'I', {'~', '%', ' ', '@', '-', '#', 'Y', static_cast<uint8_t>('0' + check), '~'}};
    ASSERT_EQ(EncodePacket(init, WireFormat{1, 13, 0, 0}, wire), Status::Ok);
    server.Receive(wire, 1);
    // Drops the answer to the I, so that the output read below holds just the answer to the G.
    server.ConsumeOutput(server.Output().size());
    wire.clear();
    ASSERT_EQ(EncodePacket(Packet{0, 'G', {'F'}}, WireFormat{check, 13, 0, 0}, wire), Status::Ok);
    server.Receive(wire, 2);
    EXPECT_FALSE(server.Active()) << "check " << int(check);
    EXPECT_EQ(server.outcome().serverEnd, 'F');
    const std::vector<uint8_t> reply(server.Output().begin(), server.Output().end());
    ASSERT_GE(reply.size(), 3u);
    Packet ack;
    // Leaves out the start mark at the front and the carriage return at the end, since
    // DecodePacket takes what lies between. The size check above keeps the subtraction from
    // wrapping.
    EXPECT_EQ(DecodePacket(std::span(reply).subspan(1, reply.size() - 2), check, ack), Status::Ok);
    EXPECT_EQ(ack.type, 'Y');
  }
}

// `data` goes in as it is to appear on the wire, so callers write prefixes themselves, as in "1:
// 3#M#J". The packet ends with a carriage return, 13.
std::vector<uint8_t> WirePacket(uint8_t seq, uint8_t type, std::string_view data, uint8_t check = 1) {
  std::vector<uint8_t> wire;
  EXPECT_EQ(EncodePacket(Packet{seq, type, std::vector<uint8_t>(data.begin(), data.end())},
                         WireFormat{check, 13, 0, 0}, wire),
            Status::Ok);
  return wire;
}

// The packets in a run of output.
std::vector<Packet> Packets(std::span<const uint8_t> bytes, uint8_t check = 1) {
  std::vector<Packet> out;
  Framer framer;
  for (uint8_t b : bytes) {
    Packet p;
    if (framer.Feed(b) && DecodePacket(framer.frame(), check, p) == Status::Ok) out.push_back(p);
  }
  return out;
}

TEST(KermitEngine, AServerWithoutIStillGetsTheCommand) {
  MemoryHost host;
  Engine client(Settings{}, host);
  ASSERT_EQ(client.StartHostCommand("1 2 +", 0), Status::Ok);
  auto sent = Packets(client.Output());
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, 'I');
  client.ConsumeOutput(client.Output().size());
  client.Receive(WirePacket(0, 'E', "Unimplemented server command"), 10);
  sent = Packets(client.Output());
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, 'C');
  EXPECT_EQ(std::string(sent[0].data.begin(), sent[0].data.end()), "1 2 +");
  client.ConsumeOutput(client.Output().size());
  client.Receive(WirePacket(0, 'Y', "1: 3"), 20);
  EXPECT_FALSE(client.Active());
  EXPECT_EQ(client.outcome().status, Status::Ok);
  // A short reply may come inside the ACK itself; its data becomes the text.
  EXPECT_EQ(host.texts, std::vector<std::string>{"1: 3"});
}

// The server may still be answering a client that was cut off: its late
// reply with sequence number 0 arrives before the answer to our own first
// packet, and is no answer to it.
struct StaleCase {
  const char* what;
  const char* reply;
  friend void PrintTo(const StaleCase& c, std::ostream* os) { *os << c.what; }
};

class KermitStaleReply : public ::testing::TestWithParam<StaleCase> {
 protected:
  // The client asks for check 3 and the server has the default settings, so a client that took its
  // parameters from the stale reply would end up with the wrong check.
  KermitStaleReply() : p(Checked(3), Settings{}) {
    p.serverHost.onCommand = [](std::string_view cmd, std::string& reply, std::string&) {
      reply = "1: " + std::string(cmd);
      return Status::Ok;
    };
  }
  static Settings Checked(uint8_t check) {
    Settings s;
    s.blockCheck = check;
    return s;
  }
  // Call it after starting an operation: the stale reply is then the first thing the client hears,
  // ahead of any answer from the server, which gets the client's first packet only in Run.
  void RunWithStaleReply() {
    p.a.Receive(WirePacket(0, 'Y', GetParam().reply), p.line.now());
    ASSERT_EQ(p.Run(), Status::Ok);
    EXPECT_EQ(p.a.outcome().status, Status::Ok) << p.a.outcome().message;
  }
  Pair p;
};

TEST_P(KermitStaleReply, HostCommandGetsItsOwnAnswer) {
  ASSERT_EQ(p.a.StartHostCommand("1 2 +", p.line.now()), Status::Ok);
  RunWithStaleReply();
  // Exactly one text: the stale "1: 3" must not be handed over, neither alone nor before the real
  // answer.
  EXPECT_EQ(p.clientHost.texts, std::vector<std::string>{"1: 1 2 +"});
}

TEST_P(KermitStaleReply, SendArrivesIntact) {
  p.clientHost.outgoing = SampleFile(600);
  ASSERT_EQ(p.a.StartSend("A", p.line.now()), Status::Ok);
  RunWithStaleReply();
  EXPECT_TRUE(SameBytes(p.serverHost.received["A"], p.clientHost.outgoing));
  // Two of the stale replies name no check and one names 1, so 3 can come only from the server's
  // real answer or, by chance, from the stale one that names it too.
  EXPECT_EQ(p.a.progress().blockCheck, 3);
}

TEST_P(KermitStaleReply, GetArrivesIntact) {
  p.serverHost.files["B"] = SampleFile(600);
  ASSERT_EQ(p.a.StartGet("B", p.line.now()), Status::Ok);
  RunWithStaleReply();
  EXPECT_TRUE(SameBytes(p.clientHost.received["B"], p.serverHost.files["B"]));
}

// A late error from an earlier exchange looks like a server refusing the I.
// The command that follows goes in check 1, which a server that names
// checked commands refuses: when its answer to the I comes after all, the
// command goes again as agreed, and runs once.
TEST(KermitEngine, ALateErrorIsNoRefusalOfTheI) {
  Settings calculator;
  calculator.blockCheck = 3;
  for (const bool get : {false, true}) {
    SCOPED_TRACE(get ? "get" : "host command");
    Pair p(calculator, calculator);
    int commands = 0;
    p.serverHost.onCommand = [&](std::string_view, std::string& reply, std::string&) {
      ++commands;
      reply = "1: 3";
      return Status::Ok;
    };
    p.serverHost.files["B"] = SampleFile(600);
    ASSERT_EQ(get ? p.a.StartGet("B", p.line.now()) : p.a.StartHostCommand("1 2 +", p.line.now()), Status::Ok);
    p.a.Receive(WirePacket(0, 'E', "Undefined Name"), p.line.now());
    ASSERT_EQ(p.Run(), Status::Ok);
    EXPECT_EQ(p.a.outcome().status, Status::Ok) << p.a.outcome().message;
    if (get) {
      EXPECT_TRUE(SameBytes(p.clientHost.received["B"], p.serverHost.files["B"]));
    } else {
      // Counts what the server's host really ran: the copy refused for its check must not run, and
      // the one sent again must run once.
      EXPECT_EQ(commands, 1);
      EXPECT_EQ(p.clientHost.texts, std::vector<std::string>{"1: 3"});
    }
  }
}

// The empty reply is a plain ACK, which looks just like a real one. The last two are parameter
// lists that differ in their eighth character, the check: one names the 3 the client wants, the
// other 1.
INSTANTIATE_TEST_SUITE_P(
    Replies, KermitStaleReply,
    ::testing::Values(StaleCase{"AnEarlierHostCommandsReply", "1: 3#M#J"},
                      StaleCase{"AnEarlierCommandsEmptyReply", ""},
                      StaleCase{"TheAnswerToAnEarlierI", "~% @-#N3~ "},
                      StaleCase{"TheAnswerToAnEarlierIInAnotherCheck", "~% @-#N1~ "}),
    [](const auto& param) { return std::string(param.param.what); });

// A receiver (a plain receive, or a client getting a file from a server
// that skipped the I exchange) answers the Send-Init in check 1, names the
// sender's check in it whatever its own setting, and expects that check on
// the next packet. A check other than its own it believes from a second
// copy of the Send-Init: it asks for one with a NAK.
TEST(KermitEngine, ReceiverAgreesToTheSendersCheck) {
  // Goes through all 18 combinations: three checks on each side, and both ways of becoming the
  // receiver.
  for (uint8_t ours = 1; ours <= 3; ++ours) {
    for (uint8_t theirs = 1; theirs <= 3; ++theirs) {
      for (const bool get : {false, true}) {
        SCOPED_TRACE("ours " + std::to_string(ours) + " theirs " + std::to_string(theirs) + (get ? " get" : ""));
        Settings s;
        s.blockCheck = ours;
        MemoryHost host;
        Engine e(s, host);
        uint8_t seq = 0;
        if (get) {
          ASSERT_EQ(e.StartGet("F", 0), Status::Ok);
          e.ConsumeOutput(e.Output().size());
          e.Receive(WirePacket(0, 'E', "Unimplemented server command"), 1);  // no I: R follows
          e.ConsumeOutput(e.Output().size());
        } else {
          ASSERT_EQ(e.StartReceive(0), Status::Ok);
        }
        // The sender's parameters; the eighth character is its check as a digit.
        const std::string init = std::string("~% @-#Y") + static_cast<char>('0' + theirs) + "~";
        e.Receive(WirePacket(seq, 'S', init), 2);
        // When the checks are the same there is nothing to doubt, and the first copy is
        // acknowledged at once. Otherwise the one packet sent must be the NAK, still in check 1.
        if (ours != theirs) {
          const auto naks = Packets(e.Output(), 1);
          ASSERT_EQ(naks.size(), 1u);
          EXPECT_EQ(naks[0].type, 'N');
          e.ConsumeOutput(e.Output().size());
          // The very same packet with the same sequence number, as a sender that got the NAK would
          // repeat it.
          e.Receive(WirePacket(seq, 'S', init), 2);
        }
        const auto acks = Packets(e.Output(), 1);
        ASSERT_EQ(acks.size(), 1u);
        ASSERT_EQ(acks[0].type, 'Y');
        ASSERT_GE(acks[0].data.size(), 8u);
        EXPECT_EQ(acks[0].data[7], '0' + theirs);
        e.ConsumeOutput(e.Output().size());
        e.Receive(WirePacket(1, 'F', "NAME", theirs), 3);
        // Packets drops what does not decode in `theirs`, so finding one packet shows that the
        // receiver has switched its own replies as well.
        const auto next = Packets(e.Output(), theirs);
        ASSERT_EQ(next.size(), 1u) << "the file header in the sender's check";
        EXPECT_EQ(next[0].type, 'Y');
        EXPECT_EQ(e.progress().blockCheck, theirs);
      }
    }
  }
}

// The size a sender announces in its attributes, for the receiver's display.
TEST(KermitEngine, ReceiverReadsTheAnnouncedSize) {
  struct Case {
    const char* attributes;
    uint64_t size;
  };
  // An attribute is a code, a length plus 32 and the value. "1%12345" is code 1 with 5 digits, the
  // size in bytes. Code ! counts units of 1024: 12 gives 12288. With both present the exact one
  // wins, 12 and not 99 * 1024. An unknown attribute such as # is stepped over by its length.
  // Digits mixed with other characters, or a length of 5 with just two characters left, give 0.
  for (const Case& c : {Case{"1%12345", 12345}, Case{"!\"12", 12288}, Case{"!\"991\"12", 12}, Case{"#\"AM1\"77", 77},
                        Case{"1#1x3", 0}, Case{"1%12", 0}, Case{"", 0}}) {
    SCOPED_TRACE(c.attributes);
    MemoryHost host;
    Engine e(Settings{}, host);
    ASSERT_EQ(e.StartReceive(0), Status::Ok);
    e.Receive(WirePacket(0, 'S', "~% @-#Y1~"), 1);
    e.Receive(WirePacket(1, 'F', "NAME"), 2);
    e.Receive(WirePacket(2, 'A', c.attributes), 3);
    EXPECT_EQ(e.progress().fileSize, c.size);
    // Attributes that make no sense do not end the transfer; the receiver goes on to the data.
    EXPECT_EQ(e.progress().phase, Phase::ReceiveData);
  }
}

// Whatever arrives on the line, an engine neither crashes nor grows without
// bound (run under the sanitizers, this is where a bad length would show).
TEST(KermitEngine, SurvivesGarbageInEveryRole) {
  // The fixed seed makes a failure repeatable with the same build. Another compiler may evaluate
  // the random() calls among the arguments of WirePacket in a different order and so test other
  // packets.
  std::mt19937 random(7);
  for (int role = 0; role < 4; ++role) {
    for (int round = 0; round < 40; ++round) {
      MemoryHost host;
      host.outgoing = "data";
      Settings s;
      s.maxPacketLength = 4096;
      s.windowSize = 31;
      s.blockCheck = static_cast<uint8_t>(1 + round % 3);
      Engine e(s, host);
      switch (role) {
        case 0: ASSERT_EQ(e.StartServer(0), Status::Ok); break;
        case 1: ASSERT_EQ(e.StartReceive(0), Status::Ok); break;
        case 2: ASSERT_EQ(e.StartSend("A", 0), Status::Ok); break;
        default: ASSERT_EQ(e.StartGet("B", 0), Status::Ok); break;
      }
      uint64_t now = 0;
      for (int chunk = 0; chunk < 60; ++chunk) {
        std::vector<uint8_t> bytes;
        // Noise, and packets of random types and contents that check out.
        if (random() % 2) {
          // One byte in three is forced to 1, the start mark of a packet, so that the noise keeps
          // opening frames and does not just get skipped.
          for (int i = 0; i < 200; ++i) bytes.push_back(static_cast<uint8_t>(random() % 3 ? random() : 1));
        } else {
          std::string data;
          for (int i = static_cast<int>(random() % 120); i > 0; --i) data.push_back(static_cast<char>(33 + random() % 94));
          // 14 types; the modulo below leaves out the string's closing NUL.
          const char types[] = "SFDZBYNEXARCGI";
          bytes = WirePacket(static_cast<uint8_t>(random() % 64), static_cast<uint8_t>(types[random() % 14]), data,
                             static_cast<uint8_t>(1 + random() % 3));
        }
        // Each chunk moves the clock by 100 ms, 6 seconds in a round, so that Poll can also meet
        // timers that have run out.
        e.Receive(bytes, now += 100);
        e.Poll(now);
        // The allowance is more than a full window of 31 packets at the greatest length. Since the
        // output is consumed after each chunk, it limits what one chunk may cause.
        ASSERT_LT(e.Output().size(), 40u * kMaxWireLength);
        e.ConsumeOutput(e.Output().size());
      }
    }
  }
}

TEST(KermitEngine, RefusesASecondOperationAndBadArguments) {
  MemoryHost host;
  Engine e(Settings{}, host);
  // A refused start leaves the engine idle, which is why the receive on the next line can begin.
  EXPECT_EQ(e.StartSend("", 0), Status::BadArgument);
  ASSERT_EQ(e.StartReceive(0), Status::Ok);
  EXPECT_EQ(e.StartSend("A", 0), Status::Busy);
  EXPECT_EQ(e.SetSettings(Settings{}), Status::Busy);
  Settings bad;
  bad.blockCheck = 4;
  // The cancel has to come first: a running engine answers Busy to any settings, and the bad check
  // would never be looked at.
  ASSERT_EQ(e.Cancel("x", 0), Status::Ok);
  EXPECT_EQ(e.SetSettings(bad), Status::BadArgument);
}

}  // namespace
}  // namespace jov::kermit
