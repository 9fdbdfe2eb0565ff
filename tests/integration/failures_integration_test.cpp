// What the user sees when a transfer cannot be done: no Kermit program, a
// calculator that does not answer, a transfer cut off by the user; and a
// noisy line, on which transfers still succeed.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "integration/transfer_world.h"
#include "transfer/immediate.h"

namespace jov::integration {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

TEST_F(JovWorld, NoKermitProgramLeavesNoWorkingFile) {
  // An installation that lacks jovkerm: jov alone in a directory.
  std::filesystem::create_directories(world_.Host("INST"));
  std::filesystem::copy_file(BinDir() / "jov", world_.Host("INST/jov"));
  world_.Write("WORK/PROG.APP", "/Var A\r\n1\r\n");
  ProgramRun run = world_.ProgramAt(world_.Host("INST/jov"), {"/S", "WORK\\PROG.APP"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, " \nError 712:\nCannot find or run Kermit program\n");
  EXPECT_TRUE(TemporaryIsEmpty());
}

// A drive map that leaves out the installation: jov still finds jovkerm and
// the utility files beside it, on a drive the user is not shown.
TEST_F(JovWorld, ADriveMapWithoutTheInstallationStillTransfers) {
  world_.MapDrives("D=" + world_.Root().string());
  world_.Write("WORK/PROG.APP", "/Var A\r\n1\r\n/Var { GAMES B }\r\n2\r\n");
  ASSERT_TRUE(world_.StartVexsim());
  ProgramRun run = world_.Jov({"/S", "WORK\\PROG.APP"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  CalculatorMemory memory = StoppedMemory();
  EXPECT_EQ(memory.Object({}, "A"), "1");
  EXPECT_EQ(memory.Object({"GAMES"}, "B"), "2");
  EXPECT_THAT(memory.WorkingVariables(), IsEmpty());
  EXPECT_TRUE(TemporaryIsEmpty());
}

// A line with nobody on it: a pseudo-terminal that is never read, linked
// as COM1 while the test runs.
class SilentLine {
 public:
  explicit SilentLine(const World& world) : master_(posix_openpt(O_RDWR | O_NOCTTY)) {
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    std::filesystem::create_symlink(ptsname(master_), world.Host("COM1"));
    linked_ = true;
  }
  ~SilentLine() {
    if (master_ >= 0) close(master_);
  }
  SilentLine(const SilentLine&) = delete;
  SilentLine& operator=(const SilentLine&) = delete;
  bool Linked() const { return linked_; }

 private:
  int master_;
  bool linked_ = false;
};

// Given up on soon: one retry of one second for every exchange.
constexpr std::string_view kGiveUpSoon = "set send timeout 1, set retry 1";

TEST_F(TransferWorld, ACalculatorThatDoesNotAnswerNamesTheStep) {
  SilentLine line(world_);
  ASSERT_TRUE(line.Linked());
  settings_.SetText(SettingId::CustomKermit, kGiveUpSoon);
  ImmediateState state;
  PackedText answer;
  int16_t retries = 0;
  EXPECT_EQ(ExecuteImmediate(context_, state, "D:\\WORK\\PROG.APP", "1", answer, retries), kMessageFormatted);
  EXPECT_THAT(messages_.Buffer().Text(),
              ::testing::StartsWith("Cannot set Vexon I/O translate code 3;\nKermit error message: "));
  EXPECT_GE(retries, 1);
  EXPECT_TRUE(state.translationPending);
  EXPECT_TRUE(TemporaryIsEmpty());
}

TEST_F(JovWorld, SendingToACalculatorThatDoesNotAnswerNamesTheFirstStep) {
  SilentLine line(world_);
  ASSERT_TRUE(line.Linked());
  world_.WriteSettings("[DataCom]\r\nCustomKermit = " + std::string(kGiveUpSoon) + "\r\n");
  world_.Write("WORK/PROG.APP", "/Var A\r\n1\r\n/Var { HOME D B }\r\n2\r\n");
  ProgramRun run = world_.Jov({"/S", "WORK\\PROG.APP"});
  EXPECT_EQ(run.status, 2);
  // The clean-up steps after it fail as well; the first failure is the one
  // named.
  EXPECT_THAT(run.err, ::testing::StartsWith(" \nError 702:\nCannot save transfer states and set transfer modes;\n"
                                             "Kermit error message: "));
  // Variable files, command file, log and error file are all gone.
  EXPECT_TRUE(TemporaryIsEmpty());
}

TEST_F(JovWorld, AnInterruptedTransferIsReportedAndCleanedUp) {
  // A slow line and enough text to take a while.
  ASSERT_TRUE(world_.StartVexsim({"--baud", "1200"}));
  std::string app = "/Var BIG\r\n";
  for (int i = 0; i < 100; ++i) app += "\"a line of text to make the transfer last " + std::to_string(i) + "\" DROP\r\n";
  world_.Write("WORK/PROG.APP", app);
  ProgramRun run = world_.JovOnTerminal({"/S", "WORK\\PROG.APP"}, "To cancel, press Ctrl+C, Q, Enter", "q");
  EXPECT_EQ(run.status, 2);
  EXPECT_THAT(run.out, HasSubstr("Kermit error message: Interrupted"));
  CalculatorMemory memory = StoppedMemory();
  EXPECT_EQ(memory.Object({}, "BIG"), std::nullopt);
  EXPECT_THAT(memory.WorkingVariables(), IsEmpty());
  EXPECT_TRUE(TemporaryIsEmpty());
}

// Interrupted at every stage of a send on a slow line: before the
// calculator saved its states, in the exchanges of the transfer, and in the
// clean-up itself. Whatever the moment, nothing of the send stays in the
// calculator or in the temporary directory. The moment is chosen by the
// packets the calculator has received (its trace).
struct InterruptPoint {
  const char* name;
  const char* received;  // a line of vexsim's trace; empty: at once
  bool beforeTheFileIsStored;
};

class InterruptedSend : public JovWorld, public ::testing::WithParamInterface<InterruptPoint> {};

TEST_P(InterruptedSend, LeavesNothingBehind) {
  ASSERT_TRUE(world_.StartVexsim({"--baud", "1200", "--log", world_.Host("TRACE.TXT").string()}));
  // One string of many lines, which the calculator takes.
  std::string app = "/Var BIG\r\n\"";
  for (int i = 0; i < 20; ++i) app += "a line of text to make the transfer last " + std::to_string(i) + "\r\n";
  world_.Write("WORK/PROG.APP", app + "\"\r\n");
  const std::string received = GetParam().received;
  ProgramRun run = world_.JovOnTerminal(
      {"/S", "WORK\\PROG.APP"},
      [&](const std::string& output) {
        return output.find("To cancel, press Ctrl+C, Q, Enter") != std::string::npos &&
               world_.Read("TRACE.TXT").find(received) != std::string::npos;
      },
      "q");
  if (GetParam().beforeTheFileIsStored) {
    EXPECT_EQ(run.status, 2) << run.out;
  }
  if (run.status != 0) {
    EXPECT_THAT(run.out, HasSubstr("Kermit error message: Interrupted")) << run.out;
  }
  CalculatorMemory memory = StoppedMemory();
  if (GetParam().beforeTheFileIsStored) {
    EXPECT_EQ(memory.Object({}, "BIG"), std::nullopt);
  }
  EXPECT_THAT(memory.WorkingVariables(), IsEmpty()) << world_.Read("TRACE.TXT");
  EXPECT_TRUE(TemporaryIsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    SlowLine, InterruptedSend,
    ::testing::Values(InterruptPoint{"AtOnce", "", true}, InterruptPoint{"AfterTheFirstInit", "< I 0", true},
                      InterruptPoint{"AfterSavingTheStates", "< C 0 3 TRANSIO", true},
                      InterruptPoint{"InTheSendInit", "< S 0", true}, InterruptPoint{"AtTheFileHeader", "< F 1", true},
                      InterruptPoint{"InTheData", "< D 3", true}, InterruptPoint{"LaterInTheData", "< D 8", true},
                      InterruptPoint{"AtTheEndOfTheFile", "< Z", false},
                      InterruptPoint{"AtTheEndOfTheTransfer", "< B", false},
                      InterruptPoint{"InTheCleanUp", "< C 0 HOME xFxD", false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(JovWorld, ANoisyLineStillDeliversEveryVariableIntact) {
  ASSERT_TRUE(world_.StartVexsim({"--noise", "0.003", "--seed", "7"}));
  // Every retry is worth a note here; a lost packet is given up on soon.
  world_.WriteSettings(
      "[DataCom]\r\nRetryLimit = 0\r\nKermitPacketDelay = 0\r\nCustomKermit = set send timeout 1\r\n");
  std::string app = "/InstallDir { HOME N }\r\n";
  std::vector<std::string> expected;
  for (int v = 0; v < 6; ++v) {
    app += "/Var { D" + std::to_string(v % 2) + " V" + std::to_string(v) + " }\r\n";
    std::string text = "\"";
    for (int i = 0; i < 40; ++i) text += static_cast<char>('A' + (v * 7 + i) % 26);
    text += " ~##& \\Ga\\<< \"";
    app += text + "\r\n";
    expected.push_back(text);
  }
  world_.Write("WORK/PROG.APP", app);
  ProgramRun run = world_.Jov({"/S", "WORK\\PROG.APP"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, ::testing::ContainsRegex("\nNote: [0-9]+ Kermit retr(y|ies) occurred\nduring data transfer\n$"));
  CalculatorMemory memory = StoppedMemory();
  for (int v = 0; v < 6; ++v) {
    std::string text = expected[static_cast<size_t>(v)];
    // As the calculator shows it: its own characters for the escapes.
    text.replace(text.find("\\Ga\\<<"), 6, "\x8C\xAB");
    EXPECT_EQ(memory.Object({"N", "D" + std::to_string(v % 2)}, "V" + std::to_string(v)), text) << v;
  }
  EXPECT_THAT(memory.WorkingVariables(), IsEmpty());
}

}  // namespace
}  // namespace jov::integration
