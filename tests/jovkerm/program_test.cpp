// jovkerm as Jovix runs it (jovkerm -F FILE QUIT), against our own engine
// on a pseudo-terminal: the commands, and the lines that Jovix's log reader
// depends on when things go wrong.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "jovkerm/engine_peer.h"
#include "jovkerm/pty_line.h"
#include "support/wait_for.h"

namespace jov::jovkerm::testing {
namespace {

using namespace std::chrono_literals;

bool HasLine(const ProgramResult& r, const std::string& line) {
  return std::find(r.lines.begin(), r.lines.end(), line) != r.lines.end();
}

int CountLines(const ProgramResult& r, const std::string& line) {
  return static_cast<int>(std::count(r.lines.begin(), r.lines.end(), line));
}

// Each command ends with its own line end, so a test can append commands directly. A later set
// replaces the value given here: tests that need a long wait append set send timeout 30 after this
// 1.
std::string LineSetup(const std::string& device) {
  return "set display serial\r\nset port " + device + "\r\nset block-check 3\r\nset send timeout 1\r\n";
}

// The tail every Jovix script has: a done marker, then the clean-up.
const char* kTail =
    "echo \\13\\10xFeRs\\13\\10\r\n"
    "goto End\r\n"
    ":Error\r\n"
    "echo REACHED ERROR\r\n"
    ":End\r\n";

TEST(JovkermProgram, SendGetHostCommandAndFinishThroughDosPaths) {
  EnginePeer peer;
  // Calculator names pass byte for byte: ';', '#', a last '-', codes above 127.
  peer.host.files[";BACK#-"] = std::string("line 1\r\nline 2\r\n\x80\xff", 18);
  // Hands the command back with "1: " before it, so that the printed answer shows exactly what
  // jovkerm made of the typed lines.
  peer.host.onCommand = [](std::string_view cmd, std::string& reply, std::string&) {
    reply = "1: " + std::string(cmd);
    return kermit::Status::Ok;
  };
  const std::string dir = MakeTempDir();
  // The file is made as prog.001 while the script asks for D:\PROG.001, so on a case-sensitive
  // file system the send works only if the name is found without regard to case.
  WriteFile(dir + "/prog.001", "\xab 1 2 + \xbb");
  const ProgramResult r = RunJovkerm(LineSetup(peer.device()) +
                                         "echo \\13\\10xFeR send variable\\13\\10\r\n"
                                         "send D:\\PROG.001 A;1\xab-\r\n"
                                         "if failure goto Error\r\n"
                                         "get\r\n"
                                         ";BACK#-\r\n"
                                         "D:\\GOT.001\r\n"
                                         "if failure goto Error\r\n"
                                         "remote host \"a\\;b\" 1 -\r\n"
                                         "2 + ; a comment\r\n"
                                         "if failure goto Error\r\n"
                                         "finish\r\n" +
                                         kTail,
                                     WithEnv("JOVDRIVES=C=/;D=" + dir));
  peer.Stop();
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(HasLine(r, "xFeR send variable")) << r.output;
  EXPECT_TRUE(HasLine(r, "xFeRs")) << r.output;
  EXPECT_FALSE(HasLine(r, "REACHED ERROR")) << r.output;
  EXPECT_TRUE(ErrorLines(r).empty()) << r.output;
  EXPECT_EQ(peer.host.received["A;1\xab-"], "\xab 1 2 + \xbb");
  EXPECT_EQ(ReadFile(dir + "/GOT.001"), peer.host.files[";BACK#-"]);
  // The two typed lines arrive as one command: the backslash before the semicolon, the joining "-"
  // and the comment are gone, and a single blank is left between 1 and 2.
  EXPECT_TRUE(HasLine(r, "1: \"a;b\" 1 2 +")) << r.output;
  EXPECT_EQ(peer.finishes(), 1);
}

TEST(JovkermProgram, PortThatCannotBeOpened) {
  const ProgramResult r = RunJovkerm(
      "set port /nonexistent/ttyJOV\r\nsend /etc/hostname A\r\nif failure goto Error\r\n" + std::string(kTail));
  // The ports the machine has are named instead.
  const auto errors = ErrorLines(r);
  ASSERT_EQ(errors.size(), 1u) << r.output;
  EXPECT_EQ(errors[0].rfind("?Cannot open port /nonexistent/ttyJOV: no such device (ports present: ", 0), 0u)
      << r.output;
  EXPECT_TRUE(HasLine(r, "REACHED ERROR"));
  EXPECT_FALSE(HasLine(r, "xFeRs"));
}

TEST(JovkermProgram, PortFromTheEnvironment) {
  EnginePeer peer;
  const ProgramResult r = RunJovkerm("set port 2\r\nset send timeout 1\r\nfinish\r\n",
                                     WithEnv("JOVCOM2=" + peer.device()));
  peer.Stop();
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(peer.finishes(), 1);
}

// Both transfers fail on the local side, the send for want of a file, the get for want of a
// directory. Without a goto in the script the second runs although the first failed.
TEST(JovkermProgram, LocalFileErrors) {
  EnginePeer peer;
  peer.host.files["BACK"] = "data";
  const ProgramResult r = RunJovkerm(LineSetup(peer.device()) + "send /nonexistent/x.001 A\r\n" +
                                     "get BACK /nonexistent/dir/x.001\r\n");
  peer.Stop();
  const auto errors = ErrorLines(r);
  ASSERT_EQ(errors.size(), 2u) << r.output;
  EXPECT_EQ(errors[0], "?Cannot open file /nonexistent/x.001: No such file or directory");
  // The server's answer arrives, the local file cannot be made: nothing is left behind.
  EXPECT_EQ(errors[1].rfind("?Cannot create /nonexistent/dir/x.001", 0), 0u) << errors[1];
  EXPECT_EQ(r.exitCode, 1);
}

// refuseAtEnd turns down the send, onCommand the remote command, and the get asks for a name that
// is not in peer.host.files.
TEST(JovkermProgram, ErrorPacketsFromTheOtherSide) {
  EnginePeer peer;
  peer.host.refuseAtEnd = "Invalid Syntax";
  peer.host.onCommand = [](std::string_view, std::string&, std::string& error) {
    error = "Undefined Name";
    return kermit::Status::Refused;
  };
  const std::string dir = MakeTempDir();
  WriteFile(dir + "/v.001", "1 +");
  const ProgramResult r = RunJovkerm(LineSetup(peer.device()) + "send " + dir + "/v.001 A\r\n" +
                                     "remote host FOO\r\nget MISSING " + dir + "/m.001\r\n");
  peer.Stop();
  // The colon matters: a refused remote command gives "Error: ", a refused transfer "Error "
  // without one.
  EXPECT_EQ(ErrorLines(r), (std::vector<std::string>{"Error Invalid Syntax", "Error: Undefined Name",
                                                     "Error Undefined Name"}))
      << r.output;
  EXPECT_FALSE(::access((dir + "/m.001").c_str(), F_OK) == 0) << "no file for a failed get";
}

TEST(JovkermProgram, FinishAndByeEndServerModeEachInItsWay) {
  EnginePeer peer;
  const ProgramResult r = RunJovkerm(LineSetup(peer.device()) + "finish\r\nbye\r\n");
  test::WaitFor([&] { return peer.finishes() == 2; }, 10s);  // it sees the last end
  peer.Stop();
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // One letter for each end of server mode, in the order they came: F for finish, L for bye.
  EXPECT_EQ(peer.serverEnds(), "FL") << r.output;
}

TEST(JovkermProgram, TooManyRetriesWhenNobodyAnswers) {
  EnginePeer peer(EnginePeer::Mode::Silent);
  const ProgramResult r =
      RunJovkerm(LineSetup(peer.device()) + "set retry 2\r\nremote host X\r\nif failure goto Error\r\n" + kTail);
  EXPECT_EQ(CountLines(r, "Retry ."), 2) << r.output;
  EXPECT_EQ(ErrorLines(r), std::vector<std::string>{"?Too many retries"}) << r.output;
  EXPECT_TRUE(HasLine(r, "REACHED ERROR"));
}

// The clean-up steps of a script, each an exchange with the calculator.
const char* kCleanUpSteps =
    "goto End\r\n"
    ":Error\r\n"
    "remote host CLEAN1\r\n"
    "remote host CLEAN2\r\n"
    "finish\r\n"
    ":End\r\n";

// Four commands fail: X, CLEAN1, CLEAN2 and the finish. With set retry 2 that would be 4 * 2 = 8
// retry lines if each waited in full, but only the first one's 2 appear. The goto End that begins
// kCleanUpSteps is jumped over, since the failure goes to :Error.
TEST(JovkermDeadLine, OnlyTheFirstExchangeWaitsOutItsRetries) {
  EnginePeer peer(EnginePeer::Mode::Silent);
  const ProgramResult r = RunJovkerm(LineSetup(peer.device()) + "set retry 2\r\nremote host X\r\n" +
                                     "if failure goto Error\r\n" + kCleanUpSteps);
  EXPECT_EQ(CountLines(r, "Retry ."), 2) << r.output;
  // Every step is still tried, and each failure is written as usual.
  EXPECT_EQ(ErrorLines(r), std::vector<std::string>(4, "?Too many retries")) << r.output;
}

TEST(JovkermDeadLine, ALineThatAnsweredKeepsItsRetries) {
  // The calculator's check: a receiver asked for another one wants a
  // second copy of the Send-Init, one more packet sent again.
  kermit::Settings calculator;
  // The same value as set block-check 3 in LineSetup; a different one would add a retry to the
  // count below.
  calculator.blockCheck = 3;
  EnginePeer peer(EnginePeer::Mode::FallSilentMidTransfer, calculator);
  const std::string dir = MakeTempDir();
  WriteFile(dir + "/big.001", std::string(20000, 'x'));
  const ProgramResult r = RunJovkerm(LineSetup(peer.device()) + "set retry 2\r\nsend " + dir + "/big.001 A\r\n" +
                                     "if failure goto Error\r\n" + kCleanUpSteps);
  // The peer answered before it fell silent, so the send, the two remote commands and the finish
  // each use their 2 retries: 8 lines.
  EXPECT_EQ(CountLines(r, "Retry ."), 4 * 2) << r.output;
  EXPECT_EQ(ErrorLines(r), std::vector<std::string>(4, "?Too many retries")) << r.output;
}

TEST(JovkermDeadLine, AnotherPortStartsWithTheFullRetries) {
  EnginePeer first(EnginePeer::Mode::Silent);
  EnginePeer second(EnginePeer::Mode::Silent);
  const ProgramResult r = RunJovkerm(LineSetup(first.device()) + "set retry 2\r\nremote host X\r\nset port " +
                                     second.device() + "\r\nremote host Y\r\n");
  EXPECT_EQ(CountLines(r, "Retry ."), 2 * 2) << r.output;
}

// jovkerm's terminal as a user's shell leaves it, with its local modes on.
// jovkerm turns them off when it starts to watch for the interrupt keys,
// together with the handler that makes SIGINT interrupt the transfer: until
// then a key or SIGINT would be too early.
class UserTerminal {
 public:
  // The flags that LocalModes looks at. All three set means the terminal is as the user left it,
  // none set means jovkerm is watching; a mix is neither, which is why Watched compares with 0.
  static constexpr tcflag_t kUserModes = ECHO | ICANON | ISIG;
  // Pty makes its line raw, so the modes of an ordinary shell have to be switched on again here.
  // Any failure leaves ready_ false, and the tests check Ready() before they go on.
  UserTerminal() {
    pty_.HoldSlave();
    keys_ = ::open(pty_.slave().c_str(), O_RDWR | O_NOCTTY);
    termios modes{};
    if (keys_ < 0 || ::tcgetattr(keys_, &modes) != 0) return;
    modes.c_lflag |= kUserModes;
    ready_ = ::tcsetattr(keys_, TCSANOW, &modes) == 0;
  }
  ~UserTerminal() {
    if (keys_ >= 0) ::close(keys_);
  }
  UserTerminal(const UserTerminal&) = delete;
  UserTerminal& operator=(const UserTerminal&) = delete;
  bool Ready() const { return ready_; }
  int Keys() const { return keys_; }  // jovkerm's standard input
  void Type(std::string_view keys) { (void)::write(pty_.master(), keys.data(), keys.size()); }
  // Asks through the master, which on Linux reports the slave's modes. A failed query counts as
  // the user's modes still being on, so that Watched cannot mistake an error for a jovkerm that is
  // watching.
  tcflag_t LocalModes() const {
    termios now{};
    return ::tcgetattr(pty_.master(), &now) == 0 ? now.c_lflag & kUserModes : kUserModes;
  }
  // Waits until jovkerm watches for the interrupt; whether it did in time.
  bool Watched() const {
    return test::WaitFor([&] { return LocalModes() == 0; }, 10s);
  }

 private:
  Pty pty_;
  int keys_ = -1;
  bool ready_ = false;
};

// The peer is silent and the timeout is raised to 30, so the receive is still waiting when the
// signal comes. The helper starts once the output holds "Receiving into".
TEST(JovkermProgram, InterruptedBySignal) {
  EnginePeer peer(EnginePeer::Mode::Silent);
  UserTerminal terminal;
  ASSERT_TRUE(terminal.Ready());
  const ProgramResult r = RunJovkerm(LineSetup(peer.device()) + "set send timeout 30\r\nreceive /tmp/never.001\r\n" +
                                         "if failure goto Error\r\n" + kTail,
                                     WithStdin(terminal.Keys(), WhileRunning(
                                                                    [&](int pid) {
                                                                      terminal.Watched();
                                                                      ::kill(pid, SIGINT);
                                                                    },
                                                                    "Receiving into")));
  EXPECT_EQ(ErrorLines(r), std::vector<std::string>{"Interrupted"}) << r.output;
  EXPECT_TRUE(HasLine(r, "REACHED ERROR")) << "the script goes on at :Error";
}

class JovkermKeys : public ::testing::TestWithParam<std::string> {};

// Here the interrupt comes as a byte on standard input. Even \x03 is a plain byte by then: Watched
// has seen ISIG off, so the terminal no longer turns it into SIGINT.
TEST_P(JovkermKeys, InterruptATransfer) {
  EnginePeer peer(EnginePeer::Mode::Silent);
  UserTerminal terminal;
  ASSERT_TRUE(terminal.Ready());
  const ProgramResult r = RunJovkerm(LineSetup(peer.device()) + "set send timeout 30\r\nreceive /tmp/never.001\r\n" +
                                         "if failure goto Error\r\n" + kTail,
                                     WithStdin(terminal.Keys(), WhileRunning(
                                                                    [&](int) {
                                                                      terminal.Watched();
                                                                      terminal.Type(GetParam().substr(0, 1));
                                                                    },
                                                                    "Receiving into")));
  EXPECT_EQ(ErrorLines(r), std::vector<std::string>{"Interrupted"}) << r.output;
  EXPECT_TRUE(HasLine(r, "REACHED ERROR"));
}

// Names the tests by character code, Key81 for "Q" and Key13 for "\r", since a test name may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, JovkermKeys, ::testing::Values("Q", "q", "\r", "\n", "\x03"),
                         [](const auto& param) { return "Key" + std::to_string(int(param.param[0])); });

// A signal that ends jovkerm in a transfer gives the terminal back the
// modes it had (the interrupt keys were being watched), as it removes the
// lock file and the file being received.
struct EndedCase {
  const char* name;
  int signal;
  bool lockFile;  // with a lock directory that can be written
  bool partial;   // in the middle of a file received, rather than before one
};

class JovkermEndedBySignal : public ::testing::TestWithParam<EndedCase> {};

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// The helper waits for jovkerm to reach the state to be cleaned up and only then sends the signal;
// the checks afterwards look at what is left: terminal modes, partial file and lock file.
TEST_P(JovkermEndedBySignal, GivesBackTheTerminalTheLockAndThePartialFile) {
  const EndedCase c = GetParam();
  EnginePeer peer(c.partial ? EnginePeer::Mode::FallSilentMidTransfer : EnginePeer::Mode::Silent);
  peer.host.files["BIG"] = std::string(20000, 'b');
  const std::string dir = MakeTempDir();
  const std::string locks = c.lockFile ? MakeTempDir() : "/nonexistent/locks";
  UserTerminal terminal;
  ASSERT_TRUE(terminal.Ready());
  // A file still being received has "part" in its name, while the final names big.001 and
  // never.001 do not. The pipeline's status is that of grep, 0 when there is a match.
  auto partialThere = [&] { return std::system(("ls " + dir + " | grep -q part").c_str()) == 0; };
  // Written by the helper's thread and read after RunJovkerm, which joins the helper before it
  // returns.
  bool ready = false;
  RunOptions options = WithStdin(terminal.Keys(), WhileRunning([&](int pid) {
    // In a partial case both must hold: terminal watched, file begun. A signal sent earlier would
    // find nothing to clean up, and the checks for leftovers would pass without proving anything;
    // ready is checked for that reason.
    ready = terminal.Watched() && (!c.partial || test::WaitFor(partialThere, 10s));
    ::kill(pid, c.signal);
  }));
  options.env.push_back("JOVLOCKDIR=" + locks);
  const std::string operation = c.partial ? "get BIG " + dir + "/big.001\r\n" : "receive " + dir + "/never.001\r\n";
  const ProgramResult r = RunJovkerm(LineSetup(peer.device()) + "set send timeout 30\r\n" + operation, options);
  EXPECT_TRUE(ready) << r.output;
  // The exit code is -1 for a process ended by a signal, so jovkerm has to die of it after its
  // clean-up, not exit with a status of its own.
  EXPECT_EQ(r.exitCode, -1) << "ended by the signal\n" << r.output;
  EXPECT_EQ(terminal.LocalModes(), UserTerminal::kUserModes);
  EXPECT_FALSE(partialThere());
  if (c.lockFile) {
    // Takes the last part of the device's path: /dev/pts/7 gives LCK..7.
    EXPECT_FALSE(Exists(locks + "/LCK.." + peer.device().substr(peer.device().rfind('/') + 1)));
    (void)std::system(("rm -rf " + locks).c_str());
  }
  (void)std::system(("rm -rf " + dir).c_str());
}

INSTANTIATE_TEST_SUITE_P(Signals, JovkermEndedBySignal,
                         ::testing::Values(EndedCase{"Term", SIGTERM, true, false}, EndedCase{"HangUp", SIGHUP, true, false},
                                           EndedCase{"TermInAFileWithoutLockFile", SIGTERM, false, true},
                                           EndedCase{"HangUpInAFile", SIGHUP, true, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(JovkermProgram, PeerThatHangsUp) {
  EnginePeer peer(EnginePeer::Mode::HangUpMidTransfer);
  const std::string dir = MakeTempDir();
  WriteFile(dir + "/big.001", std::string(20000, 'x'));
  const ProgramResult r = RunJovkerm(LineSetup(peer.device()) + "send " + dir + "/big.001 A\r\n" +
                                     "if failure goto Error\r\n" + kTail);
  EXPECT_EQ(ErrorLines(r), std::vector<std::string>{"Port Closed"}) << r.output;
  EXPECT_TRUE(HasLine(r, "REACHED ERROR"));
}

// The get names a file that already exists and breaks off in the middle. The old content must
// still be there, so the received bytes may not go straight into that name.
TEST(JovkermProgram, AFailedGetLeavesTheOldFileAlone) {
  EnginePeer peer(EnginePeer::Mode::HangUpMidTransfer);
  std::string big;
  for (int i = 0; i < 20000; ++i) big.push_back(static_cast<char>('a' + i % 26));
  peer.host.files["BIG"] = big;
  const std::string dir = MakeTempDir();
  WriteFile(dir + "/old.001", "the good old file");
  const ProgramResult r = RunJovkerm(LineSetup(peer.device()) + "get BIG " + dir + "/old.001\r\n");
  EXPECT_EQ(ErrorLines(r), std::vector<std::string>{"Port Closed"}) << r.output;
  EXPECT_EQ(ReadFile(dir + "/old.001"), "the good old file");
  // Nothing half-written beside it either.
  EXPECT_EQ(std::system(("test $(ls " + dir + " | wc -l) -eq 1").c_str()), 0);
}

TEST(JovkermProgram, ConnectPassesKeysUntilTheEscape) {
  Pty line;
  // Keeps the slave open after jovkerm has ended; without it the master's read below could fail
  // with EIO instead of giving the bytes sent.
  line.HoldSlave();
  int keys[2];
  ASSERT_EQ(::pipe(keys), 0);
  // Eight bytes: six for "1 2 +\r", the escape \x1d and "C". The literal is in two pieces because
  // C is a hex digit and would otherwise become part of the \x1d.
  ASSERT_EQ(::write(keys[1], "1 2 +\r\x1d" "C", 8), 8);
  ::close(keys[1]);
  const ProgramResult r = RunJovkerm("set port " + line.slave() + "\r\nconnect\r\necho BACK\r\n", WithStdin(keys[0], {}));
  ::close(keys[0]);
  std::string sent(64, '\0');
  const ssize_t n = ::read(line.master(), sent.data(), sent.size());
  // The master does not block, so read gives -1 when nothing was sent; sent is then empty and the
  // comparison fails instead of the test hanging.
  sent.resize(n > 0 ? static_cast<size_t>(n) : 0);
  EXPECT_EQ(sent, "1 2 +\r");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(HasLine(r, "BACK")) << r.output;
}

TEST(JovkermProgram, CommandLanguage) {
  const std::string taken = MakeTempDir() + "/taken.cmd";
  // The byte \x1a ends a command file, so the second echo must not run. The literal is split
  // because the "e" of echo is a hex digit.
  WriteFile(taken, "echo taken\r\n\x1a" "echo after the end of the file\r\n");
  // "\84" is the character with decimal code 84, "T", and "\\" is one backslash, so echo prints
  // Two\. The refused parity makes if failure jump to :Bad, the accepted block check makes if
  // success jump to :Good. A goto without its label is reported, and the script goes on.
  const ProgramResult r = RunJovkerm(
      "; a comment\r\n"
      "  # another\r\n"
      "echo one ; trailing comment\r\n"
      "ECHO \\84wo\\\\\r\n"
      "set parity even ; fine\r\n"
      "set parity sideways\r\n"
      "if failure goto Bad\r\n"
      "echo not reached\r\n"
      ":Bad\r\n"
      "set block-check 2\r\n"
      "if success goto Good\r\n"
      "echo not reached either\r\n"
      ":Good\r\n"
      "set flow-control none\r\n"
      "set carrier-watch off\r\n"
      "set send packet-length 90\r\n"
      "set window 4\r\n"
      "set baud 9600\r\n"
      "set baud 9601\r\n"
      "set terminal bytesize 8\r\n"
      "set retry 0\r\n"
      "take " + taken + "\r\n"
      "frobnicate\r\n"
      "goto Nowhere\r\n"
      "echo last\r\n"
      "exit\r\n"
      "echo after exit\r\n");
  EXPECT_EQ(r.lines, (std::vector<std::string>{"one", "Two\\", "?Unknown parity: sideways",
                                               "?Unsupported baud rate: 9601",
                                               "?Unknown setting: terminal bytesize 8",
                                               "?set retry needs a number from 1 to 999", "taken", "?Unknown command: frobnicate",
                                               "?Label not found: Nowhere", "last"}))
      << r.output;
  EXPECT_EQ(r.exitCode, 0) << "the status of the last command before exit";
}

// The interactive Kermit: a prompt on a terminal, help, show with what was
// set, take; the status of the last command is the exit status.
TEST(JovkermInteractive, PromptHelpShowAndTake) {
  const std::string taken = MakeTempDir() + "/taken.cmd";
  WriteFile(taken, "echo taken\r\n");
  // The name is 13 + 700 = 713 characters long, and show prints it twice in one line, so a line
  // buffer of modest fixed size would cut it.
  const std::string longPort = "/nonexistent/" + std::string(700, 'x');
  Pty terminal;
  terminal.HoldSlave();
  const int keys = ::open(terminal.slave().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(keys, 0);
  const std::string typed = "help\r\nset parity odd\r\nset block-check 2\r\nshow\r\ntake " + taken + "\r\nset port " + longPort + "\r\nshow\r\nquit\r\n";
  // The commands are typed before jovkerm starts and wait in the terminal. The master does not
  // block and may take fewer bytes than offered, hence the check of the count.
  ASSERT_EQ(::write(terminal.master(), typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  RunOptions options = WithStdin(keys, {});
  // An empty list is not the same as none: it makes RunJovkerm start the program without
  // arguments, where an unset one would give it -F, the file and QUIT.
  options.args = std::vector<std::string>{};
  const ProgramResult r = RunJovkerm("", options);
  ::close(keys);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("Type help for the commands."), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Jovkerm> "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("remote host COMMAND"), std::string::npos) << "help lists the commands\n" << r.output;
  EXPECT_NE(r.output.find("parity odd"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Block check 2"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Ports present: "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("taken\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Port " + longPort + " (" + longPort + "), not open\n"), std::string::npos)
      << "a long device path is shown whole";
}

// With a pipe as standard input the output is exactly two lines, with no greeting or prompt
// between them. The closed write end takes the place of quit.
TEST(JovkermInteractive, CommandsFromAPipeWithoutPromptAndTheLastStatus) {
  int keys[2];
  ASSERT_EQ(::pipe(keys), 0);
  const std::string typed = "echo one\nset parity sideways\n";
  ASSERT_EQ(::write(keys[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  ::close(keys[1]);
  RunOptions options = WithStdin(keys[0], {});
  options.args = std::vector<std::string>{};
  const ProgramResult r = RunJovkerm("", options);
  ::close(keys[0]);
  EXPECT_EQ(r.lines, (std::vector<std::string>{"one", "?Unknown parity: sideways"})) << r.output;
  EXPECT_EQ(r.exitCode, 1) << "the last command failed";
}

TEST(JovkermProgram, CommandsAfterTheFileRunInOrder) {
  const std::string dir = MakeTempDir();
  WriteFile(dir + "/RUN.SAX", "echo from the file\r\n");
  RunOptions options;
  // After the file, each further argument is one command. QUIT passes on the status of the one
  // before it, here the refused baud rate, so the exit code is 1.
  options.args = std::vector<std::string>{"-F", dir + "/RUN.SAX", "echo argument", "set baud 7", "QUIT"};
  const ProgramResult r = RunJovkerm("", options);
  EXPECT_EQ(r.lines, (std::vector<std::string>{"from the file", "argument", "?Unsupported baud rate: 7"}))
      << r.output;
  EXPECT_EQ(r.exitCode, 1);
}


// A command file that cannot be run is a failed command, whether it is the
// file of -F or one taken: a "?" line, and QUIT then ends with status 1.
TEST(JovkermProgram, CommandFilesThatCannotBeRunFail) {
  const std::string dir = MakeTempDir();
  const std::string missing = dir + "/MISSING.SAX";
  WriteFile(dir + "/TAKEDIR.SAX", "take " + dir + "\r\n");
  WriteFile(dir + "/TAKEMISS.SAX", "take " + missing + "\r\n");
  WriteFile(dir + "/GOESON.SAX", "take " + dir + "\r\necho after\r\n");
  struct Case {
    std::vector<std::string> args;
    // The whole expected output, not only the error lines, so "after" and "then" show that
    // commands still run after the failure.
    std::vector<std::string> lines;
    int status;
  };
  const Case cases[] = {
      {{"-F", missing, "QUIT"}, {"?Cannot open command file " + missing + ": No such file or directory"}, 1},
      {{"-F", missing}, {"?Cannot open command file " + missing + ": No such file or directory"}, 1},
      {{"-F", dir, "QUIT"}, {"?Cannot open command file " + dir + ": Is a directory"}, 1},
      {{"-F", dir + "/TAKEDIR.SAX", "QUIT"}, {"?Cannot open command file " + dir + ": Is a directory"}, 1},
      {{"-F", dir + "/TAKEMISS.SAX", "QUIT"},
       {"?Cannot open command file " + missing + ": No such file or directory"},
       1},
      // The status is the last command's: the file went on after the failure.
      {{"-F", dir + "/GOESON.SAX", "QUIT"}, {"?Cannot open command file " + dir + ": Is a directory", "after"}, 0},
      {{"-F", missing, "echo then", "QUIT"},
       {"?Cannot open command file " + missing + ": No such file or directory", "then"},
       0},
  };
  for (const Case& c : cases) {
    RunOptions options;
    options.args = c.args;
    const ProgramResult r = RunJovkerm("", options);
    EXPECT_EQ(r.lines, c.lines) << c.args[1];
    EXPECT_EQ(r.exitCode, c.status) << c.args[1] << "\n" << r.output;
  }
}

}  // namespace
}  // namespace jov::jovkerm::testing
