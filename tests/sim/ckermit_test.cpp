// The real C-Kermit as the client of vexsim over its pseudo-terminal.

#include <gtest/gtest.h>

#include "sim/vexsim_process.h"

namespace jov::sim {
namespace {

using namespace jov::sim::testing;

constexpr const char* kTimedOut = "KERMIT-TIMED-OUT";

// Runs a C-Kermit script on the line DIR/line after the line settings;
// its output, ending in kTimedOut when Kermit was stopped at the deadline.
std::string RunKermit(const ScratchDir& dir, const std::string& settings,
                      const std::string& commands, int deadlineSeconds = 45) {
  std::string script = "set line " + dir.File("line") +
                       "\nset carrier-watch off\nset flow none\n" + settings +
                       "set file type binary\n" + commands + "\nexit\n";
  WriteWholeFile(dir.File("script.ksc"), script);
  std::string out;
  int rc = RunCommand("cd " + dir.Path() + " && timeout -k 2 " + std::to_string(deadlineSeconds) +
                          " kermit -Y -B + " + dir.File("script.ksc"),
                      out);
  if (rc == 124 || rc == 137) out += kTimedOut;
  return out;
}

class CKermitTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (!HaveKermit()) GTEST_SKIP() << "kermit (Debian package ckermit) is not on PATH";
  }

  std::string Kermit(const std::string& commands) {
    return RunKermit(dir, "set block-check " + std::to_string(GetParam()) + "\n", commands);
  }

  ScratchDir dir;
};

TEST_P(CKermitTest, HostCommandsFilesAndFinish) {
  // Paced like a 19200 baud line, with a trace.
  VexsimProcess vexsim(dir.File("line"), {"--memory", dir.File("MEM"), "--baud", "19200", "--log",
                                          dir.File("LOG")});
  ASSERT_TRUE(vexsim.Running());
  WriteWholeFile(dir.File("SQR.VAR"), "%%VX: T(3)A(D)F(.);\r\n\\<< DUP * \\>>\r\n");
  std::string out = Kermit(
      "remote host 1 2 +\n"
      "send SQR.VAR SQR\n"
      "if fail echo SEND-FAILED\n"
      "remote host CLEAR 3 TRANSIO 7 SQR\n"
      "get SQR BACK.VAR\n"
      "if fail echo GET-FAILED\n"
      "remote host 'NOPE' RCL\n"
      "if fail echo ERROR-REPLY\n"
      "finish\n"
      "if fail echo FINISH-FAILED\n");
  EXPECT_NE(out.find("1: 3"), std::string::npos) << out;
  EXPECT_NE(out.find("1: 49"), std::string::npos) << out;
  EXPECT_NE(out.find("ERROR-REPLY"), std::string::npos) << out;
  EXPECT_EQ(out.find("SEND-FAILED"), std::string::npos) << out;
  EXPECT_EQ(out.find("GET-FAILED"), std::string::npos) << out;
  EXPECT_EQ(out.find("FINISH-FAILED"), std::string::npos) << out;
  EXPECT_EQ(ReadWholeFile(dir.File("BACK.VAR")),
            "%%VX: T(3)A(D)F(.);\r\n\\<<\r\n  DUP *\r\n\\>>\r\n");
  EXPECT_EQ(vexsim.Stop(), 0);
  std::string log = ReadWholeFile(dir.File("LOG"));
  EXPECT_NE(log.find("command 1 2 +"), std::string::npos) << log;
  EXPECT_NE(log.find("stored SQR"), std::string::npos) << log;
  // What the transfer stored, seen from outside.
  std::string dump;
  ASSERT_EQ(RunCommand(VexsimPath() + " --dump " + dir.File("MEM"), dump), 0) << dump;
  EXPECT_NE(dump.find("\r\n  SQR\r\n    \\<<\r\n      DUP *\r\n    \\>>\r\n"), std::string::npos) << dump;
}

TEST_P(CKermitTest, InvalidSyntaxIsRefused) {
  VexsimProcess vexsim(dir.File("line"), {});
  ASSERT_TRUE(vexsim.Running());
  WriteWholeFile(dir.File("BAD.VAR"), "%%VX: T(3)A(D)F(.);\r\n\\<< 1 IF \\>>\r\n");
  std::string out = Kermit(
      "send BAD.VAR BAD\n"
      "if fail echo SEND-REFUSED\n"
      "remote host 3 TRANSIO KERRM 'BAD' VTYPE\n");
  EXPECT_NE(out.find("SEND-REFUSED"), std::string::npos) << out;
  EXPECT_NE(out.find("2: \"Invalid Syntax\\010\\|>IF \\>>\""), std::string::npos) << out;
  EXPECT_NE(out.find("1: -1"), std::string::npos) << out;
}

// {START} after a prepared back-up: the calculator sends the archive as a
// client, and C-Kermit's receive stores it; sent back, it restores memory.
TEST_P(CKermitTest, BackUpAndRestoreThroughStart) {
  VexsimProcess vexsim(dir.File("line"), {"--memory", dir.File("MEM"), "--start-delay", "0.1"});
  ASSERT_TRUE(vexsim.Running());
  std::string out = Kermit(
      "remote host 1 'A' STO 3 TRANSIO 'xFbP' PURGE\n"
      "send " JOV_SOURCE_DIR "/data/xfu/BACKUP.XFU xFbP\n"
      "remote host xFbP\n"
      "finish\n"
      "receive SAVED.MEM\n"
      "if fail echo RECEIVE-FAILED\n");
  // A second Kermit session: the line survives the first one closing it.
  out += Kermit(
      "remote host 2 'A' STO 'xFrP' PURGE\n"
      "send " JOV_SOURCE_DIR "/data/xfu/RESTORE.XFU xFrP\n"
      "remote host xFrP\n"
      "finish\n"
      "pause 1\n"
      "send SAVED.MEM xFrV\n"
      "if fail echo RESTORE-FAILED\n"
      "remote host A VARS\n");
  EXPECT_EQ(out.find("RECEIVE-FAILED"), std::string::npos) << out;
  EXPECT_EQ(out.find("RESTORE-FAILED"), std::string::npos) << out;
  EXPECT_NE(out.find("2: 1"), std::string::npos) << out;
  EXPECT_NE(out.find("1: { A }"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(BlockChecks, CKermitTest, ::testing::Values(1, 2, 3));

// A noisy line: the damaged packets are refused and sent again, and what
// is stored and got back is still exactly what was sent.
TEST(CKermitNoiseTest, DamagedPacketsAreSentAgain) {
  if (!HaveKermit()) GTEST_SKIP() << "kermit (Debian package ckermit) is not on PATH";
  ScratchDir dir;
  VexsimProcess vexsim(dir.File("line"), {"--noise", "0.002", "--seed", "5", "--log", dir.File("LOG")});
  ASSERT_TRUE(vexsim.Running());
  std::string text;
  for (int i = 0; i < 3000; ++i) text += static_cast<char>('A' + (i * 7 + i / 13) % 26);
  WriteWholeFile(dir.File("TEXT.VAR"), "%%VX: T(3)A(D)F(.);\r\n\"" + text + "\"\r\n");
  std::string out = RunKermit(dir, "set block-check 3\n",
                              "send TEXT.VAR TEXT\n"
                              "if fail echo SEND-FAILED\n"
                              "get TEXT BACK.VAR\n"
                              "if fail echo GET-FAILED\n");
  EXPECT_EQ(out.find("SEND-FAILED"), std::string::npos) << out;
  EXPECT_EQ(out.find("GET-FAILED"), std::string::npos) << out;
  // Got back under the calculator's own translation code, 1 after a reset.
  EXPECT_EQ(ReadWholeFile(dir.File("BACK.VAR")), "%%VX: T(1)A(D)F(.);\r\n\"" + text + "\"\r\n");
  EXPECT_EQ(vexsim.Stop(), 0);
  EXPECT_NE(ReadWholeFile(dir.File("LOG")).find("> N "), std::string::npos) << "no damaged packet";
}

// Parity on both sides of the line: characters from 128 up (the program
// brackets, untranslated with code 0) cross it only by eighth-bit
// prefixing, in a file sent, a file got and a host command's reply.
class CKermitParityTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!HaveKermit()) GTEST_SKIP() << "kermit (Debian package ckermit) is not on PATH";
  }
  ScratchDir dir;
};

TEST_P(CKermitParityTest, EightBitTextCrossesTheLine) {
  const std::string parity = GetParam();
  VexsimProcess vexsim(dir.File("line"), {"--parity", parity});
  ASSERT_TRUE(vexsim.Running());
  WriteWholeFile(dir.File("SQR.VAR"), "%%VX: T(0)A(D)F(.);\r\n\xAB DUP * \xBB\r\n");
  std::string out = RunKermit(dir, "set parity " + parity + "\nset block-check 3\n",
                              "send SQR.VAR SQR\n"
                              "if fail echo SEND-FAILED\n"
                              "remote host 0 TRANSIO 'SQR' RCL 7 SQR\n"
                              "get SQR BACK.VAR\n"
                              "if fail echo GET-FAILED\n",
                              15);  // a parity mismatch retries for long: fail fast instead
  EXPECT_EQ(out.find(kTimedOut), std::string::npos) << out;
  EXPECT_EQ(out.find("SEND-FAILED"), std::string::npos) << out;
  EXPECT_EQ(out.find("GET-FAILED"), std::string::npos) << out;
  EXPECT_NE(out.find("2: \xAB DUP * \xBB"), std::string::npos) << out;
  EXPECT_NE(out.find("1: 49"), std::string::npos) << out;
  EXPECT_EQ(ReadWholeFile(dir.File("BACK.VAR")), "%%VX: T(0)A(D)F(.);\r\n\xAB\r\n  DUP *\r\n\xBB\r\n");
}

INSTANTIATE_TEST_SUITE_P(Parities, CKermitParityTest, ::testing::Values("even", "mark"));

}  // namespace
}  // namespace jov::sim
