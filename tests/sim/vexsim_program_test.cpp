// vexsim as a program: its command line, the command run beside it, and
// the memory it loads and saves.

#include <gtest/gtest.h>

#include "sim/vexsim_process.h"

namespace jov::sim {
namespace {

using namespace jov::sim::testing;

// Written in exactly the layout that vexsim saves, because the test below compares whole files: a
// changed space, line end or order of entries would fail it.
const std::string kMemory =
    "VEXSIM MEMORY 1\r\nTRANSIO 3\r\nSYSTEM FLAGS 0000000000040000\r\n"
    "USER FLAGS 0000000000000001\r\nPATH { HOME D }\r\nDIR\r\n  D\r\n    DIR\r\n"
    "      P\r\n        \\<<\r\n          1 2 +\r\n        \\>>\r\n    END\r\n  N 1.5\r\nEND\r\n";

TEST(VexsimProgram, RunsTheCommandWithTheLineAndSavesMemory) {
  ScratchDir dir;
  WriteWholeFile(dir.File("MEM"), kMemory);
  std::string out;
  // The single quotes keep the outer shell from expanding $JOVCOM1, so the inner sh sees the value
  // vexsim gives it; test -c then wants a character device there. Exit 3 is a status that neither
  // success nor a refused command line (2) would give.
  int status = RunCommand(VexsimPath() + " --memory " + dir.File("MEM") +
                              " -- sh -c 'test -c \"$JOVCOM1\" && echo LINE-OK; exit 3'",
                          out);
  EXPECT_EQ(status, 3);  // the command's own exit status
  EXPECT_NE(out.find("LINE-OK"), std::string::npos) << out;
  EXPECT_EQ(ReadWholeFile(dir.File("MEM")), kMemory);
  ASSERT_EQ(RunCommand(VexsimPath() + " --dump " + dir.File("MEM"), out), 0) << out;
  EXPECT_EQ(out, kMemory);
}

TEST(VexsimProgram, RefusesBadCommandLinesAndBadMemory) {
  ScratchDir dir;
  std::string out;
  EXPECT_EQ(RunCommand(VexsimPath(), out), 2);
  EXPECT_NE(out.find("usage"), std::string::npos) << out;
  EXPECT_EQ(RunCommand(VexsimPath() + " --help", out), 0);
  EXPECT_NE(out.find("--start-delay"), std::string::npos) << out;
  EXPECT_NE(out.find("--parity"), std::string::npos) << out;
  EXPECT_EQ(RunCommand(VexsimPath() + " --noise 2 --link " + dir.File("L"), out), 2);
  EXPECT_EQ(RunCommand(VexsimPath() + " --parity seven --link " + dir.File("L"), out), 2);
  EXPECT_NE(out.find("--parity needs none, odd, even, mark or space"), std::string::npos) << out;
  // A link and a command to run are each accepted alone, but not together.
  EXPECT_EQ(RunCommand(VexsimPath() + " --link " + dir.File("L") + " -- true", out), 2);
  // A mistyped option is named as unknown even when nothing follows it.
  const struct {
    const char* args;
    const char* message;
  } kMistakes[] = {{" --long-packet", "unknown option --long-packet"},
                   {" --long-packet --no-library", "unknown option --long-packet"},
                   {" --memory", "--memory needs a value"},
                   {" stray", "unknown argument stray"}};
  for (const auto& m : kMistakes) {
    // In the second case --no-library follows the mistyped option and must not be taken for its
    // value: the message still names --long-packet.
    EXPECT_EQ(RunCommand(VexsimPath() + " --link " + dir.File("L") + m.args, out), 2) << m.args;
    EXPECT_NE(out.find(m.message), std::string::npos) << m.args << ": " << out;
  }
  // The link never replaces a file.
  WriteWholeFile(dir.File("FILE"), "data");
  EXPECT_EQ(RunCommand(VexsimPath() + " --link " + dir.File("FILE"), out), 2);
  EXPECT_EQ(ReadWholeFile(dir.File("FILE")), "data");
  // A memory file that cannot be read is never overwritten.
  WriteWholeFile(dir.File("MEM"), "not memory");
  EXPECT_EQ(RunCommand(VexsimPath() + " --memory " + dir.File("MEM") + " -- true", out), 2);
  EXPECT_EQ(ReadWholeFile(dir.File("MEM")), "not memory");
  // A failed dump exits with 1, unlike the 2 of a refused start. A missing file is an error for
  // --dump, while --memory accepts one, as the next test shows.
  EXPECT_EQ(RunCommand(VexsimPath() + " --dump " + dir.File("MEM"), out), 1);
  EXPECT_EQ(RunCommand(VexsimPath() + " --dump " + dir.File("NONE"), out), 1);
}

TEST(VexsimProgram, MissingMemoryFileStartsEmptyAndIsCreated) {
  ScratchDir dir;
  std::string out;
  // The command true changes nothing, so the file created shows the defaults: TRANSIO 1, all flags
  // clear, and an empty HOME as the current directory.
  ASSERT_EQ(RunCommand(VexsimPath() + " --memory " + dir.File("NEW") + " -- true", out), 0) << out;
  EXPECT_EQ(ReadWholeFile(dir.File("NEW")),
            "VEXSIM MEMORY 1\r\nTRANSIO 1\r\nSYSTEM FLAGS 0000000000000000\r\n"
            "USER FLAGS 0000000000000000\r\nPATH { HOME }\r\nDIR\r\nEND\r\n");
}

TEST(VexsimProgram, LinkIsRemovedAtTheEnd) {
  ScratchDir dir;
  {
    VexsimProcess vexsim(dir.File("line"), {});
    ASSERT_TRUE(vexsim.Running());
    // Zero means that vexsim ended by itself on SIGTERM; death by the signal would give -1. The
    // link can then be checked, since Stop has already waited for the exit status.
    EXPECT_EQ(vexsim.Stop(), 0);
  }
  std::string out;
  EXPECT_NE(RunCommand("test -e " + dir.File("line"), out), 0);
}

}  // namespace
}  // namespace jov::sim
