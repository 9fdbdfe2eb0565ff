// The calculator in Kermit server mode, driven by an in-memory client.

#include <gtest/gtest.h>

#include "sim/binary_image.h"
#include "sim/client_link.h"
#include "sim/memory_file.h"

namespace jov::sim {
namespace {

using kermit::Status;
using testing::ClientLink;

class ServerTest : public ::testing::TestWithParam<uint8_t> {
 protected:
  Calculator calc;
  ClientLink link{calc, GetParam()};
};

TEST_P(ServerTest, HostCommandRepliesWithTheStack) {
  auto r = link.Host("1 2 +");
  ASSERT_EQ(r.status, Status::Ok) << r.message;
  EXPECT_EQ(r.text, "1: 3\r\n");
  r = link.Host("@");
  EXPECT_EQ(r.text, "1: 3\r\n");
  r = link.Host("CLEAR");
  EXPECT_EQ(r.status, Status::Ok);
  EXPECT_EQ(r.text, "");
}

TEST_P(ServerTest, LongReplyTravelsAsText) {
  auto r = link.Host("1 40 FOR i i NEXT");
  ASSERT_EQ(r.status, Status::Ok) << r.message;
  EXPECT_EQ(r.text.substr(0, 7), "40: 1\r\n");
  EXPECT_EQ(r.text.substr(r.text.size() - 7), "1: 40\r\n");
}

TEST_P(ServerTest, ErrorReplyIsAnErrorPacketAndKeepsWhatWentBefore) {
  auto r = link.Host("5 'NOPE' RCL");
  EXPECT_EQ(r.status, Status::PeerError);
  EXPECT_EQ(r.message, "Undefined Name");
  r = link.Host("@");
  EXPECT_EQ(r.text, "2: 5\r\n1: 'NOPE'\r\n");
}

TEST_P(ServerTest, TranslationCodeAppliesToCommandsAndReplies) {
  // Code 1 (after a memory reset) leaves escapes alone: "\<<" is a name.
  EXPECT_EQ(link.Host("3 TRANSIO").status, Status::Ok);
  auto r = link.Host("\\<< 1 2 \\-> a b 'a+b' \\>> EVAL \"\\GS\"");
  ASSERT_EQ(r.status, Status::Ok) << r.message;
  EXPECT_EQ(r.text, "2: 3\r\n1: \"\\GS\"\r\n");
  // Code 2 escapes only 128 to 159: the program brackets go as they are.
  EXPECT_EQ(link.Host("CLEAR 2 TRANSIO \"\\GS\\\\\" \\<< \\>>").text,
            "2: \"\\GS\\\\\"\r\n1: \xAB \xBB\r\n");
  EXPECT_EQ(link.Host("CLEAR 0 TRANSIO \"a\\010b\"").text, "1: \"a\\010b\"\n");
}

TEST_P(ServerTest, SentProgramIsStoredAndRuns) {
  link.Host("3 TRANSIO");
  auto r = link.Send("%%VX: T(3)A(D)F(.);\r\n\\<< \\-> x @ square it @\r\n  \\<< x SQ \\>>\r\n\\>>\r\n",
                     "SQR");
  ASSERT_EQ(r.status, Status::Ok) << r.message;
  EXPECT_EQ(link.Host("7 SQR").text, "1: 49\r\n");
  r = link.Get("SQR");
  ASSERT_EQ(r.status, Status::Ok) << r.message;
  EXPECT_EQ(r.text, "%%VX: T(3)A(D)F(.);\r\n\\<<\r\n  \\-> x\r\n  \\<<\r\n    x SQ\r\n  \\>>\r\n\\>>\r\n");
}

TEST_P(ServerTest, CtrlZEndsATextFile) {
  ASSERT_EQ(link.Send("%%VX: T(3)A(D)F(.);\r\n{ 1 }\r\n\x1A\x1A", "L").status, Status::Ok);
  EXPECT_EQ(link.Host("L").text, "1: { 1 }\r\n");
  // Inside the text it is a character: a string holding one comes back.
  ASSERT_EQ(link.Send("%%VX: T(1)A(D)F(.);\r\n\"a\x1A" "b\"\r\n\x1A", "S").status, Status::Ok);
  auto r = link.Get("S");
  ASSERT_EQ(r.status, Status::Ok) << r.message;
  EXPECT_EQ(link.Send(r.text, "T").status, Status::Ok);
  EXPECT_EQ(link.Host("CLEAR T S SAME").text, "1: 1\r\n");
}

TEST_P(ServerTest, HeaderFractionMarkReadsTheText) {
  auto r = link.Send("%%VX: T(3)A(D)F(,);\n{ 1,5 2 }\n", "L");
  ASSERT_EQ(r.status, Status::Ok) << r.message;
  EXPECT_EQ(link.Host("L").text, "1: { 1.5 2 }\r\n");
  link.Host("-51 SF -17 SF");
  EXPECT_EQ(link.Get("L").text, "%%VX: T(1)A(R)F(,);\r\n{ 1,5 2 }\r\n");
}

TEST_P(ServerTest, InvalidSyntaxIsRefusedAndKermitErrorNamesTheText) {
  auto r = link.Send("%%VX: T(3)A(D)F(.);\r\n\\<< 1 2\r\n  IF 3X THEN 4 END\r\n\\>>\r\n", "BAD");
  EXPECT_EQ(r.status, Status::PeerError);
  EXPECT_EQ(r.message, "Invalid Syntax");
  EXPECT_EQ(link.Host("'BAD' VTYPE").text, "1: -1\r\n");
  link.Host("CLEAR 3 TRANSIO");
  EXPECT_EQ(link.Host("KERRM").text, "1: \"Invalid Syntax\\010\\|>3X THEN 4 END\"\r\n");
  // Stored and got as a file, the message keeps its line break: the line
  // Jovix reads back holds the rejected text.
  link.Host("KERRM HOME 'xFkE' STO");
  EXPECT_EQ(link.Get("xFkE").text, "%%VX: T(3)A(D)F(.);\r\n\"Invalid Syntax\r\n\\|>3X THEN 4 END\"\r\n");
}

TEST_P(ServerTest, NameTakenIsRefusedUnlessFlag36IsSet) {
  ASSERT_EQ(link.Send("1", "A").status, Status::Ok);
  auto r = link.Send("2", "A");
  EXPECT_EQ(r.status, Status::PeerError);
  EXPECT_EQ(r.message, "Name Conflict");
  link.Host("-36 SF");
  EXPECT_EQ(link.Send("2", "A").status, Status::Ok);
  EXPECT_EQ(link.Host("A").text, "1: 2\r\n");
  link.Host("CLEAR 'D' CRDIR");
  EXPECT_EQ(link.Send("2", "D").message, "Directory Not Allowed");
  EXPECT_EQ(link.Send("2", "1X").message, "Invalid Name");
}

TEST_P(ServerTest, GetLooksOnlyInTheCurrentDirectory) {
  link.Host("1 'A' STO 'D' CRDIR D");
  auto r = link.Get("A");
  EXPECT_EQ(r.status, Status::PeerError);
  EXPECT_EQ(r.message, "Undefined Name");
}

TEST_P(ServerTest, BinaryTransferWithFlag35) {
  link.Host("3 TRANSIO { 1 \"x\" } 'L' STO -35 SF");
  auto r = link.Get("L");
  ASSERT_EQ(r.status, Status::Ok) << r.message;
  EXPECT_TRUE(IsBinaryImage(r.text));
  link.Host("-36 SF");
  ASSERT_EQ(link.Send(r.text, "M").status, Status::Ok);
  EXPECT_EQ(link.Host("M L SAME").text, "1: 1\r\n");
}

TEST_P(ServerTest, FinishEndsServerModeAndTheUserResumesIt) {
  EXPECT_EQ(link.Finish().status, Status::Ok);
  EXPECT_EQ(link.Peer().CurrentState(), Vexon::State::WaitingForUser);
  link.Wait(1100);
  EXPECT_EQ(link.Peer().CurrentState(), Vexon::State::Server);
  EXPECT_EQ(link.Host("1").text, "1: 1\r\n");
  // {START} pressed at once, without the delay; in server mode it does nothing.
  EXPECT_EQ(link.Finish().status, Status::Ok);
  link.PressStart();
  EXPECT_EQ(link.Peer().CurrentState(), Vexon::State::Server);
  link.PressStart();
  EXPECT_EQ(link.Host("2").text, "2: 1\r\n1: 2\r\n");
}

INSTANTIATE_TEST_SUITE_P(BlockChecks, ServerTest, ::testing::Values(1, 2, 3));

TEST(Server, BackUpAndRestoreBringMemoryBackExactly) {
  Calculator calc;
  ClientLink link(calc);
  ASSERT_EQ(link.Host("3 TRANSIO 1 'A' STO 'D' CRDIR D \"x\" 'S' STO HOME").status, Status::Ok);
  link.Host("5 SF");
  std::string before = WriteMemoryFile(calc);
  // Back-up with flags: BACKUPWF as the scripts send it.
  ASSERT_EQ(link.Host("3 TRANSIO 'xFbP' PURGE").status, Status::Ok);
  ASSERT_EQ(link.Send(testing::XfuText("BACKUPWF.XFU"), "xFbP").status, Status::Ok);
  ASSERT_EQ(link.Host("xFbP").status, Status::Ok);
  ASSERT_EQ(link.Finish().status, Status::Ok);
  link.Wait(1100);
  auto archive = link.ReceiveFile();
  ASSERT_EQ(archive.status, Status::Ok) << archive.message;
  EXPECT_TRUE(IsBinaryImage(archive.text));
  EXPECT_EQ(link.Peer().CurrentState(), Vexon::State::Server);

  // Memory changes, flags change; then the restore.
  link.Host("HOME { A FLAG } PURGE 'D' PGDIR 9 'Z' STO 5 CF");
  ASSERT_EQ(link.Host("3 TRANSIO 'xFrP' PURGE").status, Status::Ok);
  ASSERT_EQ(link.Send(testing::XfuText("RESTORE.XFU"), "xFrP").status, Status::Ok);
  ASSERT_EQ(link.Host("xFrP").status, Status::Ok);
  ASSERT_EQ(link.Finish().status, Status::Ok);
  link.Wait(1100);
  ASSERT_EQ(link.Send(archive.text, "xFrV").status, Status::Ok);
  EXPECT_EQ(link.Host("CLEAR VARS 5 FS?").text, "2: { FLAG D A }\r\n1: 0\r\n");
  ASSERT_EQ(link.Host("CLEAR FLAG 5 FS? DROP HOME 'FLAG' PURGE").status, Status::Ok);
  EXPECT_EQ(WriteMemoryFile(calc), before);
}

// The user declined the back-up after {START} (N or Ctrl+C at the prompt):
// nobody receives the archive, and the next script's first packet is
// answered at once, by a calculator back in server mode. A receiver that
// comes late still gets the archive.
TEST(Server, ArchiveNobodyReceivesGivesWayToTheNextScript) {
  Calculator calc;
  ClientLink link(calc);
  ASSERT_EQ(link.Host("1 'A' STO ARCHIVE").status, Status::Ok);
  ASSERT_EQ(link.Finish().status, Status::Ok);
  link.Wait(4000);
  ASSERT_EQ(link.Peer().CurrentState(), Vexon::State::Client);
  auto r = link.Host("A 2 +");
  EXPECT_EQ(r.status, Status::Ok) << r.message;
  EXPECT_EQ(r.text, "1: 3\r\n");
  EXPECT_EQ(link.Progress().retries, 0u);
  EXPECT_EQ(link.Peer().CurrentState(), Vexon::State::Server);

  ASSERT_EQ(link.Host("ARCHIVE").status, Status::Ok);
  ASSERT_EQ(link.Finish().status, Status::Ok);
  link.Wait(8000);
  auto archive = link.ReceiveFile();
  ASSERT_EQ(archive.status, Status::Ok) << archive.message;
  EXPECT_TRUE(IsBinaryImage(archive.text));
  EXPECT_EQ(link.Peer().CurrentState(), Vexon::State::Server);
}

// Likewise for a restore declined after {START}: the next script's command
// is served, and the variable it sends is stored, not taken for the archive.
TEST(Server, RestoreNobodySendsGivesWayToTheNextScript) {
  Calculator calc;
  ClientLink link(calc);
  ASSERT_EQ(link.Host("1 'A' STO RESTORE").status, Status::Ok);
  ASSERT_EQ(link.Finish().status, Status::Ok);
  link.Wait(4000);
  auto r = link.Host("A 2 +");
  EXPECT_EQ(r.status, Status::Ok) << r.message;
  EXPECT_EQ(r.text, "1: 3\r\n");
  ASSERT_EQ(link.Send("%%VX: T(3)A(D)F(.);\r\n7\r\n", "B").status, Status::Ok);
  EXPECT_EQ(link.Host("CLEAR A B +").text, "1: 8\r\n");
}

// The real calculator speaks basic packets only; --long-packets makes a
// faster one for speed tests.
// Software parity: every byte the calculator sends carries the chosen
// parity in its eighth bit, and characters from 128 up still cross the
// line both ways (eighth-bit prefixing).
TEST(Server, ParityOnTheLine) {
  struct Case {
    kermit::Parity parity;
    bool (*eighthBitOk)(uint8_t byte);
  };
  const Case cases[] = {
      {kermit::Parity::Even, [](uint8_t b) { return __builtin_popcount(b) % 2 == 0; }},
      {kermit::Parity::Odd, [](uint8_t b) { return __builtin_popcount(b) % 2 == 1; }},
      {kermit::Parity::Mark, [](uint8_t b) { return (b & 0x80) != 0; }},
      {kermit::Parity::Space, [](uint8_t b) { return (b & 0x80) == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.parity));
    Calculator calc;
    kermit::Settings client;
    client.parity = c.parity;
    VexonOptions vexon;
    vexon.parity = c.parity;
    ClientLink link(calc, client, vexon);
    ASSERT_EQ(link.Send("%%VX: T(0)A(D)F(.);\r\n\xAB \"\xE9\xFF\" \xBB\r\n", "P").status, Status::Ok);
    auto r = link.Host("0 TRANSIO 'P' RCL");
    ASSERT_EQ(r.status, Status::Ok) << r.message;
    EXPECT_EQ(r.text, "1: \xAB \"\xE9\xFF\" \xBB\n");
    r = link.Get("P");
    ASSERT_EQ(r.status, Status::Ok) << r.message;
    EXPECT_EQ(r.text, "%%VX: T(0)A(D)F(.);\r\n\xAB\r\n  \"\xE9\xFF\"\r\n\xBB\r\n");
    ASSERT_FALSE(link.CalculatorBytes().empty());
    for (uint8_t b : link.CalculatorBytes()) ASSERT_TRUE(c.eighthBitOk(b)) << static_cast<int>(b);
  }
}

TEST(Server, LongPacketsOnlyWhenAsked) {
  kermit::Settings fast;
  fast.maxPacketLength = 2000;
  fast.windowSize = 8;
  for (bool longPackets : {false, true}) {
    Calculator calc;
    VexonOptions options;
    options.longPackets = longPackets;
    ClientLink link(calc, fast, options);
    ASSERT_EQ(link.Host("\"\" 1 3000 START \"x\" + NEXT 'S' STO").status, Status::Ok);
    auto r = link.Get("S");
    ASSERT_EQ(r.status, Status::Ok) << r.message;
    EXPECT_EQ(r.text.size(), std::string("%%VX: T(1)A(D)F(.);\r\n\"\"\r\n").size() + 3000);
    EXPECT_EQ(link.Progress().maxPacketLength > 94, longPackets);
  }
}

TEST(Server, RestoreRefusesWhatIsNotAnArchive) {
  Calculator calc;
  ClientLink link(calc);
  link.Host("1 'A' STO RESTORE");
  link.Finish();
  link.Wait(1100);
  auto r = link.Send("{ 1 2 }", "xFrV");
  EXPECT_EQ(r.status, Status::PeerError);
  EXPECT_EQ(link.Host("A").text, "1: 1\r\n");
}

}  // namespace
}  // namespace jov::sim
