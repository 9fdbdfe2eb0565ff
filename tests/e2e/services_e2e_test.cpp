// jov's DOS Shell, Kermit Shell, About, Print and Custom Editor on a
// pseudo-terminal, read through libvterm: the printer mapping of JOVLPT1
// into a file and into a command, and the shells and the custom editor
// (small scripts) taking the terminal in its normal mode and giving it back
// to a screen as it was.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/key_bytes.h"
#include "e2e/terminal_session.h"

namespace jov::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kWait = 5000;
const std::string kGreet = "DEMO.APP: GREET";
const std::string kNotSaved = "The current application is not saved.  Save it now?";

class ServicesE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A DOS name for the work directory: S, five digits, two digits.
    static int count = 0;
    const std::string name = "S" + std::to_string(getpid() % 100000) + std::to_string(10 + count++ % 90);
    work_ = fs::path("/tmp") / name;
    fs::remove_all(work_);
    fs::create_directories(work_ / "TEMP");
    dosWork_ = "C:\\TMP\\" + name;
    fs::copy_file(fs::path(JOV_BIN_DIR) / "DEMO.APP", work_ / "DEMO.APP");
    // The shell scenes choose theirs; no COMSPEC of the caller's may win.
    unsetenv("COMSPEC");
  }
  void TearDown() override { fs::remove_all(work_); }

  void Start(std::map<std::string, std::string> environment, std::vector<std::string> args = {"DEMO.APP"},
             const std::string& ini = "") {
    if (!ini.empty()) std::ofstream(work_ / "JOV.INI") << ini;
    SessionOptions options;
    options.directory = work_.string();
    options.environment = std::move(environment);
    options.environment["JOVDRIVES"] = "C=/";
    options.environment["JOVINI"] = dosWork_;
    options.environment["TMP"] = (work_ / "TEMP").string();
    std::string error;
    ASSERT_TRUE(t_.Start(std::string(JOV_BIN_DIR) + "/jov", args, options, error)) << error;
  }

  // A shell script of the scene, made executable.
  fs::path Script(const fs::path& relative, const std::string& body) const {
    const fs::path path = work_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }

  void Keys(const std::string& names) {
    std::istringstream words(names);
    for (std::string key; words >> key;) {
      const std::string bytes = XtermKey(key);
      ASSERT_FALSE(bytes.empty()) << key;
      t_.Send(bytes);
    }
  }
  void See(const std::string& text) { EXPECT_TRUE(t_.WaitForText(text, kWait)) << text << "\n" << t_.ScreenText(); }
  // The menu's item chosen by its letter once the menu is open.
  void Choose(const std::string& menuKey, const std::string& item, const std::string& opened) {
    Keys(menuKey);
    See(opened);
    t_.Send(item);
  }

  std::string FileText(const fs::path& relative) const {
    std::ifstream in(work_ / relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool WaitForFile(const fs::path& relative, const std::string& text) {
    return t_.WaitUntil([&] { return FileText(relative).find(text) != std::string::npos; }, kWait);
  }
  // The program took the terminal in its normal mode: since `from`, jov
  // left the alternate screen and turned the mouse reports off.
  void ExpectHandedOver(size_t from) const {
    EXPECT_NE(t_.Written().find("\x1b[?1049l", from), std::string::npos);
    EXPECT_NE(t_.Written().find("\x1b[?1002l", from), std::string::npos);
  }
  // The screen once the start-up is over and jov waits for keys: the
  // start-up's status text gives way to the hints after a menu.
  std::string SettledScreen() {
    Keys("Alt+F");
    See("Print...");
    Keys("Esc");
    See("Shift+F8=Save   Ctrl+F8=Exit");
    t_.WaitForQuiet(100, kWait);
    return t_.ScreenText();
  }
  void ExpectScreenBack(const std::string& before) {
    EXPECT_TRUE(t_.WaitUntil([&] { return t_.ScreenText() == before; }, kWait)) << before << "\n---\n"
                                                                              << t_.ScreenText();
  }
  void ExitWithoutSaving() {
    Keys("Ctrl+F8");
    EXPECT_EQ(t_.WaitForExit(kWait), 0) << t_.ScreenText();
  }
  // The menu command reports `message`; once it is read the screen is the
  // one of before, and jov ends.
  void ExpectReported(const std::string& menuKey, const std::string& item, const std::string& opened,
                      const std::string& message) {
    See(kGreet);
    const std::string before = SettledScreen();
    Choose(menuKey, item, opened);
    See(message);
    Keys("Enter");
    ExpectScreenBack(before);
    ExitWithoutSaving();
  }

  fs::path work_;
  std::string dosWork_;
  TerminalSession t_;
};

TEST_F(ServicesE2eTest, PrintIntoAFileThroughJovlpt1) {
  Start({{"JOVLPT1", (work_ / "printed.txt").string()}});
  See(kGreet);
  Choose("Alt+F", "p", "Print...");
  See("(•) Print Application");
  Keys("Enter");
  ASSERT_TRUE(WaitForFile("printed.txt", "\"Hello from Jovix\"\r\n")) << FileText("printed.txt");
  const std::string application = FileText("printed.txt");
  EXPECT_EQ(application.rfind(dosWork_ + "\\DEMO.APP\r\n\r\n// Vexon Jovix Application\r\n", 0), 0u) << application;
  EXPECT_NE(application.find("/Var HYPOT\r\n"), std::string::npos);

  // The current variable alone, appended as the next job; the choice stays.
  Choose("Alt+F", "p", "Print...");
  See("(•) Print Application");
  Keys("Space");
  See("(•) Print Current Variable");
  Keys("Enter");
  const std::string job = dosWork_ + "\\DEMO.APP  GREET\r\n\r\n\"Hello from Jovix\"\r\n";
  ASSERT_TRUE(WaitForFile("printed.txt", job)) << FileText("printed.txt");
  EXPECT_EQ(FileText("printed.txt"), application + job);
  Choose("Alt+F", "p", "Print...");
  See("(•) Print Current Variable");
  Keys("Esc");
  EXPECT_TRUE(fs::is_empty(work_ / "TEMP"));
  ExitWithoutSaving();
}

TEST_F(ServicesE2eTest, PrintIntoACommand) {
  // The command's words go to it as they are: its file has a blank, a `;`
  // and a `$()` in its name, and no shell runs what they would say.
  Start({{"JOVLPT1", "|tee \"" + (work_ / "piped; $(touch ran).txt").string() + "\""}});
  See(kGreet);
  Choose("Alt+F", "p", "Print...");
  Keys("Enter");
  ASSERT_TRUE(WaitForFile("piped; $(touch ran).txt", "/Var GREET\r\n\"Hello from Jovix\"\r\n"));
  EXPECT_FALSE(fs::exists(work_ / "ran"));
  ExitWithoutSaving();
}

TEST_F(ServicesE2eTest, AFailingPrinterCommandIsReportedAndLeavesNothing) {
  Start({{"JOVLPT1", "|false"}});
  See(kGreet);
  const std::string before = SettledScreen();
  Choose("Alt+F", "p", "Print...");
  Keys("Enter");
  See("Cannot print");
  Keys("Enter");
  ExpectScreenBack(before);
  EXPECT_TRUE(fs::is_empty(work_ / "TEMP"));
  ExitWithoutSaving();
}

TEST_F(ServicesE2eTest, TheShellTakesTheTerminalAndGivesItBack) {
  const fs::path shell = Script("my shell.sh",
                                "echo INSIDE THE SHELL\nread answer\n"
                                "echo \"in $PWD: $answer\" > \"$(dirname \"$0\")/marker.txt\"\n");
  Start({{"SHELL", shell.string()}});
  See(kGreet);
  Keys("Down");  // the cursor is part of the screen that comes back
  const std::string before = SettledScreen();
  const size_t from = t_.BytesWritten();
  Choose("Alt+F", "d", "DOS Shell");
  See("To exit DOS, type EXIT and press Enter");
  See("INSIDE THE SHELL");
  ExpectHandedOver(from);
  EXPECT_EQ(t_.Find("File  Edit"), std::nullopt);
  t_.Send("exit\r");
  ExpectScreenBack(before);
  EXPECT_EQ(FileText("marker.txt"), "in " + work_.string() + ": exit\n");
  // Typing goes to the editor again.
  t_.Send("drop");
  See("│drop");
  Keys("Ctrl+F8");
  See(kNotSaved);
  t_.Send("n");
  EXPECT_EQ(t_.WaitForExit(kWait), 0);
}

TEST_F(ServicesE2eTest, AShellThatCannotStartLeavesTheScreenAsItWas) {
  Start({{"COMSPEC", (work_ / "NOSHELL.COM").string()}});
  ExpectReported("Alt+F", "d", "DOS Shell", "Cannot find or run COMMAND.COM");
}

// KermitPath names the program of the Kermit Shell, run without arguments.
TEST_F(ServicesE2eTest, TheKermitShellRunsTheProgramOfKermitPath) {
  Script("MYKERM", "echo \"KERMIT WITH $# ARGUMENTS\"\nread answer\n");
  Start({}, {"DEMO.APP"}, "[DataCom]\nKermitPath = MYKERM.EXE\n");
  See(kGreet);
  const std::string before = SettledScreen();
  const size_t from = t_.BytesWritten();
  Choose("Alt+T", "k", "Kermit Shell");
  See("To exit Kermit, type EXIT and press Enter");
  See("KERMIT WITH 0 ARGUMENTS");
  ExpectHandedOver(from);
  t_.Send("exit\r");
  ExpectScreenBack(before);
  ExitWithoutSaving();
}

// The setting is one program's name: a missing one, or words a shell
// would run, are reported and the screen comes back.
class KermitPathE2eTest : public ServicesE2eTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(KermitPathE2eTest, NamingNoProgramIsReported) {
  Script("MYKERM", "echo KERMIT RAN\n");
  Start({}, {"DEMO.APP"}, std::string("[DataCom]\nKermitPath = \"") + GetParam() + "\"\n");
  ExpectReported("Alt+T", "k", "Kermit Shell", "Cannot find or run Kermit program");
  EXPECT_FALSE(fs::exists(work_ / "ran"));
}

INSTANTIATE_TEST_SUITE_P(Paths, KermitPathE2eTest,
                         ::testing::Values("NOKERM.EXE", "MYKERM.EXE $(touch ran)", "MYKERM.EXE;touch ran"));

TEST_F(ServicesE2eTest, AboutShowsTheMemoryAndTheDiskFree) {
  Start({});
  See(kGreet);
  const std::string before = SettledScreen();
  Choose("Alt+F", "b", "About...");
  See("Version 1.0");
  See("Conventional Memory Free: ");
  See("Disk Space Free: ");
  Keys("Enter");
  ExpectScreenBack(before);
  ExitWithoutSaving();
}

// The editor: a program whose path has blanks and a quote, given words
// that a shell would take apart, on an application file whose name has
// blanks and quotes (it appears in Jovix under its DOS alias).
class CustomEditorE2eTest : public ServicesE2eTest {
 protected:
  void StartEditing(const std::string& edit) {
    fs::rename(work_ / "DEMO.APP", work_ / hostName_);
    editor_ = Script("Bob's tools/ed it.sh",
                     "printf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/args.txt\"\n"
                     "for file; do :; done\n"
                     "cp \"$file\" \"$(dirname \"$0\")/seen.txt\"\n"
                     "echo EDITOR RUNNING\nread answer\n" +
                         edit);
    const std::string ini = "[Editor]\nCustomEditor = \"\"" + editor_.string() + "\" --mark $(touch ran);x\"\n";
    Start({}, {"IT'S_M~1.APP"}, ini);
    See("IT'S_M~1.APP: GREET");
  }
  const std::string hostName_ = "it's \"my\" game.app";
  fs::path editor_;
};

TEST_F(CustomEditorE2eTest, SavesRunsTheEditorAndReadsTheFileBack) {
  StartEditing("sed -i 's/Hello from Jovix/Edited outside/' \"$file\"\n");
  Keys("Down");
  t_.Send("drop");  // not saved yet: the editor gets it
  const size_t from = t_.BytesWritten();
  Choose("Alt+E", "e", "Custom Editor");
  See("EDITOR RUNNING");
  ExpectHandedOver(from);
  t_.Send("\r");
  See("│\"Edited outside\"");
  See("│DROP");
  EXPECT_EQ(FileText("Bob's tools/args.txt"),
            "4\n--mark\n$(touch\nran);x\n" + (work_ / hostName_).string() + "\n");
  EXPECT_FALSE(fs::exists(work_ / "ran"));
  EXPECT_NE(FileText("Bob's tools/seen.txt").find("\nDROP\r\n"), std::string::npos);
  // What was read back is what the file holds: nothing to save at Exit.
  ExitWithoutSaving();
}

TEST_F(CustomEditorE2eTest, AFileTheEditorMadeUnreadableKeepsTheApplicationModified) {
  StartEditing("echo '/Angle Sideways' > \"$file\"\n");
  Choose("Alt+E", "e", "Custom Editor");
  See("EDITOR RUNNING");
  t_.Send("\r");
  See("Error 401");
  Keys("Enter");
  See("│\"Hello from Jovix\"");
  Keys("Ctrl+F8");
  See(kNotSaved);
  t_.Send("y");
  EXPECT_EQ(t_.WaitForExit(kWait), 0);
  EXPECT_NE(FileText(hostName_).find("\"Hello from Jovix\""), std::string::npos);
}

TEST_F(ServicesE2eTest, AMissingCustomEditorIsReported) {
  Start({}, {"DEMO.APP"}, "[Editor]\nCustomEditor = \"no-such-editor-of-jovix\"\n");
  ExpectReported("Alt+E", "e", "Custom Editor", "Cannot find or run custom editor");
}

}  // namespace
}  // namespace jov::e2e
