// jov /S against vexsim through jovkerm: what arrives in the calculator's
// memory, and what the user sees.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "integration/transfer_world.h"

namespace jov::integration {
namespace {

using ::testing::IsEmpty;

// Plain names, directories below the installation directory and from HOME,
// a linked variable and commands after send.
constexpr std::string_view kApplication =
    "/Angle Radians\r\n"
    "/InstallDir { HOME APP }\r\n"
    "/AutoExec 7 'DONE' STO\r\n"
    "/Var HYPOT\r\n"
    "\\<< \\-> a b @ the legs\r\n"
    "  \\<< a SQ b SQ + \\v/ \\>>\r\n"
    "\\>>\r\n"
    "/Var { GAMES DICE }\r\n"
    "\\<< 6 RAND * IP 1 + \\>>\r\n"
    "/Var { GAMES BEST }\r\n"
    "0\r\n"
    "/Var { HOME OUTER X }\r\n"
    "\"absolute\"\r\n"
    "/Var LINKED\r\n"
    "/Link D:\\WORK\\LINKED.TXT\r\n"
    "/Var EMPTY\r\n";

class SendApplication : public JovWorld, public ::testing::WithParamInterface<bool> {};

TEST_P(SendApplication, StoresEveryVariableWhereItBelongs) {
  const bool enhanced = GetParam();
  world_.Write("WORK/PROG.APP", kApplication);
  world_.Write("WORK/LINKED.TXT", "%%VX: T(3)A(D)F(.);\r\n{ 1 2 3 }\r\n");
  ASSERT_TRUE(world_.StartVexsim());
  std::vector<std::string> args;
  if (enhanced) args.push_back("/E");
  args.insert(args.end(), {"/S", "WORK\\PROG.APP"});
  ProgramRun run = world_.Jov(args);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "\nSending 5 variable(s)\n(Make sure the Vexon is in Kermit Server mode)\n"
            "To cancel, press Ctrl+C, Q, Enter\n");
  EXPECT_EQ(run.err, "");
  CalculatorMemory memory = StoppedMemory();
  EXPECT_EQ(memory.Object({"APP"}, "HYPOT"), kOpen + " \x8D a b " + kOpen + " a SQ b SQ + \x83 " + kClose + " " + kClose);
  EXPECT_EQ(memory.Object({"APP", "GAMES"}, "DICE"), kOpen + " 6 RAND * IP 1 + " + kClose);
  EXPECT_EQ(memory.Object({"APP", "GAMES"}, "BEST"), "0");
  EXPECT_EQ(memory.Object({"OUTER"}, "X"), "\"absolute\"");
  EXPECT_EQ(memory.Object({"APP"}, "LINKED"), "{ 1 2 3 }");
  EXPECT_EQ(memory.Object({"APP"}, "EMPTY"), std::nullopt);
  // The commands after send ran where the calculator was before the send.
  EXPECT_EQ(memory.Object({}, "DONE"), "7");
  EXPECT_THAT(memory.WorkingVariables(), IsEmpty());
  EXPECT_TRUE(std::filesystem::is_empty(world_.Host("TMP")));
}

INSTANTIATE_TEST_SUITE_P(Transfer, SendApplication, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "Enhanced" : "WithUtilities"; });

TEST_F(JovWorld, SyntaxErrorNamesTheVariableAndTheRejectedText) {
  world_.Write("WORK/PROG.APP", "/Var GOOD\r\n1\r\n/Var { HOME D BAD }\r\n\\<< 1 2 + \\>> \\>>\r\n");
  ASSERT_TRUE(world_.StartVexsim());
  ProgramRun run = world_.Jov({"/S", "D:\\WORK\\PROG.APP"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, " \nError 710:\nCannot send variable { HOME D BAD };\ninvalid syntax in variable data:\n\u00BB\n");
  CalculatorMemory memory = StoppedMemory();
  EXPECT_EQ(memory.Object({}, "GOOD"), "1");
  EXPECT_EQ(memory.Object({"D"}, "BAD"), std::nullopt);
  EXPECT_THAT(memory.WorkingVariables(), IsEmpty());
  EXPECT_TRUE(std::filesystem::is_empty(world_.Host("TMP")));
}

// Names a demanding user gives: an application named like a working file,
// a linked file named like another, and a linked file with a blank in its
// host name. Each arrives; the user's files stay as they were.
TEST_F(JovWorld, UsersFilesNamedLikeWorkingFilesAreSentAndKept) {
  const std::string application = "/Var A\r\n1\r\n/Var B\r\n/Link D:\\TMP\\PROG.002\r\n/Var C\r\n/Link D:\\TMP\\my notes.txt\r\n";
  const std::string linked = "%%VX: T(3)A(D)F(.);\r\n{ 2 }\r\n";
  const std::string notes = "%%VX: T(3)A(D)F(.);\r\n\"notes\"\r\n";
  // The temporary directory is where the user works (TMP unset, as usual).
  world_.Write("TMP/PROG.001", application);
  world_.Write("TMP/PROG.002", linked);
  world_.Write("TMP/my notes.txt", notes);
  ASSERT_TRUE(world_.StartVexsim());
  ProgramRun run = world_.Jov({"/S", "TMP\\PROG.001"});
  EXPECT_EQ(run.status, 0) << run.err;
  CalculatorMemory memory = StoppedMemory();
  EXPECT_EQ(memory.Object({}, "A"), "1");
  EXPECT_EQ(memory.Object({}, "B"), "{ 2 }");
  EXPECT_EQ(memory.Object({}, "C"), "\"notes\"");
  EXPECT_EQ(world_.Read("TMP/PROG.001"), application);
  EXPECT_EQ(world_.Read("TMP/PROG.002"), linked);
  EXPECT_EQ(world_.Read("TMP/my notes.txt"), notes);
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(world_.Host("TMP"))) ++entries;
  EXPECT_EQ(entries, 3u);
}

// Enhanced transfer to a calculator without the library: the send fails
// before anything is stored, and the calculator is left as it was.
TEST_F(JovWorld, EnhancedTransferWithoutTheLibraryFailsBeforeStoringAnything) {
  world_.Write("WORK/PROG.APP", kApplication);
  world_.Write("WORK/LINKED.TXT", "%%VX: T(3)A(D)F(.);\r\n{ 1 2 3 }\r\n");
  ASSERT_TRUE(world_.StartVexsim({"--no-library"}));
  ProgramRun run = world_.Jov({"/E", "/S", "WORK\\PROG.APP"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            " \nError 704:\nCannot find transfer utilities library JOVXFER;\nVexon error message: JOVXFER not present\n");
  CalculatorMemory memory = StoppedMemory();
  for (const char* name : {"HYPOT", "LINKED", "EMPTY", "DONE", "C$"}) EXPECT_EQ(memory.Object({}, name), std::nullopt);
  EXPECT_EQ(memory.Object({}, "APP"), std::nullopt);
  EXPECT_THAT(memory.WorkingVariables(), IsEmpty());
  EXPECT_TRUE(TemporaryIsEmpty());
}

}  // namespace
}  // namespace jov::integration
