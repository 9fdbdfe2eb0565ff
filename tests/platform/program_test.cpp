/*
 * Runs small shell scripts as child programs through RunProgram and checks the outcome, the exit
 * status and the text that reached the output file. The fixture maps a temporary tree as C:, and a
 * typical test writes a script into UTILS, runs it under its DOS name and reads WORK/RUN.LOG back.
 * Signal actions, standard output and environment variables belong to the whole test process, so
 * some tests compare them before and after a run, and those that change variables restore or unset
 * them at the end.
 */
#include "platform/program.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/host_tree.h"

namespace jov::platform {
namespace {

using testing::HostTree;

// C: is the tree; UTILS holds the programs, the run starts in C:\WORK.
class ProgramTest : public ::testing::Test {
 protected:
  // The members are built before this runs, so fs receives the path of WORK before that directory
  // exists; it has to be there by the time a child starts in it.
  void SetUp() override {
    tree.MakeDir("UTILS");
    tree.MakeDir("WORK");
    Script("UTILS/jovkerm", "echo \"args:$*\"\npwd\nexit 3\n");
  }
  // A file written through a stream is not executable, hence the chmod. Passing 0644 gives a
  // script that exists but cannot be run.
  void Script(const std::string& relative, const std::string& body, mode_t mode = 0755) {
    tree.Write(relative, "#!/bin/sh\n" + body);
    chmod(tree.Path(relative).c_str(), mode);
  }
  RunResult Run(const std::string& program, std::vector<std::string> arguments = {},
                const std::string& output = "C:\\WORK\\RUN.LOG") {
    return RunProgram(fs, {program, std::move(arguments), output});
  }

  // Must stay above fs: members are initialized in the order of their declaration, and fs takes
  // its paths from the tree.
  HostTree tree;
  FileSystem fs{{{3, tree.Root()}}, tree.Path("WORK")};
};

TEST_F(ProgramTest, RunsTheBinaryOfADosProgramNameWithItsOutputInAFile) {
  // Device and inode identify what standard output refers to, so a redirection left behind in the
  // parent would show up as a difference after the run.
  struct stat before {};
  ASSERT_EQ(fstat(STDOUT_FILENO, &before), 0);
  const RunResult result = Run("C:\\UTILS\\JOVKERM.EXE", {"-F", "C:\\TMP\\X.SAX", "QUIT"});
  EXPECT_EQ(result.outcome, RunOutcome::Exited);
  EXPECT_EQ(result.exitStatus, 3);
  // The temporary directory may itself be reached through a symbolic link, so its path is resolved
  // before it is compared with what pwd printed.
  char real[4096];
  ASSERT_NE(realpath(tree.Path("WORK").c_str(), real), nullptr);
  // The child starts in the current directory of the current drive.
  EXPECT_EQ(tree.Read("WORK/RUN.LOG"), "args:-F C:\\TMP\\X.SAX QUIT\n" + std::string(real) + "\n");
  // Only the child's output went into the file.
  struct stat after {};
  ASSERT_EQ(fstat(STDOUT_FILENO, &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_dev, before.st_dev);
}

TEST_F(ProgramTest, CtrlCReachesTheChildButNotJovix) {
  struct sigaction before {};
  sigaction(SIGINT, nullptr, &before);
  // The child interrupts its parent (as a Ctrl+C to the terminal would),
  // then itself.
  Script("UTILS/ctrlc", "kill -INT $PPID\nkill -INT $$\necho survived\n");
  const RunResult result = Run("C:\\UTILS\\CTRLC");
  EXPECT_EQ(result.outcome, RunOutcome::Exited);
  // SIGINT is 2, so this is 130. Had the child inherited an ignored SIGINT, it would have lived on
  // to print its last line, and the log would not be empty.
  EXPECT_EQ(result.exitStatus, 128 + SIGINT);
  EXPECT_EQ(tree.Read("WORK/RUN.LOG"), "");
  struct sigaction after {};
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

// Kept off the terminal, the child reads nothing from it and writes its
// errors into the output file; the watch stops it with one interrupt, and
// is asked until the child has ended.
TEST_F(ProgramTest, AWatchedChildIsInterruptedOnceAndKeptOffTheTerminal) {
  Script("UTILS/waiter", "read line; echo \"read:$line:$?\"; echo oops >&2\n"
                         "trap 'echo interrupted; exit 5' INT\nwhile :; do sleep 0.01; done\n");
  int asked = 0;
  ProgramRun run{"C:\\UTILS\\WAITER", {}, "C:\\WORK\\RUN.LOG"};
  run.keepOffTerminal = true;
  // Returning true asks for the interrupt. The script loops forever, so the run ends only because
  // of it.
  run.watch = [&] {
    ++asked;
    // Once the child is waiting for its interrupt.
    return tree.Read("WORK/RUN.LOG").find("oops") != std::string::npos;
  };
  const RunResult result = RunProgram(fs, run);
  EXPECT_EQ(result.outcome, RunOutcome::Exited);
  EXPECT_EQ(result.exitStatus, 5);
  // "read::1" is an empty line with status 1, which is how read reports the end of its input.
  EXPECT_EQ(tree.Read("WORK/RUN.LOG"), "read::1\noops\ninterrupted\n");
  EXPECT_GT(asked, 0);
}

TEST_F(ProgramTest, TheExactNameComesBeforeTheNameWithoutExtension) {
  Script("UTILS/TOOL.EXE", "echo exact\n");
  Script("UTILS/tool", "echo bare\n");
  Script("UTILS/other", "echo other\n");
  EXPECT_EQ(Run("\\utils\\tool.exe").outcome, RunOutcome::Exited);
  EXPECT_EQ(tree.Read("WORK/RUN.LOG"), "exact\n");
  // No file is called OTHER.COM, so the name without its extension is tried and finds "other". The
  // relative path starts from WORK, and the log holds only this run's text, not the earlier
  // "exact".
  EXPECT_EQ(Run("..\\UTILS\\OTHER.COM").outcome, RunOutcome::Exited);
  EXPECT_EQ(tree.Read("WORK/RUN.LOG"), "other\n");
}

TEST_F(ProgramTest, ProgramsThatCannotRun) {
  tree.Write("UTILS/data.exe", "not a program");
  chmod(tree.Path("UTILS/data.exe").c_str(), 0644);
  struct Case {
    std::string program;
    RunOutcome outcome;
  };
  const Case cases[] = {
      {"C:\\UTILS\\MISSING.EXE", RunOutcome::NotFound},
      {"C:\\NOWHERE\\JOVKERM.EXE", RunOutcome::NotFound},
      {"JOVKERM.EXE", RunOutcome::NotFound},  // no search along the PATH or elsewhere
      {"C:\\UTILS", RunOutcome::NotFound},    // a directory
      {"C:\\UTILS\\DATA.EXE", RunOutcome::NotExecutable},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.program).outcome, c.outcome) << c.program;

  // Linux limits a single argument to 131072 bytes with 4 KiB pages, so 300000 bytes make the exec
  // fail, and its errno is handed back in systemError.
  const RunResult tooLong = Run("C:\\UTILS\\JOVKERM.EXE", {std::string(300000, 'a')});
  EXPECT_EQ(tooLong.outcome, RunOutcome::ArgumentsTooLong);
  EXPECT_EQ(tooLong.systemError, E2BIG);
}

TEST_F(ProgramTest, AnOutputFileInThePlaceOfASymlinkIsRefusedBeforeTheRun) {
  Script("UTILS/marker", "touch \"$1\"\n");
  tree.Write("victim", "precious");
  ASSERT_EQ(symlink(tree.Path("victim").c_str(), tree.Path("WORK/RUN.LOG").c_str()), 0);
  // The script creates the file it is given, so the absence of "ran" proves that the output was
  // refused before the child started.
  const RunResult result = Run("C:\\UTILS\\MARKER", {tree.Path("ran")});
  EXPECT_EQ(result.outcome, RunOutcome::OutputNotOpened);
  EXPECT_EQ(result.outputStatus, DosStatus::AccessDenied);
  EXPECT_FALSE(tree.Exists("ran"));
  EXPECT_EQ(tree.Read("victim"), "precious");
  EXPECT_EQ(Run("C:\\UTILS\\MARKER", {}, "C:\\NOWHERE\\RUN.LOG").outputStatus, DosStatus::PathNotFound);
}

TEST_F(ProgramTest, ASignalEndsTheChildWithStatus128PlusIt) {
  Script("UTILS/killed", "kill -TERM $$\n");
  const RunResult result = Run("C:\\UTILS\\KILLED");
  EXPECT_EQ(result.outcome, RunOutcome::Exited);
  // SIGTERM is 15, so the status is 143, the number a shell would report.
  EXPECT_EQ(result.exitStatus, 128 + SIGTERM);
}

TEST_F(ProgramTest, CommandComIsTheUsersShell) {
  Script("UTILS/myshell", "echo \"shell $*\"\n");
  const char* saved = getenv("SHELL");
  // Copied, because the pointer from getenv may no longer be valid once setenv has replaced the
  // variable.
  const std::string savedShell = saved != nullptr ? saved : "";
  setenv("SHELL", tree.Path("UTILS/myshell").c_str(), 1);
  const RunResult result = Run("COMMAND.COM", {"/C", "DIR"});
  if (saved != nullptr) setenv("SHELL", savedShell.c_str(), 1); else unsetenv("SHELL");
  EXPECT_EQ(result.outcome, RunOutcome::Exited);
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(tree.Read("WORK/RUN.LOG"), "shell /C DIR\n");

  unsetenv("COMSPEC");
  EXPECT_EQ(CommandProcessorName(), "COMMAND.COM");
  // A COMSPEC that is set is returned unchanged and then runs like any other DOS path.
  setenv("COMSPEC", "C:\\UTILS\\MYSHELL", 1);
  EXPECT_EQ(CommandProcessorName(), "C:\\UTILS\\MYSHELL");
  EXPECT_EQ(Run(CommandProcessorName()).outcome, RunOutcome::Exited);
  unsetenv("COMSPEC");
}

TEST_F(ProgramTest, AHostCommandIsAHostPathOrANameAlongThePath) {
  tree.MakeDir("my tools");
  Script("my tools/ed it", "echo \"edited $#: $1\"\n");
  Script("my tools/plain", "echo plain\n", 0644);
  const char* saved = getenv("PATH");
  const std::string savedPath = saved != nullptr ? saved : "";
  // The first directory does not exist, which shows that the search goes on to the next one.
  setenv("PATH", ("/nowhere:" + tree.Path("my tools")).c_str(), 1);
  const auto runHost = [this](const std::string& program, bool hostCommand) {
    // The blank, the semicolon and the $(x) would be split or expanded by a shell; the script's
    // count of 1 shows that they arrive as one argument.
    ProgramRun run{program, {"a b; $(x)"}, "C:\\WORK\\RUN.LOG"};
    run.hostCommand = hostCommand;
    return RunProgram(fs, run);
  };
  const struct {
    std::string program;
    bool hostCommand;
    RunOutcome outcome;
  } cases[] = {
      {tree.Path("my tools/ed it"), true, RunOutcome::Exited},
      {"ed it", true, RunOutcome::Exited},     // along the PATH
      {"ed it", false, RunOutcome::NotFound},  // DOS programs only
      {"plain", true, RunOutcome::NotFound},   // on the PATH, but not executable
      {tree.Path("my tools/none"), true, RunOutcome::NotFound},
      {tree.Path("my tools/plain"), true, RunOutcome::NotExecutable},
  };
  for (const auto& c : cases) {
    // Emptied for each case, so that text left by an earlier run cannot satisfy the check below.
    tree.Write("WORK/RUN.LOG", "");
    EXPECT_EQ(runHost(c.program, c.hostCommand).outcome, c.outcome) << c.program << " " << c.hostCommand;
    if (c.outcome == RunOutcome::Exited) {
      EXPECT_EQ(tree.Read("WORK/RUN.LOG"), "edited 1: a b; $(x)\n");
    }
  }
  setenv("PATH", savedPath.c_str(), 1);
}

}  // namespace
}  // namespace jov::platform
