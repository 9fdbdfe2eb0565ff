// Programs that Jovix starts get their words as they stand: no name,
// setting or printed text ever reaches a shell. Every hostile word would
// create the marker file if a shell read it.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/settings.h"
#include "platform/dos_file.h"
#include "platform/host_tree.h"
#include "platform/program.h"
#include "transfer/command_file.h"
#include "transfer/run_kermit.h"
#include "transfer/transfer_context.h"

namespace jov {
namespace {

using platform::testing::HostTree;

class NoInjection : public ::testing::Test {
 protected:
  std::string Marker() const { return tree.Path("INJECTED"); }
  // Words a shell would act on: each creates the marker if one runs it.
  std::vector<std::string> HostileWords() const {
    const std::string touch = "touch " + Marker();
    return {"name with blanks",
            "it's \"quoted\"",
            "a;" + touch,
            "$(" + touch + ")",
            "`" + touch + "`",
            "x && " + touch,
            "x | " + touch,
            "-F",
            "--help",
            "-" + touch,
            "line\n" + touch};
  }
  bool Injected() const { return tree.Exists("INJECTED"); }

  HostTree tree;
};

TEST_F(NoInjection, AProgramInADirectoryOfShellCharactersGetsEachWordAsItStands) {
  // Even the directory the program lives in has a name a shell would split.
  const std::string odd = "kermit dir; $(touch " + Marker() + ") -x";
  tree.MakeDir(odd + "/UTILS");
  tree.Write(odd + "/UTILS/jovkerm", "#!/bin/sh\nprintf '[%s]\\n' \"$@\"\n");
  chmod(tree.Path(odd + "/UTILS/jovkerm").c_str(), 0755);
  platform::FileSystem fs{{{3, tree.Path(odd)}}, tree.Path(odd)};

  const std::vector<std::string> words = HostileWords();
  const platform::RunResult result = platform::RunProgram(fs, {"C:\\UTILS\\JOVKERM.EXE", words, "C:\\RUN.LOG"});
  ASSERT_EQ(result.outcome, platform::RunOutcome::Exited);
  EXPECT_EQ(result.exitStatus, 0);
  std::string expected;
  for (const std::string& word : words) expected += "[" + word + "]\n";
  EXPECT_EQ(tree.Read(odd + "/RUN.LOG"), expected);
  EXPECT_FALSE(Injected());
}

TEST_F(NoInjection, PrintedTextGoesToThePrinterCommandAsText) {
  setenv("JOVLPT1", ("|dd status=none of=" + tree.Path("printed.txt")).c_str(), 1);
  platform::FileSystem fs{{{3, tree.Root()}}, tree.Root()};
  platform::TextFileWriter printer;
  ASSERT_EQ(printer.Open(fs, "LPT1"), platform::DosStatus::Ok);
  std::string expected;
  for (const std::string& word : HostileWords()) {
    EXPECT_EQ(printer.WriteLine(word), platform::DosStatus::Ok);
    expected += word + "\r\n";
  }
  EXPECT_EQ(printer.Close(), platform::DosStatus::Ok);
  unsetenv("JOVLPT1");
  // A '\n' inside a line is a DOS line end, written as CR LF.
  size_t at = 0;
  while ((at = expected.find("line\n")) != std::string::npos) expected.replace(at, 5, "line\r\n");
  EXPECT_EQ(tree.Read("printed.txt"), expected);
  EXPECT_FALSE(Injected());
}

// The real jovkerm reads a command file whose CustomKermit part holds shell
// separators: they are Kermit command text, never run by a shell.
TEST_F(NoInjection, CustomKermitCommandsWithShellSeparatorsStayKermitCommands) {
  tree.MakeDir("JOV");
  tree.MakeDir("TMP");
  std::filesystem::create_symlink(std::string(JOV_BIN_DIR) + "/jovkerm", tree.Path("JOV/jovkerm"));
  platform::FileSystem fs{{{3, tree.Root()}}, tree.Root()};
  SettingsTable settings;
  Messages messages;
  const std::string touch = "touch " + Marker();
  const std::string custom = "echo $(" + touch + "), echo `" + touch + "`, echo a;" + touch + ", echo b && " +
                             touch + " | " + touch + ", !" + touch + ", run " + touch + ", push, -F " + Marker();
  settings.SetText(SettingId::CustomKermit, custom);
  ASSERT_EQ(settings.Text(SettingId::CustomKermit), custom) << "the setting holds it all";

  KermitCommandFile file;
  ASSERT_EQ(file.Open(fs, messages, "C:\\TMP\\CUSTOM.SAX"), kOk);
  ASSERT_EQ(WriteSetupBlock(file, settings), kOk);
  ASSERT_EQ(file.Close(), kOk);
  const TransferContext context = MakeTransferContext(fs, settings, messages, "C:\\JOV", "C:\\TMP", false, false);
  // jovkerm maps the DOS paths of its command file as Jovix does.
  setenv("JOVDRIVES", ("C=" + tree.Root()).c_str(), 1);
  const ErrorCode ran = RunKermit(context, "C:\\TMP\\CUSTOM.SAX", "C:\\TMP\\CUSTOM.LOG");
  unsetenv("JOVDRIVES");
  ASSERT_EQ(ran, kOk);

  const std::string log = tree.Read("TMP/CUSTOM.LOG");
  EXPECT_NE(log.find("$(" + touch + ")"), std::string::npos) << log;
  EXPECT_NE(log.find("`" + touch + "`"), std::string::npos) << log;
  // The commands a shell-running Kermit would take are unknown to jovkerm.
  for (const char* refused : {"!touch", "run", "push", "-F"}) {
    EXPECT_NE(log.find(std::string("?Unknown command: ") + refused + "\n"), std::string::npos) << log;
  }
  EXPECT_FALSE(Injected()) << log;
}

}  // namespace
}  // namespace jov
